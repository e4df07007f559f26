// Test helpers of the hardcopy tests (test code only): a chart laid out for
// printing, a scripted print dialog writing a PDF, and the poppler tools.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstring>
#include <string>

#include "chart/render_test_support.h"
#include "chart/star_painters.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/hardcopy_star.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/print_setup.h"
#include "settings/defaults.h"
#include "settings/initialization.h"
#include "settings/view_file.h"

namespace hardcopy_test {

// Fresh globals, styles and fonts, the program's first view load, and the
// hardcopy star painter.
inline void ResetForPrinting()
{
    render_test::ResetWithStyles(800, 600);
    ResetPrintSetup();
    ClearMessageScript();
    ClearDialogScript();
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    ConnectHardcopyStarPainter();
}

// The next print dialog prints copies to an A4 PDF at path.
inline void AnswerPrintDialog(const QString& path, int copies, bool landscape = true)
{
    QueueDialogStep([path, copies, landscape](QDialog& dialog) {
        auto* print = dynamic_cast<QPrintDialog*>(&dialog);
        if (print == nullptr)
            return static_cast<int32_t>(kDialogCancel);
        QPrinter* p = print->printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(path);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        p->setCopyCount(copies);
        return static_cast<int32_t>(kDialogOk);
    });
}

inline bool HavePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(); }

// Standard output of a poppler tool.
inline QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPages(const QString& path)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

inline QString PdfText(const QString& path)
{
    return RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}

}  // namespace hardcopy_test
