// The builder's last deep-sky step: the default label priority applied to
// the freshly written dsodata.bin and dsodesigs.bin, so the shipped files
// agree with the priority dialog's default order (M 42 is labelled "M 42",
// not by its NGC number).
#pragma once

#include <string>

#include "builder.h"

// Rewrites folder/dsodata.bin and folder/dsodesigs.bin with every object's
// highest-ranked designation as its primary (the program's own promotion);
// appends a summary to *message. kBuildWriteFailed when a file cannot be read
// or replaced.
[[nodiscard]] BuildStatus ApplyDefaultLabelPriority(const std::string& folder, std::string* message);
