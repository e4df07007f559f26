// The sky-image and colour-mode commands.
#include "shell/images/image_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "chart/survey_image_painter.h"
#include "images/dss_download.h"
#include "images/fits_image.h"
#include "images/image_dialogs.h"
#include "images/realsky_plates.h"
#include "images/sky_image_state.h"
#include "platform/file_dialogs.h"
#include "platform/folder_browser.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "settings/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "testsupport/globals_reset.h"

#include <QColorDialog>
#include <QFileSystemModel>
#include <QTreeView>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A FITS file with a simple world-coordinate header only (kind 1) centred
// on RA 30 deg (7200 s), Dec -20 deg.
void WriteSimpleFits(const std::string& path)
{
    // CRVAL1 and CRVAL2 give the centre in degrees, CDELT1 and CDELT2 the step per pixel: 0.001
    // degrees is 3.6 arc seconds. No plate solution is among the cards, so the reader reports the
    // simple kind.
    const char* cards[] = {"SIMPLE  = T",           "BITPIX  = 8",        "NAXIS   = 2",
                           "NAXIS1  = 2",           "NAXIS2  = 2",        "CRVAL1  = 30.0",
                           "CRVAL2  = -20.0",       "CDELT1  = -0.001",   "CDELT2  = 0.001",
                           "END"};
    std::string h;
    for (const char* c : cards) {
        std::string card = c;
        // A FITS header card is 80 bytes long, filled with blanks and without a line end.
        card.resize(80, ' ');
        h += card;
    }
    // A FITS header occupies whole blocks of 2880 bytes. The ten cards take 800, blanks fill the
    // other 2080, and the pixels start right after.
    h.resize(2880, ' ');
    // Four pixels of one byte, as NAXIS1 = 2, NAXIS2 = 2 and BITPIX = 8 announce.
    h += std::string("\x01\x02\x03\x04", 4);
    std::ofstream(path, std::ios::binary) << h;
}

// Starts a test from reset globals, cleared dialog scripts and a field of 30 by 40 arc minutes.
// That lies inside the image range, so the field note appears only where a test chooses another
// size. TearDown takes back a download program the test may have set.
class ImageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearFileDialogScript();
        ViewParams.fieldSize = 1800.0f;
        ChartState.fieldWidth = 2400.0f;
    }
    void TearDown() override { SetDssFetchProgram(""); }
};

TEST_F(ImageCommandsTest, FieldNoteLimits)
{
    // The exact limits pass, while the other rows put one dimension just outside and keep the
    // other inside, so a check that looked at height alone would fail.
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
    // The competing modes are switched on beforehand, otherwise the zeros expected below would
    // prove nothing.
    g_realSkyShown = 1;
    g_autoThumbnails = 1;
    g_thumbnailShown = 1;
    ViewParams.fieldSize = 40000.0f;   // outside the image range: the note, mode still on
    // Queued before the call because the handler opens its dialog at once and takes the answer
    // from the script.
    QueueFileDialogAnswer({true, "simple.fits", 1});
    OnDssFitsImageFromFile();
    EXPECT_EQ(g_skyImageKind, 1);
    EXPECT_EQ(g_dssImageShown, 1);
    EXPECT_EQ(g_realSkyShown, 0);
    EXPECT_EQ(g_autoThumbnails, 0);
    EXPECT_EQ(g_thumbnailShown, 0);
    // One degree of right ascension is 240 seconds of time, so 30 degrees give 7200; -20 degrees
    // times 3600 give -72000 arc seconds.
    EXPECT_FLOAT_EQ(g_chartCentreRa, 7200.0f);
    EXPECT_EQ(g_chartCentreDec, -72000);
    // ASSERT ends the test on a wrong count, so element 0 is not read from an empty list.
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], kImageFieldNote);
}

