// Tavrel, the desktop psychrometric calculator.
#include "ui/CTavrelApp.h"

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // QApplication adopts the user's locale; numbers in cells, inputs and files always use the
    // point as the decimal separator.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tavrel"));

    CTavrelApp theApp;
    if (!theApp.InitInstance(QApplication::arguments())) {
        return 1;
    }
    return theApp.ExitInstance(app.exec());
}
