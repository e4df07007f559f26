// The toolbar's steps of the deep-sky faint limit.
#include "deepsky/dso_filter_step.h"

#include <algorithm>

#include "deepsky/dso_flags.h"
#include "deepsky/dso_tables.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kFullDatabaseMode = 1;  // ViewParams.dsoFilterMode "Show Full Database"

}  // namespace

void StepDsoFaintLimit(int32_t change)
{
    ViewParams.dsoFilterMode = kFullDatabaseMode;
    // In 64 bits: the stored limit and step may be anything a view file held.
    const int64_t limit = int64_t{ViewParams.dsoFilterHigh} + change;
    ViewParams.dsoFilterHigh =
        static_cast<int32_t>(std::clamp<int64_t>(limit, kDsoStepFaintFloor, kDsoStepFaintCeiling));
    UpdateDsoDrawnFlags(kTableAll, -1);
}
