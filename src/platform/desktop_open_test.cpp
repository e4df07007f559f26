#include "platform/desktop_open.h"

#include <gtest/gtest.h>

#include <QDir>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/text_codec.h"

namespace {

// A file handed to the desktop: opened, it is asked for as given and nothing
// is said; on a desktop with nothing to open it, the message says in which
// folder it is and under which name, whether the caller gave the bare name
// or the whole path.
TEST(DesktopOpen, WithoutAViewerTheMessageSaysWhereTheFileIs)
{
    const std::string folder = QDir::currentPath().toStdString();
    struct Row {
        std::string path;
        const char* what;
        const char* viewer;
        bool viewerFound;
        std::string message;   // "" none
    } rows[] = {
        {"ephem.txt", "ephemeris", "text editor", true, ""},
        {"ephem.txt", "ephemeris", "text editor", false,
         "The ephemeris was written to the folder\n" + PathToCp1252Text(folder) +
             "\nas ephem.txt, but no text editor or other viewer was found to open it.\n"
             "Open that file in a text editor to read it."},
        {folder + "/guide.html", "user guide", "web browser", false,
         "The user guide was written to the folder\n" + PathToCp1252Text(folder) +
             "\nas guide.html, but no web browser or other viewer was found to open it.\n"
             "Open that file in a web browser to read it."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + (row.viewerFound ? " opened" : " without a viewer"));
        ClearMessageScript();
        ClearDesktopOpenRecord();
        if (!row.viewerFound)
            FailDesktopOpenForTest();
        EXPECT_EQ(OpenFileOnDesktopOrSayWhere(row.path, row.what, row.viewer), row.viewerFound);
        EXPECT_EQ(DesktopOpenRecord(), std::vector<std::string>{row.path});
        if (row.message.empty()) {
            EXPECT_TRUE(MessagesShown().empty());
        } else {
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
        }
    }
    ClearDesktopOpenRecord();
    ClearMessageScript();
}

} // namespace
