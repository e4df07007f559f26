// The small settings files read at start-up: windparm.ovp, movedlabels.ovp,
// datawins.ovp, dbinit.ovp, ccd.lis, astcom.trk and comet.txt (tidied).
//
// File 0 the file of the selector (mod 7, in the order above).
#include "fuzz_support.h"
#include "settings/startup_files.h"
#include "shell/window_files.h"
#include "testsupport/globals_reset.h"

int FuzzSmallSettings(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    switch (in.selector % 7) {
    case 0:
        PutFuzzFile(kWindowParamsFile, in.files[0]);
        ReadWindowParams();
        break;
    case 1:
        PutFuzzFile(kMovedLabelsFile, in.files[0]);
        ReadMovedLabels();
        break;
    case 2:
        PutFuzzFile("datawins.ovp", in.files[0]);
        (void)ReadDataWindowLayout();
        break;
    case 3:
        PutFuzzFile("dbinit.ovp", in.files[0]);
        (void)ReadDbInit();
        break;
    case 4:
        PutFuzzFile("ccd.lis", in.files[0]);
        ReadCcdListAtStartup();
        break;
    case 5:
        PutFuzzFile("astcom.trk", in.files[0]);
        ReadAsteroidCometTracks();
        ClearTrackTables();
        break;
    default:
        PutFuzzFile("comet.txt", in.files[0]);
        (void)TidyCometFile();
        break;
    }
    return 0;
}
