#include "shell/notice_text.h"

#include <QStringList>


namespace {

constexpr std::string_view kDataHeading = "Data files";

bool IsUnderline(std::string_view line)
{
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// NOTICE is a UTF-8 text of the source tree, shown, never stored.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view TrimRight(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            if (start < text.size())
                lines.push_back(TrimRight(text.substr(start)));
            break;
        }
        lines.push_back(TrimRight(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::vector<QString> NoticeDataSources(std::string_view notice)
{
    const std::vector<std::string_view> lines = SplitLines(notice);
    std::vector<QString> entries;
    size_t i = 0;
    while (i + 1 < lines.size() && !(lines[i] == kDataHeading && IsUnderline(lines[i + 1])))
        ++i;
    if (i + 1 >= lines.size())
        return entries;
    QString current;
    auto finish = [&] {
        if (!current.isEmpty())
            entries.push_back(current.simplified());
        current.clear();
    };
    for (i += 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (i + 1 < lines.size() && !line.empty() && IsUnderline(lines[i + 1]))
            break;   // the next section's heading
        if (line.size() > 2 && line.substr(0, 2) == "- ") {
            finish();
            current = FromUtf8(line.substr(2));
        } else if (!current.isEmpty() && line.size() > 1 && line[0] == ' ') {
            current += QLatin1Char(' ') + FromUtf8(line);
        } else if (!current.isEmpty() && line.empty() && i + 1 < lines.size() && lines[i + 1].size() > 1
                   && lines[i + 1][0] == ' ') {
            // A blank line inside an entry: an indented block (a quoted
            // licence) follows and still belongs to it.
        } else {
            finish();
        }
    }
    finish();
    return entries;
}
