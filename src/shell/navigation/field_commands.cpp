/*
 * Handles the commands that recentre, resize, pan, turn and mirror the chart field.
 * ConnectFieldCommands ties each handler to its command id. The handlers work on shared state,
 * namely the chart centre, ViewParams and ChartState, and store the new values before asking for a
 * redraw. Changes of place go on to FinishMove, with flags for the follow-up work wanted; plain
 * zooms end in FinishZoom; orientation changes set g_recomputeAll and call RedrawChart. Field
 * sizes are in arc seconds: fieldSize is the height, and fieldWidth has to be kept in step with
 * it.
 */
#include "shell/navigation/field_commands.h"

#include <QWidget>
#include <cmath>
#include <cstdlib>

#include "chart/chart_layers.h"
#include "chart/coord_utils.h"
#include "chart/field_navigation.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "platform/modal_dialogs.h"
#include "settings/astro_time.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/navigation/navigation_dialogs.h"
#include "shell/navigation/orientation_dialogs.h"
#include "shell/shell_state.h"
#include "shell/view_gestures.h"
#include "ui/ui_helpers.h"

namespace {

// Face and Look Up: the wide field, the cap of the long axis.
constexpr float kFaceFieldSize = 360000.0f;     // 100 degrees
constexpr float kFaceWidthCap = 648000.0f;      // 180 degrees
constexpr float kLookUpWidthCap = 324000.0f;    // 90 degrees
constexpr float kLookUpAltitude = 89.9999f;     // just below the zenith, where azimuth still means something
constexpr float kAutoZoomFloor = 60.0f;         // Auto Zoom stops at one arc minute
constexpr float kAutoMoozCeiling = 648000.0f;   // Auto Mooz stops at 180 degrees
constexpr float kDaySeconds = 86400.0f;
constexpr double kPanPoleCos = 0.001;           // below this |cos Dec| a pan step in RA means nothing

// The hook may be unset, in which case the toolbar is left alone and the orientation change still
// goes through.
void RefreshOrientationToolbar()
{
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(kCmdRefreshOrientation, 0);
}

// Width from the height at the plot's shape; the height itself when the plot
// has not been laid out yet.
float WidthForHeight(float height)
{
    if (g_chartWidthPx <= 0 || g_chartHeightPx <= 0)
        return height;
    // A plot of 800 by 600 pixels turns a height of 3600 into a width of 4800.
    return height * static_cast<float>(g_chartWidthPx) / static_cast<float>(g_chartHeightPx);
}

// Takes whole days off an RA so that it lies in 0..86400 (86400 itself is a
// valid right ascension and stays).
float WrapRaDays(float ra)
{
    // The strict comparison is what lets 86400 stay. 86500 becomes 100, and -100 becomes 86300 in
    // the second loop.
    while (ra > kDaySeconds)
        ra -= kDaySeconds;
    while (ra < 0.0f)
        ra += kDaySeconds;
    return ra;
}

// Shared ending of the zooms that keep the centre. The new field size has to be stored before this
// is called.
void FinishZoom()
{
    CloseInfoWindows();
    RedrawChart();
    SwapPreviousFieldSize();
}

// The size is not compared with the current one, so choosing the preset already in use still runs
// the whole move.
void GoToPresetField(float size)
{
    ViewParams.fieldSize = size;
    ChartState.fieldWidth = WidthForHeight(size);
    FinishMove(kMoveAll);
    SwapPreviousFieldSize();
}

// Clears invert but leaves mirror as it was. The mode is stored before UpdateChartRotation, and
// the redraw comes last so that it finds the rotation and the recompute flags already set.
void SetOrientationMode(int32_t mode)
{
    ChartState.orientationMode = mode;
    ChartState.invert = 0;
    UpdateChartRotation();
    RefreshOrientationToolbar();
    g_recomputeAll = 1;
    if (mode == kZenithUp)
        ChartState.zenithUpRecompute = 1;
    RedrawChart();
}

// Steps add up on the angle already set: 30 followed by a step of 15 gives 45, and a negative step
// turns the other way. Whatever mode was in force gives way to free rotation.
void RotateBy(int32_t degrees)
{
    ChartState.orientationMode = kFreeRotation;
    ChartState.rotationOn = 1;
    ViewParams.rotationAngle += degrees;
    UpdateChartRotation();
    RefreshOrientationToolbar();
    g_recomputeAll = 1;
    RedrawChart();
}

} // namespace

