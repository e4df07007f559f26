// The small settings files: those read at start-up (windparm.ovp,
// movedlabels.ovp, datawins.ovp, dbinit.ovp, ccd.lis, astcom.trk with its
// tracks drawn, comet.txt tidied) and the instrument descriptions the
// telescope and finder dialogs show and save (scopenames.lis, finder.lis).
//
// File 0 the file of the selector (mod 9, in the order above).
#include <QImage>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/instrument_files.h"
#include "settings/startup_files.h"
#include "shell/overlays/overlay_dialogs.h"
#include "shell/window_files.h"
#include "solarsys/minor_body_tracks.h"
#include "testsupport/globals_reset.h"

namespace {

// The descriptions the dialog shows, saved and read again, must come back
// as they were.
template <typename Record>
void CheckSavedNames(const Record& read, bool (*save)(const Record&), bool (*reread)(Record*))
{
    Record again;
    if (save(read) && reread(&again) && std::memcmp(&read, &again, sizeof read) != 0)
        std::abort();
}

bool SaveScopeNames(const ScopeNamesRecord& r) { return WriteScopeNames("scopenames.lis", r) == kWriteOk; }
bool RereadScopeNames(ScopeNamesRecord* r) { return ReadScopeNames("scopenames.lis", r) == kScopeNamesOk; }
bool SaveFinderNames(const FinderNamesRecord& r) { return WriteFinderNames("finder.lis", r) == kWriteOk; }
bool RereadFinderNames(FinderNamesRecord* r) { return ReadFinderNames("finder.lis", r); }

}  // namespace

int FuzzSmallSettings(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    switch (in.selector % 9) {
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
    case 5: {
        PutFuzzFile("astcom.trk", in.files[0]);
        if (!LayOutFuzzChart(0.0f, 0, 648000.0f))
            break;
        (void)LoadTracksFile();
        QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
        DeviceContext dc(&image);
        PlotMinorBodyTracks(&dc, kDeviceScreen);
        PlotMinorBodyTracks(&dc, kDevicePrinter);
        ResetMinorBodyTracks();
        break;
    }
    case 6:
        PutFuzzFile("comet.txt", in.files[0]);
        (void)TidyCometFile();
        break;
    case 7: {
        PutFuzzFile("scopenames.lis", in.files[0]);
        ScopeNamesRecord names;
        (void)ReadScopeNames("scopenames.lis", &names);
        CTelescopeFocalLengthDlg dialog;
        dialog.OnInitDialog();
        CheckSavedNames(names, SaveScopeNames, RereadScopeNames);
        break;
    }
    default: {
        PutFuzzFile("finder.lis", in.files[0]);
        FinderNamesRecord names;
        (void)ReadFinderNames("finder.lis", &names);
        CSetFinderParametersDlg dialog;
        dialog.OnInitDialog();
        CheckSavedNames(names, SaveFinderNames, RereadFinderNames);
        break;
    }
    }
    return 0;
}
