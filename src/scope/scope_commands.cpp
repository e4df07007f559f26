#include "scope/scope_commands.h"

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "scope/goto_devices.h"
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

int32_t g_commSetupDone = 0;
int32_t g_scopeAligned = 0;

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
};

constexpr uint32_t kPopupMs = 600;
constexpr uint32_t kConnectDrainMs = 800;

void Popup(const char* text)
{
    if (g_scopeHooks.showTimedPopup != nullptr)
        g_scopeHooks.showTimedPopup(text, kPopupMs);
}

QWidget* DialogParent() { return g_scopeHooks.dialogParent != nullptr ? g_scopeHooks.dialogParent() : nullptr; }

void SaveGlobalParams()
{
    if (WriteGlobalParams() != kGlobalWriteOk)
        (void)ShowMessage("Error writing file global.ovp.", kButtonsOk, kIconError);
}

bool IsGotoLx200(int32_t type) { return type == kScopeMeadeLx200 || type == kScopeAstroPhysics; }

template <int32_t Type>
void OnInterfaceItem()
{
    OnScopeInterface(Type);
}

} // namespace

int32_t ScopeTypeSupported(int32_t type)
{
    switch (type) {
    case kScopeMeadeLx200:
    case kScopeAstroPhysics:
    case kScopeNexStar58:
    case kScopeNexStarGt:
    case kScopeSkyCommander:
    case kScopeServoCatArgo:
    case kScopeServoCatSkyComm:
        return 1;
    default:
        return 0;   // the encoder boxes and the file interface are not built yet
    }
}

const std::vector<ScopeCommandEntry>& ScopeCommandTable()
{
    static const std::vector<ScopeCommandEntry> table = {
        {kCmdScopeTypeItems[kScopeMeadeLx200], OnInterfaceItem<kScopeMeadeLx200>},
        {kCmdScopeTypeItems[kScopeAstroPhysics], OnInterfaceItem<kScopeAstroPhysics>},
        {kCmdScopeTypeItems[kScopeNexStar58], OnInterfaceItem<kScopeNexStar58>},
        {kCmdScopeTypeItems[kScopeNexStarGt], OnInterfaceItem<kScopeNexStarGt>},
        {kCmdScopeTypeItems[kScopeSkyCommander], OnInterfaceItem<kScopeSkyCommander>},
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
    UncheckScopeTypeItems();
    if (g_initHooks.checkMenuItem != nullptr && type >= 0 && type < kScopeDeviceTypes)
        g_initHooks.checkMenuItem(kCmdScopeTypeItems[type], 1);
}

void OnScopeInterface(int32_t type)
{
    if (type < 0 || type >= kScopeDeviceTypes)
        return;
    g_commSetupDone = 0;
    SelectScopeTypeCheckMark(type);
    GlobalParams.scopeType = type;
}

void OnCommSetup()
{
    CCommSetupDlg dialog(false, DialogParent());
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk)
        SaveGlobalParams();
}

void OnConnect()
{
    if (g_scopeLinked != 0) {
        (void)ShowMessage("The serial port is already in use.\n Select \"Disconnect\" to terminate current connection.",
                          kButtonsOk, kIconWarning);
        return;
    }
    g_scopeLinkBusy = 1;
    g_scopePollFailures = 0;
    if (ViewParams.usePcClock == 0) {
        CStaticTimeWarningDlg warning(DialogParent());
        (void)RunModalDialog(warning);
    }
    if (g_commSetupDone == 0) {
        CCommSetupDlg setup(true, DialogParent());
        setup.OnInitDialog();
        if (RunModalDialog(setup) != kDialogOk) {
            g_scopeLinkBusy = 0;
            return;
        }
        SaveGlobalParams();
    }
    const int32_t type = GlobalParams.scopeType;
    if (ScopeTypeSupported(type) == 0) {
        (void)ShowMessage("This telescope interface is not available yet.", kButtonsOk, kIconWarning);
        g_scopeLinkBusy = 0;
        return;
    }
    if (OpenScopePort() == 0) {
        g_scopeLinkBusy = 0;
        return;
    }
    g_commSetupDone = 1;
    (void)DrainScopePort(kConnectDrainMs);
    const bool nexStar = type == kScopeNexStar58 || type == kScopeNexStarGt;
    if ((IsGotoLx200(type) && HandshakeLx200() != kHandshakeOk) || (nexStar && InitNexStar(1) != kScopeOk)) {
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        return;
    }
    if (type <= kScopeNexStarGt && CreateScopeControlWindow() == 0) {
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        return;
    }
    g_scopeAligned = type == kScopeTangent || type == kScopeBBox || type == kScopeMicroGuider ? 0 : 1;
    g_localSyncOffsetRa = 0.0f;
    g_localSyncOffsetDec = 0;
    g_scopeMarkerX = kNoScopeMarker;
    g_scopeMarkerY = kNoScopeMarker;
    SetupScopePollSteps(type);
    ResetScopePoll();
    g_scopeLinkBusy = 0;
    Popup("Link Successful");
}

void OnDisconnect()
{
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
    case kScopeSkyCommander:
    case kScopeServoCatArgo:
    case kScopeServoCatSkyComm:
        ShowEncoderScopeField();
        break;
    default:
        break;
    }
}

void OnStopSlew() { StopScopeSlew(); }

void OnConfirmSyncs()
{
    GlobalParams.scopeConfirmSyncs = GlobalParams.scopeConfirmSyncs != 0 ? 0 : 1;
    if (g_initHooks.checkMenuItem != nullptr)
        g_initHooks.checkMenuItem(kCmdConfirmSyncs, GlobalParams.scopeConfirmSyncs);
}

void OnScopeOptions()
{
    const int32_t type = GlobalParams.scopeType;
    if (type < 0 || type >= kScopeDeviceTypes || type == kScopeFileInterface)
        return;
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    const int32_t wasShown = GlobalParams.scopeShowFieldMarker;
    const float oldDiameter = GlobalParams.scopeMarkerDiameter;
    const bool gotoForm = type <= kScopeNexStarGt;
    CScopeOptionsDlg dialog(type, !gotoForm, DialogParent());
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk && g_scopeLinked != 0) {
        if (wasShown != 0 && GlobalParams.scopeShowFieldMarker == 0) {
            // The circle on the chart was drawn with the old size.
            const float newDiameter = GlobalParams.scopeMarkerDiameter;
            GlobalParams.scopeMarkerDiameter = oldDiameter;
            EraseScopeMarker();
            GlobalParams.scopeMarkerDiameter = newDiameter;
        } else if (wasShown == 0 && GlobalParams.scopeShowFieldMarker != 0) {
            g_scopeMarkerX = kNoScopeMarker;
            g_scopeMarkerY = kNoScopeMarker;
        }
        // A new poll interval takes effect at once.
        g_scopePollIntervalMs = static_cast<uint32_t>(g_scopeDeviceSettings[type].option40 * 100 + 100);
    }
    g_scopeLinkBusy = busy;
}