void OnCenterOnMeridian()
{
    // The sidereal time is a right ascension of the mean equinox of the
    // date; the chart is J2000, so the meridian's place is carried back to
    // J2000 at the chart's declination (0.35 degree in 2027).
    const double jd = CurrentJulianDate();
    double ra2000 = 0.0;
    double dec2000 = 0.0;
    PrecessMeanOfDateToJ2000(jd, static_cast<double>(LocalSiderealTime(jd)) * kSecTimeToRad,
                             g_chartCentreDec * kArcsecToRad, &ra2000, &dec2000);
    // Radians become seconds of time. fmod keeps the sign of its first operand, so a negative
    // result needs one day added: -100 becomes 86300.
    double raSeconds = std::fmod(ra2000 / kSecTimeToRad, 86400.0);
    if (raSeconds < 0.0)
        raSeconds += 86400.0;
    // Only the precessed RA is used. dec2000 is dropped, so the command moves the chart in RA
    // alone.
    SetChartCentre(static_cast<float>(raSeconds), g_chartCentreDec);
    // Every move of the centre leaves the readout on the new centre, so the
    // declination is stored with the RA even though it did not change.
    FinishMove(kMoveReadout | kMoveScope | kMoveFieldChanged | kMoveCloseBoxes | kMoveRedraw);
}

// The old centre serves two purposes: it is put back when the dialog ends without OK, and after OK
// it shows whether the centre moved at all, so that an unchanged entry costs no redraw.
void OnSetCenterCoordinates()
{
    const float oldRa = g_chartCentreRa;
    const int32_t oldDec = g_chartCentreDec;
    g_centreEntryField = 4;
    CSetCenterCoordinatesDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk) {
        SetChartCentre(oldRa, oldDec);
        return;
    }
    // The dialog's OK has moved the centre through SetChartCentre.
    if (g_chartCentreRa != oldRa || g_chartCentreDec != oldDec)
        FinishMove(kMoveAll);
}

// The dialog writes ViewParams.fieldSize itself, so comparing with the saved value tells whether
// there is anything to redraw.
void OnSetFieldSize()
{
    const float oldSize = ViewParams.fieldSize;
    CSetFieldSizeDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk || ViewParams.fieldSize == oldSize)
        return;
    FinishZoom();
}

void OnAutoMooz()
{
    // Height and width are both tested, because on a wide plot the width reaches the ceiling
    // first.
    if (ViewParams.fieldSize >= kAutoMoozCeiling || ChartState.fieldWidth >= kAutoMoozCeiling)
        return;
    // One factor for both sides keeps the field's proportions.
    ViewParams.fieldSize *= ViewParams.zoomFactor;
    ChartState.fieldWidth *= ViewParams.zoomFactor;
    FinishZoom();
}

void OnAutoZoom()
{
    // Written as a negated "greater than" so that a size that is not a number is turned away too.
    if (!(ViewParams.fieldSize > kAutoZoomFloor))
        return;
    ViewParams.fieldSize *= ViewParams.autoZoomFactor;
    ChartState.fieldWidth *= ViewParams.autoZoomFactor;
    FinishZoom();
}

void OnUndoLastZoom()
{
    // A negative RA marks that no zoom is stored; real right ascensions run from 0 to 86400.
    if (g_undoZoomRa < 0.0f)
        return;
    SetChartCentre(g_undoZoomRa, g_undoZoomDec);
    ViewParams.fieldSize = g_undoZoomFieldSize;
    ChartState.fieldWidth = WidthForHeight(g_undoZoomFieldSize);
    FinishMove(kMoveAll);
    SwapPreviousFieldSize();
}

// Flips between two remembered sizes: toggle 0 becomes 1 and selects fieldSizeToggleB, and the
// next call selects fieldSizeToggleA. Unlike the other size changes here, it does not call
// SwapPreviousFieldSize.
void OnGoToPreviousFieldSize()
{
    ViewParams.presetToggle = ViewParams.presetToggle == 1 ? 0 : 1;
    ViewParams.fieldSize = ViewParams.presetToggle == 0 ? ViewParams.fieldSizeToggleA : ViewParams.fieldSizeToggleB;
    ChartState.fieldWidth = WidthForHeight(ViewParams.fieldSize);
    FinishMove(kMoveAll);
}

void OnGoToPresetFieldSize1() { GoToPresetField(ViewParams.presetField1); }
void OnGoToPresetFieldSize2() { GoToPresetField(ViewParams.presetField2); }

