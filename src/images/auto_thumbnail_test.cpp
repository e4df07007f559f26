// Auto Thumbnails through the menu: Locate Object of a deep-sky object loads
// its thumbnail while Auto Thumbnails is on, and only then.
#include <gtest/gtest.h>

#include <QComboBox>
#include <cstring>
#include <fstream>
#include <vector>

#include "chart/render_test_support.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "images/fits_image.h"
#include "images/plate_test_support.h"
#include "images/sky_image_state.h"
#include "images/thumbnails.h"
#include "objinfo/locate_object.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "ui/command_registry.h"
#include "shell/images/image_commands.h"
#include "shell/navigation/field_commands.h"

namespace {

// The tests write a catalogue of one object and a small thumbnail file into the current folder,
// then work through menu commands as a user would. Locate queues the step that fills in the dialog
// and dispatches the command, after which the tests read the chart centre, the image globals and
// the messages shown. The object files must be written and loaded before Locate runs, and the
// command registry has to be connected by SetUp before anything is dispatched.
constexpr int32_t kCmdAutoThumbnails = 33209;
constexpr int16_t kThumbnailNumber = 1;
constexpr int32_t kThumbWidth = 40;
constexpr int32_t kThumbHeight = 30;

void PutBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The thumbnail file: record 0 tells the first edition (500 x 500), record 1
// is a 40 x 30 thumbnail at plate pixel (1000, 1500) of header record 0,
// record 2 ends its stream.
void WriteThumbnailFile()
{
    // A flat image is enough: the tests check the size of the loaded picture, 40 x 30 = 1200
    // pixels, and not its values.
    std::vector<int> a(kThumbWidth * kThumbHeight, 1500);
    const std::vector<uint8_t> stream = plate_test::CompressForTest(a, kThumbWidth, kThumbHeight);
    const uint32_t start = 3 * kThumbnailIndexBytes;
    const int16_t records[3][5] = {{0, 0, 0, 500, 500}, {0, 1000, 1500, kThumbWidth, kThumbHeight}, {0, 0, 0, 0, 0}};
    // Records 0 and 1 have the same offset, so record 0 has no stream of its own, and the stream
    // of record 1 runs up to the offset in record 2.
    const uint32_t offsets[3] = {start, start, start + static_cast<uint32_t>(stream.size())};
    std::vector<uint8_t> file(3 * kThumbnailIndexBytes);
    for (int n = 0; n < 3; ++n) {
        uint8_t* p = file.data() + n * kThumbnailIndexBytes;
        // Five 16-bit values fill bytes 0 to 9 of the record, which puts the 32-bit offset at byte
        // 10.
        for (int k = 0; k < 5; ++k)
            PutI16(p + 2 * k, records[n][k]);
        PutU32(p + 10, offsets[n]);
    }
    file.insert(file.end(), stream.begin(), stream.end());
    PutBytes("thumbs.dat", file);
    std::strcpy(g_thumbnailsPath, "thumbs.dat");
    g_thumbnailsValid = 1;
    g_thumbnails1000 = 0;
}

// One primary object, NGC 7000, with thumbnail number 1; identity carries
// the thumbnail bit when asked.
void WriteObject(bool thumbnailBit)
{
    DsoFileRecord r;
    // RA is in hundredths of a second of time and Dec in tenths of an arc second: 20h59m is
    // 7554000, which the tests compare as 75540 seconds.
    r.base.ra = 20 * 360000 + 59 * 6000;
    r.base.dec = 44 * 36000;
    r.base.typeByte = MakeTypeByte(kDsoBrightNebula, 0);
    r.base.magnitude = 40;
    r.base.majorAxis = 120;
    r.base.identity = WithDisplayClass(thumbnailBit ? kIdThumbnail : 0u, 8);
    r.base.designation = EncodeDesignationText("NGC 7000");
    r.designationWord = MakeDesignationWord(kNoConstellation, 1, kBandV, 0);
    r.carried = kThumbnailNumber;
    // The files are written before the table is loaded, so the table holds this call's object and
    // not the one of the row before. An ASSERT_ macro returns from the function it stands in,
    // which is why this helper returns void.
    ASSERT_EQ(WriteDsoDataFile(kDsoDataFileName, {r}), kDsoFileOk);
    ASSERT_EQ(WriteDsoDesignationsFile(kDsoDesignationsFileName, {}), kDsoFileOk);
    ASSERT_EQ(WriteDsoIndexFile(kDsoIndexFileName, {DsoIndexEntry{0, r.base.designation}}), kDsoFileOk);
    ASSERT_EQ(LoadDsoDataTable(0), 1);
}

// Gives each test a connected registry, empty message and dialog scripts, the plate header and the
// thumbnail file.
class AutoThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(400, 300);
        ClearMessageScript();
        ClearDialogScript();
        // The header record to which thumbnail record 1 points with its header number 0.
        const std::vector<uint8_t> header = plate_test::SampleHeaderRecord("S134");
        PutBytes("rs-hhh.bin", header);
        WriteThumbnailFile();
        ConnectImageCommands(registry_);
        ConnectObjInfoCommands(registry_);
        g_commandRegistry = &registry_;
        for (DataBoxSettings& box : g_dataBoxSettings)
            box.enabled = 0;
    }
    void TearDown() override
    {
        // The global points into this fixture, so it is cleared before the fixture and its
        // registry are destroyed.
        g_commandRegistry = nullptr;
        ClearDialogScript();
    }
    // Locate Object as the user runs it: the menu command, the name typed
    // in its dialog, Locate.
    void Locate(const char* name)
    {
        // The step must be queued first, because Dispatch does not come back until the dialog has
        // been answered.
        QueueDialogStep([name](QDialog& d) {
            auto& dialog = static_cast<CEnterObjectDesignationDlg&>(d);
            dialog.combo->setEditText(QString::fromLatin1(name));
            return dialog.OnOK();
        });
        ASSERT_TRUE(registry_.Dispatch(kCmdLocateObject));
    }
    CommandRegistry registry_;
};

