#include "hardcopy/hardcopy_commands.h"
#include "hardcopy/print_options_dlg.h"
#include "objinfo/locate_object.h"
#include "shell/main_frame.h"
#include "shell/overlays/overlay_view_commands.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/chart_layers.h"
#include "chart/readout_strip.h"
#include "chart/render_pass.h"
#include "chart/symbol_painters.h"
#include "deepsky/db_util_win.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "deepsky/user_data_import.h"
#include "platform/colour_font.h"
#include "platform/event_guard.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/text_codec.h"
#include "platform/tick_count.h"
#include "platform/ui_metrics.h"
#include "platform/wait.h"
#include "scope/scope_commands.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/initialization.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/animation.h"
#include "shell/artwork.h"
#include "shell/binding_dialogs.h"
#include "shell/catalogue_commands.h"
#include "shell/chart_view.h"
#include "shell/command_window.h"
#include "shell/context_menu.h"
#include "ui/command_registry.h"
#include "shell/deepsky/dso_commands.h"
#include "shell/document_commands.h"
#include "shell/help_contents.h"
#include "shell/hot_keys.h"
#include "shell/images/image_commands.h"
#include "shell/layer_commands.h"
#include "shell/list_commands.h"
#include "shell/main_caption.h"
#include "shell/navigation/field_commands.h"
#include "shell/navigation/orientation_dialogs.h"
#include "shell/shell_dialogs.h"
#include "shell/shell_state.h"
#include "shell/solarsys/animation_commands.h"
#include "solarsys/asteroid_dialogs.h"
#include "solarsys/asteroid_track_dialog.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_editor_dialogs.h"
#include "solarsys/fast_asteroid_dialogs.h"
#include "shell/solarsys/solar_commands.h"
#include "solarsys/solar_dialogs.h"
#include "solarsys/solar_filter_dialogs.h"
#include "solarsys/subset_dialogs.h"
#include "solarsys/track_dialogs.h"
#include "shell/toolbar_layout.h"
#include "shell/view_gestures.h"
#include "shell/window_files.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

CMainFrame* g_mainFrame = nullptr;
uint32_t g_splashWaitMs = 0;
QPushButton* g_animStepButton = nullptr;
COLORREF g_savedSysColours[kSystemColourCount] = {};

namespace {

constexpr int32_t kStatusBarId = 59393;
constexpr int32_t kDsoRepairOffset = 1412903;
constexpr int kStepButtonCharWidths = 10;

// The image each button of bar b starts with: its command's off picture
// (the refreshes then show the settings).
std::vector<int32_t> FirstImages(int b, const ToolbarDefinition& def)
{
    std::vector<int32_t> images(def.buttons.size(), -1);
    for (size_t i = 0; i < def.buttons.size(); ++i)
        if (def.buttons[i].command != kSeparator)
            images[i] = ToolbarFirstImage(b, def.buttons[i].command);
    return images;
}

void DropChartImage()
{
    // The next redraw makes an image of the view's new size.
    g_offscreenValid = 0;
    if (g_useOffscreenBitmap != 0)
        g_chartImage = QImage();
}

} // namespace

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(QString::fromLatin1(kBareProgramTitle));
    setWindowIcon(ProgramIcon());
    setDockNestingEnabled(false);
    clockTimer_.setInterval(kClockTimerMs);
    QObject::connect(&clockTimer_, &QTimer::timeout, this, [this] { OnTimer(); });
}

CMainFrame::~CMainFrame()
{
    clockTimer_.stop();
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
    if (g_mainFrameHwnd == this)
        g_mainFrameHwnd = nullptr;
    if (g_commandRegistry == registry_)
        g_commandRegistry = nullptr;
    g_animStepButton = nullptr;
}

QAction* CMainFrame::button(int creationIndex, int position) const
{
    const auto& list = buttons_[static_cast<size_t>(creationIndex)];
    if (position < 0 || position >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<size_t>(position)];
}

bool CMainFrame::SendCommand(int32_t id) { return registry_ != nullptr && registry_->Dispatch(id); }

