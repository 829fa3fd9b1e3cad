#include "ui/CTavrelApp.h"

#include "platform/CHelpViewer.h"
#include "platform/CHyperLink.h"
#include "platform/CViewPrinting.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "res/Images.h"
#include "res/ResourceData.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui/CChartView.h"
#include "ui/CMainFrame.h"
#include "ui/CPointHistory.h"
#include "ui/CTavrelView.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cstring>

namespace {

// How long the window manager has to maximise the new frame before the program sizes it itself, ms.
constexpr int kMaximiseCheckMs = 300;

CTavrelApp* g_app = nullptr;
CTavrelApp::FileDialogHook g_fileDialogHook;
CTavrelApp::ModalHook g_modalHook;

constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kRecentEntry = "File%1";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPreviewPagesEntry = "PreviewPages";
// The chart view's settings.
constexpr const char* kChartShownEntry = "ChartShown";
constexpr const char* kChartOrientationEntry = "ChartOrientation"; // "ASHRAE" or "Mollier"
constexpr const char* kChartJoinEntry = "ChartJoinPoints";

// The two file types: a project keeps labels, inputs, processes and the view; a point file the
// points' values only.
const QString kProjectFilter = QStringLiteral("Tavrel project (*.tavrel)");
const QString kPointFileFilter = QStringLiteral("Point file (*.tvr)");
const QString kOpenFilter = QStringLiteral("Tavrel Files (*.tavrel *.tvr)");
const QString kProjectSuffix = QStringLiteral("tavrel");
const QString kPointFileSuffix = QStringLiteral("tvr");

bool IsProjectName(const QString& path) {
    return FileTypeOfPath(path.toStdString()) == CFileType::Project;
}

// The name with the other type's extension in place of its own (or added).
QString WithSuffix(const QString& path, const QString& suffix) {
    const QFileInfo info(path);
    const QString own = info.suffix().toLower();
    QString base = path;
    if (own == kProjectSuffix || own == kPointFileSuffix)
        base.chop(info.suffix().size() + 1);
    return base + QLatin1Char('.') + suffix;
}

constexpr int kLargeIconSize = 32; // pixels
constexpr int kSmallIconSize = 16;

QSettings Profile() {
    return QSettings(QString::fromLatin1(CTavrelApp::kRegistryKey),
                     QString::fromLatin1(CTavrelApp::kProfileApp));
}

// Two paths name the same file (the list keeps each file once).
bool SameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// About box

QString CAboutDlg::ProductPageUrl() {
    return QStringLiteral(TAVREL_PRODUCT_PAGE);
}
QString CAboutDlg::HomePageUrl() {
    return QStringLiteral(TAVREL_HOME_PAGE);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    const res::DialogTemplate* dialog = res::FindDialogTemplate(IDD_ABOUTBOX);
    CDialogControls controls;
    if (dialog != nullptr) {
        setWindowTitle(QString::fromUtf8(dialog->caption));
        controls.Build(*dialog, this);
        setFixedSize(controls.TemplateSize());
    }
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_productLink = controls.GetDlgItemAs<CHyperLink>(IDC_PRODUCT_LINK);
    m_homePageLink = controls.GetDlgItemAs<CHyperLink>(IDC_HOMEPAGE_LINK);
    if (m_productLink != nullptr) {
        m_productLink->SetURL(ProductPageUrl());
        m_productLink->SetUnderline(true);
    }
    if (m_homePageLink != nullptr) {
        m_homePageLink->SetURL(HomePageUrl());
        m_homePageLink->SetUnderline(true);
    }
    if (auto* ok = controls.GetDlgItemAs<QPushButton>(IDOK)) {
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        ok->setFocus();
    }
}

// ---------------------------------------------------------------------------------------------
// Application

CTavrelApp::CDocCommands::CDocCommands(CTavrelApp& app) {
    OnCommand(ID_FILE_SAVE, [&app] { app.DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [&app] { app.DoSaveAs(); });
}

CTavrelApp::CTavrelApp() : m_docCommands(std::make_unique<CDocCommands>(*this)) {
    g_app = this;
    // The preview's one- or two-page layout is remembered in the profile.
    CPrintableView::SetPreviewPagesStore(&m_nNumPreviewPages);
    OnCommand(ID_FILE_NEW, &CTavrelApp::OnFileNew);
    OnCommand(ID_FILE_OPEN, &CTavrelApp::OnFileOpen);
    OnCommand(ID_FILE_PRINT_SETUP, &CTavrelApp::OnFilePrintSetup);
    OnCommand(ID_HELP, &CTavrelApp::OnHelp);
    OnCommand(ID_APP_ABOUT, &CTavrelApp::OnAppAbout);
    OnCommand(ID_APP_EXIT, &CTavrelApp::OnAppExit);
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4,
                   [this](int id) { OnOpenRecentFile(id - ID_FILE_MRU_FILE1); });
    // An entry is there to choose only while the list has it.
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        OnUpdateCommand(ID_FILE_MRU_FILE1 + i,
                        [this, i](CCmdUI* ui) { ui->Enable(i < m_recentFiles.size()); });
    }
}

