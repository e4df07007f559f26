// Comet, asteroid and planet tracks: the file formats, complete tracks only,
// damaged files, and what the drawers record.
#include "solarsys/minor_body_tracks.h"

#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "solarsys/ephemeris_text.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/solarsys_fixtures.h"

namespace {

std::vector<std::string> g_shown;

class TracksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        g_shown.clear();
        g_solarSysHooks.showMessage = [](const char* t) { g_shown.push_back(t); };
        for (const char* f : {kTracksFileName, kTracksSetAsideName, kPlanetTracksFileName, kPlanetTracksSetAsideName})
            std::filesystem::remove_all(f);
    }
};

MinorBodyTrack CometTrack(const char* name, double start, int points)
{
    MinorBodyTrack t;
    const CometElements e = FixtureEncke();
    t.header = CometTrackHeader(e, name, "2P", points);
    EXPECT_EQ(ComputeMinorBodyTrack(kMinorComet, start, 2.0, points, &e, nullptr, &t.points), 1);
    return t;
}

TEST_F(TracksTest, FileRoundTripAndDamagedFileSetAside)
{
    WriteFixtureSeriesFiles();
    ASSERT_EQ(PlaceMinorBodyTrack(CometTrack("Encke", 2448170.5, 5)), 0);
    AsteroidElements ceres;
    ceres.number = 1;
    ceres.a = 2.7675;
    ceres.e = 0.0758;
    ceres.i = 10.59;
    ceres.node = 80.33;
    ceres.omega = 73.5;
    ceres.M = 12.3;
    ceres.epochYear = 2023;
    ceres.epochMonth = 1;
    ceres.epochDay = 1;
    ceres.H = 3.3f;
    ceres.G = 0.12f;
    MinorBodyTrack a;
    a.header = AsteroidTrackHeader(ceres, "Ceres", 3, 50);
    ASSERT_EQ(ComputeMinorBodyTrack(kMinorAsteroid, 2459945.5, 1.0, 50, nullptr, &ceres, &a.points), 1);
    ASSERT_EQ(PlaceMinorBodyTrack(a), 1);
    ASSERT_EQ(SaveTracksFile(), 1);
    EXPECT_EQ(std::filesystem::file_size(kTracksFileName), 4u + 2 * 164 + (5 + 50) * 31);

    ResetMinorBodyTracks();
    (void)LoadTracksFile();
    ASSERT_EQ(g_trackCount, 2);
    EXPECT_STREQ(g_minorBodyTracks[0].header.name, "Encke");
    EXPECT_EQ(g_minorBodyTracks[1].header.number, 1);
    EXPECT_EQ(g_minorBodyTracks[1].points[49].ra, a.points[49].ra);
    EXPECT_EQ(AsteroidElementsOfTrack(g_minorBodyTracks[1].header).M, 12.3);

    // No tracks: a 4-byte file.
    ResetMinorBodyTracks();
    ASSERT_EQ(SaveTracksFile(), 1);
    EXPECT_EQ(std::filesystem::file_size(kTracksFileName), 4u);

    // A kind other than 1 and 2 is damage: set aside, said once.
    std::vector<uint8_t> bytes = EncodeTracksFile({CometTrack("Encke", 2448170.5, 2)});
    PutI32(bytes.data() + 4 + 52, 7);
    ASSERT_EQ(WriteFileAtomically(kTracksFileName, bytes), kWriteOk);
    EXPECT_EQ(LoadTracksFile(), kTracksFileDamaged);
    EXPECT_EQ(g_trackCount, 0);
    EXPECT_FALSE(std::filesystem::exists(kTracksFileName));
    EXPECT_TRUE(std::filesystem::exists(kTracksSetAsideName));
    EXPECT_EQ(g_shown.size(), 1u);
}