int CheckDecodeLists()
{
    int present = 1;
    for (const char* name : {"decode1.lis", "decode2.lis", "decode3.lis", "decode4.lis"}) {
        const std::string path = FindFileNoCase(".", name);
        if (ProbeFileForReading(path) != FileReadState::kReadable)
            present = 0;
    }
    g_designationListsPresent = present;
    return 1;
}

int RepairDsoDataByte(const char* path)
{
    // Only a regular file is opened for update: a pipe would never answer.
    std::FILE* f = OpenFileForUpdate(path);
    if (f == nullptr)
        return 0;
    int repaired = 0;
    unsigned char first = 0;
    unsigned char pair[2] = {};
    if (std::fseek(f, kDsoRepairOffset, SEEK_SET) == 0 && std::fread(&first, 1, 1, f) == 1
        && std::fseek(f, kDsoRepairOffset + 2, SEEK_SET) == 0 && std::fread(pair, 1, 2, f) == 2 && first == 59
        && pair[0] == 18 && pair[1] == 0) {
        const unsigned char fixed = 57;
        if (std::fseek(f, kDsoRepairOffset, SEEK_SET) == 0 && std::fwrite(&fixed, 1, 1, f) == 1)
            repaired = 1;
    }
    if (std::fclose(f) != 0)
        repaired = 0;
    return repaired;
}

void LoadChartTablesAndUserData()
{
    ReadMovedLabels();
    (void)AllocateChartData();
    if (g_shellHooks.scanUserDataDefinitions != nullptr)
        g_shellHooks.scanUserDataDefinitions();
    if (g_shellHooks.importUserDataFiles != nullptr)
        g_shellHooks.importUserDataFiles();
}

int AllocateChartData()
{
    for (int i = 0; i < kCustomColourCount; ++i) {
        g_customColours[i] = kPaletteWhite;
        g_customColoursCopy[i] = kPaletteWhite;
    }
    const std::string dsoPath = FindFileNoCase(".", "dsodata.bin");
    if (!dsoPath.empty())
        (void)RepairDsoDataByte(dsoPath.c_str());
    if (LoadDsoDataTable(0) == 0) {
        // The program goes on without deep-sky objects rather than ending
        // without a word after the user chose to run without missing data.
        ShowMessageOk("The deep-sky database dsodata.bin is missing or damaged.\n"
                      "The chart is drawn without deep-sky objects.");
    }
    if (g_shellHooks.loadConstellationData != nullptr)
        g_shellHooks.loadConstellationData();
    return 1;
}

