// The readout window of the setting-circle types (encoder boxes, Sky
// Commander, ServoCAT): two lines in large digits with the telescope's RA
// and Dec, the offset to the target, altitude and azimuth or the raw
// encoder counts, as the type's readout mode chooses.
//
// Globals (defined in readout_window.cpp): g_encoderWin (the open window or
// null), g_scopeReadoutMinimised, g_readoutOffsetA/B (the offsets shown by
// the offset modes), g_targetAz/g_targetAlt.
#pragma once

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <string>

enum ReadoutMode : int32_t {
    kReadoutRaDec = 0,
    kReadoutRaDecOffset = 1,
    kReadoutAltAz = 2,
    kReadoutAltAzOffset = 3,
    kReadoutRawEncoder = 4,
};

// What the two lines are made from.
struct ReadoutValues {
    int32_t mode = kReadoutRaDec;
    int32_t mount = 0;            // encoder mount type (raw counts' labels)
    double scopeRa = 0.0;         // seconds of time
    double scopeDec = 0.0;        // arc seconds
    double scopeAlt = 0.0;        // degrees
    double scopeAz = 0.0;
    double targetRa = 0.0;        // the offset modes' target
    double targetDec = 0.0;
    double targetAlt = 0.0;
    double targetAz = 0.0;
    int32_t rawA = 0;
    int32_t rawB = 0;
};

struct ReadoutLines {
    std::string first;
    std::string second;
};

// The two lines of a mode.
ReadoutLines FormatReadout(const ReadoutValues& values);
// The values of the current telescope state: the type's mode (raw counts
// for an encoder box not yet aligned), the target from the chart centre or
// the go-to target; also sets g_readoutOffsetA/B and g_targetAz/Alt.
ReadoutValues CurrentReadoutValues();

// The readout font for a client area: half its height tall, smaller when
// the wider line would not fit its width from the text's left margin.
QFont ReadoutFont(int width, int height, const ReadoutLines& lines);

class CDSCWin : public QWidget {
public:
    explicit CDSCWin(int32_t deviceType, QWidget* parent = nullptr);
    ~CDSCWin() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void StoreRect();
    int32_t type_;
};

extern CDSCWin* g_encoderWin;
extern int16_t g_scopeReadoutMinimised;
extern double g_readoutOffsetA;
extern double g_readoutOffsetB;
extern float g_targetAz;
extern float g_targetAlt;

// Destroys an open readout window and opens a new one at the stored
// rectangle of the selected type; 1, or 0 when it could not be made.
[[nodiscard]] int32_t CreateScopeReadoutWindow();
void DestroyScopeReadoutWindow();
// Repaints the window unless it is minimised (the poll, after a reply).
void RepaintScopeReadout();