// The readout strip follows a recentring at once: opening an image moves
// the chart to the image's centre, and the strip shows that centre, not the
// place the pointer last crossed. A redraw without a move keeps the pointer's.
TEST_F(ImageCommandsTest, ReadoutShowsTheImageCentreAfterOpening)
{
    WriteSimpleFits("simple.fits");
    RedrawChart();   // the chart as it was, the pointer then somewhere on it
    // Written after the first redraw, so the second one runs with an unchanged centre and has to
    // leave these values alone.
    g_readoutRa = 1234.0f;
    g_readoutDec = 5678;
    RedrawChart();
    EXPECT_FLOAT_EQ(g_readoutRa, 1234.0f) << "no move: the pointer's place stays";
    EXPECT_EQ(g_readoutDec, 5678);
    QueueFileDialogAnswer({true, "simple.fits", 1});
    OnDssFitsImageFromFile();
    // If the chart had not moved, the readout checks that follow would say nothing about
    // recentring, so the test stops here.
    ASSERT_FLOAT_EQ(g_chartCentreRa, 7200.0f);
    EXPECT_FLOAT_EQ(g_readoutRa, 7200.0f);
    EXPECT_EQ(g_readoutDec, -72000);
}

TEST_F(ImageCommandsTest, DownloadOfASimpleHeaderIsRejected)
{
    WriteSimpleFits("made.fits");
    {
        std::ofstream f("stub_dssfetch");
        // The stub ignores its arguments and copies a readable file to the name that the handler
        // reads next.
        f << "#!/bin/sh\ncp made.fits dss_fits.dat\n";
    }
    chmod("stub_dssfetch", 0755);
    SetDssFetchProgram("./stub_dssfetch");
    // Set to shown, so that the zero below can only come from the refusal.
    g_dssImageShown = 1;
    OnDssFitsImageFromInternet();
    // Kind 1 shows that the file was read properly: it is refused for its kind and not for a read
    // error.
    EXPECT_EQ(g_skyImageKind, 1);
    EXPECT_EQ(g_dssImageShown, 0) << "only a plate-solved download is shown";
}

// The image commands as the menu sends them, with the frame's registry
// keeping the menu ticks.
class ImageMenuTest : public ImageCommandsTest {
protected:
    void SetUp() override
    {
        // The base class resets the globals, so it runs before this fixture installs its registry.
        ImageCommandsTest::SetUp();
        ConnectImageCommands(registry_);
        g_commandRegistry = &registry_;
        SetProfileFileForTest("image_menu_profile.ini");
        // Removed before the test so that settings left by an earlier run do not take part in it.
        std::remove("image_menu_profile.ini");
        ClearDialogScript();
    }
    void TearDown() override
    {
        // The registry is a member and dies with the fixture, so the global pointer must not
        // outlive it.
        g_commandRegistry = nullptr;
        SetProfileFileForTest("");
        ClearDialogScript();
        std::remove("OV_RS.log");
        ImageCommandsTest::TearDown();
    }
    // dssfetch's stand-in: a script running body in the program folder.
    static void Stub(const std::string& body)
    {
        // The script is rewritten on each call, which lets a test change what the download does
        // from one row to the next. The mode 0755 below is needed to start it by its path.
        std::ofstream("stub_dssfetch", std::ios::trunc) << "#!/bin/sh\n" << body << "\n";
        chmod("stub_dssfetch", 0755);
        SetDssFetchProgram("./stub_dssfetch");
    }
    CommandRegistry registry_;
};

TEST_F(ImageMenuTest, AFailedDownloadSaysWhyInAMessageTheUserAnswers)
{
    // The reason is the line dssfetch added to its log in this run, without
    // its date; a line of an earlier run is not this run's reason.
    const struct {
        const char* what;
        const char* logBefore;
        const char* program;
        const char* stub;
        std::string message;
    } rows[] = {
        {"dssfetch logged why", "", "./stub_dssfetch",
         "printf 'Download failed: the answer is larger than 33554432 bytes (HTTP 200) https://h/x => 12/18/26 "
         "01:00:00\\r\\n' >> OV_RS.log; exit 1",
         "Error getting DSS image\n\nDownload failed: the answer is larger than 33554432 bytes (HTTP 200) "
         "https://h/x"},
        {"an old line is not the reason", "Download failed: old => 1/1/26 00:00:00\r\n", "./stub_dssfetch",
         "exit 1", "Error getting DSS image\n\nThe download program ended without an image; see OV_RS.log."},
        {"dssfetch missing", "", "./no_such_dssfetch", "",
         "Error getting DSS image\n\nThe download program ./no_such_dssfetch could not be started."},
    };
    for (const auto& r : rows) {
        // Without this the messages of earlier rows would add up and the count of one would fail
        // from the second row on.
        ClearMessageScript();
        // Written before the program runs, so the line in the second row is older than the run and
        // must not be given as its reason.
        std::ofstream("OV_RS.log", std::ios::binary | std::ios::trunc) << r.logBefore;
        Stub(r.stub);
        // Replaces the path that Stub has just set; this is how the third row names a program that
        // does not exist.
        SetDssFetchProgram(r.program);
        g_dssImageShown = 1;
        // The file item is ticked although the internet command runs: a failed download has to
        // leave the tick of the image still shown.
        registry_.SetChecked(kCmdDssImageFile, true);
        // The number is that of kCmdDssImageNet, which is local to the source file of the
        // commands.
        ASSERT_TRUE(registry_.Dispatch(33232)) << r.what;
        ASSERT_EQ(MessagesShown().size(), 1u) << r.what;
        EXPECT_EQ(MessagesShown()[0], r.message) << r.what;
        EXPECT_EQ(g_dssImageShown, 1) << r.what << ": no file read, the image shown stays";
        EXPECT_TRUE(registry_.IsChecked(kCmdDssImageFile)) << r.what;
    }
}

