// global.ovp: the global settings reader (which also rewrites the file).
//
// File 0 global.ovp. The selector is not used.
#include "fuzz_support.h"
#include "settings/global_params_file.h"
#include "testsupport/globals_reset.h"

int FuzzGlobalParams(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    PutFuzzFile("global.ovp", in.files[0]);
    (void)ReadGlobalParams();
    return 0;
}