// Pans in one of two ways. The general one takes the sky position under a pixel offset from the
// plot's middle as the new centre. The other, for sideways pans with north or south up and
// g_visiblePole zero, steps the RA alone, so the declination stays exactly the same.
void PanField(PanDirection direction)
{
    const int32_t cx = static_cast<int32_t>((ChartState.plotLeft + ChartState.plotRight) / 2.0 + 0.5);
    const int32_t cy = static_cast<int32_t>((ChartState.plotTop + ChartState.plotBottom) / 2.0 + 0.5);
    // The step is a fraction of the plot: 800 pixels at a panStep of 0.25 move 200 pixels.
    const int32_t dx = static_cast<int32_t>(static_cast<float>(g_chartWidthPx) * ViewParams.panStep);
    const int32_t dy = static_cast<int32_t>(static_cast<float>(g_chartHeightPx) * ViewParams.panStep);
    const bool horizontal = direction == kPanLeft || direction == kPanRight;
    const bool poleUp = ChartState.orientationMode == kNorthUp || ChartState.orientationMode == kSouthUp;
    float ra = g_chartCentreRa;
    int32_t dec = g_chartCentreDec;
    if (!horizontal || !poleUp || g_visiblePole != 0) {
        int32_t x = cx;
        int32_t y = cy;
        switch (direction) {
        // Pixel rows count downwards, so panning up subtracts.
        case kPanUp: y = cy - dy; break;
        case kPanDown: y = cy + dy; break;
        case kPanLeft: x = cx - dx; break;
        case kPanRight: x = cx + dx; break;
        }
        ChartToSky(x, y, &ra, &dec);
        SetChartCentre(ra, dec);
        g_readoutDec = dec;
    } else {
        const double cosDec = std::fabs(g_projCosCentreDec);
        float step = 0.0f;
        if (cosDec >= kPanPoleCos)
            step = static_cast<float>(dx / (cosDec * g_devicePxPerArcsec[kDeviceScreen] * 15.0));
        else
            step = ViewParams.panStep * kDaySeconds;
        // East is to the left unless exactly one of mirror and invert turns it over.
        const bool eastLeft = (ChartState.mirror != 0) == (ChartState.invert != 0);
        // With mirror and invert both clear, left adds RA and right subtracts it; with just one of
        // them set, the two change places.
        const bool add = (direction == kPanLeft) == eastLeft;
        SetChartCentre(WrapRaDays(add ? g_chartCentreRa + step : g_chartCentreRa - step), g_chartCentreDec);
        g_readoutDec = g_chartCentreDec;   // the readout shows the whole new centre
    }
    // Both branches have stored the declination, so this completes the readout; the FinishMove
    // below is called without kMoveReadout.
    g_readoutRa = g_chartCentreRa;
    if (horizontal) {
        const float r = g_chartCentreRa;
        // Splits the RA into hours, minutes and seconds: 45296.5 gives 12, 34 and 56.5. Only the
        // seconds keep the fraction.
        ViewParams.pickRaHours = static_cast<int32_t>(r / 3600.0f);
        g_sexMin = (static_cast<int32_t>(r) % 3600) / 60;
        ViewParams.pickRaSeconds = r - 3600.0f * static_cast<float>(ViewParams.pickRaHours)
                                   - 60.0f * static_cast<float>(g_sexMin);
    }
    FinishMove(kMoveScope | kMoveFieldChanged | kMoveCloseBoxes | kMoveZenithUp | kMoveRedraw);
}

void OnPanUp() { PanField(kPanUp); }
void OnPanDown() { PanField(kPanDown); }
void OnPanLeft() { PanField(kPanLeft); }
void OnPanRight() { PanField(kPanRight); }

void OnCenterHere()
{
    if (g_chartViewHwnd == nullptr)
        return;
    // The menu point is in screen coordinates, while the plot test and ChartToSky need it relative
    // to the chart view.
    const QPoint p = g_chartViewHwnd->mapFromGlobal(g_contextMenuPoint);
    if (!InsidePlotRect(p.x(), p.y()))
        return;
    float ra = 0.0f;
    int32_t dec = 0;
    ChartToSky(p.x(), p.y(), &ra, &dec);
    SetChartCentre(ra, dec);
    FinishMove(kMoveReadout | kMoveScope | kMoveCloseBoxes | kMoveZenithUp | kMoveRedraw);
}