bool CMainFrame::CreateStatusBar()
{
    QStatusBar* status = statusBar();
    if (status == nullptr)
        return false;
    status->setObjectName(QString::number(kStatusBarId));
    panes_[0] = new QLabel(QStringLiteral("Ready"), status);
    panes_[0]->setObjectName(QStringLiteral("0"));
    // The pane takes the width the bar has left: a long note (the GSC note
    // names a folder) is cut at its edge and never widens the window.
    panes_[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panes_[0]->setMinimumWidth(1);
    status->addWidget(panes_[0], 1);
    const char* indicators[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        panes_[static_cast<size_t>(i + 1)] = new QLabel(QString::fromLatin1(indicators[i]), status);
        panes_[static_cast<size_t>(i + 1)]->setObjectName(QString::number(59137 + i));
        panes_[static_cast<size_t>(i + 1)]->setEnabled(false);
        status->addPermanentWidget(panes_[static_cast<size_t>(i + 1)]);
    }
    return true;
}

void CMainFrame::SetStatusNote(const std::string& text)
{
    if (panes_[0] == nullptr)
        return;
    const QString shown = text.empty() ? QStringLiteral("Ready") : Cp1252ToUnicode(text);
    if (panes_[0]->text() != shown)
        panes_[0]->setText(shown);
}

bool CMainFrame::CreateToolbars()
{
    const auto& defs = ToolbarDefinitions();
    std::vector<BarSize> sizes;
    for (int b = 0; b < kToolbarCount; ++b) {
        const ToolbarDefinition& def = defs[static_cast<size_t>(b)];
        auto* bar = new QToolBar(QString::fromLatin1(def.title), this);
        bar->setObjectName(QStringLiteral("toolbar%1").arg(def.controlId));
        bar->setAllowedAreas(Qt::TopToolBarArea);
        bar->setFloatable(false);
        bar->setIconSize(QSize(kToolbarImageWidth, kToolbarImageHeight));
        bars_[static_cast<size_t>(b)] = bar;
        auto& list = buttons_[static_cast<size_t>(b)];
        const std::vector<int32_t> images = FirstImages(b, def);
        for (size_t pos = 0; pos < def.buttons.size(); ++pos) {
            const ToolbarButtonDef& entry = def.buttons[pos];
            if (def.visibility == kBarAnimation && pos == static_cast<size_t>(kAnimStepButtonSlot)) {
                stepButton_ = new QPushButton(bar);
                stepButton_->setObjectName(QString::number(kAnimStepButtonId));
                const int dpiY = logicalDpiY();
                stepButton_->setFont(FontFromLogFont(MakeLogFont("MS Sans Serif", -(dpiY * 8 / 72), 400)));
                stepButton_->setFixedWidth(QFontMetrics(bar->font()).averageCharWidth() * kStepButtonCharWidths);
                QObject::connect(stepButton_, &QPushButton::clicked, this,
                                 [this] { SendCommand(kAnimStepButtonId); });
                bar->addWidget(stepButton_);
                g_animStepButton = stepButton_;
                list.push_back(nullptr);
                continue;
            }
            if (entry.command == kSeparator) {
                bar->addSeparator();
                list.push_back(nullptr);
                continue;
            }
            auto* action = new QAction(QIcon(ToolbarImage(b, images[pos])), QString::fromLatin1(entry.tip), bar);
            action->setObjectName(QString::number(entry.command));
            action->setToolTip(QString::fromLatin1(entry.tip));
            action->setStatusTip(Cp1252ToUnicode(CommandHintOf(entry.command)));
            action->setCheckable(true);
            action->setData(entry.command);
            action->setProperty("pressed", false);
            QObject::connect(action, &QAction::triggered, this, [this, action](bool) {
                // The button shows the setting, not the click: the refresh of
                // the command's handler sets it.
                action->setChecked(action->property("pressed").toBool());
                SendCommand(action->data().toInt());
            });
            action->setEnabled(registry_->IsConnected(entry.command));
            bar->addAction(action);
            list.push_back(action);
        }
        bar->installEventFilter(this);
        sizes.push_back(BarSize{bar->sizeHint().width(), bar->sizeHint().height()});
    }
    // Dock them in rows along the top edge, wrapping where the frame ends.
    const QRect frame = geometry();
    const int32_t gap = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const std::vector<DockRect> rects =
        ComputeDockingRects(DockRect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1}, gap,
                            UiMetrics.captionHeight, sizes);
    const std::vector<bool> breaks = RowBreaks(rects);
    for (int b = 0; b < kToolbarCount; ++b) {
        if (breaks[static_cast<size_t>(b)])
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, bars_[static_cast<size_t>(b)]);
    }
    return true;
}

void CMainFrame::LoadCursors()
{
    const int32_t set = GlobalParams.cursorStyleOption != 0 ? 1 : 0;
    Cursors.busy = ProgramCursor(kCursorBusy, set);
    Cursors.drag = ProgramCursor(kCursorDrag, set);
    Cursors.image = ProgramCursor(kCursorImage, set);
    Cursors.pressed = ProgramCursor(kCursorPressed, set);
    Cursors.overlayDrag = ProgramCursor(kCursorOverlayDrag, 0);
    Cursors.chart = ChartCursor(set, GlobalParams.cursorStyle);
    Cursors.telescope = ProgramCursor(kCursorTelescope, 0);
    Cursors.animForward = ProgramCursor(kCursorAnimForward, 0);
    Cursors.animBackward = ProgramCursor(kCursorAnimBackward, 0);
    if (view_ != nullptr)
        view_->UpdateViewCursor();
}

