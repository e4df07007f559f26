// Saved views (.ovi): the view reader, the colour-set reader and the style
// snapshot reader. Only the readers run: what a read view does to a chart
// is the view reader's range check's business.
//
// File 0 the view. Selector (mod 3): 0 ReadViewFile, 1 ReadViewColourSets
// (all sets), 2 ReadStyleSnapshot.
#include "fuzz_support.h"
#include "settings/view_file.h"
#include "testsupport/globals_reset.h"

int FuzzViewFile(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    PutFuzzFile("fuzz.ovi", in.files[0]);
    switch (in.selector % 3) {
    case 0:
        (void)ReadViewFile("fuzz.ovi");
        break;
    case 1:
        (void)ReadViewColourSets("fuzz.ovi", 99, 99);
        (void)ReadViewColourSets("fuzz.ovi", 2, 4);
        break;
    default:
        (void)ReadStyleSnapshot("fuzz.ovi");
        break;
    }
    return 0;
}