TEST_F(AutoThumbnailTest, LocateLoadsTheThumbnailOnlyWhileAutoThumbnailsIsOn)
{
    const struct {
        const char* what;
        bool autoOn;
        bool thumbnailBit;
        bool loaded;
    } rows[] = {
        {"Auto Thumbnails on, the object has a thumbnail", true, true, true},
        {"Auto Thumbnails off", false, true, false},
        {"the object has no thumbnail in this edition", true, false, false},
    };
    for (const auto& r : rows) {
        // The thumbnail bit is part of the stored record, so the files are written again for each
        // row.
        WriteObject(r.thumbnailBit);
        ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 1800.0f));
        // The first row loads a picture; without this reset its size and pixels would still be
        // there when the next two rows expect none.
        g_thumbnailShown = 0;
        g_autoThumbnails = 0;
        g_skyImagePixels.clear();
        SkyImageFrame = {};
        ClearMessageScript();
        // The setting was just put to 0, so one dispatch of the menu command turns it on.
        if (r.autoOn) {
            ASSERT_TRUE(registry_.Dispatch(kCmdAutoThumbnails)) << r.what;
        }
        ASSERT_EQ(g_autoThumbnails, r.autoOn ? 1 : 0) << r.what;
        Locate("ngc 7000");
        EXPECT_FLOAT_EQ(g_chartCentreRa, (20 * 360000 + 59 * 6000) / 100.0f) << r.what << ": located";
        EXPECT_EQ(g_thumbnailShown, r.loaded ? 1 : 0) << r.what;
        EXPECT_EQ(SkyImageFrame.width, r.loaded ? kThumbWidth : 0) << r.what;
        EXPECT_EQ(g_skyImagePixels.size(), r.loaded ? static_cast<size_t>(kThumbWidth * kThumbHeight) : 0u)
            << r.what;
        // An object without a thumbnail is no error, so even the rows that load nothing must stay
        // silent.
        EXPECT_TRUE(MessagesShown().empty()) << r.what << ": " << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    }
}

TEST_F(AutoThumbnailTest, AnUnreadableThumbnailFileIsSaidAndTheObjectStillLocated)
{
    WriteObject(true);
    // Just the file goes: the path and the valid flag stay set, so the load is still tried and
    // fails while reading.
    std::remove("thumbs.dat");
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 1800.0f));
    ASSERT_TRUE(registry_.Dispatch(kCmdAutoThumbnails));
    // Written without the blank and in capitals, unlike "ngc 7000" above; both spellings must find
    // the object.
    Locate("NGC7000");
    EXPECT_FLOAT_EQ(g_chartCentreRa, (20 * 360000 + 59 * 6000) / 100.0f);
    EXPECT_EQ(g_thumbnailShown, 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error reading thumbnail image data.");
}

}  // namespace