void CMainFrame::MeasureReadoutMetrics()
{
    const QFontMetrics readout(FontFromLogFont(g_deviceFonts[0].font[kFontReadoutBar]));
    int32_t textHeight = readout.height();
    if (textHeight < 10)
        textHeight = 10;
    UiMetrics.readoutBarTextHeight = textHeight;
    UiMetrics.readoutBarPadding = static_cast<int32_t>(g_screenScale * 1.99f);
    ChartState.readoutBarHeight = textHeight + 2 * UiMetrics.readoutBarPadding;
    if (ChartState.readoutBarHeight < 18)
        ChartState.readoutBarHeight = 18;
    const QFontMetrics magnitude(FontFromLogFont(g_deviceFonts[0].font[kFontStarMagnitude]));
    UiMetrics.labelTextHeight = magnitude.height();
}

int CMainFrame::OnCreate()
{
    // 1. The framework part: the command registry, the menu bar and the view.
    g_mainFrame = this;
    registry_ = new CommandRegistry(this);
    g_commandRegistry = registry_;
    ConnectCommands();
    registry_->BuildMenuBar(menuBar());
    view_ = new COv5View(this);
    setCentralWidget(view_);
    view_->installEventFilter(this);

    // 2. Screen metrics.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        SetScreenMetrics(s.width(), s.height());
    }
    UiMetrics.captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    g_devicePxPerMm[0] = 1.0f;

    // 3. Start folder and the animation clock.
    const std::string cwd = QDir::currentPath().toStdString() + "/";
    std::snprintf(g_startDirectory, sizeof g_startDirectory, "%s", cwd.c_str());
    g_animationRunning = 0;
    ChartState.zenithUpRecompute = 1;

    // 4-6. The frame's size for the toolbar rows, the status bar and the toolbars.
    const WindowLayoutRecord defaults =
        DefaultWindowLayout(UiMetrics.screenWidth, UiMetrics.screenHeight, UiMetrics.captionHeight);
    resize(defaults.mainWidth, defaults.mainHeight);
    if (!CreateStatusBar() || !CreateToolbars())
        return -1;

    // 7. The frame's handle and the interface colours.
    g_mainFrameHwnd = this;
    UiColours = UiColoursRecord{};

    // 8. The hot keys.
    if (g_shellHooks.loadHotKeys != nullptr)
        g_shellHooks.loadHotKeys();

    // 9. The one timer.
    clockTimer_.start();

    // 10-12. Colours to restore at exit, the click measure, the decode lists.
    std::memcpy(g_savedSysColours, g_systemColours, sizeof g_savedSysColours);
    ClickMeasure.previousX = -1;
    ClickMeasure.previousY = -1;
    (void)CheckDecodeLists();

    // 13. Data directories: the Directory Paths dialog when dirs.txt is missing or incomplete.
    int focus = 0;
    if (ReadDataDirs(&focus) == 0 && g_shellHooks.runDirectoryPathsDialog != nullptr) {
        if (g_shellHooks.runDirectoryPathsDialog(focus) == -1)
            return -1;
    }
    // 14. Data files.
    focus = 0;
    if (CheckDataFiles(&focus) == 0 && g_shellHooks.runDirectoryPathsDialog != nullptr) {
        if (g_shellHooks.runDirectoryPathsDialog(focus) == -1)
            return -1;
    }

    // 15. The splash window.
    const uint32_t splashTick = GetTickCount();
    auto* splash = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setObjectName(QStringLiteral("557"));
    auto* layout = new QVBoxLayout(splash);
    auto* picture = new QLabel(splash);
    picture->setObjectName(QStringLiteral("558"));
    picture->setPixmap(SplashPicture());
    layout->addWidget(picture);
    layout->addWidget(new QLabel(QStringLiteral("Initializing program . . ."), splash));
    splash->adjustSize();
    splash->move((UiMetrics.screenWidth - splash->width()) / 2, (UiMetrics.screenHeight - splash->height()) / 2);
    splash->show();
    g_popupWindow = splash;

    // 16-19. Moved labels, chart tables, user data.
    LoadChartTablesAndUserData();
    g_dataBoxAppendFile[0] = '\0';

    // 20. The default view with every parameter file.
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);

    // 21-24. The step text, cursors, readout metrics.
    if (g_shellHooks.formatAnimationStepText != nullptr)
        g_shellHooks.formatAnimationStepText();
    LoadCursors();
    MeasureReadoutMetrics();

    // 25. The saved toolbar layout and the button states.
    (void)restoreState(GetProfileBinary("Settings", kBarStateEntry));
    ShowToolbars();
    CheckMainMenuItem(kCmdShowToolbars, GlobalParams.showToolbars);
    RefreshAllToolbars();

    // 26. The splash stays at least two seconds from its appearance.
    g_splashWaitMs = kSplashMinimumMs - std::min(kSplashMinimumMs, GetTickCount() - splashTick);
    WaitMilliseconds(g_splashWaitMs);
    g_popupWindow = nullptr;
    delete splash;
    return 0;
}

