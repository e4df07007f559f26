// dirs.txt and the designation list files (encode.lis, decode1-4.lis): the
// line-oriented files a user may edit by hand.
//
// File 0 the file of the selector (mod 2: dirs.txt, a list line parsed).
#include <string>

#include "deepsky/designation_codec.h"
#include "fuzz_support.h"
#include "settings/startup_files.h"
#include "testsupport/globals_reset.h"

int FuzzDirsLists(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    if (in.selector % 2 == 0) {
        PutFuzzFile("dirs.txt", in.files[0]);
        int focus = 0;
        (void)ReadDataDirs(&focus);
    } else {
        const std::string line(in.files[0].begin(), in.files[0].end());
        for (int32_t chars : {0, 5, 20, 498})
            for (int32_t entry : {0, 1, 8, 40})
                (void)ParseDesignationListLine(line, chars, entry);
    }
    return 0;
}
