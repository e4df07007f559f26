// Printing and saving the Object List's lines.
#include "deepsky/object_list_print.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdio>

#include "deepsky/object_list_dlg.h"
#include "deepsky/object_list_generators.h"
#include "deepsky/object_list_model.h"
#include "platform/atomic_file.h"
#include "platform/cancel_probe.h"
#include "platform/line_reader.h"
#include "platform/modal_dialogs.h"
#include "platform/print_setup.h"
#include "platform/text_codec.h"
#include "settings/defaults.h"
#include "ui/progress_dialogs.h"
#include "ui/ui_helpers.h"
#include "ui/ui_state.h"

namespace {

constexpr int32_t kTextFileKind = 0;          // "Text Files (*.TXT)", "All Files (*.*)"
constexpr int32_t kObservingListFileKind = 5; // observing list, text, all files
constexpr int32_t kPrintFontPoints = 10;
constexpr uint32_t kDonePopupMs = 800;

}  // namespace

bool WriteListLines(const std::string& path, const std::vector<std::string>& lines, bool durable)
{
    AtomicFileWriter writer(path, durable ? kDurable : kScratch);
    std::FILE* f = writer.Open();
    if (f == nullptr)
        return false;
    for (const std::string& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputs(kTextLineEnd, f) < 0)
            return false;
    }
    return writer.Commit() == kWriteOk;
}

void PrintListBox(QWidget* owner, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // The program makes the copies itself, in the order the user chose.
    const int32_t copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    printer.setCopyCount(1);

    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(kPrintFontPoints);
    const QFontMetrics metrics(font, &printer);
    const int32_t pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    const ListPrintPlan plan = PlanListPages(static_cast<int32_t>(lines.size()), pageHeight, metrics.lineSpacing());

    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessageOk(PrinterErrorText(&printer));
        return;
    }
    painter.setFont(font);
    if (owner != nullptr)
        owner->setEnabled(false);
    g_abortRequested = 0;
    OpenSearchProgress("Processing print request.");
    SetSearchProgress("Please wait....", 0.0f);
    const std::vector<int32_t> order = ListPrintPageOrder(plan.pages, copies, collate);
    bool pagesFailed = false;   // a page could not be started
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && !printer.newPage()) {
            pagesFailed = true;
            break;
        }
        const int32_t page = order[k];
        for (int32_t line = 0; line < plan.linesPerPage; ++line) {
            const size_t n = static_cast<size_t>(page) * plan.linesPerPage + line;
            if (n >= lines.size())
                break;
            painter.drawText(0, line * metrics.lineSpacing() + metrics.ascent(), Cp1252ToUnicode(lines[n]));
        }
        SetSearchProgress("Please wait....", static_cast<float>(k + 1) / order.size());
        if (ProbeForCancel() != kCancelNone) {
            g_abortRequested = 1;
            break;
        }
    }
    // A cancelled job still ends its document, so what was sent prints.
    if (!painter.end())
        pagesFailed = true;
    CloseSearchProgress();
    if (owner != nullptr)
        owner->setEnabled(true);
    // Printed to a file: where the pages went, as the chart's print says it.
    ReportPrintedFile(PrinterOutputFile(&printer), !pagesFailed);
}

ListSaveStatus SaveListFile(QWidget* owner, const std::vector<std::string>& lines, int32_t listMode,
                            const std::vector<std::string>* observingFileLines)
{
    g_pathText[0] = '\0';
    // A list that shows an observing-list file offers that form as well.
    const int32_t kind = ListModeSavesObservingList(listMode) || observingFileLines != nullptr
                             ? kObservingListFileKind
                             : kTextFileKind;
    if (ShowFileDialog(owner, g_pathText, "Save List As", kind, g_saveFileFlags) == 0)
        return kListSaveCancelled;
    const std::string path = g_pathText;
    std::vector<std::string> source;
    const std::vector<std::string>* out = &lines;
    if (IsObservingListName(path)) {
        if (observingFileLines != nullptr) {
            out = observingFileLines;
        } else {
            // The source is read before the output is touched, so a missing
            // "tmpobs" leaves an existing file as it was.
            if (!ReadObservingListFile(kTmpObsFile, &source)) {
                ShowMessageOk(std::string("Error opening file ") + kTmpObsFile + ".");
                return kListSaveNoSource;
            }
            out = &source;
        }
    }
    if (!WriteListLines(path, *out, true)) {
        ShowMessageOk("Error opening output file.");
        return kListSaveFailed;
    }
    ShowTimedPopup(owner, "Done", kDonePopupMs, -1, -1);
    return kListSaved;
}
