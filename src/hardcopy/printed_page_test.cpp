// Printed pages read back as pictures: the print command through the command
// registry, the print dialog answered with a PDF file, the page turned into a
// 100 dpi picture by poppler's pdftoppm (as a page viewer shows it) and its
// words placed by pdftotext -bbox. Deep-sky objects, user data and planets
// are put in memory; no catalogue file is read.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_plot_test_support.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_import.h"
#include "hardcopy/hardcopy_commands.h"
#include "hardcopy/hardcopy_test_support.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_layer_hooks.h"

namespace {

using namespace hardcopy_test;
using dso_plot_test::Object;

constexpr int kDeviceDpi = 600;   // the printer's resolution
constexpr int kLookDpi = 100;
constexpr double kOrionRaHours = 5.5833;
constexpr double kOrionDecDeg = -5.0;
constexpr float kTwentyDegrees = 72000.0f;
constexpr int kMarkLimit = 220;   // grey level below which a pixel is a mark on the paper

// Where the chart lay on the last page printed, in printer units, and the
// sky positions asked for while the page's projection was in force.
struct PagePlace {
    QPoint origin;   // the printable area's corner on the sheet
    QPoint corner;   // the chart's corner in the printable area
    int width = 0;
    int height = 0;
    std::vector<QPoint> points;   // projections of g_askRa/g_askDec
    std::set<int> kindsDrawn;     // object kinds of the deep-sky layer
    std::set<int> kindsKeyed;     // object kinds of the deep-sky key
};
PagePlace g_page;
std::vector<std::pair<float, int32_t>> g_ask;

void CapturePage(int32_t)
{
    QPrinter* printer = PrintSetupPrinter(GlobalParams.printOrientation);
    g_page.origin = printer->pageRect(QPrinter::DevicePixel).topLeft().toPoint();
    g_page.width = g_chartWidthPx;
    g_page.height = g_chartHeightPx;
    g_page.corner = QPoint(g_mainChartRight - g_chartWidthPx, g_mainChartBottom - g_chartHeightPx);
    g_page.points.clear();
    for (const auto& [ra, dec] : g_ask) {
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(ra, dec, &x, &y);
        g_page.points.emplace_back(x, y);
    }
    g_page.kindsDrawn.clear();
    for (int32_t i = 0; i < g_plottedDsoCount; ++i) {
        int32_t table = 0;
        const DsoRecord* r = FindPlottedDsoRecord(g_plottedDsos[i].identity, &table);
        if (r != nullptr)
            g_page.kindsDrawn.insert(r->typeByte >= 24 ? r->typeByte / 8 : 0);
    }
    g_page.kindsKeyed.clear();
    for (int k = 0; k < kObjectKindCount; ++k) {
        if (g_objectKindInField[k])
            g_page.kindsKeyed.insert(k);
    }
}

// A word of the page and its box in pixels of the 100 dpi picture.
struct Word {
    QString text;
    QRectF box;
};

class PrintedPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HavePoppler())
            GTEST_SKIP() << "poppler-utils not installed";
        ASSERT_TRUE(out_.isValid());
        ResetForPrinting();
        ConnectDeepSkyLayerHooks();
        ConnectUserDataLayerHooks();
        ConnectSolarSystemLayerHooks();
        ConnectHardcopyCommands(registry_);
        ASSERT_TRUE(render_test::LayOut(static_cast<float>(kOrionRaHours * 3600.0),
                                        static_cast<int32_t>(kOrionDecDeg * 3600.0), kTwentyDegrees));
        ViewParams.showDsoLabels = 0;
        ViewParams.dsoLabelMagnitude = 0;
        GlobalParams.printBlackBackground = 0;
        g_ask.clear();
        g_printPageDoneProbe = CapturePage;
    }
    void TearDown() override
    {
        g_printPageDoneProbe = nullptr;
        ResetUserDataGlobals();
        g_dsoTable.reset();
        g_dsoCount = 0;
        g_auxDsoTable.reset();
        g_auxDsoCount = 0;
        g_plotListedDsosOnly = false;
        for (SolarBodyRecord& b : g_solarBodies)
            b = SolarBodyRecord{};
    }

    // Prints the chart through the menu command into name; returns its path.
    QString Print(const char* name)
    {
        const QString pdf = out_.filePath(QString::fromLatin1(name));
        AnswerPrintDialog(pdf, 1);
        EXPECT_TRUE(registry_.Dispatch(kCmdPrintFullPageChart));
        EXPECT_EQ(PdfPages(pdf), 1) << name;
        if (const char* keep = std::getenv("ORVANTIS_KEEP_PRINTS"))
            QFile::copy(pdf, QString::fromLocal8Bit(keep) + QLatin1Char('/') + QString::fromLatin1(name));
        return pdf;
    }

    QImage Look(const QString& pdf)
    {
        const QString stem = pdf + QStringLiteral(".look");
        (void)RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kLookDpi),
                                                   QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
        return QImage(stem + QStringLiteral(".png"));
    }

    static std::vector<Word> Words(const QString& pdf)
    {
        const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
        std::vector<Word> words;
        const double k = kLookDpi / 72.0;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                                                   QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k))});
        }
        return words;
    }

    // A chart position of the last page as a pixel of its picture.
    static QPoint Pixel(QPoint chart)
    {
        const QPoint sheet = g_page.origin + g_page.corner + chart;
        return QPoint(sheet.x() * kLookDpi / kDeviceDpi, sheet.y() * kLookDpi / kDeviceDpi);
    }

    // Pixels of the box darker than grey (limit 128) or, with a higher
    // limit, any mark on the white paper (light colours too).
    static int DarkIn(const QImage& page, const QRect& box, int limit = 128)
    {
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += page.rect().contains(x, y) && qGray(page.pixel(x, y)) < limit ? 1 : 0;
        return dark;
    }

    // The sky position on the centre's declination that the page puts
    // `inside` printer units left of the chart's right border (first print).
    float RaNearTheRightBorder(int inside, int32_t dec)
    {
        const float centre = static_cast<float>(kOrionRaHours * 3600.0);
        g_ask.clear();
        for (int step = 0; step < 3600; ++step)
            g_ask.emplace_back(centre - static_cast<float>(step), dec);
        (void)Print("measure.pdf");
        for (size_t i = 0; i < g_page.points.size(); ++i) {
            if (g_page.points[i].x() >= g_page.width - inside)
                return g_ask[i].first;
        }
        ADD_FAILURE() << "no position near the right border";
        return centre;
    }

    QTemporaryDir out_;
    CommandRegistry registry_;
};

