// The application object: the profile (recent files, print-preview page count), the application
// icon in two image lists, the one document and its main frame, the command line, and the
// commands that need neither document nor view (New, Open, recent files, Print Setup, Help,
// About, Exit). It is also the window side of the document's Save and Save As with the
// "Save changes to %1?" question.
#pragma once

#include "doc/CTavrelDoc.h"
#include "platform/core/CCmdTarget.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CHyperLink;
class CMainFrame;
class QPrinter;
class QWidget;

/// The About box: dialog 100 with the program's version, rights notice and two links.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    CHyperLink* ProductLink() const { return m_productLink; }
    CHyperLink* HomePageLink() const { return m_homePageLink; }
    /// The build's addresses.
    static QString ProductPageUrl();
    static QString HomePageUrl();

private:
    CHyperLink* m_productLink = nullptr;
    CHyperLink* m_homePageLink = nullptr;
};

class CTavrelApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    /// Profile location: the organisation key, then the application title, so the profile is
    /// ~/.config/Tavrel/Tavrel.conf (under $XDG_CONFIG_HOME when it is set).
    static constexpr const char* kRegistryKey = "Tavrel";
    static constexpr const char* kProfileApp = "Tavrel";
    static constexpr int kMaxRecentFiles = 4;

    CTavrelApp();
    ~CTavrelApp() override;

    /// Start-up: profile, image lists, the document and the frame, the command line (`arguments`
    /// as QCoreApplication::arguments() gives them, program name first). With `show` the frame is
    /// shown maximised. False when start-up fails (the program then ends).
    bool InitInstance(const QStringList& arguments, bool show = true);
    /// End of the program: closes every help window and stores the profile. Returns `exitCode`.
    int ExitInstance(int exitCode = 0);

    CTavrelDoc& Document() { return m_doc; }
    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }

    // ---- The document framework's window side ---------------------------------------------
    /// Asks "Save changes to %1?" if the document is modified; Yes saves (false if the save fails
    /// or is cancelled), No discards, Cancel returns false. True: go on.
    bool SaveModified();
    /// File New after the question.
    void OnFileNew();
    /// File Open: the open dialog, then OpenDocumentFile.
    void OnFileOpen();
    /// Opens `path` as the document after the save question; a failure is reported with the
    /// framework's message. On success the path joins the recent-file list.
    bool OpenDocumentFile(const QString& path);
    /// File Save: to the document's path, or Save As when it has none or its file is read-only.
    bool DoFileSave();
    /// File Save As: asks for a name (proposing the current one, or `proposedName`), then saves
    /// there. The dialog offers a Tavrel project and a point file; saving to a point file a
    /// document with processes or labels asks first (Yes: save as a project instead).
    bool DoSaveAs(const QString& proposedName = QString());
    /// Recent file `index` (0 = most recent): opens it; a file that cannot be opened leaves the
    /// list.
    void OnOpenRecentFile(int index);
    void OnFilePrintSetup();
    void OnHelp();
    void OnAppAbout();
    void OnAppExit();

    // ---- Recent-file list -------------------------------------------------------------------
    const QStringList& RecentFiles() const { return m_recentFiles; }
    /// Puts `path` at the top of the list (moving it up if it is there), at most four entries.
    void AddToRecentFileList(const QString& path);
    void RemoveFromRecentFileList(int index);
    /// The File menu text of entry `index`: "&1 name".
    QString RecentFileMenuText(int index) const;

    /// Print-preview page count of the profile ("Settings"/"PreviewPages"; 0 when unset).
    int m_nNumPreviewPages = 0;
    /// The printer shared by Print Setup and the views' printing.
    QPrinter& Printer();

    // ---- Help ---------------------------------------------------------------------------------
    /// The framework's help path for an executable: its folder and name with the extension
    /// ".HLP" (the installed "tavrel" is the program "Tavrel", so this is "<folder>/Tavrel.HLP").
    static QString HelpFilePathFor(const QString& executablePath);
    /// The compiled-help name the program asks for: every "Tavrel.HLP" replaced by "tavrel.chm".
    static QString CompiledHelpPath(const QString& helpFilePath);
    /// Our help is HTML: "tavrel.chm" stands for "help/index.html" in the same folder when that
    /// exists (the build tree), otherwise for the installed pages, "../share/tavrel/help/index.html"
    /// from that folder; any other path goes to the viewer unchanged.
    static QString HtmlHelpPath(const QString& compiledHelpPath);
    /// The path Help Contents shows, from m_helpFilePath.
    QString HelpContentsPath() const;
    QString m_helpFilePath;

    // ---- Image lists of the application icon -------------------------------------------------
    QList<QPixmap> m_largeImages; ///< 32 x 32
    QList<QPixmap> m_smallImages; ///< 16 x 16
    int m_iconIndex = -1;

    // ---- Hooks for tests ----------------------------------------------------------------------
    /// Asks for a file name: (open, proposed name) -> chosen path, empty when cancelled.
    using FileDialogHook = std::function<QString(bool open, const QString& proposed)>;
    /// Installs `hook` (empty: the real QFileDialog) and returns the previous one.
    static FileDialogHook SetFileDialogHook(FileDialogHook hook);
    /// Shows a modal dialog (the About box); tests may answer it. Empty: exec().
    using ModalHook = std::function<void(QWidget* dialog)>;
    static ModalHook SetModalHook(ModalHook hook);

    /// Moves the profile that earlier versions kept under another organisation key to the
    /// profile's place, once: only when there is no profile yet. The file is renamed as it is, so
    /// the recent files, the layout and every other setting come along; the old folder goes if
    /// it is then empty. Returns true when a profile was moved. Called first by InitInstance.
    static bool MoveOldProfile();

private:
    void LoadStdProfileSettings();
    void SaveRecentFileList() const;
    void SaveStdProfileSettings() const;
    /// The chart's orientation, joining line and visibility ("Settings" of the profile).
    void LoadChartSettings();
    void SaveChartSettings() const;
    bool ProcessShellCommand(const QStringList& arguments);
    QString PromptFileName(bool open, const QString& proposed);
    QString DocErrorText(int fallbackId) const;
    void ReportDocError();
    /// Tells what opening a project found when it computed its processes again (if anything).
    void ReportOpenNotes();
    /// "A point file keeps the points only. 2 processes and 5 labels would be lost. Save as a
    /// Tavrel project instead?": IDYES, IDNO or IDCANCEL; IDNO at once when nothing would be lost.
    int AskBeforePointFile();
    void MarkSaved();

    CTavrelDoc m_doc;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    QStringList m_recentFiles;

    /// The document's own commands (Save, Save As) in the document's place of the command chain.
    class CDocCommands : public CCmdTarget {
    public:
        explicit CDocCommands(CTavrelApp& app);
    };
    std::unique_ptr<CDocCommands> m_docCommands;

public:
    /// The document's place in the command chain.
    CCmdTarget* DocumentCommands() const { return m_docCommands.get(); }
};
