#include "platform/CHelpViewer.h"

#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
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
        browser->resize(760, 600);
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