std::vector<uint8_t> TrackFile(int32_t count, const std::vector<int32_t>& points)
{
    ByteWriter w;
    w.I32(count);
    for (int32_t n : points) {
        TrackHeader h;
        h.pointCount = n;
        h.kind = kMinorComet;
        std::vector<uint8_t> header(kTrackHeaderSize, 0);
        EncodeTrackHeader(h, header.data());
        w.Bytes(header.data(), header.size());
        // A place a computation could write: the reader checks every point.
        TrackPoint p;
        p.jd = 2460676.5;
        p.ra = 3600.0f;
        p.dec = -7200;
        uint8_t point[kTrackPointSize];
        EncodeTrackPoint(p, point);
        for (int32_t k = 0; n > 0 && n <= 1000 && k < n; ++k)   // a larger count is a claim the file cannot back
            w.Bytes(point, sizeof point);
    }
    return w.bytes();
}

TEST_F(TracksTest, TrackFileCases)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int32_t tracks;
        bool fileKept;   // false: set aside as astcom.trk.bad
    } cases[] = {
        {"three good tracks", TrackFile(3, {2, 1, 5}), 3, true},
        {"second track ends early", [] {
             std::vector<uint8_t> f = TrackFile(3, {2, 5, 1});
             f.resize(4 + 164 + 62 + 164 + 40);
             return f;
         }(), 0, false},
        {"more than 20 tracks", TrackFile(21, {1}), 0, false},
        {"negative point count", TrackFile(1, {-4}), 0, false},
        {"no points", TrackFile(1, {0}), 0, false},
        {"point count beyond the file", TrackFile(1, {2000000000}), 0, false},
        {"zero tracks", TrackFile(0, {}), 0, true},
        {"count cut short", {1, 0}, 0, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(kTracksSetAsideName);
        ASSERT_EQ(WriteFileAtomically(kTracksFileName, c.file), kWriteOk) << c.what;
        (void)LoadTracksFile();
        EXPECT_EQ(g_trackCount, c.tracks) << c.what;
        EXPECT_EQ(std::filesystem::exists(kTracksFileName), c.fileKept) << c.what;
        EXPECT_EQ(std::filesystem::exists(kTracksSetAsideName), !c.fileKept) << c.what;
    }
    ASSERT_EQ(WriteFileAtomically(kTracksFileName, TrackFile(2, {3, 1})), kWriteOk);
    (void)LoadTracksFile();
    ASSERT_EQ(g_trackCount, 2);
    EXPECT_EQ(g_minorBodyTracks[0].points.size(), 3u);
    EXPECT_EQ(g_minorBodyTracks[1].points.size(), 1u);
}

TEST_F(TracksTest, ReplacesInPlaceAndRefusesIncompleteTracks)
{
    WriteFixtureSeriesFiles();
    ASSERT_EQ(PlaceMinorBodyTrack(CometTrack("Encke", 2448170.5, 3)), 0);
    ASSERT_EQ(PlaceMinorBodyTrack(CometTrack("Other", 2448170.5, 3)), 1);
    EXPECT_EQ(PlaceMinorBodyTrack(CometTrack("Encke", 2448180.5, 4)), 0);
    EXPECT_EQ(g_trackCount, 2);
    EXPECT_EQ(g_minorBodyTracks[0].points.size(), 4u);

    // A computation that fails part-way changes nothing.
    MinorBodyTrack broken = CometTrack("Encke", 2448170.5, 3);
    broken.points.pop_back();
    EXPECT_EQ(PlaceMinorBodyTrack(broken), -1);
    EXPECT_EQ(g_minorBodyTracks[0].points.size(), 4u);

    RemoveMinorBodyTrack(0);
    ASSERT_EQ(g_trackCount, 1);
    EXPECT_STREQ(g_minorBodyTracks[0].header.name, "Other");
}

