// Range checks of a saved view just read.
//
// A damaged or hand-edited .ovi can hold any bit pattern in any field. The
// reader only checks what indexes tables; the values below feed the chart
// pass, the time conversions and integer sums, where a centre RA of 100000
// hours hangs the grid, a Dec of -2147483648 or a NaN field size reaches
// integer conversions that overflow, and a chart date of 1e300 breaks the
// calendar. Each value out of its range takes its factory value (the member
// initialisers of ViewParamsRecord and the start-up values of the g_
// settings); the right ascension of the centre is brought into the day.
//
//   value                                   range                      else
//   ViewParams.fieldSize, the previous and  60-648000 arc seconds      180000 (the presets: theirs)
//     preset field sizes
//   ChartState.fieldWidth                   60-2592000 arc seconds     the field size
//   centre RA (hours, minutes, seconds)     into 0-24 h                19 h when not finite
//   g_chartCentreDec                        -324000..324000            +34 degrees
//   ViewParams.chartJd                      0-5373484.5 (to AD 9999)   the computer clock
//   site latitude / longitude / UT offset   +-90 / +-180 / +-24        factory site
//   animation step days / h / min / s       +-20000 / +-10000 each     1 day, 0, 0, 0
//   daylight-saving words                   months 1-12, days 1-31,    factory rule
//                                           hours 0-23, weekdays 0-6,
//                                           ordinals 0-4
//   zoom factors / pan step                 0.1-9.9 / 0.1-1            factory value
//   magnitude limits (0.1 mag)              -300..400                  factory value
//   placed overlays                         Dec within 90 degrees, RA into the day
//   every stored float or double            finite (checked by the reader itself)
#pragma once

#include <cstdint>

// Brings the values of the table above into range. Returns how many were
// out of range (0 for a sound view). Reads and writes ViewParams,
// ChartState.fieldWidth, the centre globals and the placed overlays.
[[nodiscard]] int32_t RepairViewValues();

// The pan step a stored value stands for: the Pan Overlap dialog stores
// 1 - overlap for overlaps 0 to 0.9, so values within float rounding of
// 0.1 to 1.0 stay (0.9 overlap gives 0.0999999642); any other value (a
// damaged or foreign view) reads as the factory 0.8.
[[nodiscard]] float SanePanStep(float stored);

// The value a stored float or double field at that address takes when it is
// not finite: its factory value (0 for fields without one). Used by the
// reader's pass over every floating-point field of the file. The chart date
// gets -1, which RepairViewValues then sets from the computer clock once the
// UT offset and the daylight-saving words are mended (reading the clock
// converts local time with them).
float FactoryValueOfField(const float* field);
double FactoryValueOfField(const double* field);