CTavrelApp::~CTavrelApp() {
    // The frame and its views go before the document they show.
    m_pMainWnd.reset();
    if (g_app == this) {
        g_app = nullptr;
        CPrintableView::SetPreviewPagesStore(nullptr);
    }
}

bool CTavrelApp::InitInstance(const QStringList& arguments, bool show) {
    // The profile (moved from where earlier versions kept it) and its standard settings.
    MoveOldProfile();
    LoadStdProfileSettings();

    // The application icon in both image lists.
    m_largeImages.clear();
    m_smallImages.clear();
    m_largeImages.append(QPixmap::fromImage(res::IconImage(IDI_APPICON, kLargeIconSize)));
    m_iconIndex = int(m_largeImages.size()) - 1;
    m_smallImages.append(QPixmap::fromImage(res::IconImage(IDI_APPICON, kSmallIconSize)));
    QApplication::setWindowIcon(res::LoadIcon(IDR_MAINFRAME));

    // The framework's help path: the executable's folder and name with ".HLP".
    m_helpFilePath = HelpFilePathFor(QCoreApplication::applicationFilePath());

    // The command line; its first document creates the main frame with its bars and views.
    if (!ProcessShellCommand(arguments)) {
        return false;
    }
    if (show) {
        m_pMainWnd->SetQuitOnClose(true);
        m_pMainWnd->showMaximized();
        // Maximising is the window manager's work. Without one (a bare X server) or with one that
        // ignores the request, the frame keeps its creation size, and the output pane, which gets
        // what maximising adds to the client area, would have no height at all: then size the frame
        // to the screen here.
        QTimer::singleShot(kMaximiseCheckMs, m_pMainWnd.get(), [frame = m_pMainWnd.get()] {
            const QScreen* screen = frame->screen();
            if (screen == nullptr || frame->isMinimized() || frame->isFullScreen())
                return;
            const QRect available = screen->availableGeometry();
            if (frame->frameGeometry().height() < available.height() * 9 / 10)
                frame->setGeometry(available);
        });
    }
    return true;
}

bool CTavrelApp::ProcessShellCommand(const QStringList& arguments) {
    QString fileName;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.startsWith(QLatin1Char('-'))) {
            continue; // a switch of the toolkit or of another part of the program
        }
        fileName = arg;
        break;
    }

    m_pMainWnd = std::make_unique<CMainFrame>(m_doc, this);
    if (fileName.isEmpty()) {
        if (!m_doc.NewDocument()) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            m_pMainWnd.reset();
            return false;
        }
    } else if (!m_doc.OpenDocumentFile(QFileInfo(fileName).absoluteFilePath().toStdString())) {
        // The message, then an empty untitled document: the program stays usable.
        ReportDocError();
        m_doc.NewDocument();
    } else {
        AddToRecentFileList(QFileInfo(fileName).absoluteFilePath());
        ReportOpenNotes();
    }
    if (CTavrelView* view = m_pMainWnd->InputView()) {
        view->OnInitialUpdate();
    }
    LoadChartSettings();
    m_pMainWnd->UpdateTitle();
    return true;
}