TEST_F(TracksTest, BuildFromTheCometFile)
{
    WriteFixtureSeriesFiles();
    CometElements e = FixtureEncke();
    std::snprintf(e.name, sizeof e.name, "Encke");
    std::snprintf(e.designation, sizeof e.designation, "2P");
    e.perihelionYear = 1990;
    e.perihelionMonth = 10;
    e.perihelionDay = 28.5f;
    std::string line;
    ASSERT_EQ(FormatCometLine(e, nullptr, &line), kCometWriteOk);
    line += "\r\n";
    ASSERT_EQ(WriteFileAtomically(kCometFileName, std::vector<uint8_t>(line.begin(), line.end())), kWriteOk);
    ViewParams.showTracks = 0;
    EXPECT_EQ(BuildMinorBodyTrack(kMinorComet, 1, 2448170.5, 1.0, 10), kTrackNotFound);
    EXPECT_EQ(g_trackCount, 0);
    ASSERT_EQ(BuildMinorBodyTrack(kMinorComet, 0, 2448170.5, 1.0, 10), kTrackBuilt);
    ASSERT_EQ(g_trackCount, 1);
    EXPECT_EQ(g_minorBodyTracks[0].points.size(), 10u);
    EXPECT_EQ(ViewParams.showTracks, 1);
    EXPECT_EQ(g_chartCentreRa, g_minorBodyTracks[0].points[0].ra);
    std::filesystem::remove(kCometFileName);
}

TEST_F(TracksTest, DrawerLabelsEndsAndCapsHits)
{
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    ViewParams.ssEndLabelDate = 0;
    ViewParams.ssEndLabelTime = 0;
    ViewParams.ssMidLabelName = 0;
    // Three tracks of 50 points all on the chart: 150 points drawn, 100 pickable.
    for (int t = 0; t < 3; ++t) {
        MinorBodyTrack track;
        track.header = CometTrackHeader(FixtureEncke(), t == 0 ? "A" : t == 1 ? "B" : "C", "", 50);
        for (int p = 0; p < 50; ++p) {
            TrackPoint pt;
            pt.ra = 3600.0f + p;
            pt.dec = t * 600;
            track.points.push_back(pt);
        }
        ASSERT_GE(PlaceMinorBodyTrack(track), 0);
    }
    DrawRecording rec;
    DeviceContext dc(&rec);
    PlotMinorBodyTracks(&dc, kDeviceScreen);
    EXPECT_EQ(g_trackPointHitCount, 100);
    std::vector<std::string> names;
    for (const DrawOp& op : rec.ops)
        if (op.kind == DrawOpKind::kText && !op.text.isEmpty())
            names.push_back(op.text.toStdString());
    // The first and last inside points of each track carry end-point labels (name on),
    // the interior points interior labels (name off: nothing to draw).
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A", "B", "B", "C", "C"}));
}

TEST_F(TracksTest, PlanetTracksFile)
{
    WriteFixtureSeriesFiles();
    g_planetTrackParams.startYear = 2024;
    g_planetTrackParams.startMonth = 4;
    g_planetTrackParams.startDay = 8;
    g_planetTrackParams.useUt = 1;
    g_planetTrackParams.sunPoints = 3;
    g_planetTrackParams.planetPoints = 100;
    ASSERT_EQ(ComputePlanetTracksFile(), 1);
    EXPECT_EQ(std::filesystem::file_size(kPlanetTracksFileName), 35075u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &bytes));
    PlanetTrackHeader h;
    ASSERT_TRUE(CheckPlanetTracksFile(bytes, &h));
    EXPECT_EQ(h.sunPoints, 3);
    // The Sun block: three positions, then copies of the third.
    const uint8_t* sun = bytes.data() + 75;
    EXPECT_NE(GetF64(sun), GetF64(sun + 35));
    EXPECT_EQ(GetF64(sun + 2 * 35), GetF64(sun + 99 * 35));
    // Mars is computed; the Moon cannot be without its table and is marked
    // not available instead of holding garbage.
    float ra = 0;
    int32_t dec = 0;
    EXPECT_EQ(ReadPlanetTrackPoint(kBodyMars, &ra, &dec), 1);
    EXPECT_EQ(ReadPlanetTrackPoint(kBodyMoon, &ra, &dec), 0);
    EXPECT_EQ(GetF32(bytes.data() + 75 + 3500 + 8), -1.0f);

    // A short or damaged file counts as missing.
    struct Row {
        const char* what;
        size_t offset;
        int32_t value;
        size_t size;
    };
    const Row rows[] = {{"short", 0, 0, 35074}, {"no points", 63, 0, 35075}, {"101 points", 71, 101, 35075}};
    for (const Row& row : rows) {
        std::vector<uint8_t> b = bytes;
        if (row.offset != 0)
            PutI32(b.data() + row.offset, row.value);
        b.resize(row.size);
        EXPECT_FALSE(CheckPlanetTracksFile(b, &h)) << row.what;
    }
}

