/*
 * Carries out the telescope menu commands, from choosing an interface through connecting, aligning
 * and slewing to disconnecting. ScopeCommandTable pairs menu ids with handlers, and most handlers
 * choose their device routine by GlobalParams.scopeType. OnConnect is the centre: it opens the
 * port, greets the device, opens its window and resets the alignment, offset, marker and poll
 * state that later commands and the readout share. Encoder boxes come out of it unaligned and need
 * OnStarAlignment before they show a sky position. Commands that require a link test g_scopeLinked
 * themselves.
 */
#include "scope/scope_commands.h"

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "scope/alignment.h"
#include "scope/encoder_dialogs.h"
#include "scope/encoders.h"
#include "scope/file_interface.h"
#include "scope/goto_devices.h"
#include "scope/readout_window.h"
#include "scope/lx200.h"
#include "scope/lx200_window.h"
#include "scope/scope_dialogs.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/init_hooks.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

// Nonzero lets OnConnect skip the setup form. Choosing an interface clears it, and it is set once
// the port has opened.
int32_t g_commSetupDone = 0;
// While this is 0, the readout of an encoder box shows raw counts in place of its chosen mode.
int32_t g_scopeAligned = 0;
// In seconds of time, with the Dec below in arc seconds; the readout measures its offsets from
// this pair when scopeTargetFromClick is 1.
float g_gotoTargetRa = 0.0f;
int32_t g_gotoTargetDec = 0;

namespace {

enum ScopeCommandId : int32_t {
    kCmdShowScopeField = 32869,
    kCmdDisconnect = 32884,
    kCmdConnect = 33106,
    kCmdCommSetup = 33109,
    kCmdConfirmSyncs = 33120,
    kCmdScopeOptions = 32872,
    kCmdScopeOptionsHotKey = 33224,
    kCmdSlewToObject = 33220,
    kCmdStopSlew = 33228,
    kCmdLocalSync = 32870,
    kCmdEncoderSetup = 32873,
    kCmdReAlign = 32874,
    kCmdSkyCmdrUpload = 32879,
    kCmdStarAlignment = 33101,
};

constexpr uint32_t kPopupMs = 600;
constexpr uint32_t kConnectDrainMs = 800;

void Popup(const char* text)
{
    if (g_scopeHooks.showTimedPopup != nullptr)
        g_scopeHooks.showTimedPopup(text, kPopupMs);
}

void SaveGlobalParams()
{
    // A failed write is only reported: the changed settings stay in memory and the calling command
    // goes on.
    if (WriteGlobalParams() != kGlobalWriteOk)
        (void)ShowMessage("Error writing file global.ovp.", kButtonsOk, kIconError);
}

bool IsGotoLx200(int32_t type) { return type == kScopeMeadeLx200 || type == kScopeAstroPhysics; }

bool HasReadoutWindow(int32_t type)
{
    return type == kScopeSkyCommander || IsEncoderBoxType(type) || type == kScopeServoCatArgo
           || type == kScopeServoCatSkyComm;
}

// Warns and returns false when there is no link, so a caller only has to return.
bool RequireLink()
{
    if (g_scopeLinked != 0)
        return true;
    (void)ShowMessage("Connection to telescope has not been established.", kButtonsOk, kIconWarning);
    return false;
}

// Binds the type at compile time, so each menu item gets a handler without arguments, as the table
// needs.
template <int32_t Type>
void OnInterfaceItem()
{
    OnScopeInterface(Type);
}

} // namespace

int32_t ScopeTypeSupported(int32_t type)
{
    // The file interface trades files and never opens a port.
    return type >= 0 && type < kScopeDeviceTypes && type != kScopeFileInterface ? 1 : 0;
}

