// The built comet.txt and asteroid.lwl against PAL fed with the elements
// straight from the packaged sources (not our files): every comet and every
// asteroid, geocentric J2000 directions with light time. Runs when
// ORVANTIS_GENERATED_DATA names a folder built by scripts/data and the source
// cache holds kstars-data.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libnova/libnova.h>
#include <nlohmann/json.hpp>
#include <star/pal.h>
#include <string>
#include <vector>

#include "deepsky_sources.h"
#include "platform/byte_io.h"
#include "platform/line_reader.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

using Json = nlohmann::json;
// Checks the built comet and asteroid files record by record, each test feeding the same body
// through two independent routes. In the first two tests the project's parser and orbit code work
// from the built file, while PAL works from the source JSON, so a lost digit in the file shows up
// as an angle on the sky. Both routes share one date and one Earth position. File and source are
// walked in step, which needs the same order and the same left-out rows on both sides. The third
// test takes its elements from the built files alone and compares magnitudes with laws evaluated
// from libnova's distances.
constexpr double kMjdZero = 2400000.5;
constexpr double kDeg = ERFA_DD2R;
constexpr double kDate = 2459945.5;   // 2023 January 1, near the 2022 osculation

// A variable that is set but empty counts as unset, and the path then starts from HOME. With HOME
// unset too, the path begins at "/.cache".
std::string SourceFile(const char* relative)
{
    std::string cache;
    if (const char* env = std::getenv("ORVANTIS_SOURCE_CACHE"); env != nullptr && *env != '\0')
        cache = env;
    else
        cache = std::string(std::getenv("HOME") != nullptr ? std::getenv("HOME") : "") + "/.cache/orvantis/sources";
    return cache + "/kstars-data/usr/share/kstars/" + relative;
}

class MinorBodyGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        GeneratedDataTest::SetUp();
    }
};

// PAL's light-time corrected geocentric vector; jform 3 comet, 2 asteroid.
// False when PAL's universal-variable solver does not converge (it gives up
// on 1I/'Oumuamua five years after perihelion).
bool PalGeocentric(int jform, double epochJd, double i, double node, double w, double qa, double e, double M,
                   double geo[3])
{
    double earth[3];
    ErfaEarthHelio(kDate, earth);
    double tau = 0.0;
    // The Earth stays at kDate and only the body is moved back by tau. The first pass has no
    // delay, and each later one uses the distance found before it. At 2 au, tau becomes 2 *
    // 0.0057755183 = 0.01155 day, about 16.6 minutes, so the next pass places the body that much
    // earlier.
    for (int pass = 0; pass < 4; ++pass) {
        double pv[6];
        int status = 0;
        // PAL wants modified Julian dates and radians, while the callers pass full Julian dates
        // and degrees. For a comet epochJd is the perihelion time and qa the perihelion distance;
        // for an asteroid they are the epoch of M and the semi-major axis.
        palPlanel(kDate - tau - kMjdZero, jform, epochJd - kMjdZero, i * kDeg, node * kDeg, w * kDeg, qa, e, M * kDeg,
                  0.0, pv, &status);
        // On failure geo is unset or holds an earlier pass, so a caller must not use it after
        // false.
        if (status != 0)
            return false;
        for (int k = 0; k < 3; ++k)
            geo[k] = pv[k] - earth[k];
        tau = eraPm(geo) * 0.0057755183;
    }
    return true;
}

// The Earth's heliocentric vector with its sign turned is the Sun seen from the Earth. It comes
// from the same ErfaEarthHelio call as in PalGeocentric, so an error in the Earth's place cancels
// and the comparison tests the orbit code alone.
void SunVector(double* X, double* Y, double* Z)
{
    double earth[3];
    ErfaEarthHelio(kDate, earth);
    *X = -earth[0];
    *Y = -earth[1];
    *Z = -earth[2];
}

