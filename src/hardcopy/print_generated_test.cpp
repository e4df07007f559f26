// Printed and copied charts on the files of the data builder: a 20-degree
// Orion page and a Canis Major page to PDF, read back with poppler, and the
// clipboard chart's star discs. Runs only when ORVANTIS_GENERATED_DATA names
// a folder the builder filled and poppler-utils is installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "chart/constellation_layer.h"
#include "chart/projection.h"
#include "hardcopy/hardcopy_commands.h"
#include "hardcopy/hardcopy_test_support.h"
#include "hardcopy/legend_blocks.h"
#include "hardcopy/page_geometry.h"
#include "hardcopy/page_renderer.h"
#include "hardcopy/print_jobs.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "testsupport/generated_data.h"

namespace {

using namespace hardcopy_test;

constexpr int kPdfDpi = 600;
constexpr int kLookDpi = 100;

struct Star {
    const char* name;
    double raDeg, decDeg;
};
constexpr Star kBetelgeuse{"Betelgeuse", 88.7929390, 7.4070640};
constexpr Star kRigel{"Rigel", 78.6344671, -8.2016384};
constexpr Star kSirius{"Sirius", 101.2871553, -16.7161159};
constexpr Star kAlnilam{"Alnilam", 84.0533889, -1.2019191};

class PrintGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        GeneratedDataTest::SetUp();
        if (IsSkipped())
            return;
        if (!HavePoppler())
            GTEST_SKIP() << "poppler-utils not installed";
        // A folder of links to the data, so the program's own files (views,
        // settings, the snapshot) never land in the data folder.
        ASSERT_TRUE(work_.isValid());
        const QDir data(QString::fromLocal8Bit(folder_.c_str()));
        for (const QFileInfo& entry : data.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), work_.filePath(entry.fileName())));
        ASSERT_TRUE(EnterFolder(work_.path()));
        ResetForPrinting();
        std::strcpy(g_starCatalogDir, "STARDATA");
        ConnectStarLayerHooks();
        LoadChartBackgroundData();
    }

    // Renders a full page of the chart at (raDeg, decDeg) into a PDF at
    // 600 dpi, A4 landscape without margins; returns its path and leaves the
    // chart's page corner in corner.
    QString RenderPage(const char* name, double raDeg, double decDeg, QPoint* corner, bool landscape = true,
                       float fieldArcsec = 72000.0f)
    {
        EXPECT_TRUE(render_test::LayOut(static_cast<float>(raDeg * 240.0), static_cast<int32_t>(decDeg * 3600.0),
                                        fieldArcsec));
        const QString path = work_.filePath(QString::fromLatin1(name));
        QPdfWriter writer(path);
        writer.setResolution(kPdfDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PageDeviceMetrics m;
        m.horzSizeMm = writer.widthMM();
        m.vertSizeMm = writer.heightMM();
        m.logPixelsX = m.logPixelsY = m.requestedX = m.requestedY = kPdfDpi;
        DeviceContext dc(&writer, kDevicePrinter);
        GlobalParams.printInverted = 1;
        ApplyHardcopyColors();
        RenderHardcopyChart(&dc, m, kLayoutFullPage, 0, 0, kDevicePrinter);
        *corner = QPoint(g_mainChartRight - g_chartWidthPx, g_mainChartBottom - g_chartHeightPx);
        EXPECT_TRUE(dc.End());
        if (const char* keep = std::getenv("ORVANTIS_KEEP_PRINTS"))
            QFile::copy(path, QString::fromLocal8Bit(keep) + QLatin1Char('/') + QString::fromLatin1(name));
        return path;
    }

    // The page as a 100 dpi picture.
    QImage Look(const QString& pdf)
    {
        const QString stem = pdf + QStringLiteral(".look");
        (void)RunTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(kLookDpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, stem});
        return QImage(stem + QStringLiteral(".png"));
    }

    // True when the picture is dark at the star's place on the page.
    static bool DarkAt(const QImage& page, const Star& star, QPoint corner)
    {
        int32_t x = 0;
        int32_t y = 0;
        if (!ProjectToChart(static_cast<float>(star.raDeg * 240.0), static_cast<int32_t>(star.decDeg * 3600.0), &x, &y))
            return false;
        const int px = (corner.x() + x) * kLookDpi / kPdfDpi;
        const int py = (corner.y() + y) * kLookDpi / kPdfDpi;
        int dark = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                dark += qGray(page.pixel(std::clamp(px + dx, 0, page.width() - 1),
                                         std::clamp(py + dy, 0, page.height() - 1))) < 100;
        }
        return dark >= 5;
    }

    QTemporaryDir work_;
};

