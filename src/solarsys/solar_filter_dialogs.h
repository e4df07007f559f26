// "Comet / Asteroid Filters" (Filters..., 32814) and "Solar System Object
// Labels" (Label Options..., 32815). Both store their settings on OK only
// (the "Plot if any known magnitude" boxes included, so Cancel changes
// nothing); the command redraws the chart after OK.
#pragma once

#include <QDialog>
#include <cstdint>

class CommandRegistry;

inline constexpr int32_t kCmdSolarSysFilters = 32814;
inline constexpr int32_t kCmdSolarSysLabelOptions = 32815;

class CCometAsteroidFiltersDlg : public QDialog {
public:
    explicit CCometAsteroidFiltersDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnPlotAnyMag();
    int32_t OnOK();
    int32_t OnCancel();
};

class CSolarSystemObjectLabelsDlg : public QDialog {
public:
    explicit CSolarSystemObjectLabelsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel();
};

void ConnectSolarFilterDialogs(CommandRegistry& registry);
