// Tavrel, the desktop psychrometric calculator.
#include "doc/CTavrelDoc.h"
#include "ui/CFirstMainWindow.h"

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // QApplication adopts the user's locale; numbers in cells, inputs and files always use the
    // point as the decimal separator.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tavrel"));

    CTavrelDoc doc;
    CFirstMainWindow window(doc);
    window.showMaximized();
    return app.exec();
}
