// dso_mods.log entries and the append.
#include "deepsky/dso_mod_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/coord_format.h"
#include "deepsky/dso_tables.h"
#include "deepsky/list_lines.h"
#include "platform/message_box.h"

bool g_dsoModLogFailForTest = false;

namespace {

constexpr int32_t kDesignationLineChars = 79;

} // namespace

std::string DsoSummaryLine(const DsoDetailRecord& d)
{
    char line[kDsoSummaryLineBytes];
    FormatDsoSummaryLine(line, d);
    return line;
}

std::string DsoModLogObjectEntry(const DsoDetailRecord& d)
{
    // JoinDsoDesignations reads the shared detail record.
    const DsoDetailRecord saved = g_dsoDetail;
    g_dsoDetail = d;
    char designations[kDesignationLineChars + 1];
    JoinDsoDesignations(designations, kDesignationLineChars);
    g_dsoDetail = saved;
    return std::string("\r\n") + designations + "\r\n" + DsoSummaryLine(d) + "\r\n";
}

std::string DsoModLogCancelEntry() { return "Operation cancelled.  Object was not modifed.\r\n\r\n"; }

bool AppendDsoModLog(const std::string& text)
{
    std::FILE* file = g_dsoModLogFailForTest ? nullptr : std::fopen(kDsoModLogName, "ab");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok)
        (void)ShowMessage(kDsoModLogError, kButtonsOk, kIconWarning);
    return ok;
}
