#include "platform/CHelpViewer.h"

#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <vector>

namespace {

std::vector<QPointer<QTextBrowser>>& Windows() {
    static std::vector<QPointer<QTextBrowser>> windows;
    std::erase_if(windows, [](const QPointer<QTextBrowser>& window) { return window.isNull(); });
    return windows;
}

} // namespace

QWidget* CHelpViewer::ShowContents(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        AfxMessageBox(QStringLiteral("Cannot open the help file \"%1\".").arg(QDir::toNativeSeparators(path)),
                      MB_ICONEXCLAMATION);
        return nullptr;
    }
    auto& windows = Windows();
    QTextBrowser* browser = windows.empty() ? nullptr : windows.front().data();
    if (!browser) {
        browser = new QTextBrowser;
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setOpenExternalLinks(true);
        // Comfortable for reading, but never larger than the screen: without a window manager a
        // window cannot be resized, and on a 640×480 screen the right of each page was cut off.
        QSize size(760, 600);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
        browser->resize(size);
        windows.emplace_back(browser);
    }
    browser->setWindowTitle(QStringLiteral("%1 Help").arg(LoadString(AFX_IDS_APP_TITLE)));
    browser->setSearchPaths({file.absolutePath()});
    browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    browser->show();
    browser->raise();
    browser->activateWindow();
    return browser;
}

void CHelpViewer::CloseAllHelpWindows() {
    const auto windows = Windows();
    for (const QPointer<QTextBrowser>& window : windows) {
        if (window) {
            window->close();
        }
    }
    Windows().clear();
}

int CHelpViewer::WindowCount() {
    return int(Windows().size());
}
