/*
 * Shows HTML help pages in top-level windows, each wrapping a text browser with history buttons, a
 * search field and keyboard shortcuts. A request resolves the page against the contents file's
 * folder, checks that it can be read, then reuses the window whose parent is the active modal
 * dialog (or that has no parent when none is up) or creates one. Open windows and the last one
 * shown are kept in function-local statics through QPointer, because windows delete themselves on
 * close. Searching starts in the browser's page and goes on through the other HTML files of its
 * folder.
 */
#include "platform/CHelpViewer.h"

#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

namespace {

// Entries whose window has been destroyed are purged on each call, so callers get a list without
// null entries. The purge can shift elements, so don't call this again while iterating over the
// returned reference.
std::vector<QPointer<CHelpWindow>>& Windows() {
    static std::vector<QPointer<CHelpWindow>> windows;
    std::erase_if(windows, [](const QPointer<CHelpWindow>& window) { return window.isNull(); });
    return windows;
}

// The pointer turns null by itself when the window is destroyed, so nothing has to reset it on
// close.
QPointer<CHelpWindow>& Last() {
    static QPointer<CHelpWindow> last;
    return last;
}

// The text of a help page as a reader sees it (tags and entities resolved).
QString PlainTextOf(const QString& path) {
    QFile file(path);
    // An unreadable page yields an empty text, which makes Find pass over it instead of stopping
    // the search.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

bool ReadableFile(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.isReadable();
}

void ReportMissing(const QString& path) {
    AfxMessageBox(QStringLiteral("Cannot open the help file \"%1\".").arg(QDir::toNativeSeparators(path)),
                  MB_ICONEXCLAMATION);
}

} // namespace

// The contents path is made absolute here, so the Contents button still finds it if the working
// directory changes later.
CHelpWindow::CHelpWindow(const QString& contents, QWidget* parent)
    : QWidget(parent, Qt::Window), m_contents(QFileInfo(contents).absoluteFilePath()) {
    // Closing destroys the window, which is what empties the QPointers in Windows() and Last().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("%1 Help").arg(LoadString(AFX_IDS_APP_TITLE)));

    m_back = new QPushButton(QStringLiteral("< &Back"), this);
    m_forward = new QPushButton(QStringLiteral("&Forward >"), this);
    m_home = new QPushButton(QStringLiteral("C&ontents"), this);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search the help"));
    m_search->setClearButtonEnabled(true);
    m_search->setToolTip(
        QStringLiteral("Enter finds the words in this page, then in the other pages (Ctrl+F)"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setToolTip(QStringLiteral("Close the help (Escape)"));
    m_searchNote = new QLabel(this);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_home);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_searchNote);
    bar->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);

    // There is no history yet, and the browser's signals report only later changes, so both
    // buttons have to start disabled.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    connect(m_home, &QPushButton::clicked, this, [this] { ShowPage(m_contents); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Find(m_search->text()); });
    // textEdited fires for the user's edits only; it removes a "Not found" that belonged to the
    // previous words.
    connect(m_search, &QLineEdit::textEdited, m_searchNote, &QLabel::clear);

