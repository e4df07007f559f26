// The sky-image and colour-mode commands.
#include "shell/image_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "chart/chart_layers.h"
#include "chart/chart_state.h"
#include "chart/render_pass.h"
#include "images/dss_download.h"
#include "images/fits_image.h"
#include "images/image_dialogs.h"
#include "images/sky_image_state.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// A FITS file with a simple world-coordinate header only (kind 1) centred
// on RA 30 deg (7200 s), Dec -20 deg.
void WriteSimpleFits(const std::string& path)
{
    const char* cards[] = {"SIMPLE  = T",           "BITPIX  = 8",        "NAXIS   = 2",
                           "NAXIS1  = 2",           "NAXIS2  = 2",        "CRVAL1  = 30.0",
                           "CRVAL2  = -20.0",       "CDELT1  = -0.001",   "CDELT2  = 0.001",
                           "END"};
    std::string h;
    for (const char* c : cards) {
        std::string card = c;
        card.resize(80, ' ');
        h += card;
    }
    // The ten 80-byte cards take 800 bytes; blanks fill the header up to one 2880-byte FITS block,
    // where the data must begin. The four bytes added next are the 2 x 2 pixels at 8 bits each.
    h.resize(2880, ' ');
    h += std::string("\x01\x02\x03\x04", 4);
    std::ofstream(path, std::ios::binary) << h;
}

class ImageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearFileDialogScript();
        // 1800 by 2400 lies inside the 90 to 21700 range, so a test sees the field note only if it
        // changes the field itself.
        ViewParams.fieldSize = 1800.0f;
        ChartState.fieldWidth = 2400.0f;
    }
    // Replaces the stub path set by the download test, so that it does not carry into a later
    // test.
    void TearDown() override { SetDssFetchProgram(""); }
};

TEST_F(ImageCommandsTest, FieldNoteLimits)
{
    // Both limits are inclusive: 90 and 21700 pass, while 89.9 and 21700.5 bring the note. The
    // last two rows keep the size in range and fail on the width alone, so either value is enough.
    const struct {
        float size, width;
        bool note;
    } rows[] = {
        {90.0f, 90.0f, false},       {21700.0f, 21700.0f, false}, {89.9f, 120.0f, true},
        {21700.5f, 20000.0f, true},  {1000.0f, 21701.0f, true},   {1000.0f, 89.0f, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ImageFieldOutOfRange(r.size, r.width), r.note) << r.size << " x " << r.width;
}

TEST_F(ImageCommandsTest, ImageFromFileTurnsTheOtherModesOffAndCentresTheChart)
{
    WriteSimpleFits("simple.fits");
    g_realSkyShown = 1;
    g_autoThumbnails = 1;
    g_thumbnailShown = 1;
    ViewParams.fieldSize = 40000.0f;   // outside the image range: the note, mode still on
    // Queued before the command runs, because the command asks for its file while it executes.
    QueueFileDialogAnswer({true, "simple.fits", 1});
    OnDssFitsImageFromFile();
    EXPECT_EQ(g_skyImageKind, 1);
    EXPECT_EQ(g_dssImageShown, 1);
    EXPECT_EQ(g_realSkyShown, 0);
    EXPECT_EQ(g_autoThumbnails, 0);
    EXPECT_EQ(g_thumbnailShown, 0);
    // The header's 30 degrees at 240 seconds of time per degree make 7200, and -20 degrees at 3600
    // arc seconds per degree make -72000.
    EXPECT_FLOAT_EQ(g_chartCentreRa, 7200.0f);
    EXPECT_EQ(g_chartCentreDec, -72000);
    // An assertion rather than an expectation, since the next line reads element 0.
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], kImageFieldNote);
}

// The readout strip follows a recentring at once: opening an image moves
// the chart to the image's centre, and the strip shows that centre, not the
// place the pointer last crossed. A redraw without a move keeps the pointer's.
TEST_F(ImageCommandsTest, ReadoutShowsTheImageCentreAfterOpening)
{
    WriteSimpleFits("simple.fits");
    // Gives the redraw a chart centre to compare with, so that the second redraw, after the
    // pointer values are set by hand, counts as no move.
    RedrawChart();   // the chart as it was, the pointer then somewhere on it
    g_readoutRa = 1234.0f;
    g_readoutDec = 5678;
    RedrawChart();
    EXPECT_FLOAT_EQ(g_readoutRa, 1234.0f) << "no move: the pointer's place stays";
    EXPECT_EQ(g_readoutDec, 5678);
    QueueFileDialogAnswer({true, "simple.fits", 1});
    OnDssFitsImageFromFile();
    ASSERT_FLOAT_EQ(g_chartCentreRa, 7200.0f);
    EXPECT_FLOAT_EQ(g_readoutRa, 7200.0f);
    EXPECT_EQ(g_readoutDec, -72000);
}