TEST_F(PrintedPageTest, BrightNebulaRectanglePrintsAllFourSides)
{
    // 60' by 40' with no position angle: an upright rectangle round M 42.
    const float ra = static_cast<float>(kOrionRaHours * 3600.0);
    const int32_t dec = static_cast<int32_t>(kOrionDecDeg * 3600.0);
    (void)dso_plot_test::LoadTable({Object(kOrionRaHours, kOrionDecDeg, kDsoBrightNebula, 600, 400)});
    g_ask = {{ra, dec}};
    const QImage page = Look(Print("rectangle.pdf"));
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(g_page.kindsDrawn, std::set<int>{kDsoBrightNebula}) << "the nebula is on the page";
    const QPoint c = Pixel(g_page.points[0]);
    const int reach = 60;   // pixels: well past the 30' half side
    struct Side {
        const char* name;
        int dx, dy;   // the way out from the centre
    } sides[] = {{"right", 1, 0}, {"left", -1, 0}, {"bottom", 0, 1}, {"top", 0, -1}};
    for (const Side& side : sides) {
        // Three rays a few pixels apart must each meet the side.
        for (int across = -3; across <= 3; across += 3) {
            bool met = false;
            for (int d = 2; d < reach && !met; ++d) {
                const int x = c.x() + side.dx * d + (side.dx == 0 ? across : 0);
                const int y = c.y() + side.dy * d + (side.dy == 0 ? across : 0);
                met = page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 128;
            }
            EXPECT_TRUE(met) << side.name << " side, ray " << across;
        }
    }
}

