// Font and colour files: the three devices' font sets (sfonts.ovp,
// pfonts.ovp, cfonts.ovp) and custcolors.dat.
//
// File 0 the file of the selector (mod 4: screen, printer, clipboard fonts,
// custom colours).
#include "fuzz_support.h"
#include "settings/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/style_tables.h"
#include "testsupport/globals_reset.h"

int FuzzFontColour(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    static const char* const kFontFiles[3] = {"sfonts.ovp", "pfonts.ovp", "cfonts.ovp"};
    const int which = in.selector % 4;
    if (which < 3) {
        PutFuzzFile(kFontFiles[which], in.files[0]);
        (void)LoadFontSet(which, 1);
    } else {
        PutFuzzFile("custcolors.dat", in.files[0]);
        (void)ReadCustomColours();
    }
    return 0;
}