    // Keys that close, go back and forth and search, wherever the focus is in the window.
    const auto key = [this](const QKeySequence& keys, auto slot) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { m_browser->backward(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { m_browser->forward(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    key(QKeySequence(Qt::Key_F3), [this] { Find(m_search->text()); });

    // Comfortable for reading, but never larger than the screen: without a window manager a
    // window cannot be resized, and on a 640×480 screen the right of each page was cut off.
    QSize size(760, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

void CHelpWindow::ShowPage(const QString& path) {
    // The anchor is split off before the path becomes a URL, since fromLocalFile would take '#' as
    // part of the file name. For "a.html#x", hash is 6: the file is "a.html" and the fragment "x".
    // Without an anchor hash is -1 and the whole string is the file.
    const int hash = int(path.indexOf(u'#'));
    const QString file = QFileInfo(hash < 0 ? path : path.left(hash)).absoluteFilePath();
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0)
        url.setFragment(path.mid(hash + 1));
    m_browser->setSearchPaths({QFileInfo(file).absolutePath()});
    m_browser->setSource(url);
}

// Reads the browser's source, so it also follows links clicked in the page and steps through the
// history.
QString CHelpWindow::CurrentFile() const {
    return m_browser->source().toLocalFile();
}

bool CHelpWindow::Find(const QString& text) {
    m_searchNote->clear();
    if (text.trimmed().isEmpty())
        return false;
    // The browser searches onward from its text cursor, so repeating the same words moves from
    // match to match before another page is tried.
    if (m_browser->find(text))
        return true;
    // The other pages, in the order of their names after this one, coming round to it.
    const QFileInfo current(CurrentFile());
    const QDir folder = current.absoluteDir();
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    const int here = int(pages.indexOf(current.fileName()));
    // The last step comes back to the current page, to reach matches before the cursor. With 3
    // pages and here = 2, the steps visit 0, 1 and 2. If the current file is not in the list, here
    // is -1 and the first step gives index 0; adding the size keeps the sum from going negative.
    for (int step = 1; step <= pages.size(); ++step) {
        const QString page = pages[(here + step + pages.size()) % pages.size()];
        const QString path = folder.filePath(page);
        // Checking the plain text first keeps pages without the words from being loaded into the
        // browser and its history. Case is ignored here because the browser's find ignores it by
        // default.
        if (!PlainTextOf(path).contains(text, Qt::CaseInsensitive))
            continue;
        if (path != current.absoluteFilePath())
            ShowPage(path);
        // The search must cover the whole page, so the cursor goes to the start; on the current
        // page it would otherwise begin where the first attempt already failed.
        QTextCursor top = m_browser->textCursor();
        top.movePosition(QTextCursor::Start);
        m_browser->setTextCursor(top);
        if (m_browser->find(text))
            return true;
    }
    m_searchNote->setText(QStringLiteral("Not found"));
    return false;
}

QWidget* CHelpViewer::ShowContents(const QString& path) {
    // Passing the bare file name works because ShowTopic joins it to the folder of the same path
    // again.
    return ShowTopic(path, QFileInfo(path).fileName());
}

CHelpWindow* CHelpViewer::ShowTopic(const QString& contents, const QString& page) {
    const QString path = QFileInfo(contents).absoluteDir().filePath(page);
    const int hash = int(path.indexOf(u'#'));
    const QString file = hash < 0 ? path : path.left(hash);
    // Checked before any window is touched, so a missing page leaves an open help window as it was
    // and creates no empty one.
    if (!ReadableFile(file)) {
        ReportMissing(file);
        return nullptr;
    }
    // A modal dialog blocks every window but its own: the help then opens as one of its windows.
    QWidget* modal = QApplication::activeModalWidget();
    CHelpWindow* window = nullptr;
    // With no modal dialog, modal is null and matches the windows without a parent.
    for (const QPointer<CHelpWindow>& open : Windows())
        if (open && open->parentWidget() == modal)
            window = open.data();
    if (window == nullptr) {
        // As a child of the dialog the window is also destroyed with it, and its entry in
        // Windows() then becomes null.
        window = new CHelpWindow(contents, modal);
        Windows().emplace_back(window);
    }
    window->ShowPage(path);
    window->show();
    window->raise();
    window->activateWindow();
    Last() = window;
    return window;
}

void CHelpViewer::CloseAllHelpWindows() {
    // This is a copy, so the loop stays valid even if closing a window changes the shared list;
    // the null check covers a window destroyed along the way.
    const auto windows = Windows();
    for (const QPointer<CHelpWindow>& window : windows) {
        if (window) {
            window->close();
        }
    }
    // Deletion on close is deferred to the event loop, so the closed windows still exist here.
    // Clearing the list makes the count zero at once and keeps ShowTopic from reusing one of them.
    Windows().clear();
}

int CHelpViewer::WindowCount() {
    return int(Windows().size());
}

CHelpWindow* CHelpViewer::LastWindow() {
    return Last().data();
}