const std::vector<ScopeCommandEntry>& ScopeCommandTable()
{
    // Built on the first call and kept, so the returned reference stays valid. The type items are
    // indexed by device type, and both scope options ids lead to the same handler.
    static const std::vector<ScopeCommandEntry> table = {
        {kCmdScopeTypeItems[kScopeMeadeLx200], OnInterfaceItem<kScopeMeadeLx200>},
        {kCmdScopeTypeItems[kScopeAstroPhysics], OnInterfaceItem<kScopeAstroPhysics>},
        {kCmdScopeTypeItems[kScopeNexStar58], OnInterfaceItem<kScopeNexStar58>},
        {kCmdScopeTypeItems[kScopeNexStarGt], OnInterfaceItem<kScopeNexStarGt>},
        {kCmdScopeTypeItems[kScopeSkyCommander], OnInterfaceItem<kScopeSkyCommander>},
        {kCmdScopeTypeItems[kScopeTangent], OnInterfaceItem<kScopeTangent>},
        {kCmdScopeTypeItems[kScopeBBox], OnInterfaceItem<kScopeBBox>},
        {kCmdScopeTypeItems[kScopeMicroGuider], OnInterfaceItem<kScopeMicroGuider>},
        {kCmdScopeTypeItems[kScopeFileInterface], OnInterfaceItem<kScopeFileInterface>},
        {kCmdScopeTypeItems[kScopeServoCatArgo], OnInterfaceItem<kScopeServoCatArgo>},
        {kCmdScopeTypeItems[kScopeServoCatSkyComm], OnInterfaceItem<kScopeServoCatSkyComm>},
        {kCmdCommSetup, OnCommSetup},
        {kCmdConnect, OnConnect},
        {kCmdDisconnect, OnDisconnect},
        {kCmdSlewToObject, OnSlewToObject},
        {kCmdShowScopeField, OnShowScopeField},
        {kCmdStopSlew, OnStopSlew},
        {kCmdConfirmSyncs, OnConfirmSyncs},
        {kCmdScopeOptions, OnScopeOptions},
        {kCmdScopeOptionsHotKey, OnScopeOptions},
        {kCmdEncoderSetup, OnEncoderSetup},
        {kCmdStarAlignment, OnStarAlignment},
        {kCmdReAlign, OnReAlign},
        {kCmdLocalSync, OnLocalSync},
        {kCmdSkyCmdrUpload, OnSkyCommanderUpload},
    };
    return table;
}

void UncheckScopeTypeItems()
{
    if (g_initHooks.checkMenuItem == nullptr)
        return;
    for (int32_t id : kCmdScopeTypeItems)
        g_initHooks.checkMenuItem(id, 0);
}

void SelectScopeTypeCheckMark(int32_t type)
{
    // Clearing all items first makes them act as one choice; a type out of range leaves none
    // checked.
    UncheckScopeTypeItems();
    if (g_initHooks.checkMenuItem != nullptr && type >= 0 && type < kScopeDeviceTypes)
        g_initHooks.checkMenuItem(kCmdScopeTypeItems[type], 1);
}

void OnScopeInterface(int32_t type)
{
    if (type < 0 || type >= kScopeDeviceTypes)
        return;
    // Another device may need other port settings, so the next connect shows the form again.
    g_commSetupDone = 0;
    SelectScopeTypeCheckMark(type);
    GlobalParams.scopeType = type;
    // With a link open the type and check mark change, but the menu is not set up again here.
    if (g_scopeLinked == 0)
        SetScopeTypeMenu(type);
}

namespace {

// Runs the Comm Setup form (connecting: the form Connect opens) and returns
// its answer. The form's type list chooses the device as the Select
// Interface items do, so the menu follows it the same way (the type is
// stored before the checks, so also when the form was then cancelled).
int32_t RunCommSetup(bool connecting)
{
    // Noted before the form exists, because the form writes its choice straight into GlobalParams.
    const int32_t before = GlobalParams.scopeType;
    CCommSetupDlg dialog(connecting, ScopeDialogParent());
    dialog.OnInitDialog();
    const int32_t result = RunModalDialog(dialog);
    if (GlobalParams.scopeType != before)
        OnScopeInterface(GlobalParams.scopeType);
    return result;
}

} // namespace

void OnCommSetup()
{
    // Only OK writes the settings file; a type picked before cancelling still holds in memory.
    if (RunCommSetup(false) == kDialogOk)
        SaveGlobalParams();
}

