// The libFuzzer entry of one target: ORVANTIS_FUZZ_ENTRY names its body.
// The program folder is a fresh temporary folder (under TMPDIR when set: a
// memory-backed one spares the atomic writer's flushes), made the current
// folder, and a Qt application without a display lets the drawing readers draw.
#include <QApplication>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/orvantis-fuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    setenv("ORVANTIS_HOME", folder.c_str(), 1);
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    if (InitProgramFolder() != kFolderOk)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The message stand-in keeps every text shown for the tests to read; a
    // long run would hold them all.
    const int result = ORVANTIS_FUZZ_ENTRY(data, size);
    ClearMessageScript();
    return result;
}
