// The help viewer: shows the program's HTML help in a window of its own, with Back, Forward,
// Contents, a search field and Close (Escape and Ctrl+W close it too, so it can be closed without a
// window manager).
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    /// A help window whose Contents button leads to `contents` (an HTML file).
    explicit CHelpWindow(const QString& contents, QWidget* parent = nullptr);

    /// Shows `path` (an HTML file, optionally with "#anchor").
    void ShowPage(const QString& path);
    /// Looks for `text` from the place after the current match: in the page shown, then in the
    /// other pages of the help folder (in the order of their names, coming round to this one).
    /// Returns whether it was found; the page and the match are then shown.
    bool Find(const QString& text);

    QTextBrowser* Browser() const { return m_browser; }
    QLineEdit* SearchField() const { return m_search; }
    QPushButton* BackButton() const { return m_back; }
    QPushButton* ForwardButton() const { return m_forward; }
    QPushButton* CloseButton() const { return m_close; }
    /// The file shown now (without its anchor).
    QString CurrentFile() const;

private:
    QString m_contents;
    QTextBrowser* m_browser = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchNote = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QPushButton* m_home = nullptr;
    QPushButton* m_close = nullptr;
};

class CHelpViewer {
public:
    /// Shows the help file `path` (an HTML file; its links and images are relative to it) in the
    /// help window, opening one if none is open. A missing file is reported in a message box.
    /// Returns the window, or nullptr when the file could not be shown.
    static QWidget* ShowContents(const QString& path);
    /// Shows `page` (a file name in the folder of `contents`, optionally with "#anchor") in the help
    /// window, whose Contents button leads to `contents`. While a modal dialog is up the page opens
    /// in a window of that dialog's, which the dialog does not block.
    static CHelpWindow* ShowTopic(const QString& contents, const QString& page);
    /// Closes every help window.
    static void CloseAllHelpWindows();
    /// The number of help windows open.
    static int WindowCount();
    /// The help window shown last, or nullptr.
    static CHelpWindow* LastWindow();
};
