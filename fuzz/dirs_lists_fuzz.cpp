// dirs.txt and the designation list files (encode.lis, decode1-4.lis): the
// line-oriented files a user may edit by hand.
//
// File 0 the file of the selector (mod 3: dirs.txt, a list line parsed,
// Object List and name list lines: positions read, observing-list pieces
// and a flag written back).
#include <string>
#include <vector>

#include "deepsky/designation_codec.h"
#include "deepsky/object_list_generators.h"
#include "deepsky/object_list_model.h"
#include "fuzz_support.h"
#include "settings/startup_files.h"
#include "testsupport/globals_reset.h"

int FuzzDirsLists(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    if (in.selector % 3 == 2) {
        PutFuzzFile("list.obs", in.files[0]);
        std::vector<std::string> lines;
        if (ReadObservingListFile("list.obs", &lines)) {
            std::vector<std::string> pieces;
            std::vector<int32_t> origin;
            SplitObservingListLines(lines, &pieces, &origin);
            for (int32_t i = 0; i < static_cast<int32_t>(pieces.size()) && i < 64; ++i) {
                int32_t ra = 0, dec = 0;
                float centreRa = 0.0f;
                FindListLinePosition(pieces, i, &ra, &dec);
                (void)ListLocateCentre(ra, dec, &centreRa, &dec);
                (void)NameListCentre(pieces[static_cast<size_t>(i)], &centreRa, &dec);
            }
            if (!origin.empty())
                (void)FlagObservingListFileLine("list.obs", origin.back(), '*');
        }
    } else if (in.selector % 3 == 0) {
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
