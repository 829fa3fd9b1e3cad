// The help window on a small screen (640×480, as a netbook or a remote session has): it must fit,
// since without a window manager nobody can make it smaller. The offscreen platform is given one
// screen of that size before the application starts.
#include "platform/CHelpViewer.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QTemporaryDir* g_dir = nullptr;
}

class HelpSmallScreenTest : public QObject {
    Q_OBJECT
private slots:
    void helpWindowFitsTheScreen();
};

void HelpSmallScreenTest::helpWindowFitsTheScreen() {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QCOMPARE(screen, QSize(640, 480));
    QFile page(g_dir->filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Contents</h1></body></html>");
    page.close();
    QWidget* window = CHelpViewer::ShowContents(page.fileName());
    QVERIFY(window);
    QVERIFY2(window->width() <= screen.width() && window->height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
    CHelpViewer::CloseAllHelpWindows();
}

int main(int argc, char** argv) {
    QTemporaryDir dir;
    g_dir = &dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 640, "height": 480,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    HelpSmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "helpsmallscreen_test.moc"