TEST_F(PrintGeneratedTest, OrionPageShowsItsBrightStarsAndNames)
{
    QPoint corner;
    const QString pdf = RenderPage("orion.pdf", 83.8, 0.0, &corner);
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Orion"))) << text.toStdString();
    const QImage page = Look(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(DarkAt(page, kBetelgeuse, corner));
    EXPECT_TRUE(DarkAt(page, kRigel, corner));
}

TEST_F(PrintGeneratedTest, SiriusPrintsDespiteBeingBrighterThanTheFirstBand)
{
    QPoint corner;
    const QString pdf = RenderPage("canis_major.pdf", 104.0, -22.0, &corner);
    const QImage page = Look(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(DarkAt(page, kSirius, corner));
}

TEST_F(PrintGeneratedTest, PortraitPageKeepsItsStarsInPlace)
{
    QPoint corner;
    std::strcpy(g_fullPageTitles[0], "Orion upright");
    const QString pdf = RenderPage("orion_portrait.pdf", 83.8, 0.0, &corner, false);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Orion upright")));
    const QImage page = Look(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height());
    EXPECT_TRUE(DarkAt(page, kBetelgeuse, corner));
    EXPECT_TRUE(DarkAt(page, kRigel, corner));
}

TEST_F(PrintGeneratedTest, FullPageJobPrintsTitlesAndConstellation)
{
    ASSERT_TRUE(render_test::LayOut(83.8f * 240.0f, 0, 72000.0f));
    std::strcpy(g_fullPageTitles[0], "Orion at twenty degrees");
    const QString pdf = work_.filePath(QStringLiteral("job.pdf"));
    AnswerPrintDialog(pdf, 1);
    ASSERT_EQ(PrintFullPageChart(nullptr), PrintJobResult::kPrinted);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Orion at twenty degrees")));
    EXPECT_TRUE(text.contains(QStringLiteral("Orion")));
}

TEST_F(PrintGeneratedTest, ClipboardStarsMatchThePlottedStarList)
{
    // Eight degrees: the catalogue plotters (not the bright-star table) draw
    // and list the stars.
    ASSERT_TRUE(render_test::LayOut(83.8f * 240.0f, 0, 28800.0f));
    GlobalParams.clipboardColourChart = 0;
    ClipboardDrawing drawing;
    ASSERT_TRUE(DrawClipboardChart(&drawing));
    if (const char* keep = std::getenv("ORVANTIS_KEEP_PRINTS")) {
        QFile f(QString::fromLocal8Bit(keep) + QStringLiteral("/clipboard.svg"));
        if (f.open(QIODevice::WriteOnly))
            f.write(drawing.svg);
        drawing.png.save(QString::fromLocal8Bit(keep) + QStringLiteral("/clipboard.png"));
    }
    const QString svg = QString::fromUtf8(drawing.svg);
    // Every plotted star is one ellipse of the SVG, centred where the list says.
    const int32_t stars = g_starListCount;
    ASSERT_GT(stars, 50);
    int found = 0;
    for (int32_t i = 0; i < std::min<int32_t>(stars, 40); ++i) {
        const QString cx = QStringLiteral("cx=\"%1").arg(g_starListX[i]);
        found += svg.contains(cx) ? 1 : 0;
    }
    EXPECT_GE(found, 36);
}

TEST_F(PrintGeneratedTest, NarrowFieldStarKeyStartsAtItsBrightestStar)
{
    // Three degrees round Alnilam (V 1.69): the catalogue files draw this
    // field, not the bright-star table, and the key must start at Alnilam's
    // class, as bright as the brightest disc on the page.
    QPoint corner;
    const QString pdf = RenderPage("alnilam.pdf", kAlnilam.raDeg, kAlnilam.decDeg, &corner, true, 10800.0f);
    EXPECT_NE(HardcopyStarSourceForField(), kHardcopyStarsBrightTable);
    EXPECT_TRUE(DarkAt(Look(pdf), kAlnilam, corner));
    const int32_t drawn = g_fieldBrightestStarMag;   // what the star layer drew
    (void)RefreshStarKeyClasses(kDevicePrinter);
    EXPECT_EQ(g_fieldBrightestStarMag, drawn);
    EXPECT_NEAR(g_fieldBrightestStarMag, 17, 2);
}

}  // namespace
