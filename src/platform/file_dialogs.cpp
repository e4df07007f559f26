/*
 * Answers file and folder requests either from queued scripted answers or by running a real
 * window, and records the request before choosing between the two. A Save goes through the same
 * two steps on both paths: FinishSaveName settles the final name, then MayReplace asks about that
 * name, and a No leads to another round. The text helpers below turn filters into Qt's form and
 * take paths apart. The queues and records are plain globals without a lock, so calls must come
 * from one thread.
 */
#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <system_error>

#include "platform/folder_browser.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"

namespace {

// Answers are taken from the front in the order queued. What a test leaves over stays for the next
// call until ClearFileDialogScript runs.
std::deque<FileDialogAnswer> g_fileAnswers;
std::deque<FolderDialogAnswer> g_folderAnswers;
std::vector<FileDialogRequest> g_fileRequests;
std::vector<std::string> g_folderRequests;

QString FilterText(const FileFilter& filter) { return QString::fromStdString(QtFilterText(filter)); }

// The name a Save answer ends with: the selected filter's extension forced.
void FinishSaveName(const FileDialogRequest& request, FileDialogAnswer& answer)
{
    // The index is 1-based: 2 with two extensions picks element 1. Zero fails the lower bound, and
    // a negative index turns into a huge size_t and fails the upper one, so both leave the path as
    // typed.
    const size_t entry = static_cast<size_t>(answer.filterIndex);
    if (entry >= 1 && entry <= request.forcedExtensions.size())
        answer.path = PathWithExtension(answer.path, request.forcedExtensions[entry - 1]);
}

// True when the user lets the Save go ahead: the final file does not exist,
// or the user agreed to replace it.
bool MayReplace(const FileDialogRequest& request, const FileDialogAnswer& answer)
{
    if (!request.overwritePrompt)
        return true;
    std::error_code error;
    // The error_code overload does not throw; when the lookup fails it returns false, and the Save
    // goes ahead without a question.
    if (!std::filesystem::exists(std::filesystem::path(answer.path), error))
        return true;
    const std::string text = PathToCp1252Text(answer.path.substr(FileNameStart(answer.path)))
                             + " already exists.\nDo you want to replace it?";
    return ShowMessage(text, kButtonsYesNo, kIconWarning) == kAnswerYes;
}

// Runs one dialog object for as many rounds as the user needs, so a No to the replace question
// returns to the same window instead of a new one.
FileDialogAnswer RunWithQt(const FileDialogRequest& request)
{
    // The title arrives as Windows-1252 and needs converting, while the folder is passed on as
    // UTF-8.
    QFileDialog dialog(nullptr, Cp1252ToUnicode(request.title),
                       QString::fromStdString(request.initialFolder));
    if (request.mode == kFileDialogOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The question is asked about the final name (extension forced), not the typed one.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << FilterText(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    for (;;) {
        FileDialogAnswer answer;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        answer.accepted = true;
        answer.path = dialog.selectedFiles().front().toStdString();
        // The listed texts are searched for the selected one: the second filter is found at 1 and
        // reported as 2. Without a match, as when no filters were given, indexOf returns -1 and
        // the answer falls back to 1.
        const int index = filters.indexOf(dialog.selectedNameFilter());
        answer.filterIndex = index >= 0 ? index + 1 : 1;
        if (request.mode != kFileDialogSave)
            return answer;
        FinishSaveName(request, answer);
        if (MayReplace(request, answer))
            return answer;
        // Offers the name the question was about, forced extension included, as the start of the
        // next round.
        dialog.selectFile(QString::fromStdString(answer.path));
    }
}

} // namespace

std::string QtPatternList(const std::string& patterns)
{
    std::vector<std::string> tokens;
    // Keeps the order of first appearance and drops repeats, so "*.*", which is the same in both
    // cases, is listed once.
    auto add = [&tokens](const std::string& token) {
        if (std::find(tokens.begin(), tokens.end(), token) == tokens.end())
            tokens.push_back(token);
    };
    size_t start = 0;
    // The <= allows one more pass with start at the end of the text, where substr yields an empty
    // entry that is skipped. For "*.a;" start goes 0, 4, 5 and the loop ends.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty()) {
            std::string lower = pattern, upper = pattern;
            // tolower and toupper are undefined for negative values other than EOF, hence the cast
            // for bytes above 127.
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

std::string QtFilterText(const FileFilter& filter)
{
    // The description may end in the patterns as the user knows them,
    // "Text Files (*.TXT)"; the list offered in either case takes their place.
    std::string description = filter.description;
    // A bracket counts as a pattern list when it opens with " (*" and the text ends in ')'. "Text
    // Files (*.TXT)" is cut at 10, while "Stars (bright)" stays whole.
    const size_t open = description.rfind(" (*");
    if (open != std::string::npos && !description.empty() && description.back() == ')')
        description.erase(open);
    return Cp1252ToUnicode(description).toStdString() + " (" + QtPatternList(filter.patterns) + ")";
}

size_t FileNameStart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string PathWithExtension(const std::string& path, const std::string& ext)
{
    if (ext.empty())
        return path;
    const size_t nameStart = FileNameStart(path);
    const size_t dot = path.find_last_of('.');
    // A dot before the name belongs to a folder: in "/a.b/c" the dot is at 2 and the name starts
    // at 5, so ext is appended.
    const bool hasExt = dot != std::string::npos && dot >= nameStart;
    std::string current = hasExt ? path.substr(dot) : std::string();
    for (char& c : current)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The path is returned untouched, so "LIST.OBS" keeps its capitals when ext is ".obs".
    if (current == ext)
        return path;
    return (hasExt ? path.substr(0, dot) : path) + ext;
}

FileDialogAnswer RunFileDialog(const FileDialogRequest& request)
{
    g_fileRequests.push_back(request);
    // The choice is made once, on entry: a script that runs out in the loop below ends as
    // cancelled and does not open a window.
    if (g_fileAnswers.empty()) {
        if (!CanRunModalDialogs())
            return {};
        return RunWithQt(request);
    }
    // Scripted: each queued answer is one acceptance of the dialog; after a
    // No to the replace question the next one is the user's second try.
    while (!g_fileAnswers.empty()) {
        FileDialogAnswer answer = g_fileAnswers.front();
        g_fileAnswers.pop_front();
        // Cancelled answers and those for Open go back as queued, with no extension forced and no
        // question asked.
        if (!answer.accepted || request.mode != kFileDialogSave)
            return answer;
        FinishSaveName(request, answer);
        if (MayReplace(request, answer))
            return answer;
    }
    return {};
}

FolderDialogAnswer RunFolderDialog(const std::string& title, const std::string& initialFolder)
{
    FolderBrowserHooks hooks;
    // The overload called below does no more with initialFolder than record it, so the starting
    // selection has to come from this hook. Callers passing their own hooks must set it
    // themselves.
    hooks.initialized = [initialFolder](FolderBrowserWindow& window) { window.SetSelection(initialFolder); };
    return RunFolderDialog(title, initialFolder, hooks);
}

FolderDialogAnswer RunFolderDialog(const std::string& title, const std::string& initialFolder,
                                   const FolderBrowserHooks& hooks)
{
    g_folderRequests.push_back(initialFolder);
    if (!g_folderAnswers.empty()) {
        const FolderDialogAnswer answer = g_folderAnswers.front();
        g_folderAnswers.pop_front();
        return answer;
    }
    // A queued dialog step can drive the window without a screen, so either condition is enough to
    // go on.
    if (!CanRunModalDialogs() && !DialogStepQueued())
        return {};
    FolderBrowserWindow window(title, hooks);
    window.Initialize();
    FolderDialogAnswer answer;
    if (RunModalDialog(window) == kDialogOk) {
        answer.folder = window.SelectedFolder();
        // OK with no folder selected counts as cancelled.
        answer.accepted = !answer.folder.empty();
    }
    return answer;
}

void QueueFileDialogAnswer(const FileDialogAnswer& answer) { g_fileAnswers.push_back(answer); }
void QueueFolderDialogAnswer(const FolderDialogAnswer& answer) { g_folderAnswers.push_back(answer); }
// Refers to the live record: a later RunFileDialog may move its elements, and
// ClearFileDialogScript empties it.
const std::vector<FileDialogRequest>& FileDialogsShown() { return g_fileRequests; }
const std::vector<std::string>& FolderDialogsShown() { return g_folderRequests; }

// Message box and modal dialog scripts are kept elsewhere and have to be cleared separately.
void ClearFileDialogScript()
{
    g_fileAnswers.clear();
    g_folderAnswers.clear();
    g_fileRequests.clear();
    g_folderRequests.clear();
}
