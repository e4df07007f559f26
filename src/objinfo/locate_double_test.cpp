// Locate Double Star: the dialog's list and keypad on a small wdscat.lis,
// and the command's lookup on a small wds.bin with its index.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cstdio>
#include <cstring>

#include "chart/render_test_support.h"
#include "deepsky/zone_index.h"
#include "objinfo/locate_double.h"
#include "objinfo/locate_object.h"
#include "objinfo/objinfo_globals.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "stars/double_star_files.h"

namespace {

class LocateDoubleTest : public ::testing::Test {
protected:
    // The remembered row is global and the list is a file on disk, so both are reset here;
    // otherwise one test's selection or list would carry over into the next.
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ClearMessageScript();
        g_wdsCatalogSelection = 0;
        std::remove(kWdsCatalogFile);
    }
};

TEST_F(LocateDoubleTest, ListAndKeypad)
{
    std::vector<std::string> lines;
    // Each entry has its own three-letter code, the middle letter following the index: entry 0 is
    // "AAC", entry 15 is "APC".
    for (int i = 0; i < 20; ++i)
        lines.push_back("A" + std::string(1, static_cast<char>('A' + i)) + "C  discoverer " + std::to_string(i));
    lines[2] = "STF  Struve (W.)";
    ASSERT_EQ(WriteWdsCatalogList(kWdsCatalogFile, lines), kStarFileOk);
    CLocateDoubleStarDlg dialog;
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.list->count(), 20);
    EXPECT_EQ(dialog.list->item(2)->text(), QStringLiteral("STF  Struve (W.)"));
    dialog.OnListDoubleClick(2);
    for (int d : {1, 7, 4, 4})
        dialog.OnDigit(d);
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("STF1744"));
    dialog.OnBackspace();
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("STF174"));
    EXPECT_EQ(dialog.edit->cursorPosition(), 6);
    // The field holds the 6 characters of "STF174", so 13 of the 20 nines fit and the other 7 are
    // dropped.
    for (int i = 0; i < 20; ++i)
        dialog.OnDigit(9);
    EXPECT_EQ(dialog.edit->text().size(), kLocateDoubleChars) << "the field holds 19 characters";
    dialog.OnClear();
    EXPECT_TRUE(dialog.edit->text().isEmpty());
    // Row 15 lies beyond the first 12 rows, so reopening the dialog also goes through the
    // scrolling branch of OnInitDialog.
    dialog.OnListDoubleClick(15);
    // The dialog was never run modally; OnOK is called directly and still has to fill the global
    // designation, here with the bare code and no number.
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_STREQ(g_enteredDesignation, "APC");

    // The list reopens on the entry double-clicked last.
    CLocateDoubleStarDlg again;
    again.OnInitDialog();
    EXPECT_EQ(again.list->currentRow(), 15);
}

// The help beside the keypad, read from its labels top to bottom, makes
// whole sentences.
TEST_F(LocateDoubleTest, HelpTextReadsAsSentences)
{
    CLocateDoubleStarDlg dialog;
    QStringList lines;
    // The labels come back in the order the constructor made them, which is top to bottom, and the
    // dialog has no labels besides the help lines. A line added out of order or without its end
    // word would break the joined text.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        lines << label->text();
    EXPECT_EQ(lines.join(QLatin1Char(' ')),
              QStringLiteral("Enter the double star designation in the text box using keyboard or mouse. "
                             "A list box entry can be double-clicked to place the designation code in the "
                             "text box. The keyboard or mouse can then be used to enter the number of the "
                             "double star."));
}

TEST_F(LocateDoubleTest, MissingListAndUnknownDesignation)
{
    CLocateDoubleStarDlg dialog;
    // SetUp removed the list file, so this takes the error branch: a message, an empty list, and a
    // remembered row 0 that is out of range for it.
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.list->count(), 0);
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Error opening file wdscat.lis.");

    // A one-star catalogue: wds.bin with its index.
    QDir().mkpath(QString::fromLatin1(g_starCatalogDir));
    WdsRecord mizar;
    mizar.ra = 4823554;
    mizar.dec = 1977313;
    std::memcpy(mizar.discoverer, "STF", 3);
    mizar.number = 1744;
    std::vector<uint8_t> bytes(kZoneIndexBytes, 0);
    // The single record sits straight after the zone index, which stays zero. The same offset goes
    // into the index item below, so the two must change together.
    bytes.resize(kZoneIndexBytes + kWdsRecordBytes);
    EncodeWdsRecord(mizar, bytes.data() + kZoneIndexBytes);
    const std::string folder = g_starCatalogDir;
    std::FILE* f = std::fopen((folder + "/" + kWdsFile).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing writes out the buffered bytes; the lookup opens the file by itself and has to find
    // the record there.
    std::fclose(f);
    WdsIndexItem item;
    std::memcpy(item.code, "STF", 3);
    item.number = 1744;
    item.recordOffset = kZoneIndexBytes;
    ASSERT_EQ(WriteWdsIndexFile(folder + "/" + kWdsIndexFile, {item}), kStarFileOk);

    ClearMessageScript();
    // An empty designation is an ordinary miss, so the message starts with the blank that follows
    // the missing name.
    EXPECT_EQ(LocateDoubleDesignation(""), 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], " not found in database.");
    // The code is in the index but the number is one too high: a matching code alone must not be
    // accepted.
    EXPECT_EQ(LocateDoubleDesignation("STF 1745"), 0);
    EXPECT_EQ(MessagesShown().back(), "STF 1745 not found in database.");

    // A marker value, to show that this command leaves the go-to target alone.
    g_gotoTargetRa = 1.0f;
    // Lower case with a blank must still match the code "STF" and number 1744. Passing the global
    // buffer itself, as the command does, also checks that it is emptied only on success.
    std::strcpy(g_enteredDesignation, "stf 1744");
    EXPECT_EQ(LocateDoubleDesignation(g_enteredDesignation), 1);
    // The record holds finer units than the chart: 4823554 / 100 = 48235.54 in right ascension,
    // and 1977313 / 10 loses its fraction to give 197731 in declination.
    EXPECT_NEAR(g_chartCentreRa, 48235.54f, 0.01f);
    EXPECT_EQ(g_chartCentreDec, 197731);
    EXPECT_EQ(g_enteredDesignation[0], '\0');
    EXPECT_EQ(g_gotoTargetRa, 1.0f) << "the go-to target stays";

    // The command: the code from the list, the number from the keypad.
    ASSERT_EQ(WriteWdsCatalogList(kWdsCatalogFile, {"A    Aitken", "STF  Struve (W.)"}), kStarFileOk);
    // The earlier lookup left the chart on this star; moving the centre away makes the last check
    // prove that the command moved it.
    g_chartCentreRa = 0.0f;
    // The step must be queued before the command starts, because it plays the user while the modal
    // dialog runs. It enters "STF1744" without a blank, the other spelling the lookup has to
    // accept.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CLocateDoubleStarDlg&>(d);
        dialog.OnListDoubleClick(1);
        for (int digit : {1, 7, 4, 4})
            dialog.OnDigit(digit);
        return dialog.OnOK();
    });
    ClearMessageScript();
    LocateDoubleStar();
    EXPECT_TRUE(MessagesShown().empty());
    EXPECT_NEAR(g_chartCentreRa, 48235.54f, 0.01f);
    ClearDialogScript();
}

} // namespace