void OnConnect()
{
    if (g_scopeLinked != 0) {
        (void)ShowMessage("The serial port is already in use.\n Select \"Disconnect\" to terminate current connection.",
                          kButtonsOk, kIconWarning);
        return;
    }
    if (GlobalParams.scopeType == kScopeFileInterface)
        return;   // it trades files: there is nothing to connect
    // From here on each way out must clear this flag again, and once the port is open a failure
    // must also call CloseScopeLink first.
    g_scopeLinkBusy = 1;
    g_scopePollFailures = 0;
    if (ViewParams.usePcClock == 0) {
        CStaticTimeWarningDlg warning(ScopeDialogParent());
        (void)RunModalDialog(warning);
    }
    if (g_commSetupDone == 0) {
        if (RunCommSetup(true) != kDialogOk) {
            g_scopeLinkBusy = 0;
            return;
        }
        SaveGlobalParams();
        if (GlobalParams.scopeType == kScopeFileInterface) {
            g_scopeLinkBusy = 0;
            return;   // chosen in the form: it trades files and its menu is now set
        }
    }
    // Read only now, as the form above may have changed the type.
    const int32_t type = GlobalParams.scopeType;
    if (ScopeTypeSupported(type) == 0) {
        (void)ShowMessage("This telescope interface is not available yet.", kButtonsOk, kIconWarning);
        g_scopeLinkBusy = 0;
        return;
    }
    // If the port does not open, g_commSetupDone keeps its value, so a first connect that fails
    // here brings up the form again next time.
    if (OpenScopePort() == 0) {
        g_scopeLinkBusy = 0;
        return;
    }
    g_commSetupDone = 1;
    (void)DrainScopePort(kConnectDrainMs);
    const bool nexStar = type == kScopeNexStar58 || type == kScopeNexStarGt;
    // The tests short-circuit, so a device gets at most its own greeting; types outside both
    // groups go on without one.
    if ((IsGotoLx200(type) && HandshakeLx200() != kHandshakeOk) || (nexStar && InitNexStar(1) != kScopeOk)) {
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        return;
    }
    // Relies on the numeric order of the types: those up to kScopeNexStarGt get the control
    // window, and for them a window that cannot be made ends the connection.
    if (type <= kScopeNexStarGt && CreateScopeControlWindow() == 0) {
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        return;
    }
    if (type == kScopeMicroGuider && SetMicroGuiderResolution() != kScopeOk) {
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        return;
    }
    // Unlike the control window, a missing readout window only brings a warning and the link stays
    // up.
    if (HasReadoutWindow(type) && g_scopeDeviceSettings[type].openReadoutOnConnect != 0
        && CreateScopeReadoutWindow() == 0)
        (void)ShowMessage("Error creating telescope Readout Window.", kButtonsOk, kIconWarning);
    g_scopeReadoutMinimised = 0;
    // Encoder boxes report bare counts, which mean nothing on the sky until a star alignment; the
    // other devices count as aligned at once.
    g_scopeAligned = IsEncoderBoxType(type) ? 0 : 1;
    g_readoutOffsetA = 0.0;
    g_readoutOffsetB = 0.0;
    ComputeEncoderScales();
    g_localSyncOffsetRa = 0.0f;
    g_localSyncOffsetDec = 0;
    // No circle has been drawn for this connection, so there is no old position to erase.
    g_scopeMarkerX = kNoScopeMarker;
    g_scopeMarkerY = kNoScopeMarker;
    SetupScopePollSteps(type);
    ResetScopePoll();
    // Cleared last, when the offsets, marker and poll steps belong to the new device.
    g_scopeLinkBusy = 0;
    Popup("Link Successful");
}

void OnDisconnect()
{
    // CloseScopeLink also takes the readout window down, so nothing more is needed here for it.
    g_scopeAligned = 0;
    CloseScopeLink();
    Popup("Link Terminated");
}

void OnSlewToObject()
{
    switch (GlobalParams.scopeType) {
    case kScopeMeadeLx200:
    case kScopeAstroPhysics:
        SlewGotoScope();
        break;
    case kScopeNexStar58:
    case kScopeNexStarGt:
        GotoNexStar();
        break;
    case kScopeSkyCommander:
    case kScopeServoCatSkyComm:
        GotoSkyCommander();
        break;
    case kScopeServoCatArgo:
        GotoServoCatArgoNavis();
        break;
    // Works without a connection, since the request goes to a file.
    case kScopeFileInterface:
        (void)WriteSlewFile();
        break;
    default:
        break;   // the encoder boxes have no goto
    }
}

void OnShowScopeField()
{
    switch (GlobalParams.scopeType) {
    case kScopeMeadeLx200:
    case kScopeAstroPhysics:
        ShowGotoScopeField();
        break;
    case kScopeNexStar58:
    case kScopeNexStarGt:
        ShowNexStarScopeField();
        break;
    case kScopeFileInterface:
        (void)ReadSlewOutFile();
        break;
    // Takes in the encoder boxes and also Sky Commander and both ServoCAT types, which have a goto
    // but no field routine of their own here.
    default:
        ShowEncoderScopeField();
        break;
    }
}

void OnStopSlew() { StopScopeSlew(); }