void CMainFrame::ConnectCommands()
{
    CommandRegistry& r = *registry_;
    r.Connect(kCmdExitWithPrompt, [this] { OnExitWithPrompt(); });
    r.Connect(kCmdExit, [this] { OnExit(); });
    r.Connect(kCmdAbout, [this] { OnAppAbout(); });
    r.Connect(kCmdFrameworkAbout, [this] { OnAppAbout(); });
    ConnectHelpCommands(r);
    r.Connect(kCmdShowToolbars, [this] { OnShowToolbars(); });
    r.Connect(kCmdSelectToolbars, [this] { OnSelectToolbars(); });
    r.Connect(kCmdReserved32926, [] {});
    r.Connect(kCmdRefreshOrientation, [this] { OnRefreshOrientationToolbar(); });
    r.Connect(kCmdRefreshDsos, [this] { OnRefreshDsoToolbar(); });
    r.Connect(kCmdRefreshVariableStars, [this] { OnRefreshVariableStarsToolbar(); });
    r.Connect(kCmdRefreshDoubleStars, [this] { OnRefreshDoubleStarsToolbar(); });
    r.Connect(kCmdRefreshStars, [this] { OnRefreshStarsToolbar(); });
    r.Connect(kCmdRefreshAnimation, [this] { OnRefreshAnimationToolbar(); });
    r.Connect(kCmdRefreshOverlays, [this] { OnRefreshOverlaysToolbar(); });
    r.Connect(kCmdRefreshStarCatalogs, [this] { OnRefreshStarCatalogButtons(); });
    r.Connect(kCmdRefreshSolarSystem, [this] { OnRefreshSolarSystemToolbar(); });
    ConnectFieldCommands(r);
    ConnectDocumentCommands(r);
    ConnectBindingCommands(r);
    ConnectOverlayViewCommands(r);
    ConnectDeepSkyCommands(r, this);
    ConnectListCommands(r, this);
    ConnectCatalogueCommands(r, this);
    ConnectSolarSystemCommands(r, this);
    ConnectImageCommands(r);
    for (const ScopeCommandEntry& entry : ScopeCommandTable())
        r.Connect(entry.id, entry.handler);
    ConnectObjInfoCommands(r);
    ConnectHardcopyDialogCommands(r);
    ConnectDbUtilCommands(r);
    ConnectHardcopyCommands(r);
    ConnectAnimationCommands(r);
    ConnectSolarSystemDialogs(r, this);
    ConnectCometDialogs(r, this);
    ConnectSolarFilterDialogs(r);
    ConnectTrackDialogs(r);
    ConnectAsteroidDialogs(r, this);
    ConnectAsteroidTrackDialog(r, this);
    ConnectSubsetDialogs(r, this);
    ConnectFastAsteroidDialogs(r, this);
    ConnectCometEditorDialogs(r, this);
    ConnectLayerCommands(r);   // last: its forwarding buttons follow the view's commands
}

ToolbarInputs CMainFrame::CurrentToolbarInputs() const
{
    ToolbarInputs in;
    in.rotationWindowOpen = g_chartLayerHooks.rotateWinOpen != nullptr && g_chartLayerHooks.rotateWinOpen() != 0;
    in.observingListMode = g_plotListedDsosOnly;
    in.anonymousCatalogueLoaded = g_macTableLoaded != 0;
    in.animationRunning = g_animationRunning;
    in.keepLockedObjectCentred = g_keepLockedObjectCentred != 0;
    in.tychoPresent = g_tychoPosPresent != 0;
    in.hipparcosPresent = g_hipparcosFilePresent != 0;
    return in;
}