TEST_F(TracksTest, PlanetTrackDiscOfDamagedSemidiameterStaysSmall)
{
    // A semidiameter of 1e30 arc seconds once asked the rasteriser for a disc
    // of a million pixels and hung the drawing; any value outside 0-3600 arc
    // seconds is damage and the body gets its plain symbol.
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    std::vector<uint8_t> bytes(kPlanetTracksFileSize, 0);
    PlanetTrackHeader h;
    h.sunPoints = h.moonPoints = h.planetPoints = 1;
    EncodePlanetTrackHeader(h, bytes.data());
    for (int body = 0; body < 10; ++body)
        PutF32(bytes.data() + kPlanetTrackHeaderSize + body * 3500 + 8, -1.0f);
    uint8_t* mars = bytes.data() + kPlanetTrackHeaderSize + kBodyMars * 3500;
    PutF32(mars + 8, 3600.0f);   // in the middle of the chart
    PutI32(mars + 12, 0);
    for (float semidiameter : {1.0e30f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        PutF32(mars + 31, semidiameter);
        ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, bytes), kWriteOk);
        for (int32_t& flag : ViewParams.planetTrackFlags)
            flag = 0;
        ViewParams.planetTrackFlags[kBodyMars] = 1;
        DrawRecording rec;
        DeviceContext dc(&rec);
        PlotPlanetTracks(&dc, kDeviceScreen);
        int drawn = 0;
        for (const DrawOp& op : rec.ops) {
            if (op.kind != DrawOpKind::kEllipse && op.kind != DrawOpKind::kRectangle && op.kind != DrawOpKind::kPolygon)
                continue;
            ++drawn;
            for (const DcPoint& p : op.points)
                EXPECT_LT(std::abs(p.x) + std::abs(p.y), 2000) << semidiameter;
        }
        EXPECT_GT(drawn, 0) << semidiameter;
    }
}