// Sets the field size first, since the altitude of the centre depends on it, then the centre, then
// the orientation.
void FaceDirection(float azimuth, float altitudeFraction, bool lookUp)
{
    const float cap = lookUp ? kLookUpWidthCap : kFaceWidthCap;
    ViewParams.fieldSize = kFaceFieldSize;
    ChartState.fieldWidth = WidthForHeight(kFaceFieldSize);
    // On a 1600 by 800 plot the width would be 720000, so it is cut to 648000 and the height
    // becomes 324000. The pixel tests matter for Look Up before layout, when the width equals the
    // height, exceeds the cap, and the division would be by zero.
    if (ChartState.fieldWidth > cap && g_chartWidthPx > 0 && g_chartHeightPx > 0) {
        ChartState.fieldWidth = cap;
        ViewParams.fieldSize = cap * static_cast<float>(g_chartHeightPx) / static_cast<float>(g_chartWidthPx);
    }
    // The fraction is of the field height, converted to degrees: 0.4 of 324000 arc seconds is 36
    // degrees.
    const float altitude = lookUp ? kLookUpAltitude : altitudeFraction * ViewParams.fieldSize / 3600.0f;
    float ra = 0.0f;
    int32_t dec = 0;
    HorizontalToSky(&ra, &dec, -1.0, lookUp ? 0.0f : azimuth, altitude);
    SetChartCentre(ra, dec);
    // No redraw is asked for yet, because the orientation is only settled below; the second
    // FinishMove draws once with everything in place.
    FinishMove(kMoveReadout | kMoveScope | kMoveCloseBoxes);
    ChartState.orientationMode = kZenithUp;
    // The exact comparison works because OnFaceNorth passes a literal zero. Look Up passes zero
    // too, hence the lookUp test.
    if (!lookUp && azimuth == 0.0f) {
        // Facing north the pole is above the horizon point: turn the chart
        // over so that the horizon is at the bottom.
        ChartState.rotationOn = 1;
        ViewParams.rotationAngle = 180;
        ChartState.rotationSin = std::sin(180.0 * kDegToRad);
        ChartState.rotationCos = std::cos(180.0 * kDegToRad);
    } else {
        UpdateChartRotation();
    }
    RefreshOrientationToolbar();
    FinishMove(kMoveZenithUp | kMoveRedraw);
    SwapPreviousFieldSize();
}

// A fraction of 0.4 puts the horizon about a tenth of the field height above the lower edge; 0.5,
// used for east and west, puts it about at the edge.
void OnFaceNorth() { FaceDirection(0.0f, 0.4f, false); }
void OnFaceSouth() { FaceDirection(180.0f, 0.4f, false); }
void OnFaceEast() { FaceDirection(90.0f, 0.5f, false); }
void OnFaceWest() { FaceDirection(270.0f, 0.5f, false); }
void OnLookUp() { FaceDirection(0.0f, 0.0f, true); }

// The dialog changes the shared orientation state directly; the copies taken here only decide
// whether a redraw is needed.
void OnOrientation()
{
    const int32_t oldInvert = ChartState.invert;
    const int32_t oldMirror = ChartState.mirror;
    const int32_t oldMode = ChartState.orientationMode;
    const int32_t oldAngle = ViewParams.rotationAngle;
    const int32_t oldRotationOn = ChartState.rotationOn;
    const int32_t oldOption = ViewParams.orientationOption;
    CFieldOrientationDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    UpdateChartRotation();
    // Done before the test for changes, so that showing or hiding the tool works even when the
    // orientation stays the same.
    if (dialog.showRotationTool != 0)
        (void)ShowRotateWin();
    else
        DestroyRotateWin();
    // Zenith up is not kept together with mirror or invert. This has to come before the comparison
    // so that the mode change counts.
    if ((ChartState.mirror != 0 || ChartState.invert != 0) && ChartState.orientationMode == kZenithUp)
        ChartState.orientationMode = kFreeRotation;
    RefreshOrientationToolbar();
    // The angle matters only while rotation is on: going from 30 to 40 with it off redraws
    // nothing.
    const bool changed = ChartState.invert != oldInvert || ChartState.orientationMode != oldMode
                         || ChartState.rotationOn != oldRotationOn || ViewParams.orientationOption != oldOption
                         || ChartState.mirror != oldMirror
                         || (ChartState.rotationOn != 0 && ViewParams.rotationAngle != oldAngle);
    if (!changed)
        return;
    g_recomputeAll = 1;
    CloseInfoWindows();
    if (ChartState.orientationMode == kZenithUp)
        ChartState.zenithUpRecompute = 1;
    RedrawChart();
}