TEST_F(ImageMenuTest, AFailedReadOfTheDownloadClearsTheFromInternetTick)
{
    // The program succeeds but leaves no FITS data, so the failure comes from the reader. Unlike a
    // failed download, this takes the image and both ticks away.
    Stub("printf 'not a FITS file' > dss_fits.dat; exit 0");
    g_dssImageShown = 1;
    registry_.SetChecked(33232, true);
    registry_.SetChecked(kCmdDssImageFile, true);
    ASSERT_TRUE(registry_.Dispatch(33232));
    EXPECT_EQ(g_dssImageShown, 0);
    EXPECT_FALSE(registry_.IsChecked(33232));
    EXPECT_FALSE(registry_.IsChecked(kCmdDssImageFile));
    ASSERT_EQ(MessagesShown().size(), 1u);
    // The one message is the reader's own; ShowReadImage adds none when it refuses an image.
    EXPECT_EQ(MessagesShown()[0], "Error reading header data for file dss_fits.dat");
}

TEST_F(ImageMenuTest, AnImageFromFileBeyondThePoleIsRefusedAndTheChartStays)
{
    std::string h;
    // The header is that of the simple file except for CRVAL2. A declination lies between -90 and
    // 90 degrees, so 200 has to be refused.
    for (const char* c : {"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 2", "NAXIS1  = 2", "NAXIS2  = 2",
                          "CRVAL1  = 30.0", "CRVAL2  = 200.0", "CDELT1  = -0.001", "CDELT2  = 0.001", "END"}) {
        std::string card = c;
        card.resize(80, ' ');
        h += card;
    }
    h.resize(2880, ' ');
    h += std::string("\x01\x02\x03\x04", 4);
    std::ofstream("pole.fits", std::ios::binary) << h;
    // A centre unlike the one in the file, so that an unwanted move of the chart would be noticed.
    g_chartCentreRa = 100.0f;
    g_chartCentreDec = 3600;
    QueueFileDialogAnswer({true, "pole.fits", 1});
    ASSERT_TRUE(registry_.Dispatch(kCmdDssImageFile));
    EXPECT_EQ(g_dssImageShown, 0);
    EXPECT_FLOAT_EQ(g_chartCentreRa, 100.0f);
    EXPECT_EQ(g_chartCentreDec, 3600);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "The value of CRVAL2 in file pole.fits is out of range.");
    std::remove("pole.fits");
}

// Finds a control by its numeric command id, which serves as the Qt object name. The result is
// null when no child of type T has that name, and the tests use it without checking, so a wrong id
// crashes the test.
template <class T>
T* Control(QDialog& d, int id)
{
    return d.findChild<T*>(QString::number(id));
}