TEST_F(ImageCommandsTest, DownloadOfASimpleHeaderIsRejected)
{
    WriteSimpleFits("made.fits");
    {
        // The inner scope closes the stream, so the script is fully written before it is run. In
        // place of a download it copies the simple file to dss_fits.dat.
        std::ofstream f("stub_dssfetch");
        f << "#!/bin/sh\ncp made.fits dss_fits.dat\n";
    }
    chmod("stub_dssfetch", 0755);
    SetDssFetchProgram("./stub_dssfetch");
    // Starts at 1 so that the 0 expected below shows the command cleared it. Kind 1 shows that the
    // file was read, and so was turned down for its header and not for a failed copy.
    g_dssImageShown = 1;
    OnDssFitsImageFromInternet();
    EXPECT_EQ(g_skyImageKind, 1);
    EXPECT_EQ(g_dssImageShown, 0) << "only a plate-solved download is shown";
}

TEST_F(ImageCommandsTest, RealSkyOnTurnsTheOtherImagesOffAndOffFreesTheImage)
{
    g_dssImageShown = 1;
    g_autoThumbnails = 1;
    OnDisplayRealSky();
    EXPECT_EQ(g_realSkyShown, 1);
    EXPECT_EQ(g_dssImageShown, 0);
    EXPECT_EQ(g_autoThumbnails, 0);
    EXPECT_TRUE(MessagesShown().empty()) << "1800 x 2400 arc seconds is inside the image range";
    // Pixels are put in by hand, so the empty vector after the second call shows that switching
    // off released them.
    g_skyImagePixels.assign(4, 1);
    OnDisplayRealSky();
    EXPECT_EQ(g_realSkyShown, 0);
    EXPECT_TRUE(g_skyImagePixels.empty());
}

TEST_F(ImageCommandsTest, AutoThumbnailsOnTurnsRealSkyAndTheDssImageOff)
{
    g_realSkyShown = 1;
    g_dssImageShown = 1;
    OnAutoThumbnails();
    EXPECT_EQ(g_autoThumbnails, 1);
    EXPECT_EQ(g_realSkyShown, 0);
    EXPECT_EQ(g_dssImageShown, 0);
    // The same command toggles, so the second call switches the thumbnails off again.
    OnAutoThumbnails();
    EXPECT_EQ(g_autoThumbnails, 0);
}

// "Set Star Color" inside the option dialogs: OK keeps the colour in the
// saved set of the screen mode, Cancel leaves both sets as they were.
TEST_F(ImageCommandsTest, StarColourOverImagesIsKeptOnOkAndUndoneOnCancel)
{
    // The colour chooser is a replaceable hook. It is put back at the end, and the checks in the
    // loop are expectations, which do not leave the test early and skip that step.
    const auto original = g_chooseStarColour;
    g_chooseStarColour = [](COLORREF, COLORREF* chosen) {
        *chosen = PaletteRgb(1, 2, 3);
        return true;
    };
    const COLORREF old = PaletteRgb(9, 9, 9);
    const struct {
        void (*command)();
        int32_t answer;
        COLORREF expected;
    } rows[] = {
        {OnImageOptions, kDialogCancel, old},
        {OnRealSkyOptions, kDialogCancel, old},
        {OnImageOptions, kDialogOk, PaletteRgb(1, 2, 3)},
    };
    // Both sets are reset for each row, so a colour kept by one row cannot pass for the result of
    // the next.
    for (const auto& r : rows) {
        StyleSet.colours[kStyleSetActive][kColourStarOverImage] = old;
        StyleSet.colours[kStyleSetNormal][kColourStarOverImage] = old;
        // The step runs while the dialog is open: it picks the colour first and then closes the
        // dialog with the row's answer. Capturing r by reference holds because the command runs
        // within the same iteration.
        QueueDialogStep([&r](QDialog&) {
            SetStarColourOverImages();
            return r.answer;
        });
        r.command();
        EXPECT_EQ(StyleSet.colours[kStyleSetActive][kColourStarOverImage], r.expected) << r.answer;
        EXPECT_EQ(StyleSet.colours[kStyleSetNormal][kColourStarOverImage], r.expected) << r.answer;
    }
    g_chooseStarColour = original;
}

TEST_F(ImageCommandsTest, ChartModeAndNightVisionRefuseEachOther)
{
    // Night vision is on, so the command must leave chart mode at 0 and give one message. With it
    // off again the same command toggles the mode, on and then off.
    ViewParams.nightVision = 1;
    OnChartMode();
    EXPECT_EQ(ViewParams.chartMode, 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Chart Mode cannot be selected while in Night Vision Mode.");
    ViewParams.nightVision = 0;
    OnChartMode();
    EXPECT_EQ(ViewParams.chartMode, 1);
    OnChartMode();
    EXPECT_EQ(ViewParams.chartMode, 0);
}

}  // namespace