TEST_F(MinorBodyGeneratedTest, CometFileAgreesWithPal)
{
    std::vector<uint8_t> gz;
    // Missing source data skips the test, but a built file that cannot be opened further down
    // fails it.
    if (!ReadGzipFile(SourceFile("cometels.json.gz"), &gz))
        GTEST_SKIP() << "kstars-data is not in the source cache";
    const Json source = Json::parse(std::string(gz.begin(), gz.end()));
    std::FILE* f = std::fopen((folder_ + "/comet.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    LineReader reader(f);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(&line))
        lines.push_back(line);
    std::fclose(f);

    double X, Y, Z;
    SunVector(&X, &Y, &Z);
    // Index of the next unread line of the file. It moves once for each source comet that passes
    // the e limit, and before PAL is asked, so a comet PAL gives up on still uses its line. A
    // different limit in the builder would pair every later line with the wrong comet.
    size_t at = 0;
    int compared = 0;
    int hyperbolic = 0;
    int palGaveUp = 0;
    double worst = 0.0;
    for (const Json& c : source) {
        const double e = c["e"].get<double>();
        if (e > 3.0)
            continue;   // left out of the file by the builder
        ASSERT_LT(at, lines.size());
        CometElements el;
        const char* why = nullptr;
        ASSERT_EQ(ParseCometLine(lines[at++], &el, nullptr, &why), kCometLineOk) << why;
        const double day = c["Day_of_perihelion"].get<double>();
        double djm0 = 0, djm = 0;
        ASSERT_EQ(eraCal2jd(c["Year_of_perihelion"].get<int>(), c["Month_of_perihelion"].get<int>(),
                            static_cast<int>(day), &djm0, &djm),
                  0);
        // eraCal2jd takes whole days only, so the fraction of the perihelion day is added
        // afterwards: day 6.25 goes in as 6 and 0.25 is put back here.
        const double tp = djm0 + djm + (day - std::floor(day));
        double pal[3];
        if (!PalGeocentric(3, tp, c["i"].get<double>(), c["Node"].get<double>(), c["Peri"].get<double>(),
                           c["Perihelion_dist"].get<double>(), e, 0.0, pal)) {
            ++palGaveUp;
            continue;
        }
        double a, b, cc, A, B, C, geo[3], r;
        ComputeOrbitEquatorialConstants(el.node, el.i, &a, &b, &cc, &A, &B, &C);
        // The elements here are those parsed from the file, while pal was computed from the source
        // values. The unused asteroid pointer is null.
        ASSERT_EQ(ComputeMinorBodyGeocentric(kMinorComet, a, b, cc, A, B, C, kDate, X, Y, Z, &el, nullptr, geo, &r), 1);
        // 1" plus the float perihelion day (1e-6 day at up to 0.05 au/day) seen from the comet's distance.
        const double tolerance = 1.0 + 1e-6 * 0.05 / eraPm(pal) * ERFA_DR2AS;
        // The distance-dependent part of the tolerance matters only for close comets: at 0.5 au it
        // adds 1e-6 * 0.05 / 0.5 radian, about 0.02", and at 0.01 au about 1".
        const double sep = SeparationArcsec(geo, pal);
        EXPECT_LT(sep, tolerance) << c["Designation_and_name"].get<std::string>();
        worst = std::max(worst, sep);
        ++compared;
        hyperbolic += e >= 1.0 ? 1 : 0;
    }
    // The assertion at the top of the loop catches a file that is too short; this one catches
    // lines left over after the last source comet.
    EXPECT_EQ(compared + palGaveUp, static_cast<int>(lines.size()));
    // The limit keeps a wider failure of PAL from passing unnoticed, since the comets it gives up
    // on are not compared.
    EXPECT_LE(palGaveUp, 1);
    // Guards against source data that would leave the open orbits untested; e of exactly 1 counts
    // here as well.
    EXPECT_GT(hyperbolic, 0);
    RecordProperty("worst_arcsec", std::to_string(worst));
}

TEST_F(MinorBodyGeneratedTest, AsteroidFileAgreesWithPal)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(SourceFile("asteroids.dat"), &bytes))
        GTEST_SKIP() << "kstars-data is not in the source cache";
    const Json source = Json::parse(std::string(bytes.begin(), bytes.end()));
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(folder_ + "/asteroid.lwl", &file));
    int32_t layout = 0, count = 0;
    uint32_t length = 0;
    char end[4];
    ASSERT_EQ(IdentifyAsteroidElementFile((folder_ + "/asteroid.lwl").c_str(), &layout, &count, &length, end),
              kAsteroidFileOk);
    std::vector<std::string> fields;
    for (const Json& n : source["fields"])
        fields.push_back(n.get<std::string>());
    // Each row is a plain array whose column names are listed once in "fields", so columns are
    // found by name and their order in the source does not matter.
    const auto col = [&fields](const char* name) {
        for (size_t k = 0; k < fields.size(); ++k)
            if (fields[k] == name)
                return k;
        return fields.size();
    };
    // The source holds its numbers as text, such as "2.77". A value that is not a string, null
    // included, reads as 0.0.
    const auto num = [](const Json& v) { return v.is_string() ? std::atof(v.get<std::string>().c_str()) : 0.0; };
    double X, Y, Z;
    SunVector(&X, &Y, &Z);
    int32_t at = 0;
    int palGaveUp = 0;
    double worst = 0.0;
    for (const Json& row : source["data"]) {
        bool complete = true;
        // H and q are not passed to PAL, but a row lacking either must still be passed over, or at
        // would fall out of step with the file's records.
        for (const char* name : {"H", "epoch_mjd", "e", "a", "q", "i", "om", "w", "ma"})
            complete = complete && !row[col(name)].is_null();
        if (!complete)
            continue;   // left out by the builder
        ASSERT_LT(at, count);
        AsteroidElements el;
        // Records have a fixed length and no header before them, so record n starts at byte n *
        // length: with 100-byte records, number 3 starts at 300. The cast to size_t makes the
        // product 64 bits wide on a 64-bit build.
        ASSERT_EQ(ParseAsteroidElementLine(std::string(reinterpret_cast<const char*>(file.data()) +
                                                           static_cast<size_t>(at) * length,
                                                       length),
                                           layout, &el),
                  1);
        ++at;
        double pal[3];
        // The source epoch is a modified Julian date; it is raised to a full one because
        // PalGeocentric subtracts the same offset again.
        if (!PalGeocentric(2, num(row[col("epoch_mjd")]) + kMjdZero, num(row[col("i")]), num(row[col("om")]),
                           num(row[col("w")]), num(row[col("a")]), num(row[col("e")]), num(row[col("ma")]), pal)) {
            ++palGaveUp;   // A/2018 W3, e 0.994: PAL's mean-anomaly form does not converge
            continue;
        }
        double a, b, cc, A, B, C, geo[3], r;
        ComputeOrbitEquatorialConstants(el.node, el.i, &a, &b, &cc, &A, &B, &C);
        ASSERT_EQ(ComputeMinorBodyGeocentric(kMinorAsteroid, a, b, cc, A, B, C, kDate, X, Y, Z, nullptr, &el, geo, &r),
                  1);
        // 1" plus the stored angles (5e-6 degree) and a, e (5e-8) seen from the asteroid's distance.
        const double delta = eraPm(pal);
        // For a = 2.77 the angles give 0.054" and a and e about 0.057" as seen from the Sun.
        // Multiplying by r / delta turns that into the view from the Earth: with r 2.8 and delta
        // 1.8 the limit is about 1.17".
        const double tolerance = 1.0 + (5e-6 * 3600.0 * 3.0 + 5e-8 * 2.0 * num(row[col("a")]) * ERFA_DR2AS) * r / delta;
        const double sep = SeparationArcsec(geo, pal);
        EXPECT_LT(sep, tolerance) << row[col("full_name")].get<std::string>();
        worst = std::max(worst, sep);
    }
    EXPECT_EQ(at, count);
    EXPECT_LE(palGaveUp, 1);
    RecordProperty("worst_arcsec", std::to_string(worst));
}

