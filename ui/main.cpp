// Tavrel, the desktop psychrometric calculator.
#include "ui/CTavrelApp.h"
#include "ui/CommandLinePrint.h"

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[]) {
    // Printing from the command line and --help show no window and need no display.
    if (CommandLineNeedsNoWindow(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // QApplication adopts the user's locale; numbers in cells, inputs and files always use the
    // point as the decimal separator.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tavrel"));

    if (const std::optional<int> exitCode = HandleCommandLine(QApplication::arguments())) {
        return *exitCode;
    }

    CTavrelApp theApp;
    if (!theApp.InitInstance(QApplication::arguments())) {
        return 1;
    }
    return theApp.ExitInstance(app.exec());
}