// A point that no computation writes (a right ascension out of its range, a
// declination past the pole, a date or distance that is not finite) is
// damage: the track readers checked only counts and steps, and such a point
// reached the listings' integer conversions. planets.trk is then set aside
// and said once; the points past a block's count are never read and may hold
// anything.
TEST_F(TracksTest, PlanetTrackPointsAreChecked)
{
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    ASSERT_TRUE(WriteFixturePlanetTracksFile());
    std::vector<uint8_t> sound;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &sound));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    enum Field { kJd = 0, kRa = 8, kDec = 12, kMag = 16, kEarth = 21, kSun = 25 };
    const struct {
        const char* what;
        int32_t body, point;
        Field field;
        double value;
        bool damaged;
    } rows[] = {
        {"Venus ra 1e30", kBodyVenus, 0, kRa, 1.0e30, true},
        {"Venus ra not a number", kBodyVenus, 3, kRa, nan, true},
        {"Mars ra -2 (not the marker)", kBodyMars, 1, kRa, -2.0, true},
        {"Mars ra a day and more", kBodyMars, 2, kRa, 86401.0, true},
        {"Sun dec past the pole", kBodySun, 2, kDec, 324001.0, true},
        {"Moon jd not a number", kBodyMoon, 0, kJd, nan, true},
        {"Mars magnitude -infinity (shown as unknown)", kBodyMars, 0, kMag, -inf, false},
        {"Mars earth distance not a number", kBodyMars, 0, kEarth, nan, true},
        {"Sun sun distance infinite", kBodySun, 1, kSun, -inf, true},
        {"Venus not computed", kBodyVenus, 1, kRa, -1.0, false},
        {"past the Sun's count", kBodySun, 3, kRa, 1.0e30, false},
        {"past the Moon's count", kBodyMoon, 50, kJd, nan, false},
    };
    for (const auto& row : rows) {
        std::vector<uint8_t> b = sound;
        uint8_t* at = b.data() + kPlanetTrackHeaderSize + row.body * 3500 + row.point * 35 + row.field;
        if (row.field == kJd)
            PutF64(at, row.value);
        else if (row.field == kDec)
            PutI32(at, static_cast<int32_t>(row.value));
        else
            PutF32(at, static_cast<float>(row.value));
        PlanetTrackHeader h;
        EXPECT_EQ(CheckPlanetTracksFile(b, &h), !row.damaged) << row.what;

        // The drawer: a damaged file is set aside and said once, then nothing is drawn.
        g_shown.clear();
        std::filesystem::remove(kPlanetTracksSetAsideName);
        ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, b), kWriteOk);
        for (int pass = 0; pass < 2; ++pass) {
            DrawRecording rec;
            DeviceContext dc(&rec);
            PlotPlanetTracks(&dc, kDeviceScreen);
        }
        float ra = 0.0f;
        int32_t dec = 0;
        if (row.damaged) {
            EXPECT_EQ(g_shown, std::vector<std::string>{kPlanetTracksDamagedMessage}) << row.what;
            EXPECT_FALSE(std::filesystem::exists(kPlanetTracksFileName)) << row.what;
            std::vector<uint8_t> kept;
            ASSERT_TRUE(ReadWholeFile(kPlanetTracksSetAsideName, &kept)) << row.what;
            EXPECT_EQ(kept, b) << "the damaged file is kept as it was: " << row.what;
            EXPECT_EQ(ReadPlanetTrackPoint(kBodyMars, &ra, &dec), 0) << row.what;
        } else {
            EXPECT_TRUE(g_shown.empty()) << row.what;
            EXPECT_TRUE(std::filesystem::exists(kPlanetTracksFileName)) << row.what;
            EXPECT_EQ(ReadPlanetTrackPoint(kBodyMars, &ra, &dec), 1) << row.what;
        }
    }

    // A new computation sets a damaged file aside before it replaces it.
    std::vector<uint8_t> b = sound;
    PutF32(b.data() + kPlanetTrackHeaderSize + kBodyVenus * 3500 + 8, 1.0e30f);
    ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, b), kWriteOk);
    std::filesystem::remove(kPlanetTracksSetAsideName);
    g_shown.clear();
    ASSERT_EQ(ComputePlanetTracksFile(), 1);
    EXPECT_EQ(g_shown, std::vector<std::string>{kPlanetTracksDamagedMessage});
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksSetAsideName, &kept));
    EXPECT_EQ(kept, b);
}

