// The Hardcopy Star Symbols dialog, its preview window and the star-size
// sample page.
//
// The dialog edits the 16 star-disc diameters (mm) of one hardcopy device
// (1 printer, 2 clipboard: GlobalParams.hardcopyStarSizesMm[device]) and the
// star border both devices share (GlobalParams.printStarMin). It works on
// the copies g_starSymbolEdit and g_starBorderEdit, shows the edited discs in
// the frameless preview CStarSymbolWin beside it, and stores only on OK.
//
// "Print Sample" prints one page comparing the edited sizes (at 90, 100 and
// 110 %) with the stored and the default ones. The printer belongs to the
// print engine, which connects g_hardcopyDialogHooks.printStarSample; the
// page itself is drawn here by DrawStarSizeSample, with the edited values for
// that page only: everything it changes is put back when the page is done.
//
// Calling rules: user-interface thread only; the dialog runs through
// RunModalDialog.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>

class DeviceContext;

inline constexpr int kStarSymbolClasses = 16;        // magnitude classes 0 (brightest) to 15
inline constexpr float kMinStarSymbolMm = 0.2f;      // smallest accepted diameter, mm
inline constexpr float kMaxStarSymbolMm = 15.0f;     // largest accepted diameter, mm
inline constexpr float kMaxStarBorderMm = 0.51f;     // largest accepted border, mm (shown as 0.5)

extern float g_starSymbolEdit[kStarSymbolClasses];   // working diameters, mm
extern float g_starBorderEdit;                       // working border, mm

// A diameter brought into 0.2-15 mm (a value that is not a number becomes
// 0.2), so that no stored value can make a disc vanish or a scale divide by
// zero.
float LimitStarSymbolSize(float mm);

// Each of the 16 values times factor, limited to 0.2-15 mm.
void ScaleStarSymbolSizes(float* sizes, float factor);
// Rebuilds the classes brighter than the smallest symbol from it: with m the
// smallest value (the first class holding it) at class c, class n from c - 1
// down to 0 becomes value[n + 1] x 1.05 + m / 2, limited to 15 mm; classes
// after c keep their values. Returns c.
int32_t RescaleFromSmallest(float* sizes);

// Size and disc layout of the preview window for the working values.
struct StarPreviewGeometry {
    int32_t unit = 0;                          // t = trunc(screen height / 180), pixels
    float scale = 0.0f;                        // s = 4 / class-15 value: pixels per mm
    int32_t width = 0;                         // client width, pixels
    int32_t height = 0;                        // client height, pixels
    int32_t radius[kStarSymbolClasses] = {};   // a = trunc(s x value / 2 + 0.5)
    int32_t top[kStarSymbolClasses] = {};      // top of each disc's box
};
StarPreviewGeometry ComputeStarPreviewGeometry(const float* sizes, int32_t screenHeight, int32_t captionHeight);

// What a sample page shows: the device whose stored row is the "old"
// column, and the edited diameters and border.
struct StarSampleRequest {
    int32_t device = 1;                           // 1 printer, 2 clipboard
    float sizesMm[kStarSymbolClasses] = {};
    float borderMm = 0.2f;
};
// The page's resolution, set up by the print engine.
struct StarSamplePage {
    float pxPerMm = 0.0f;   // P: device units per mm
    float dpi = 0.0f;       // the output resolution, dots per inch
};

// Draws the sample page: five columns ("new 90%", "new 100%", "new 110%",
// "old", "default") of the 16 discs with their "%d = %.2f" labels, through
// g_hardcopyStarPainter on device 1. For the page it sets the printer's
// g_starRadiusPx row, g_devicePxPerMm of the printer and of the request's
// device, the job's star border (g_jobStarBorderMm, which the painter draws)
// to request.borderMm, the faint limit (150) and a white background, and
// puts all of them back before returning.
void DrawStarSizeSample(DeviceContext* dc, const StarSamplePage& page, const StarSampleRequest& request);

enum StarSampleResult : int32_t {
    kSamplePrinted = 0,        // also when Cancel stopped it: the pages before are kept
    kSampleCancelled = 1,      // the print dialog was cancelled
    kSampleFailed = 2,         // the printer refused; the engine has said why
    kSampleNoPrinter = 3,      // no print engine is connected
};

// The print engine's side of the sample (PrintStarSample, connected by
// ConnectHardcopyCommands): run the print dialog and, in the frame of the
// print jobs (progress window and its Cancel), one page per copy drawn with
// DrawStarSizeSample.
struct HardcopyDialogHooksRecord {
    StarSampleResult (*printStarSample)(const StarSampleRequest& request) = nullptr;
};
extern HardcopyDialogHooksRecord g_hardcopyDialogHooks;

// Prints the sample of the working values for the device.
[[nodiscard]] StarSampleResult PrintStarSymbolSample(int32_t device);

// The preview: a frameless tool window at the screen's top-left corner that
// shows the working discs; g_starSymbolPreview is the open one, or null.
class CStarSymbolWin : public QWidget {
public:
    CStarSymbolWin();
    ~CStarSymbolWin() override;
    // Paints the client area of width x height on dc.
    static void Paint(DeviceContext* dc, int32_t width, int32_t height);

protected:
    void paintEvent(QPaintEvent* event) override;
};
extern CStarSymbolWin* g_starSymbolPreview;

// Destroys the open preview and opens a new one for the working values.
void ShowStarSymbolPreview();
void CloseStarSymbolPreview();

class CHardcopyStarSymbolsDlg : public QDialog {
public:
    explicit CHardcopyStarSymbolsDlg(int32_t device, QWidget* parent = nullptr);
    ~CHardcopyStarSymbolsDlg() override;
    void OnInitDialog();
    // Validates the 16 edits into g_starSymbolEdit; false after the message,
    // with the focus on the refused edit.
    bool ValidateStarSymbolSizes();
    void OnDecrease();
    void OnIncrease();
    void OnDefault();
    void OnCurrent();
    void OnRescale();
    void OnRedrawLegend();
    void OnPrintSample();
    int32_t OnOK();
    int32_t OnCancel();

    int32_t device;   // 1 printer, 2 clipboard

private:
    void reject() override;   // Esc and the close box: Cancel
    void ShowWorkingValues(int32_t count);
};

// Runs the dialog for a device (the "Star Symbol Sizes" buttons).
void RunStarSymbolsDialog(int32_t device);