TEST_F(ImageMenuTest, RealSkyOptionsNameTheFolderTheDiscIsMountedAt)
{
    // The letter stays in global.ovp; the folder it stands for goes to the
    // profile, where the plate reader finds it.
    QueueDialogStep([](QDialog& d) {
        Control<QLineEdit>(d, 3600)->setText(QStringLiteral("E"));
        Control<QLineEdit>(d, 3601)->setText(QStringLiteral("/media/cdrom"));
        // The step presses OK itself and hands the result back as the dialog's answer.
        return static_cast<CRealSkyDssOptionsDlg&>(d).OnOK();
    });
    ASSERT_TRUE(registry_.Dispatch(32888));
    EXPECT_EQ(GlobalParams.dssCdDrive, 'E');
    EXPECT_EQ(DriveFolder('E'), "/media/cdrom");
    // Opened again, the dialog shows both.
    QueueDialogStep([](QDialog& d) {
        EXPECT_EQ(Control<QLineEdit>(d, 3600)->text(), QStringLiteral("E"));
        EXPECT_EQ(Control<QLineEdit>(d, 3601)->text(), QStringLiteral("/media/cdrom"));
        // The second opening only reads the fields, so it ends with Cancel and stores nothing.
        return static_cast<int32_t>(kDialogCancel);
    });
    ASSERT_TRUE(registry_.Dispatch(32888));
}

// The two Browse buttons of RealSky / DSS Options fill their fields from the
// folder browser, and "Save As Bitmap File" writes the survey bitmap where the
// file dialog says, asking before it replaces a file.
TEST_F(ImageMenuTest, RealSkyOptionsButtonsBrowseAndSaveTheBitmap)
{
    // Folder names outside ASCII come back from the browser as the folders'
    // own bytes, and the plates' folder is found through the stored path.
    const std::string mount = std::filesystem::absolute("browse_mount_K\xc3\xb6ln").string();
    const std::string plates = std::filesystem::absolute("browse_pl\xc3\xa4tes").string();
    std::filesystem::create_directories(mount);
    std::filesystem::create_directories(plates);
    // The contents differ from those of the old file, so the comparison at the end tells whether
    // it was really replaced.
    std::ofstream(kScreenImageFile, std::ios::binary) << "BITMAP";
    std::ofstream("survey.bmp", std::ios::binary) << "OLD";
    std::string platesBrowseStart;
    // Makes a dialog step that notes the folder selected on opening, if asked to, then selects the
    // given folder and presses OK. The folder has to exist, since the model has no index for a
    // missing one.
    const auto pickFolder = [](const std::string& folder, std::string* start = nullptr) {
        // The folder name is captured by value because the step runs later, after this call has
        // returned.
        return [folder, start](QDialog& d) {
            auto& window = static_cast<FolderBrowserWindow&>(d);
            if (start != nullptr)
                *start = window.SelectedFolder();   // the browser opens on the field's folder
            auto* model = static_cast<QFileSystemModel*>(window.tree()->model());
            window.tree()->setCurrentIndex(model->index(QString::fromStdString(folder)));
            window.okButton()->click();
            return d.result();
        };
    };
    QString driveFolder, platePath;
    QueueDialogStep([&](QDialog& d) {
        Control<QLineEdit>(d, 3600)->setText(QStringLiteral("F"));
        Control<QPushButton>(d, 1095)->click();   // the folder the disc is mounted at
        // The plates' field is given the mount folder before its Browse button is pressed, so the
        // start folder of the second browser can be told from a default.
        Control<QLineEdit>(d, 3602)->setText(QString::fromStdString(mount));
        Control<QPushButton>(d, 1092)->click();   // the plates on the hard drive
        // The texts are copied while the dialog still exists; they are compared after it has
        // closed.
        driveFolder = Control<QLineEdit>(d, 3601)->text();
        platePath = Control<QLineEdit>(d, 3602)->text();
        // Leads to a file dialog and then to the question about replacing; both answers are queued
        // before the command is sent.
        Control<QPushButton>(d, 1094)->click();   // Save As Bitmap File
        return static_cast<CRealSkyDssOptionsDlg&>(d).OnOK();
    });
    // The two browsers open from inside the options step, in the order in which their buttons are
    // pressed there, so their steps are queued in that order behind it.
    QueueDialogStep(pickFolder(mount));
    QueueDialogStep(pickFolder(plates, &platesBrowseStart));
    // The name is given without an extension; the file written and the question asked both carry
    // .bmp.
    QueueFileDialogAnswer({true, std::filesystem::absolute("survey").string(), 1});
    QueueMessageAnswer(kAnswerYes);
    ASSERT_TRUE(registry_.Dispatch(32888));
    EXPECT_EQ(driveFolder.toStdString(), mount);
    EXPECT_EQ(platePath.toStdString(), plates);
    EXPECT_EQ(DriveFolder('F'), mount);
    EXPECT_EQ(platesBrowseStart, mount) << "the browser opens on the field's folder";
    // The stored path ends in a backslash, while the edit field shows the folder without one.
    EXPECT_EQ(std::string(g_realSkyDiskPath), plates + "\\");
    std::ifstream saved("survey.bmp", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "BITMAP");
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"survey.bmp already exists.\nDo you want to replace it?"})
        << "the probe file went into the plates' folder";
    std::filesystem::remove_all(mount);
    std::filesystem::remove_all(plates);
    std::remove("survey.bmp");
    std::remove(kScreenImageFile);
}