// A damaged track file that cannot be set aside (here the rename to the
// kept-copy name fails) is said to be left as it is, not to have been set
// aside; each is said once.
TEST_F(TracksTest, ADamagedTrackFileThatCannotBeSetAsideIsSaidSo)
{
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    ASSERT_TRUE(WriteFixturePlanetTracksFile());
    std::vector<uint8_t> comets = EncodeTracksFile({CometTrack("Encke", 2448170.5, 2)});
    PutI32(comets.data() + 4 + 52, 7);
    ASSERT_EQ(WriteFileAtomically(kTracksFileName, comets), kWriteOk);
    std::vector<uint8_t> planets;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &planets));
    PutF32(planets.data() + kPlanetTrackHeaderSize + 8, 1.0e30f);
    ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, planets), kWriteOk);
    g_atomicFileFaults.failRenameOnto = ".bad";
    ViewParams.planetTrackFlags[kBodyMars] = 1;
    ShowPendingSolarMessage();   // what the computation noted (the fixture has no Pluto table)
    g_shown.clear();
    EXPECT_EQ(LoadTracksFile(), kTracksFileDamaged);
    for (int pass = 0; pass < 2; ++pass) {
        DrawRecording rec;
        DeviceContext dc(&rec);
        PlotPlanetTracks(&dc, kDeviceScreen);
    }
    EXPECT_EQ(g_shown, (std::vector<std::string>{
                           "The track file astcom.trk is damaged and could not be set aside; it was left as it is.",
                           kPlanetTracksDamagedKeptMessage}));
    std::string failure;
    EXPECT_TRUE(PlanetTrackEphemerisText(&failure).empty());
    EXPECT_EQ(failure, kPlanetTracksDamagedKeptMessage);
    EXPECT_TRUE(std::filesystem::exists(kTracksFileName));
    EXPECT_TRUE(std::filesystem::exists(kPlanetTracksFileName));
    g_atomicFileFaults = {};
    // Left as it is means Exit does not write over it either, though a
    // track was made in the run.
    ASSERT_EQ(PlaceMinorBodyTrack(CometTrack("Encke", 2448170.5, 5)), 0);
    EXPECT_EQ(SaveTracksFile(), 0);
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(ReadWholeFile(kTracksFileName, &onDisk));
    EXPECT_EQ(onDisk, comets);
    EXPECT_FALSE(std::filesystem::exists(kTracksSetAsideName));
}

// astcom.trk that is there but cannot be read (a pipe, a folder, a link to
// itself, a link that leads nowhere) is named once at start, left as it is
// and not written at Exit, though tracks were made in the run; a pipe is not
// waited on.
TEST_F(TracksTest, AnUnreadableTrackFileIsNeverWrittenOver)
{
    WriteFixtureSeriesFiles();
    namespace fs = std::filesystem;
    const std::string notRegular = "The track file astcom.trk is not a regular file; it was left as it is and the "
                                   "defaults are used for this run.";
    const std::string cannotBeRead = "The track file astcom.trk cannot be read; it was left as it is and the "
                                     "defaults are used for this run.";
    const struct {
        const char* what;
        fs::file_type type;
        const char* linkTarget;   // for a link
        const std::string& told;
    } kinds[] = {{"pipe", fs::file_type::fifo, nullptr, notRegular},
                 {"folder", fs::file_type::directory, nullptr, notRegular},
                 {"link to itself", fs::file_type::symlink, kTracksFileName, cannotBeRead},
                 {"link that leads nowhere", fs::file_type::symlink, "nowhere/astcom.trk", cannotBeRead}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        fs::remove_all(kTracksFileName);
        if (kind.type == fs::file_type::fifo)
            ASSERT_EQ(::mkfifo(kTracksFileName, 0644), 0);
        else if (kind.type == fs::file_type::directory)
            fs::create_directory(kTracksFileName);
        else
            fs::create_symlink(kind.linkTarget, kTracksFileName);
        ForgetUnreadableFilesTold();   // a new run
        ClearMessageScript();
        g_shown.clear();
        EXPECT_EQ(LoadTracksFile(), kTracksFileUnreadable);
        EXPECT_EQ(g_trackCount, 0);
        ASSERT_EQ(PlaceMinorBodyTrack(CometTrack("Encke", 2448170.5, 5)), 0);
        EXPECT_EQ(SaveTracksFile(), 0);
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{kind.told});
        EXPECT_TRUE(g_shown.empty());
        EXPECT_EQ(fs::symlink_status(kTracksFileName).type(), kind.type);
        if (kind.linkTarget != nullptr) {
            EXPECT_EQ(fs::read_symlink(kTracksFileName), kind.linkTarget);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(kTracksSetAsideName)));
    }
    fs::remove_all(kTracksFileName);
}

