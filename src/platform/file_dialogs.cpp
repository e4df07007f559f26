#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <deque>

#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"

namespace {

std::deque<FileDialogAnswer> g_fileAnswers;
std::deque<FolderDialogAnswer> g_folderAnswers;
std::vector<FileDialogRequest> g_fileRequests;
std::vector<std::string> g_folderRequests;

QString FilterText(const FileFilter& filter)
{
    return Cp1252ToUnicode(filter.description) + QStringLiteral(" (")
           + QString::fromStdString(QtPatternList(filter.patterns)) + QLatin1Char(')');
}

FileDialogAnswer RunWithQt(const FileDialogRequest& request)
{
    QFileDialog dialog(nullptr, Cp1252ToUnicode(request.title),
                       QString::fromStdString(request.initialFolder));
    if (request.mode == kFileDialogOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    }
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << FilterText(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.accepted = true;
    answer.path = dialog.selectedFiles().front().toStdString();
    const int index = filters.indexOf(dialog.selectedNameFilter());
    answer.filterIndex = index >= 0 ? index + 1 : 1;
    return answer;
}

} // namespace

std::string QtPatternList(const std::string& patterns)
{
    std::vector<std::string> tokens;
    auto add = [&tokens](const std::string& token) {
        if (std::find(tokens.begin(), tokens.end(), token) == tokens.end())
            tokens.push_back(token);
    };
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty()) {
            std::string lower = pattern, upper = pattern;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            add(lower);
            add(upper);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& token : tokens)
        out += (out.empty() ? "" : " ") + token;
    return out;
}

FileDialogAnswer RunFileDialog(const FileDialogRequest& request)
{
    g_fileRequests.push_back(request);
    if (!g_fileAnswers.empty()) {
        const FileDialogAnswer answer = g_fileAnswers.front();
        g_fileAnswers.pop_front();
        return answer;
    }
    if (!CanRunModalDialogs())
        return {};
    return RunWithQt(request);
}

FolderDialogAnswer RunFolderDialog(const std::string& title, const std::string& initialFolder)
{
    g_folderRequests.push_back(initialFolder);
    if (!g_folderAnswers.empty()) {
        const FolderDialogAnswer answer = g_folderAnswers.front();
        g_folderAnswers.pop_front();
        return answer;
    }
    if (!CanRunModalDialogs())
        return {};
    const QString folder = QFileDialog::getExistingDirectory(nullptr, Cp1252ToUnicode(title),
                                                             QString::fromStdString(initialFolder));
    FolderDialogAnswer answer;
    if (!folder.isEmpty()) {
        answer.accepted = true;
        answer.folder = folder.toStdString();
    }
    return answer;
}

void QueueFileDialogAnswer(const FileDialogAnswer& answer) { g_fileAnswers.push_back(answer); }
void QueueFolderDialogAnswer(const FolderDialogAnswer& answer) { g_folderAnswers.push_back(answer); }
const std::vector<FileDialogRequest>& FileDialogsShown() { return g_fileRequests; }
const std::vector<std::string>& FolderDialogsShown() { return g_folderRequests; }

void ClearFileDialogScript()
{
    g_fileAnswers.clear();
    g_folderAnswers.clear();
    g_fileRequests.clear();
    g_folderRequests.clear();
}