void CTavrelApp::LoadChartSettings() {
    CChartView* chart = m_pMainWnd != nullptr ? m_pMainWnd->ChartView() : nullptr;
    if (chart == nullptr) {
        return;
    }
    QSettings profile = Profile();
    profile.beginGroup(QString::fromLatin1(kSettingsSection));
    chart->SetMollier(profile.value(QString::fromLatin1(kChartOrientationEntry)).toString() ==
                      QLatin1String("Mollier"));
    chart->SetJoinPoints(profile.value(QString::fromLatin1(kChartJoinEntry), false).toBool());
    const bool shown = profile.value(QString::fromLatin1(kChartShownEntry), false).toBool();
    profile.endGroup();
    if (shown) {
        m_pMainWnd->ShowChart(false); // the input view stays the active view at start
    }
}

void CTavrelApp::SaveChartSettings() const {
    const CChartView* chart = m_pMainWnd != nullptr ? m_pMainWnd->ChartView() : nullptr;
    if (chart == nullptr) {
        return;
    }
    QSettings profile = Profile();
    profile.beginGroup(QString::fromLatin1(kSettingsSection));
    profile.setValue(QString::fromLatin1(kChartOrientationEntry),
                     chart->IsMollier() ? QStringLiteral("Mollier") : QStringLiteral("ASHRAE"));
    profile.setValue(QString::fromLatin1(kChartJoinEntry), chart->JoinsPoints());
    profile.setValue(QString::fromLatin1(kChartShownEntry),
                     m_pMainWnd->ChartDock()->isVisibleTo(m_pMainWnd.get()));
    profile.endGroup();
}

int CTavrelApp::ExitInstance(int exitCode) {
    CHelpViewer::CloseAllHelpWindows();
    SaveStdProfileSettings();
    SaveChartSettings();
    return exitCode;
}

// ---- Profile ------------------------------------------------------------------------------

bool CTavrelApp::MoveOldProfile() {
    // The organisation key of earlier versions: the default of the program's original project
    // generator, which named neither the program nor its makers.
    static constexpr const char* kOldRegistryKey = "Local AppWizard-Generated Applications";
    const QString target = Profile().fileName();
    const QString source =
        QSettings(QString::fromLatin1(kOldRegistryKey), QString::fromLatin1(kProfileApp)).fileName();
    if (source == target || QFileInfo::exists(target) || !QFileInfo(source).isFile()) {
        return false;
    }
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.path())) {
        return false;
    }
    // A rename within the configuration folder; should it fail (another program start moved it
    // first, a read-only folder), the old profile stays and is read again next time.
    if (!QFile::rename(source, target)) {
        return false;
    }
    const QFileInfo sourceInfo(source);
    QFile::remove(source + QStringLiteral(".lock")); // a lock file left by an abnormal end
    QDir().rmdir(sourceInfo.path());                 // only when empty
    return true;
}

void CTavrelApp::LoadStdProfileSettings() {
    QSettings profile = Profile();
    m_recentFiles.clear();
    profile.beginGroup(QString::fromLatin1(kRecentSection));
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const QString path = profile.value(QString::fromLatin1(kRecentEntry).arg(i)).toString();
        if (!path.isEmpty()) {
            m_recentFiles.append(path);
        }
    }
    profile.endGroup();
    m_nNumPreviewPages = profile
                             .value(QStringLiteral("%1/%2").arg(QLatin1String(kSettingsSection),
                                                                QLatin1String(kPreviewPagesEntry)),
                                    0)
                             .toInt();
}