// A track file grown far past what 20 full tracks can be is read no further
// and set aside as damaged; the program starts without tracks.
TEST_F(TracksTest, AGrownTrackFileIsSetAsideUnread)
{
    WriteFixtureSeriesFiles();
    ASSERT_EQ(WriteFileAtomically(kTracksFileName, EncodeTracksFile({CometTrack("Encke", 2448170.5, 2)})),
              kWriteOk);
    std::filesystem::resize_file(kTracksFileName, 1ull << 30);   // sparse: nothing is written
    g_shown.clear();
    EXPECT_EQ(LoadTracksFile(), kTracksFileDamaged);
    EXPECT_EQ(g_trackCount, 0);
    EXPECT_FALSE(std::filesystem::exists(kTracksFileName));
    EXPECT_EQ(std::filesystem::file_size(kTracksSetAsideName), 1ull << 30);
    EXPECT_EQ(g_shown, (std::vector<std::string>{"The track file astcom.trk is damaged; it was set aside as "
                                                 "astcom.trk.bad."}));
    // The next Exit writes the tracks of the run as usual.
    EXPECT_EQ(SaveTracksFile(), 1);
    EXPECT_EQ(std::filesystem::file_size(kTracksFileName), 4u);
}

// A file damaged again while an older kept copy is there takes the next
// free name, says which, and leaves the older copy as it was.
TEST_F(TracksTest, ASecondDamagedTrackFileIsKeptBesideTheFirst)
{
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    std::vector<uint8_t> comets = EncodeTracksFile({CometTrack("Encke", 2448170.5, 2)});
    PutI32(comets.data() + 4 + 52, 7);
    ASSERT_TRUE(WriteFixturePlanetTracksFile());
    std::vector<uint8_t> planets;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &planets));
    PutF32(planets.data() + kPlanetTrackHeaderSize + 8, 1.0e30f);
    const std::vector<uint8_t> older = {'o', 'l', 'd'};
    for (const char* aside : {kTracksSetAsideName, kPlanetTracksSetAsideName})
        ASSERT_EQ(WriteFileAtomically(aside, older), kWriteOk);
    ASSERT_EQ(WriteFileAtomically(kTracksFileName, comets), kWriteOk);
    ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, planets), kWriteOk);
    ViewParams.planetTrackFlags[kBodyMars] = 1;
    ShowPendingSolarMessage();   // what the computation noted (the fixture has no Pluto table)
    g_shown.clear();
    EXPECT_EQ(LoadTracksFile(), kTracksFileDamaged);
    DrawRecording rec;
    DeviceContext dc(&rec);
    PlotPlanetTracks(&dc, kDeviceScreen);
    EXPECT_EQ(g_shown, (std::vector<std::string>{
                           "The track file astcom.trk is damaged; it was set aside as astcom.trk.bad2.",
                           "The track file planets.trk is damaged; it was set aside as planets.trk.bad2."}));
    for (const auto& [aside, bytes] : {std::pair{std::string(kTracksSetAsideName), older},
                                       std::pair{std::string(kPlanetTracksSetAsideName), older},
                                       std::pair{std::string(kTracksSetAsideName) + "2", comets},
                                       std::pair{std::string(kPlanetTracksSetAsideName) + "2", planets}}) {
        std::vector<uint8_t> kept;
        ASSERT_TRUE(ReadWholeFile(aside, &kept)) << aside;
        EXPECT_EQ(kept, bytes) << aside;
        std::filesystem::remove(aside);
    }
}