void CMainFrame::ApplyButtons(int creationIndex, const std::vector<ButtonState>& states)
{
    for (const ButtonState& state : states) {
        QAction* action = button(creationIndex, state.position);
        if (action == nullptr)
            continue;
        action->setData(state.command);
        action->setObjectName(QString::number(state.command));
        action->setIcon(QIcon(ToolbarImage(creationIndex, state.image)));
        action->setProperty("image", state.image);
        action->setProperty("pressed", state.pressed);
        action->setChecked(state.pressed);
        action->setEnabled(registry_->IsConnected(state.command) && !state.greyed);
    }
}

int CMainFrame::RefreshAllToolbars()
{
    OnRefreshStarsToolbar();
    OnRefreshOrientationToolbar();
    OnRefreshOverlaysToolbar();
    OnRefreshDsoToolbar();
    OnRefreshAnimationToolbar();
    OnRefreshVariableStarsToolbar();
    OnRefreshDoubleStarsToolbar();
    OnRefreshStarCatalogButtons();
    OnRefreshSolarSystemToolbar();
    SetFovGuidesButtons();
    SetFieldSizeButtons();
    return 1;
}

void CMainFrame::OnRefreshOrientationToolbar()
{
    ApplyButtons(ToolbarCreationIndex(kBarOrientation), OrientationButtons(CurrentToolbarInputs()));
}
void CMainFrame::SetFieldSizeButtons() { ApplyButtons(ToolbarCreationIndex(kBarFieldSize), FieldSizeButtons()); }
void CMainFrame::OnRefreshOverlaysToolbar() { ApplyButtons(ToolbarCreationIndex(kBarOverlays), OverlaysButtons()); }
void CMainFrame::SetFovGuidesButtons() { ApplyButtons(ToolbarCreationIndex(kBarFovGuides), FovGuidesButtons()); }
void CMainFrame::OnRefreshDsoToolbar()
{
    ApplyButtons(ToolbarCreationIndex(kBarDsos), DsoButtons(CurrentToolbarInputs()));
}
void CMainFrame::OnRefreshStarsToolbar()
{
    CheckMainMenuItem(kCmdColorStars, ViewParams.colourStars);
    ApplyButtons(ToolbarCreationIndex(kBarStars), StarsButtons());
}
void CMainFrame::OnRefreshStarCatalogButtons()
{
    ApplyButtons(ToolbarCreationIndex(kBarStars), StarCatalogButtons(CurrentToolbarInputs()));
}
void CMainFrame::OnRefreshVariableStarsToolbar()
{
    ApplyButtons(ToolbarCreationIndex(kBarVariableStars), VariableStarsButtons());
}
void CMainFrame::OnRefreshDoubleStarsToolbar()
{
    ApplyButtons(ToolbarCreationIndex(kBarDoubleStars), DoubleStarsButtons());
}
void CMainFrame::OnRefreshSolarSystemToolbar()
{
    ApplyButtons(ToolbarCreationIndex(kBarSolarSystem), SolarSystemButtons());
}
void CMainFrame::OnRefreshAnimationToolbar()
{
    ApplyButtons(ToolbarCreationIndex(kBarAnimation), AnimationButtons(CurrentToolbarInputs()));
}

void CMainFrame::ShowToolbars()
{
    for (int i = 0; i < kToolbarCount; ++i) {
        QToolBar* b = bars_[static_cast<size_t>(ToolbarCreationIndex(i))];
        if (b != nullptr)
            b->setVisible(GlobalParams.toolbarShown[i] != 0 && GlobalParams.showToolbars != 0);
    }
    if (layout() != nullptr)
        layout()->activate();
}

void CMainFrame::OnShowToolbars()
{
    GlobalParams.showToolbars = GlobalParams.showToolbars != 0 ? 0 : 1;
    CheckMainMenuItem(kCmdShowToolbars, GlobalParams.showToolbars);
    ShowToolbars();
    DropChartImage();
    RedrawChart();
    (void)WriteGlobalParams();
}

void CMainFrame::OnSelectToolbars()
{
    CToolbarsDlg dialog(this);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    GlobalParams.showToolbars = 1;
    CheckMainMenuItem(kCmdShowToolbars, 1);
    ShowToolbars();
    DropChartImage();
    RedrawChart();
}