void OnConfirmSyncs()
{
    // Turns any nonzero value into 0 and 0 into 1, so the same number can serve as the check
    // state.
    GlobalParams.scopeConfirmSyncs = GlobalParams.scopeConfirmSyncs != 0 ? 0 : 1;
    if (g_initHooks.checkMenuItem != nullptr)
        g_initHooks.checkMenuItem(kCmdConfirmSyncs, GlobalParams.scopeConfirmSyncs);
}

void OnScopeOptions()
{
    const int32_t type = GlobalParams.scopeType;
    if (type < 0 || type >= kScopeDeviceTypes || type == kScopeFileInterface)
        return;
    ScopeBusyScope busy;
    // Both values are taken before the dialog runs, because it changes GlobalParams and the old
    // ones are needed to deal with the circle already on the chart.
    const int32_t wasShown = GlobalParams.scopeShowFieldMarker;
    const float oldDiameter = GlobalParams.scopeMarkerDiameter;
    const bool gotoForm = type <= kScopeNexStarGt;
    CScopeOptionsDlg dialog(type, !gotoForm, ScopeDialogParent());
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk && g_scopeLinked != 0) {
        if (wasShown != 0 && GlobalParams.scopeShowFieldMarker == 0) {
            // The circle on the chart was drawn with the old size.
            const float newDiameter = GlobalParams.scopeMarkerDiameter;
            GlobalParams.scopeMarkerDiameter = oldDiameter;
            EraseScopeMarker();
            GlobalParams.scopeMarkerDiameter = newDiameter;
        } else if (wasShown == 0 && GlobalParams.scopeShowFieldMarker != 0) {
            // Newly switched on, the marker has no earlier circle, so the next drawing must not
            // try to erase one.
            g_scopeMarkerX = kNoScopeMarker;
            g_scopeMarkerY = kNoScopeMarker;
        }
        // A new poll interval takes effect at once.
        g_scopePollIntervalMs = static_cast<uint32_t>(g_scopeDeviceSettings[type].option40 * 100 + 100);
        // The window is made anew after OK, so that it takes up the changed options.
        const int32_t made = gotoForm ? CreateScopeControlWindow() : CreateScopeReadoutWindow();
        if (made == 0)
            (void)ShowMessage("Error creating telescope Readout Window.", kButtonsOk, kIconWarning);
    }
}

void OnEncoderSetup()
{
    CEncoderSystemSetupDlg dialog(GlobalParams.scopeType, ScopeDialogParent());
    (void)RunModalDialog(dialog);
}

void OnStarAlignment()
{
    if (!RequireLink())
        return;
    ScopeBusyScope busy;
    // Single-point mode needs only its own dialog; the counts are turned into a sky position at
    // once if that left the scope aligned.
    if (GlobalParams.encoderSinglePoint != 0) {
        CSinglePointAlignmentDlg dialog(ScopeDialogParent());
        if (RunModalDialog(dialog) == kDialogOk && g_scopeAligned != 0)
            EquatorialCountsToSky();
        return;
    }
    // The lines are not used further here: reading them first shows a missing file before the user
    // has entered anything.
    std::vector<std::string> lines;
    if (!ReadAlignList(&lines)) {
        (void)ShowMessage("Error opening file align.lis.", kButtonsOk, kIconWarning);
        return;
    }
    CInitialTelescopePositionDlg position(ScopeDialogParent());
    if (RunModalDialog(position) != kDialogOk)
        return;
    CStarAlignmentDlg stars(ScopeDialogParent());
    if (!stars.loaded() || RunModalDialog(stars) != kDialogOk)
        return;
    // The alignment in use stays until a new one is complete.
    if (RunStarAlignment() == 0)
        return;
    // From now on the readout follows the type's mode. If the query below fails, the alignment
    // still holds and only the immediate position update is left out.
    g_scopeAligned = 1;
    if (QueryEncoders() == kScopeOk)
        UpdateEncoderPosition();
}

void OnReAlign()
{
    if (!RequireLink())
        return;
    ScopeBusyScope busy;
    if (GlobalParams.encoderSinglePoint != 0) {
        // The dialog sets a new reference time only with a new reference.
        CSinglePointAlignmentDlg dialog(ScopeDialogParent());
        (void)RunModalDialog(dialog);
        return;
    }
    (void)RunReAlignment();
}

void OnLocalSync()
{
    // Without a link this does nothing and gives no warning, unlike the alignment commands.
    if (g_scopeLinked != 0)
        RunLocalSync();
}

void OnSkyCommanderUpload() { (void)UploadSkyCommanderObjects(); }