// The redraw takes planets.trk as last read and checked: while the file keeps
// its stamp it is not read again, and a rewrite is read at the next redraw.
TEST_F(TracksTest, PlanetTracksAreReadAgainOnlyWhenTheFileChanged)
{
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    ASSERT_TRUE(WriteFixturePlanetTracksFile());
    const auto draw = [] {
        DrawRecording rec;
        DeviceContext dc(&rec);
        PlotPlanetTracks(&dc, kDeviceScreen);
    };
    draw();
    float ra = 0.0f;
    int32_t dec = 0;
    ASSERT_EQ(ReadPlanetTrackPoint(kBodyMars, &ra, &dec), 1);

    // Damaged in place behind the program's back, the stamp put back.
    std::vector<uint8_t> b;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &b));
    PutF32(b.data() + kPlanetTrackHeaderSize + kBodyMars * 3500 + 8, 1.0e30f);
    const auto stamp = std::filesystem::last_write_time(kPlanetTracksFileName);
    {
        std::ofstream out(kPlanetTracksFileName, std::ios::binary | std::ios::in);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::filesystem::last_write_time(kPlanetTracksFileName, stamp);
    g_shown.clear();
    draw();
    EXPECT_EQ(ReadPlanetTrackPoint(kBodyMars, &ra, &dec), 1) << "the checked copy is used";
    EXPECT_TRUE(g_shown.empty());
    EXPECT_TRUE(std::filesystem::exists(kPlanetTracksFileName));

    // A new stamp: the next redraw reads the file and meets the damage.
    std::filesystem::last_write_time(kPlanetTracksFileName, stamp + std::chrono::seconds(2));
    draw();
    EXPECT_EQ(g_shown, std::vector<std::string>{kPlanetTracksDamagedMessage});
    EXPECT_TRUE(std::filesystem::exists(kPlanetTracksSetAsideName));
    EXPECT_EQ(ReadPlanetTrackPoint(kBodyMars, &ra, &dec), 0);
}

TEST_F(TracksTest, CometAndAsteroidTrackPointsAreChecked)
{
    WriteFixtureSeriesFiles();
    const std::vector<uint8_t> sound = EncodeTracksFile({CometTrack("Encke", 2448170.5, 3)});
    std::vector<MinorBodyTrack> read;
    ASSERT_EQ(DecodeTracksFile(sound, &read), kTracksFileOk);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Offsets within the second point of the first track.
    const size_t point = 4 + kTrackHeaderSize + kTrackPointSize;
    const struct {
        const char* what;
        size_t offset;   // 0 jd, 8 ra, 12 dec, 21 earth, 25 sun distance
        double value;
    } rows[] = {
        {"jd not a number", 0, nan},
        {"ra 1e30", 8, 1.0e30},
        {"ra not computed (a track holds computed points only)", 8, -1.0},
        {"dec past the pole", 12, -324001.0},
        {"earth distance infinite", 21, std::numeric_limits<float>::infinity()},
        {"sun distance not a number", 25, nan},
    };
    for (const auto& row : rows) {
        std::vector<uint8_t> b = sound;
        if (row.offset == 0)
            PutF64(b.data() + point, row.value);
        else if (row.offset == 12)
            PutI32(b.data() + point + 12, static_cast<int32_t>(row.value));
        else
            PutF32(b.data() + point + row.offset, static_cast<float>(row.value));
        EXPECT_EQ(DecodeTracksFile(b, &read), kTracksFileDamaged) << row.what;
        EXPECT_TRUE(read.empty()) << row.what;
        g_shown.clear();
        std::filesystem::remove(kTracksSetAsideName);
        ASSERT_EQ(WriteFileAtomically(kTracksFileName, b), kWriteOk);
        EXPECT_EQ(LoadTracksFile(), kTracksFileDamaged) << row.what;
        EXPECT_TRUE(std::filesystem::exists(kTracksSetAsideName)) << row.what;
        EXPECT_EQ(g_shown.size(), 1u) << row.what;
    }
}

}  // namespace