void CMainFrame::OnAppAbout()
{
    CAboutOrvantisDlg dialog(this);
    (void)RunModalDialog(dialog);
}

void CMainFrame::OnExitWithPrompt()
{
    m_exitWithPrompt = true;
    userClose_ = true;
    close();
    userClose_ = false;
}

void CMainFrame::OnExit()
{
    m_exitWithPrompt = false;
    userClose_ = true;
    close();
    userClose_ = false;
}

void CMainFrame::OnTimer()
{
    if (InsideEventGuard())
        return;   // a wait or probe is processing events; the next tick catches up
    UpdateMainCaption();
    if (g_animationRunning != 0)
        AnimationStep(kStepFromTimer, g_animationRunning);
    else
        FollowPcClock();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A button's hint is about the bar under the pointer: whatever became of
    // the button's own leave, the hint goes when the pointer leaves the bar,
    // and a hint still shown when the pointer is over the chart goes too.
    const bool leavesBar = event->type() == QEvent::Leave && qobject_cast<QToolBar*>(watched) != nullptr;
    const bool overChart =
        watched == view_ && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove);
    if ((leavesBar || overChart) && !statusBar()->currentMessage().isEmpty())
        statusBar()->clearMessage();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    g_offscreenValid = 0;
}

bool CMainFrame::RestoreWindowPlacement()
{
    WindowPlacement placement;
    if (!ReadSavedPlacement(&placement))
        return false;
    FitPlacementToScreen(&placement, UiMetrics.screenWidth, UiMetrics.screenHeight);
    move(placement.left, placement.top);
    resize(std::max(1, placement.right - placement.left), std::max(1, placement.bottom - placement.top));
    if (placement.showCmd == kShowMaximized)
        showMaximized();
    else if (placement.showCmd == kShowMinimized)
        showMinimized();
    else
        showNormal();
    return true;
}

void CMainFrame::SaveWindowPlacement()
{
    const bool restored = !isMaximized() && !isMinimized();
    const QRect normal = restored ? QRect(pos(), size()) : normalGeometry();
    WindowPlacement placement;
    placement.flags = 0;
    placement.showCmd = isMaximized() ? kShowMaximized : (isMinimized() ? kShowMinimized : kShowNormal);
    placement.left = normal.left();
    placement.top = normal.top();
    placement.right = normal.left() + normal.width();
    placement.bottom = normal.top() + normal.height();
    (void)WriteSavedPlacement(placement);
}