TEST_F(PrintedPageTest, EveryDeepSkyKeyCellShowsItsSymbol)
{
    // Kinds whose default symbols are a rectangle (Brt Neb), plus signs
    // (Asterism, Star?, Dbl Star?), an ellipse and a circle.
    struct Kind {
        int type;
        const char* firstWord;   // of its name in the key
        const char* secondWord;  // "" for one-word names
    } kinds[] = {{kDsoBrightNebula, "Brt", "Neb"}, {12, "Asterism", ""}, {16, "Star?", ""},
                 {17, "Dbl", "Star?"},            {4, "Globular", ""},   {5, "Open", "Cl"}};
    std::vector<DsoRecord> records;
    double offset = -6.0;
    for (const Kind& k : kinds) {
        records.push_back(Object(kOrionRaHours, kOrionDecDeg + offset, k.type, 100, 60));
        offset += 2.0;
    }
    (void)dso_plot_test::LoadTable(records);
    const QString pdf = Print("key.pdf");
    const QImage page = Look(pdf);
    ASSERT_FALSE(page.isNull());
    const std::vector<Word> words = Words(pdf);
    const double mm = kLookDpi / 25.4;
    for (const Kind& k : kinds) {
        // The name's words, on one line; the symbol is centred under the name.
        QRectF name;
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i].text != QString::fromLatin1(k.firstWord))
                continue;
            if (k.secondWord[0] == '\0') {
                // "Star?" alone, not the second word of "Dbl Star?".
                if (i > 0 && words[i - 1].text == QStringLiteral("Dbl") &&
                    std::abs(words[i - 1].box.center().y() - words[i].box.center().y()) < 2.0)
                    continue;
                name = words[i].box;
            } else if (i + 1 < words.size() && words[i + 1].text == QString::fromLatin1(k.secondWord)) {
                name = words[i].box.united(words[i + 1].box);
            }
            if (!name.isNull())
                break;
        }
        ASSERT_FALSE(name.isNull()) << k.firstWord << " is in the key";
        const QRect cell(static_cast<int>(name.center().x() - 2.5 * mm), static_cast<int>(name.bottom() + 0.8 * mm),
                         static_cast<int>(5.0 * mm), static_cast<int>(5.0 * mm));
        EXPECT_GE(DarkIn(page, cell, kMarkLimit), 6) << k.firstWord << " " << k.secondWord << " has its symbol";
    }
}

