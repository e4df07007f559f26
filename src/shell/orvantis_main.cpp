// Orvantis: the main program.
#include <QApplication>
#include <QMessageBox>
#include <clocale>

#include "platform/program_folder.h"
#include "shell/chart_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes the locale from the environment; numbers in files and on the
    // chart are always written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Orvantis"));
    if (InitProgramFolder() != kFolderOk) {
        QMessageBox::critical(nullptr, QStringLiteral("Orvantis"),
                              QStringLiteral("Cannot create or open the program folder\n%1")
                                  .arg(QString::fromStdString(ResolveProgramFolderPath())));
        return 1;
    }
    ChartWindow window;
    window.show();
    return app.exec();
}