TEST_F(ImageMenuTest, SetStarColorOfRealSkyOptionsOffersTheSavedCustomColours)
{
    COLORREF saved[kCustomColourCount];
    // Red and green depend on the index, so a wrong order would be noticed: entry 3 is 30, 197, 7.
    for (int i = 0; i < kCustomColourCount; ++i)
        saved[i] = PaletteRgb(static_cast<uint32_t>(10 * i), static_cast<uint32_t>(200 - i), 7);
    ASSERT_TRUE(WriteCustomColours(saved));
    // Qt keeps these colours for the whole process. White entries make sure that the saved ones
    // appear only if the command loads them.
    for (int i = 0; i < kCustomColourCount; ++i)
        QColorDialog::setCustomColor(i, QColor(255, 255, 255));
    std::vector<QColor> offered;
    QueueDialogStep([](QDialog& d) {   // RealSky / DSS Options: Set Star Color, then OK
        Control<QPushButton>(d, 1093)->click();
        return static_cast<CRealSkyDssOptionsDlg&>(d).OnOK();
    });
    QueueDialogStep([&offered](QDialog& d) {   // the colour chooser
        // Read while the chooser is open, which is the moment at which the user would see them.
        for (int i = 0; i < kCustomColourCount; ++i)
            offered.push_back(QColorDialog::customColor(i));
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(1, 2, 3));
        return static_cast<int32_t>(kDialogOk);
    });
    ASSERT_TRUE(registry_.Dispatch(32888));
    ASSERT_EQ(offered.size(), static_cast<size_t>(kCustomColourCount));
    for (int i = 0; i < kCustomColourCount; ++i)
        EXPECT_EQ(offered[static_cast<size_t>(i)], QColor(10 * i, 200 - i, 7)) << i;
    EXPECT_EQ(StyleSet.colours[kStyleSetActive][kColourStarOverImage], PaletteRgb(1, 2, 3));
    std::remove("custcolors.dat");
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
    // Four values stand in for a loaded image, so that there is something to free when RealSky
    // goes off.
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
    OnAutoThumbnails();
    EXPECT_EQ(g_autoThumbnails, 0);
}

// "Set Star Color" inside the option dialogs: OK keeps the colour in the
// saved set of the screen mode, Cancel leaves both sets as they were.
TEST_F(ImageCommandsTest, StarColourOverImagesIsKeptOnOkAndUndoneOnCancel)
{
    const auto original = g_chooseStarColour;
    // Replaces the colour chooser, so no further dialog has to be scripted. The hook is global and
    // is put back at the end for the tests that follow.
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
    for (const auto& r : rows) {
        // Active and saved set start with the same old colour: Cancel must leave both alone and OK
        // must change both. They are set again for each row because an OK changes them.
        StyleSet.colours[kStyleSetActive][kColourStarOverImage] = old;
        StyleSet.colours[kStyleSetNormal][kColourStarOverImage] = old;
        // The colour changes while the options dialog is still open, which is the case that needs
        // undoing when the answer is Cancel.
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
    ViewParams.nightVision = 1;
    OnChartMode();
    EXPECT_EQ(ViewParams.chartMode, 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Chart Mode cannot be selected while in Night Vision Mode.");
    // With night vision off the same command works, and its second call leads back to the normal
    // mode.
    ViewParams.nightVision = 0;
    OnChartMode();
    EXPECT_EQ(ViewParams.chartMode, 1);
    OnChartMode();
    EXPECT_EQ(ViewParams.chartMode, 0);
}

}  // namespace
