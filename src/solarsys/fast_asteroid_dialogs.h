// "Fastest or Brightest Asteroids" (dialog 599, Find Fastest or Brightest,
// 33234) and its result, "List of Fastest Asteroids": the search parameters
// live in GlobalParams.asteroidSearch and are stored when Find passes every
// check; a clicked row locates that asteroid.
#pragma once

#include <QDialog>
#include <cstdint>

class CommandRegistry;

inline constexpr int32_t kCmdFindFastestOrBrightest = 33234;

class CFastestOrBrightestAsteroidsDlg : public QDialog {
public:
    explicit CFastestOrBrightestAsteroidsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnMode();
    void OnReferenceTime();
    void OnSystemClock();
    // Reads fastmagroid.tmp and closes to show it; 0 after "The asteroid list
    // has not been computed yet.".
    int32_t OnRedisplay();
    // Validates, stores, searches and closes with OK; 0 when refused.
    int32_t OnFind();
    int32_t OnOK();   // the Find button
    int32_t OnCancel();
};

class CListOfFastestAsteroidsDlg : public QDialog {
public:
    explicit CListOfFastestAsteroidsDlg(QWidget* parent = nullptr);
    void OnInitDialog();   // rows from g_fastAsteroidTable
    // Locates the asteroid of a row; true when the chart was centred on it.
    bool OnLocate(int32_t row);
    int32_t OnClose();
};

// The search dialog, then the list when it searched or redisplayed.
void RunFindFastestOrBrightest(QWidget* parent);

void ConnectFastAsteroidDialogs(CommandRegistry& registry, QWidget* parent);