void CTavrelApp::SaveRecentFileList() const {
    QSettings profile = Profile();
    profile.beginGroup(QString::fromLatin1(kRecentSection));
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const QString key = QString::fromLatin1(kRecentEntry).arg(i);
        if (i <= m_recentFiles.size()) {
            profile.setValue(key, m_recentFiles[i - 1]);
        } else {
            profile.remove(key);
        }
    }
    profile.endGroup();
}

void CTavrelApp::SaveStdProfileSettings() const {
    SaveRecentFileList();
    if (m_nNumPreviewPages != 0) {
        QSettings profile = Profile();
        profile.setValue(
            QStringLiteral("%1/%2").arg(QLatin1String(kSettingsSection), QLatin1String(kPreviewPagesEntry)),
            m_nNumPreviewPages);
    }
}

// ---- Recent-file list -----------------------------------------------------------------------

void CTavrelApp::AddToRecentFileList(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        if (SameFile(m_recentFiles[i], absolute)) {
            m_recentFiles.removeAt(i);
            break;
        }
    }
    m_recentFiles.prepend(absolute);
    while (m_recentFiles.size() > kMaxRecentFiles) {
        m_recentFiles.removeLast();
    }
    // Stored at once, so that a program that ends abnormally still remembers its files.
    SaveRecentFileList();
    if (m_pMainWnd) {
        m_pMainWnd->UpdateRecentFileMenu();
    }
}

void CTavrelApp::RemoveFromRecentFileList(int index) {
    if (index < 0 || index >= m_recentFiles.size()) {
        return;
    }
    m_recentFiles.removeAt(index);
    SaveRecentFileList();
    if (m_pMainWnd) {
        m_pMainWnd->UpdateRecentFileMenu();
    }
}