std::vector<std::string> CMainFrame::RunExitSaveSteps(ExitSaveScope scope)
{
    std::vector<std::string> failed;
    const bool programEnds = scope == ExitSaveScope::kProgramEnds;
    // 4. The Database Utility window's rectangle.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (g_shellHooks.dbUtilWindowRect != nullptr && g_shellHooks.dbUtilWindowRect(&left, &top, &right, &bottom) != 0) {
        WindowLayout.dbUtilX = left;
        WindowLayout.dbUtilY = top;
        WindowLayout.dbUtilWidth = right - left;
        WindowLayout.dbUtilHeight = bottom - top;
        if (programEnds && g_shellHooks.destroyDbUtilWindow != nullptr)
            g_shellHooks.destroyDbUtilWindow();
    }
    // 5. The main window's rectangle.
    WindowLayout.mainX = pos().x();
    WindowLayout.mainY = pos().y();
    WindowLayout.mainWidth = width();
    WindowLayout.mainHeight = height();
    // 6. The telescope link closes before any file is written.
    if (programEnds && g_shellHooks.scopeLinked != nullptr && g_shellHooks.scopeLinked() != 0 &&
        g_shellHooks.closeScopeLink)
        g_shellHooks.closeScopeLink();
    // 7-11. Settings, rectangles, bindings, floating windows, tracks.
    if (WriteGlobalParams() != kGlobalWriteOk)
        failed.emplace_back(kGlobalFileName);
    if (!WriteWindowParams())
        failed.emplace_back(kWindowParamsFile);
    const struct {
        int32_t (*write)(const char* path);
        const char* file;
    } bindings[] = {
        {g_shellHooks.writeHotKeyFile, kDefaultHotKeyFile},
        {g_shellHooks.writeContextMenuFile, kDefaultContextFile},
        {g_shellHooks.writeCommandWindowFile, kDefaultCommandWindowFile},
    };
    for (const auto& b : bindings)
        if (b.write != nullptr && b.write(b.file) != 0)   // 0: written
            failed.emplace_back(b.file);
    if (WriteDataWindowLayout() == 0)
        failed.emplace_back("datawins.ovp");
    if (g_shellHooks.saveTracksFile != nullptr)
        g_shellHooks.saveTracksFile();
    // 12-13. The data boxes close and the chart tables go, only when the
    // program really ends: nothing is drawn after that.
    if (programEnds) {
        CloseInfoWindows();
        if (g_shellHooks.freeChartTables != nullptr)
            g_shellHooks.freeChartTables();
    }
    // 14-15. User data definitions, moved labels. The definitions are freed
    // only when the program ends: at a session's end they stay loaded, as
    // the logout may be cancelled, and the chart, Locate and Select User
    // Data go on using them.
    if (programEnds)
        WriteUserDataDefinitions();
    else
        (void)SaveUserDataDefinitions();
    if (!WriteMovedLabels())
        failed.emplace_back(kMovedLabelsFile);
    // 17-18. The floating windows and the colours night vision changed.
    if (programEnds) {
        DestroyRotateWin();
        if (g_shellHooks.destroyFloatingWindows != nullptr)
            g_shellHooks.destroyFloatingWindows();
        if (ViewParams.nightVision != 0)
            RestoreApplicationPalette();
    }
    // 19-20. Toolbar layout and window placement.
    (void)WriteProfileBinary("Settings", kBarStateEntry, saveState());
    SaveWindowPlacement();
    return failed;
}

void CMainFrame::WriteDefaultViewUnasked()
{
    // In full unless the user chose never to save, as a plain Exit does.
    const int partial = GlobalParams.exitSaveMode == 2 ? 1 : 0;
    (void)WriteViewFile(kDefaultViewFile, partial);
}

bool CMainFrame::RunShutdown()
{
    int32_t answer = 0;
    switch (DecideExitSave(GlobalParams.exitSaveMode, m_exitWithPrompt)) {
    case kExitAskDialog: {
        CExitOrvantisDlg dialog(this);
        dialog.OnInitDialog();
        answer = RunModalDialog(dialog);
        break;
    }
    case kExitSavePartial:
        answer = kDialogNo;
        break;
    case kExitSaveFull:
        answer = kExitAnswerYes;
        break;
    }
    if (answer == kDialogCancel)
        return false;
    if (answer == kDialogNo) {
        (void)WriteViewFile(kDefaultViewFile, 1);
    } else if (WriteViewFile(kDefaultViewFile, 0) != kViewOk) {
        ShowMessageOk("Error writing initialization file.\nParameters not saved.");
    }
    const std::vector<std::string> failed = RunExitSaveSteps(ExitSaveScope::kProgramEnds);
    if (!failed.empty())
        ShowMessageOk(SettingsNotSavedMessage(failed));
    return true;
}

void CMainFrame::OnEndSession()
{
    if (closing_)
        return;
    // No question can be asked now, and no message shown: either would hold
    // up the logout. The session manager may still cancel it, so the files
    // are written but the program stays whole: its tables and windows go
    // only when it really ends.
    WriteDefaultViewUnasked();
    (void)RunExitSaveSteps(ExitSaveScope::kFilesOnly);
    sessionEndSaved_ = true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    // After the session's save, a close that neither the user's Exit nor
    // the window's own close button started is the session ending for good:
    // asking now would hold up the logout, so it saves as the session end
    // did and ends. A logout that was cancelled leaves the next Exit asking.
    const bool sessionCloses = sessionEndSaved_ && !userClose_ && !event->spontaneous();
    if (sessionCloses) {
        WriteDefaultViewUnasked();
        (void)RunExitSaveSteps(ExitSaveScope::kProgramEnds);
    } else if (!RunShutdown()) {
        event->ignore();
        return;
    }
    closing_ = true;
    clockTimer_.stop();
    event->accept();
}
