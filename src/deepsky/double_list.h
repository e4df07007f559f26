// The double-star list (Object List mode 2): the "Double Star List Filter"
// dialog and the generator that reads wds.bin through the zone index, keeps
// at most 4000 stars that pass the filter, sorts them by right ascension and
// lists one line per star under a heading.
//
// The filter settings are the view's (g_doubleList* in
// settings/stored_settings.h and ViewParams.dblList*). The dialog reads its
// fields into a DoubleListFilter first and stores it only when every field
// passed, so a refused field or Cancel leaves the settings as they were.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "deepsky/object_list_fill.h"
#include "platform/cancel_probe.h"
#include "stars/double_star_files.h"

inline constexpr int32_t kDoubleListCapacity = 4000;

// 1 while the list is to hold the doubles plotted on the chart instead of
// the filtered catalogue; "Lis&t Doubles..." clears it before the dialog.
extern int32_t g_doubleStarListCurrentField;

// The cancel probe of the filtered search (tests replace it).
extern CancelRequest (*g_doubleListCancelProbe)();

struct DoubleListFilter {
    float primMagMin = 0.0f, primMagMax = 10.0f;   // magnitudes
    float secMagMin = 0.0f, secMagMax = 10.0f;     // magnitudes
    float sepMin = 0.1f, sepMax = 6500.0f;         // arc seconds
    int32_t raMin = 0, raMax = 8640000;            // 0.01 s of time
    int32_t decMin = -3240000, decMax = 3240000;   // 0.1 arc second
    bool primMagIgnore = false, secMagIgnore = false, sepIgnore = false, raIgnore = false, decIgnore = false;
    bool primMagUnknown = false, secMagUnknown = false, sepUnknown = false;   // include if unknown
};

// The filter the settings hold, and storing one into them.
DoubleListFilter CurrentDoubleListFilter();
void StoreDoubleListFilter(const DoubleListFilter& filter);

// The dialog's ten edit texts (controls 3500-3509 in order) and eight boxes
// (ignore 3600-3604, include-if-unknown 3610-3612).
struct DoubleListFilterForm {
    std::string text[10];
    bool ignore[5] = {};
    bool unknown[3] = {};
};

// The texts the dialog opens with: magnitudes and separations "%.1f", RA
// "%0d  %0d  %.3f", Dec "%c%0d  %0d  %0d".
DoubleListFilterForm DoubleListFilterFormOf(const DoubleListFilter& filter);

// Reads and checks the form in the dialog's order. True with *filter set;
// false with the first failure's control and message (nothing stored).
struct DoubleListFieldError {
    int32_t control = 0;
    std::string message;
};
[[nodiscard]] bool ValidateDoubleListFilter(const DoubleListFilterForm& form, DoubleListFilter* filter,
                                            DoubleListFieldError* error);

// The separation the list filters by, in 0.1 arc second (0 unknown): the
// first measure; a pair measured only once, whose record keeps that measure
// as its last (the data builder writes it so), is filtered by that one
// measure rather than taken for a pair of unknown separation.
[[nodiscard]] uint32_t DoubleListSeparation(const WdsRecord& r);

// Whether a star passes the filter (its RA window is applied by the scan).
// separationTenths comes from DoubleListSeparation.
[[nodiscard]] bool DoubleStarPassesFilter(const DoubleListFilter& filter, int32_t dec, float primaryMag,
                                          float secondaryMag, uint32_t separationTenths);

// The rows whose "Include if Unknown" box a star that fails the filter
// waits for (the caller has found DoubleStarPassesFilter false): it fails
// only because a value of these rows is unknown, and passes with their boxes
// set. Bits: kDoubleListRowPrimMag, kDoubleListRowSecMag,
// kDoubleListRowSeparation; 0 when it fails on a known value.
inline constexpr int32_t kDoubleListRowPrimMag = 1;
inline constexpr int32_t kDoubleListRowSecMag = 2;
inline constexpr int32_t kDoubleListRowSeparation = 4;
[[nodiscard]] int32_t DoubleListRowsLeftUnknown(const DoubleListFilter& filter, int32_t dec, float primaryMag,
                                                float secondaryMag, uint32_t separationTenths);

// What the user is told after a filtered list when count stars were left out
// only because values of rows (the bits above) are unknown: how many, and
// which boxes include them; "" when count is 0.
std::string UnknownValuesLeftOutMessage(int32_t count, int32_t rows);

// "Double Star List Filter". OK stores the filter; "List Current Field"
// (3620) asks for the plotted doubles instead (refused with a message when
// none are plotted).
class CDoubleStarListFilterDlg : public QDialog {
public:
    explicit CDoubleStarListFilterDlg(QWidget* parent = nullptr);
    DoubleListFilterForm Form() const;
    void SetForm(const DoubleListFilterForm& form);
    void OnOK();
    void OnListCurrentField();
};

// Mode 2's generator. A filtered list that is neither full nor cancelled
// ends with UnknownValuesLeftOutMessage when stars were left out only for
// unknown values.
void BuildDoubleStarList(ObjectListFill& fill);