QString CTavrelApp::RecentFileMenuText(int index) const {
    if (index < 0 || index >= m_recentFiles.size()) {
        return {};
    }
    // A '&' of the file name is doubled so that it is not taken for a mnemonic.
    QString name = QFileInfo(m_recentFiles[index]).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

void CTavrelApp::OnOpenRecentFile(int index) {
    if (index < 0 || index >= m_recentFiles.size()) {
        return;
    }
    const QString path = m_recentFiles[index];
    if (!SaveModified()) {
        return;
    }
    if (!m_doc.OpenDocumentFile(path.toStdString())) {
        ReportDocError();
        // The list entry may have moved meanwhile; remove the file by name.
        for (int i = 0; i < m_recentFiles.size(); ++i) {
            if (SameFile(m_recentFiles[i], path)) {
                RemoveFromRecentFileList(i);
                break;
            }
        }
        return;
    }
    AddToRecentFileList(path);
    ReportOpenNotes();
}

// ---- Document commands ----------------------------------------------------------------------

// The message of the document's last failure (or the fallback string), and below it the
// system's reason when the failure came from the system ("No such file or directory").
QString CTavrelApp::DocErrorText(int fallbackId) const {
    QString text = QString::fromStdString(m_doc.LastErrorMessage());
    if (text.isEmpty()) {
        text = LoadString(fallbackId);
    }
    if (const int osError = m_doc.LastOsError(); osError != 0) {
        text += QStringLiteral("\n\n") + QString::fromLocal8Bit(std::strerror(osError));
    }
    return text;
}

void CTavrelApp::ReportDocError() {
    AfxMessageBox(DocErrorText(AFX_IDP_FAILED_TO_OPEN_DOC), MB_ICONEXCLAMATION);
}

bool CTavrelApp::SaveModified() {
    if (!m_doc.SaveChangesPromptNeeded()) {
        return true;
    }
    switch (AfxMessageBox(QString::fromStdString(m_doc.SaveChangesPrompt()), MB_YESNOCANCEL)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

void CTavrelApp::OnFileNew() {
    if (!SaveModified()) {
        return;
    }
    if (!m_doc.NewDocument()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    }
}

void CTavrelApp::OnFileOpen() {
    const QString path = PromptFileName(true, QString());
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

bool CTavrelApp::OpenDocumentFile(const QString& path) {
    if (!SaveModified()) {
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!m_doc.OpenDocumentFile(absolute.toStdString())) {
        ReportDocError();
        return false;
    }
    AddToRecentFileList(absolute);
    ReportOpenNotes();
    return true;
}

void CTavrelApp::ReportOpenNotes() {
    // A project whose processes no longer give the figures it holds: said, not hidden.
    if (m_doc.m_openNotes.empty()) {
        return;
    }
    QString text = QStringLiteral("The processes of %1 were computed again on opening:")
                       .arg(QString::fromStdString(m_doc.GetTitle()));
    for (const std::string& note : m_doc.m_openNotes) {
        text += QStringLiteral("\n\n") + QString::fromStdString(note);
    }
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

int CTavrelApp::AskBeforePointFile() {
    const std::size_t processes = m_doc.m_processes.size();
    const std::size_t labels = m_doc.LabelCount();
    if (processes == 0 && labels == 0) {
        return IDNO; // nothing a point file cannot keep but the inputs
    }
    QStringList lost;
    if (processes > 0) {
        lost << (processes == 1 ? QStringLiteral("1 process")
                                : QStringLiteral("%1 processes").arg(processes));
    }
    if (labels > 0) {
        lost << (labels == 1 ? QStringLiteral("1 label") : QStringLiteral("%1 labels").arg(labels));
    }
    const QString text =
        QStringLiteral("A point file keeps the points only. %1 would be lost. Save as a Tavrel "
                       "project instead?")
            .arg(lost.join(QStringLiteral(" and ")));
    return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

bool CTavrelApp::DoFileSave() {
    if (m_doc.SaveNeedsName()) {
        return DoSaveAs();
    }
    if (!IsProjectName(QString::fromStdString(m_doc.GetPathName()))) {
        switch (AskBeforePointFile()) {
        case IDYES:
            return DoSaveAs(WithSuffix(QString::fromStdString(m_doc.GetPathName()), kProjectSuffix));
        case IDNO:
            break;
        default:
            return false;
        }
    }
    // Another program (another Tavrel, tavrel-calc --append, an editor) may have written the file
    // since we read or saved it: its changes would be lost without a word.
    if (m_doc.FileChangedOnDisk()) {
        const QString text = LoadString(IDP_FILE_CHANGED_ON_DISK)
                                 .arg(QDir::toNativeSeparators(QString::fromStdString(m_doc.GetPathName())));
        if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            return false;
        }
    }
    if (!m_doc.SaveDocumentFile(m_doc.GetPathName())) {
        AfxMessageBox(DocErrorText(AFX_IDP_FAILED_TO_SAVE_DOC), MB_ICONEXCLAMATION);
        return false;
    }
    MarkSaved();
    return true;
}

bool CTavrelApp::DoSaveAs(const QString& proposedName) {
    // Proposed: the current file (the document keeps its type), or the title with the type its
    // content needs: a project when it has labels, inputs or processes, else a point file.
    QString proposed = proposedName.isEmpty() ? QString::fromStdString(m_doc.GetPathName()) : proposedName;
    if (proposed.isEmpty()) {
        QString title = QString::fromStdString(m_doc.GetTitle());
        if (title.isEmpty()) {
            title = LoadString(AFX_IDS_UNTITLED);
        }
        proposed = title + QLatin1Char('.') + (m_doc.HasProjectContent() ? kProjectSuffix : kPointFileSuffix);
    }
    const QString path = PromptFileName(false, proposed);
    if (path.isEmpty()) {
        return false;
    }
    if (!IsProjectName(path)) {
        switch (AskBeforePointFile()) {
        case IDYES:
            return DoSaveAs(WithSuffix(path, kProjectSuffix));
        case IDNO:
            break;
        default:
            return false;
        }
    }
    if (!m_doc.SaveDocumentFile(QFileInfo(path).absoluteFilePath().toStdString())) {
        AfxMessageBox(DocErrorText(AFX_IDP_FAILED_TO_SAVE_DOC), MB_ICONEXCLAMATION);
        return false;
    }
    MarkSaved();
    AddToRecentFileList(path);
    return true;
}

void CTavrelApp::MarkSaved() {
    // The saved state is the one Undo comes back to unmodified; the history itself stays.
    if (CPointHistory* history = CPointHistory::Of(&m_doc)) {
        history->MarkSaved();
    }
}

QString CTavrelApp::PromptFileName(bool open, const QString& proposed) {
    if (g_fileDialogHook) {
        return g_fileDialogHook(open, proposed);
    }
    QFileDialog dialog(m_pMainWnd.get());
    dialog.setWindowTitle(open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (open) {
        dialog.setNameFilters({kOpenFilter, kProjectFilter, kPointFileFilter});
    } else {
        // The type follows the filter chosen, and a name typed without extension takes its suffix.
        const bool project = IsProjectName(proposed);
        dialog.setNameFilters({kProjectFilter, kPointFileFilter});
        dialog.selectNameFilter(project ? kProjectFilter : kPointFileFilter);
        dialog.setDefaultSuffix(project ? kProjectSuffix : kPointFileSuffix);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(filter == kProjectFilter ? kProjectSuffix : kPointFileSuffix);
        });
    }
    if (!proposed.isEmpty()) {
        dialog.selectFile(proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

CTavrelApp::FileDialogHook CTavrelApp::SetFileDialogHook(FileDialogHook hook) {
    return std::exchange(g_fileDialogHook, std::move(hook));
}

CTavrelApp::ModalHook CTavrelApp::SetModalHook(ModalHook hook) {
    return std::exchange(g_modalHook, std::move(hook));
}

void CTavrelApp::OnAppExit() {
    if (m_pMainWnd) {
        m_pMainWnd->close(); // the frame asks the save question in its close handler
    }
}

// ---- Printing -------------------------------------------------------------------------------

QPrinter& CTavrelApp::Printer() {
    // One printer for Print Setup and every view's printing.
    return CPrintableView::SharedPrinter();
}

void CTavrelApp::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), m_pMainWnd.get());
    if (g_modalHook) {
        g_modalHook(&dialog);
    } else {
        dialog.exec();
    }
}

// ---- Help and About -------------------------------------------------------------------------

QString CTavrelApp::HelpFilePathFor(const QString& executablePath) {
    const QFileInfo exe(executablePath);
    QString name = exe.completeBaseName();
    // The program is installed as "tavrel"; its help file carries the program's name.
    if (name == QLatin1String("tavrel")) {
        name = LoadString(AFX_IDS_APP_TITLE);
    }
    return QDir(exe.absolutePath()).filePath(name + QStringLiteral(".HLP"));
}

QString CTavrelApp::CompiledHelpPath(const QString& helpFilePath) {
    QString path = helpFilePath;
    path.replace(QStringLiteral("Tavrel.HLP"), QStringLiteral("tavrel.chm"), Qt::CaseSensitive);
    return path;
}

QString CTavrelApp::HtmlHelpPath(const QString& compiledHelpPath) {
    const QFileInfo file(compiledHelpPath);
    if (file.fileName() != QLatin1String("tavrel.chm")) {
        return compiledHelpPath;
    }
    // The build tree has the pages beside the executable; an installed program has them in the
    // share folder of its prefix (<prefix>/bin/tavrel: <prefix>/share/tavrel/help).
    const QDir folder(file.path());
    const QString beside = folder.filePath(QStringLiteral("help/index.html"));
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    return QDir::cleanPath(folder.filePath(QStringLiteral(TAVREL_HELP_FROM_BINDIR "/index.html")));
}

QString CTavrelApp::HelpContentsPath() const {
    return HtmlHelpPath(CompiledHelpPath(m_helpFilePath));
}

void CTavrelApp::OnHelp() {
    // The viewer reports a missing file itself.
    CHelpViewer::ShowContents(HelpContentsPath());
}

void CTavrelApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd.get());
    if (g_modalHook) {
        g_modalHook(&about);
    } else {
        about.exec();
    }
}
