// Tavrel, the desktop psychrometric calculator.
#include "ui/CTavrelApp.h"
#include "ui/CommandLinePrint.h"

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[]) {
    // The command line first, before anything needs a display: a wrong command line gets its
    // message and status 2 on any machine, and --help and --print need no window at all.
    const CommandLineRequest request = ParseCommandLine(CommandLineArguments(argc, argv));
    if (request.kind != CommandLineRequest::Window && request.kind != CommandLineRequest::Print) {
        return HandleCommandLine(request).value_or(0);
    }
    if (request.kind == CommandLineRequest::Print && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // QApplication adopts the user's locale; numbers in cells, inputs and files always use the
    // point as the decimal separator.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tavrel"));

    if (const std::optional<int> exitCode = HandleCommandLine(request)) {
        return *exitCode;
    }

    CTavrelApp theApp;
    // The file the command line named (the toolkit's own options are QApplication's).
    QStringList arguments{QApplication::applicationFilePath()};
    if (!request.file.isEmpty()) {
        arguments.append(request.file);
    }
    if (!theApp.InitInstance(arguments)) {
        return 1;
    }
    return theApp.ExitInstance(app.exec());
}