void OnShowHideRotationTool()
{
    if (g_rotateWin != nullptr)
        DestroyRotateWin();
    else
        (void)ShowRotateWin();
    RefreshOrientationToolbar();   // the button follows the window
}

void OnSetNorthUp() { SetOrientationMode(kNorthUp); }
void OnSetSouthUp() { SetOrientationMode(kSouthUp); }
void OnSetZenithUp() { SetOrientationMode(kZenithUp); }

// With north or south up, inverting swaps the two modes and keeps invert at 0. In the other modes
// it toggles the flag, and setting it ends zenith up; clearing it again does not bring zenith up
// back.
void OnInvertField()
{
    if (ChartState.orientationMode == kNorthUp) {
        ChartState.orientationMode = kSouthUp;
        ChartState.invert = 0;
    } else if (ChartState.orientationMode == kSouthUp) {
        ChartState.orientationMode = kNorthUp;
        ChartState.invert = 0;
    } else {
        ChartState.invert = ChartState.invert != 0 ? 0 : 1;
        if (ChartState.invert != 0 && ChartState.orientationMode == kZenithUp)
            ChartState.orientationMode = kFreeRotation;
    }
    RefreshOrientationToolbar();
    g_recomputeAll = 1;
    RedrawChart();
}

void OnMirrorField()
{
    ChartState.mirror = ChartState.mirror != 0 ? 0 : 1;
    // Turning the mirror on drops zenith up to free rotation; turning it off leaves the mode
    // alone.
    if (ChartState.mirror != 0 && ChartState.orientationMode == kZenithUp)
        ChartState.orientationMode = kFreeRotation;
    RefreshOrientationToolbar();
    g_recomputeAll = 1;
    RedrawChart();
}

void OnRotateFieldCcw() { RotateBy(ViewParams.rotateStep); }
void OnRotateFieldCw() { RotateBy(-ViewParams.rotateStep); }

// The targets are free functions without arguments, so no object has to outlive the registry's
// bindings. That is also why the pan, face and rotate commands have small wrappers that supply the
// arguments.
void ConnectFieldCommands(CommandRegistry& r)
{
    r.Connect(kCmdCenterOnMeridian, OnCenterOnMeridian);
    r.Connect(kCmdSetCenterCoordinates, OnSetCenterCoordinates);
    r.Connect(kCmdSetFieldSize, OnSetFieldSize);
    r.Connect(kCmdAutoMooz, OnAutoMooz);
    r.Connect(kCmdAutoZoom, OnAutoZoom);
    r.Connect(kCmdUndoLastZoom, OnUndoLastZoom);
    r.Connect(kCmdGoToPreviousFieldSize, OnGoToPreviousFieldSize);
    r.Connect(kCmdGoToPresetFieldSize1, OnGoToPresetFieldSize1);
    r.Connect(kCmdGoToPresetFieldSize2, OnGoToPresetFieldSize2);
    r.Connect(kCmdPanUp, OnPanUp);
    r.Connect(kCmdPanDown, OnPanDown);
    r.Connect(kCmdPanLeft, OnPanLeft);
    r.Connect(kCmdPanRight, OnPanRight);
    r.Connect(kCmdCenterHere, OnCenterHere);
    r.Connect(kCmdFaceNorth, OnFaceNorth);
    r.Connect(kCmdFaceSouth, OnFaceSouth);
    r.Connect(kCmdFaceEast, OnFaceEast);
    r.Connect(kCmdFaceWest, OnFaceWest);
    r.Connect(kCmdLookUp, OnLookUp);
    r.Connect(kCmdOrientation, OnOrientation);
    r.Connect(kCmdShowHideRotationTool, OnShowHideRotationTool);
    r.Connect(kCmdSetNorthUp, OnSetNorthUp);
    r.Connect(kCmdSetSouthUp, OnSetSouthUp);
    r.Connect(kCmdSetZenithUp, OnSetZenithUp);
    r.Connect(kCmdInvertField, OnInvertField);
    r.Connect(kCmdMirrorField, OnMirrorField);
    r.Connect(kCmdRotateFieldCcw, OnRotateFieldCcw);
    r.Connect(kCmdRotateFieldCw, OnRotateFieldCw);
}