TEST_F(PrintedPageTest, UserDataAndPlanetLabelsRunPastTheChartBorder)
{
    const int32_t decUser = static_cast<int32_t>((kOrionDecDeg + 3.0) * 3600.0);
    const int32_t decPlanet = static_cast<int32_t>((kOrionDecDeg - 3.0) * 3600.0);
    const float raUser = RaNearTheRightBorder(40, decUser);
    const float raPlanet = RaNearTheRightBorder(60, decPlanet);

    // A user data star and Mars just inside the right border.
    UserDataDefinition d;
    std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", "ud_page.txt");
    d.dataTypeIndex = 0;
    d.styleIndex = kUdStyleStar;
    g_userDataDefinitions.push_back(d);
    g_userDataDefinitions.back().enabled = 1;
    g_userDataDefinitionCount = 1;
    g_userDataEnabledCount = 1;
    UserDataRecord star;
    star.ra = static_cast<int32_t>(raUser * 100.0f + 0.5f);
    star.dec = decUser * 10;
    star.mag1 = 6.0f;
    std::snprintf(star.designation, sizeof star.designation, "%s", "WWWWWWWWWW");
    g_userDataRecords[0].present = true;
    g_userDataRecords[0].records = {star};
    SolarBodyRecord& mars = g_solarBodies[kBodyMars];
    mars.ra = raPlanet;
    mars.dec = decPlanet;
    mars.magnitude = 1.0f;
    mars.semidiameter = 5.0f;
    ViewParams.ssShowPlanets = 1;
    ViewParams.ssShowLabels = 1;
    ViewParams.ssEndLabelName = 1;   // the name at single points
    g_ask = {{raUser, decUser}, {raPlanet, decPlanet}};

    struct Row {
        const char* what;
        bool labels;
        const char* pdf;
    } rows[] = {{"without labels", false, "no_labels.pdf"}, {"with labels", true, "labels.pdf"}};
    int dark[2][2] = {};
    for (int r = 0; r < 2; ++r) {
        g_userDataRecords[0].records[0].designation[0] = rows[r].labels ? 'W' : '\0';
        ViewParams.ssShowLabels = rows[r].labels ? 1 : 0;
        const QImage page = Look(Print(rows[r].pdf));
        ASSERT_FALSE(page.isNull());
        ASSERT_EQ(g_page.points.size(), 2u);
        const int border = Pixel(QPoint(g_page.width, 0)).x();
        for (int k = 0; k < 2; ++k) {
            ASSERT_LT(g_page.points[k].x(), g_page.width) << "the object is on the chart";
            const int y = Pixel(g_page.points[k]).y();
            // A strip just right of the chart's border, the label's height.
            dark[r][k] = DarkIn(page, QRect(border + 2, y - 8, 12, 16));
        }
    }
    EXPECT_EQ(dark[0][0], 0) << "nothing beside the border without the user data label";
    EXPECT_EQ(dark[0][1], 0) << "nothing beside the border without the planet label";
    EXPECT_GT(dark[1][0], 5) << "the user data label runs past the border";
    EXPECT_GT(dark[1][1], 5) << "the planet label runs past the border";
}

TEST_F(PrintedPageTest, DeepSkyKeyListsExactlyTheKindsThePageShows)
{
    auto aux = [](const DsoRecord& base) {
        AuxDsoRecord a;
        a.base = base;
        return a;
    };
    struct Row {
        const char* what;
        bool listedOnly;   // observing-list mode
        int32_t filterMode;
        bool auxShown;
        std::set<int> kinds;   // drawn and keyed
    } rows[] = {
        {"normal", false, 1, true, {4, 8, 13}},
        {"auto filter drops the small classes", false, 0, true, {4, 8}},
        {"observing list", true, 1, true, {4}},
        {"auxiliary table off", false, 1, false, {4, 13}},
    };
    for (const Row& r : rows) {
        std::vector<DsoRecord> records = {
            Object(kOrionRaHours, kOrionDecDeg, 4, 100),         // Globular, drawn
            Object(kOrionRaHours, kOrionDecDeg + 2.0, 7, 100),   // Planetary, not drawn
            Object(kOrionRaHours, kOrionDecDeg - 2.0, 13, 100),  // Quasar, class 1
        };
        records[1].typeByte = static_cast<uint8_t>(records[1].typeByte & ~kTypeDrawn);
        records[2].identity = (records[2].identity & ~kIdClassMask) | (1u << kIdClassShift);
        records[0].identity |= kIdOnList;
        (void)dso_plot_test::LoadTable(records);
        g_auxDsoTable = std::make_unique<AuxDsoRecord[]>(1);
        g_auxDsoTable[0] = aux(Object(kOrionRaHours, kOrionDecDeg + 4.0, 8, 100));   // SNR
        g_auxDsoCount = 1;
        ViewParams.showAuxiliaryDsos = r.auxShown ? 1 : 0;
        std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "%s", "aux.dso");
        ViewParams.auxDsoMode = 1;
        ViewParams.dsoFilterMode = r.filterMode;
        g_plotListedDsosOnly = r.listedOnly;
        (void)Print("kinds.pdf");
        EXPECT_EQ(g_page.kindsDrawn, r.kinds) << r.what;
        EXPECT_EQ(g_page.kindsKeyed, g_page.kindsDrawn) << r.what;
    }
}

}  // namespace