TEST_F(MinorBodyGeneratedTest, MagnitudesAgreeWithLibnova)
{
    // Every 50th asteroid and every 5th elliptic comet of the built files;
    // expected: the H, G law (Meeus 33.14) and g + 5 log D + k log r from
    // libnova's distances, within 0.01 magnitude.
    double X, Y, Z;
    SunVector(&X, &Y, &Z);
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(folder_ + "/asteroid.lwl", &file));
    int32_t layout = 0, count = 0;
    uint32_t length = 0;
    char end[4];
    ASSERT_EQ(IdentifyAsteroidElementFile((folder_ + "/asteroid.lwl").c_str(), &layout, &count, &length, end),
              kAsteroidFileOk);
    int compared = 0;
    for (int32_t n = 0; n < count; n += 50) {
        AsteroidElements el;
        ASSERT_EQ(ParseAsteroidElementLine(std::string(reinterpret_cast<const char*>(file.data()) +
                                                           static_cast<size_t>(n) * length, length),
                                           layout, &el),
                  1);
        // The mean motion and the distances below come from libnova's ellipse functions, which
        // need e under 1.
        if (el.e >= 1.0)
            continue;
        double a, b, c, A, B, C, r;
        ComputeOrbitEquatorialConstants(el.node, el.i, &a, &b, &c, &A, &B, &C);
        float distance = 0, magnitude = 0, ra = 0;
        uint8_t illum = 0;
        int16_t elong = 0;
        int32_t dec = 0;
        ASSERT_EQ(ComputeMinorBodyPosition(kMinorAsteroid, a, b, c, A, B, C, kDate, X, Y, Z, nullptr, &el, &distance,
                                           &r, &illum, &elong, &magnitude, &ra, &dec),
                  1);
        double djm0 = 0, djm = 0;
        ASSERT_EQ(eraCal2jd(el.epochYear, el.epochMonth, static_cast<int>(el.epochDay), &djm0, &djm), 0);
        ln_ell_orbit orbit{};
        orbit.a = el.a;
        orbit.e = el.e;
        orbit.i = el.i;
        orbit.w = el.omega;
        orbit.omega = el.node;
        orbit.n = ln_get_ell_mean_motion(el.a);
        // libnova wants the time of perihelion, but the record gives M at an epoch, so the time
        // since perihelion, M / n days, is taken off. With a = 4, n is about 0.1232 degree a day,
        // and M = 30 puts perihelion some 243.5 days before the epoch.
        orbit.JD = djm0 + djm - el.M / orbit.n;
        // libnova's own asteroid magnitude gets the phase term wrong (Ceres on
        // this date comes out 0.6 magnitude too bright), so the H, G law of
        // Meeus (33.14) is evaluated here from libnova's distances.
        const double rn = ln_get_ell_body_solar_dist(kDate, &orbit);
        const double dn = ln_get_ell_body_earth_dist(kDate, &orbit);
        const double R = std::sqrt(X * X + Y * Y + Z * Z);
        // The phase angle at the asteroid, by the cosine rule in the triangle of Sun, Earth and
        // asteroid. With rn 2, dn 1 and R 1 the cosine is (4 + 1 - 1) / 4 = 1, so beta is 0, both
        // phase functions are 1 and the expected magnitude is H + 5 log 2, or H + 1.51.
        const double beta = std::acos((rn * rn + dn * dn - R * R) / (2.0 * rn * dn));
        const double t = std::tan(beta / 2.0);
        const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
        const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
        const double expected = el.H + 5.0 * std::log10(rn * dn) - 2.5 * std::log10((1.0 - el.G) * phi1 + el.G * phi2);
        EXPECT_NEAR(magnitude, expected, 0.01) << el.name;
        ++compared;
    }
    std::FILE* f = std::fopen((folder_ + "/comet.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    LineReader reader(f);
    std::string line;
    // k counts all lines, whether or not they parse, and only every fifth one is parsed at all.
    for (int k = 0; reader.ReadLine(&line); ++k) {
        CometElements el;
        const char* why = nullptr;
        if (k % 5 != 0 || ParseCometLine(line, &el, nullptr, &why) != kCometLineOk || el.e >= 0.98 ||
            el.g < -99.0f || el.k < -99.0f)
            continue;
        double a, b, c, A, B, C, r;
        ComputeOrbitEquatorialConstants(el.node, el.i, &a, &b, &c, &A, &B, &C);
        float distance = 0, magnitude = 0, ra = 0;
        uint8_t illum = 0;
        int16_t elong = 0;
        int32_t dec = 0;
        ASSERT_EQ(ComputeMinorBodyPosition(kMinorComet, a, b, c, A, B, C, kDate, X, Y, Z, &el, nullptr, &distance, &r,
                                           &illum, &elong, &magnitude, &ra, &dec),
                  1);
        ln_ell_orbit orbit{};
        // The file stores q, so a is derived: q 0.33 and e 0.85 give 2.2. Since e stays below
        // 0.98, a remains under 50 times q.
        orbit.a = el.q / (1.0 - el.e);
        orbit.e = el.e;
        orbit.i = el.i;
        orbit.w = el.omega;
        orbit.omega = el.node;
        orbit.n = ln_get_ell_mean_motion(orbit.a);
        // A comet record already holds its perihelion time, so no step back through the mean
        // anomaly is needed.
        orbit.JD = el.perihelionJd;
        // libnova's comet magnitude takes the Sun's distance where the
        // Earth's belongs, so the law is evaluated from its distances here.
        const double expected = el.g + 5.0 * std::log10(ln_get_ell_body_earth_dist(kDate, &orbit)) +
                                el.k * std::log10(ln_get_ell_body_solar_dist(kDate, &orbit));
        EXPECT_NEAR(magnitude, expected, 0.01) << el.name;
        ++compared;
    }
    std::fclose(f);
    // Counts asteroids and comets together, so a run in which the filters pass over nearly
    // everything cannot succeed.
    EXPECT_GT(compared, 200);
}

}  // namespace
