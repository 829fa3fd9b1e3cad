#include "ui/CMainFrame.h"

#include "doc/CTavrelDoc.h"
#include "platform/CCommandBinder.h"
#include "platform/CHyperLink.h"
#include "res/Images.h"
#include "res/ResourceData.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui/CCaptionSplWnd.h"
#include "ui/CCaptionView.h"
#include "ui/CFakeBar.h"
#include "ui/CSplWnd.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Indicators of the status bar, left to right after the message pane.
constexpr int kIndicatorIds[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
enum { kCaps, kNum, kScroll };

// A new frame's size before it is shown maximised: three quarters of the screen, as a window
// placed by the system would get.
QSize DefaultFrameSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    return QSize(std::max(available.width() * 3 / 4, CMainFrame::kMinTrackWidth),
                 std::max(available.height() * 3 / 4, CMainFrame::kMinTrackHeight));
}

// The output pane's height as the user last dragged it, in the profile.
constexpr const char* kOutputPaneEntry = "Settings/OutputPaneHeight";

QSettings FrameProfile() {
    return QSettings(QString::fromLatin1(CTavrelApp::kRegistryKey),
                     QString::fromLatin1(CTavrelApp::kProfileApp));
}

} // namespace

CMainFrame::CMainFrame(CTavrelDoc& doc, CTavrelApp* app, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_app(app) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(res::LoadIcon(IDR_MAINFRAME));
    setMinimumSize(kMinTrackWidth, kMinTrackHeight);
    resize(DefaultFrameSize());

    // Commands go to the active view, the document, the frame, then the application.
    m_commands = new CCommandBinder(
        [this]() -> std::vector<CCmdTarget*> {
            return {dynamic_cast<CCmdTarget*>(m_activeView),
                    m_app != nullptr ? m_app->DocumentCommands() : nullptr, this, m_app};
        },
        this);

    OnCommand(ID_VIEW_OUTPUT_PANE, &CMainFrame::OnViewOutputPane);
    OnCommand(ID_HELP_REPORT_BUG, &CMainFrame::OnHelpReportBug);
    OnCommand(ID_HELP_REQUEST_FEATURE, &CMainFrame::OnHelpRequestFeature);
    OnCommand(ID_HELP_NEWS, &CMainFrame::OnHelpNews);
    for (int id : {ID_VIEW_OUTPUT_PANE, ID_HELP_REPORT_BUG, ID_HELP_REQUEST_FEATURE, ID_HELP_NEWS}) {
        OnUpdateCommand(id, [](CCmdUI* ui) { ui->Enable(true); });
    }
    OnCommand(ID_NEXT_PANE, [this] { OnNextPane(false); });
    OnCommand(ID_PREV_PANE, [this] { OnNextPane(true); });
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(m_wndToolBar != nullptr && m_wndToolBar->isVisibleTo(this) ? 1 : 0);
    });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(statusBar()->isVisibleTo(this) ? 1 : 0);
    });

    CreateClient();
    CreateToolBar();
    CreateStatusBar();
    CreateMenu();

    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    qApp->installEventFilter(this);
    m_doc.onStateChanged = [this] { UpdateTitle(); };
    UpdateTitle();
    UpdateRecentFileMenu();
    m_commands->UpdateAll();
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    disconnect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    m_doc.onStateChanged = nullptr;
    m_activeView = nullptr;
    // The views leave the document before they go.
    if (m_inputView != nullptr) {
        m_doc.RemoveView(m_inputView);
    }
    if (m_captionView != nullptr) {
        m_doc.RemoveView(m_captionView);
    }
    delete m_wndSplitter; // the splitters and the views inside them
    m_wndSplitter = nullptr;
}

// ---- Client area ----------------------------------------------------------------------------

void CMainFrame::CreateClient() {
    // The spacer bar sits under the toolbar, above the splitters.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_wndFakeBar = new CFakeBar(client);
    layout->addWidget(m_wndFakeBar);

    m_wndSplitter = new CSplWnd;
    m_wndSplitter->setObjectName(QStringLiteral("outerSplitter"));
    m_wndSplitter->CreateStatic(client, 2, 1);
    layout->addWidget(m_wndSplitter, 1);

    m_wndCaptionSplitter = new CCaptionSplWnd;
    m_wndCaptionSplitter->setObjectName(QStringLiteral("captionSplitter"));
    m_wndCaptionSplitter->CreateStatic(m_wndSplitter, 2, 1);
    m_wndSplitter->SetPane(0, 0, m_wndCaptionSplitter);

    m_captionView = new CCaptionView;
    m_inputView = new CTavrelView;
    m_wndCaptionSplitter->SetPane(0, 0, m_captionView);
    m_wndCaptionSplitter->SetPane(1, 0, m_inputView);
    m_doc.AddView(m_captionView);
    m_doc.AddView(m_inputView);

    m_outputView = new CTavrelOutputView(nullptr, &m_doc);
    m_wndSplitter->SetPane(1, 0, m_outputView);
    setCentralWidget(client);

    // The output pane keeps a height of its own while the window is resized: room for several
    // rows at first, the height the user dragged it to later (remembered in the profile). The
    // input area gets the rest; each keeps a usable minimum at the smallest window.
    const int barHeights = menuBar()->sizeHint().height() + m_wndFakeBar->sizeHint().height() +
                           QToolBar().sizeHint().height() + QStatusBar().sizeHint().height();
    const int clientHeight = std::max(height() - barHeights, kMinPaneHeight);
    m_outputPaneHeight = FrameProfile().value(QString::fromLatin1(kOutputPaneEntry), 0).toInt();
    m_outputPaneChosen = m_outputPaneHeight > 0;
    if (!m_outputPaneChosen) {
        m_outputPaneHeight = m_outputView->HeightForRows(kOutputRowsShown);
    }
    m_wndSplitter->SetRowInfo(0, clientHeight, kMinInputPaneHeight);
    m_wndSplitter->SetRowInfo(1, kOutputPaneIdealHeight, m_outputView->HeightForRows(kMinOutputRows));
    KeepOutputPaneHeight();
    m_wndSplitter->RecalcLayout();
    connect(m_wndSplitter, &CSplWnd::rowsDragged, this, &CMainFrame::OnSplitterDragged);

    SetActiveView(m_inputView);
}

void CMainFrame::KeepOutputPaneHeight() {
    if (m_wndSplitter == nullptr || m_wndSplitter->m_nHiddenRow != -1 || m_wndSplitter->GetRowCount() != 2) {
        return;
    }
    // The splitter's own frame: a border around each pane and the bar between them.
    const int overhead = 2 * (2 * CSplWnd::kBorder) + CSplWnd::kBar;
    const int room = m_wndSplitter->height() - overhead;
    // Until the user chooses, the output pane takes at most half of a small window: the input
    // area is where the work is done.
    const int output = m_outputPaneChosen ? m_outputPaneHeight : std::min(m_outputPaneHeight, room / 2);
    const int inputHeight = room - output;
    m_wndSplitter->SetRowInfo(0, std::max(inputHeight, kMinInputPaneHeight), kMinInputPaneHeight);
}

void CMainFrame::OnSplitterDragged() {
    if (m_wndSplitter->m_nHiddenRow != -1 || m_wndSplitter->GetRowCount() != 2) {
        return;
    }
    int height = 0;
    int min = 0;
    m_wndSplitter->GetRowInfo(1, height, min);
    m_outputPaneHeight = std::max(height, min);
    m_outputPaneChosen = true;
    FrameProfile().setValue(QString::fromLatin1(kOutputPaneEntry), m_outputPaneHeight);
}

// Without a window manager nobody gives the keyboard back to this window when a modal dialog
// closes: until the user clicks into it, keys go nowhere. Take it back, and with it the control
// that had the focus.
void CMainFrame::ReturnFocusAfterModal() {
    m_focusReturnQueued = false;
    if (QApplication::activeModalWidget() != nullptr || !isVisible() || isMinimized()) {
        return;
    }
    if (QApplication::activeWindow() == nullptr || QApplication::activeWindow() == this) {
        activateWindow();
        if (QWidget* focus = focusWidget(); focus != nullptr && QApplication::focusWidget() != focus) {
            focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

// ---- Menu, toolbar, status bar --------------------------------------------------------------

QAction* CMainFrame::MakeAction(int id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(CommandPrompt(id));
    m_commands->Bind(action, id);
    return action;
}

void CMainFrame::CreateMenu() {
    for (const res::MenuItem& popup : res::FindMenu(IDR_MAINFRAME)) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.text));
        m_commands->WatchMenu(menu);
        for (const res::MenuItem& item : popup.children) {
            if (item.kind == res::MenuItem::Separator) {
                menu->addSeparator();
                continue;
            }
            if (item.commandId == ID_FILE_MRU_FILE1) {
                // The recent-file entries stand in the place of "Recent File".
                m_fileMenu = menu;
                for (int i = 0; i < CTavrelApp::kMaxRecentFiles; ++i) {
                    QAction* action = MakeAction(ID_FILE_MRU_FILE1 + i,
                                                 i == 0 ? QString::fromUtf8(item.text) : QString(), menu);
                    menu->addAction(action);
                    m_recentActions[static_cast<std::size_t>(i)] = action;
                    m_menuActions.emplace_back(ID_FILE_MRU_FILE1 + i, action);
                }
                continue;
            }
            QAction* action = MakeAction(item.commandId, QString::fromUtf8(item.text), menu);
            if (item.commandId == ID_VIEW_TOOLBAR || item.commandId == ID_VIEW_STATUS_BAR) {
                action->setCheckable(true);
            }
            menu->addAction(action);
            m_menuActions.emplace_back(item.commandId, action);
        }
        if (m_fileMenu == menu) {
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenu);
        }
    }
}

void CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(QStringLiteral("Standard"), this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setIconSize(QSize(res::kToolbarImageWidth, res::kToolbarImageHeight));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    int image = 0;
    for (int id : res::FindToolbar(IDR_MAINFRAME)) {
        if (id == 0) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* action = MakeAction(id, CommandTooltip(id), m_wndToolBar);
        action->setIcon(res::ToolbarIcon(static_cast<res::ToolbarImage>(image++)));
        action->setToolTip(CommandTooltip(id));
        m_wndToolBar->addAction(action);
        m_toolbarActions.emplace_back(id, action);
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_messagePane = new QLabel(LoadString(AFX_IDS_IDLEMESSAGE), bar);
    m_messagePane->setIndent(3);
    bar->addWidget(m_messagePane, 1);
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        const QString text = LoadString(kIndicatorIds[i]);
        auto* pane = new QLabel(text, bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 12);
        // Shown greyed until a key tells the state (the toolkit cannot ask for it).
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
        m_indicators[i] = pane;
    }
}

QAction* CMainFrame::MenuAction(int commandId) const {
    for (const auto& [id, action] : m_menuActions) {
        if (id == commandId) {
            return action;
        }
    }
    return nullptr;
}

QAction* CMainFrame::ToolbarAction(int commandId) const {
    for (const auto& [id, action] : m_toolbarActions) {
        if (id == commandId) {
            return action;
        }
    }
    return nullptr;
}

QLabel* CMainFrame::Indicator(int indicatorId) const {
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        if (kIndicatorIds[i] == indicatorId) {
            return m_indicators[i];
        }
    }
    return nullptr;
}

QString CMainFrame::StatusMessage() const {
    const QString temporary = statusBar()->currentMessage();
    return temporary.isEmpty() ? m_messagePane->text() : temporary;
}

void CMainFrame::UpdateRecentFileMenu() {
    const int count = m_app != nullptr ? int(m_app->RecentFiles().size()) : 0;
    for (int i = 0; i < CTavrelApp::kMaxRecentFiles; ++i) {
        QAction* action = m_recentActions[static_cast<std::size_t>(i)];
        if (action == nullptr) {
            continue;
        }
        if (i < count) {
            action->setText(m_app->RecentFileMenuText(i));
            action->setStatusTip(CommandPrompt(ID_FILE_MRU_FILE1 + i));
            action->setToolTip(m_app->RecentFiles()[i]);
            action->setVisible(true);
            action->setEnabled(true);
        } else if (i == 0) {
            // No recent file: the placeholder, disabled.
            action->setText(QStringLiteral("Recent File"));
            action->setVisible(true);
            action->setEnabled(false);
        } else {
            action->setVisible(false);
        }
    }
}

// ---- Title, commands ------------------------------------------------------------------------

void CMainFrame::UpdateTitle() {
    QString title = QString::fromStdString(m_doc.GetTitle());
    if (title.isEmpty()) {
        title = LoadString(AFX_IDS_UNTITLED);
    }
    setWindowTitle(title + QStringLiteral(" - ") + LoadString(AFX_IDS_APP_TITLE));
}

bool CMainFrame::Execute(int id) {
    return m_commands->Execute(id);
}

bool CMainFrame::IsCommandEnabled(int id) const {
    return m_commands->Router().IsEnabled(id);
}

void CMainFrame::OnViewOutputPane() {
    if (m_wndSplitter->m_nHiddenRow == -1) {
        m_wndSplitter->HideRow(1); // the input view takes over if the pane was active (eventFilter)
    } else {
        m_wndSplitter->ShowRow();
    }
}

QString CMainFrame::SupportMailUrl() {
    return QStringLiteral("mailto:") + QStringLiteral(TAVREL_SUPPORT_MAIL);
}

QString CMainFrame::NewsPageUrl() {
    return QStringLiteral(TAVREL_NEWS_PAGE);
}

// The result does not matter: an address that cannot be opened says nothing.
void CMainFrame::OnHelpReportBug() {
    CHyperLink::GotoURL(SupportMailUrl(), 5);
}
void CMainFrame::OnHelpRequestFeature() {
    CHyperLink::GotoURL(SupportMailUrl(), 5);
}
void CMainFrame::OnHelpNews() {
    CHyperLink::GotoURL(NewsPageUrl(), 5);
}

// F6 and Shift+F6: the input view and the output pane take turns (the caption bar above the input
// view has nothing to do with the keyboard and is passed over).
void CMainFrame::OnNextPane(bool /*previous*/) {
    const bool outputShown = m_wndSplitter->m_nHiddenRow == -1;
    CView* next = (m_activeView == m_inputView && outputShown) ? static_cast<CView*>(m_outputView)
                                                               : static_cast<CView*>(m_inputView);
    SetActiveView(next);
    if (auto* widget = dynamic_cast<QWidget*>(next)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Active view ----------------------------------------------------------------------------

CView* CMainFrame::ViewOf(QWidget* widget) const {
    for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
        if (w == m_inputView) {
            return m_inputView;
        }
        if (w == m_outputView) {
            return m_outputView;
        }
    }
    return nullptr;
}

void CMainFrame::SetActiveView(CView* view) {
    if (view == m_activeView) {
        return;
    }
    CView* old = m_activeView;
    m_activeView = view;
    if (m_outputView != nullptr) {
        if (old == m_outputView) {
            m_outputView->OnActivateView(false, view, old);
        }
        if (view == m_outputView) {
            m_outputView->OnActivateView(true, view, old);
        }
    }
    m_commands->UpdateAll();
}

void CMainFrame::OnFocusChanged(QWidget*, QWidget* now) {
    if (now == nullptr || now->window() != this) {
        return;
    }
    if (CView* view = ViewOf(now)) {
        SetActiveView(view);
    }
}

// ---- Keys -----------------------------------------------------------------------------------

void CMainFrame::SetIndicator(int index, bool on) {
    QLabel* pane = m_indicators[static_cast<std::size_t>(index)];
    if (pane != nullptr && pane->isEnabled() != on) {
        pane->setEnabled(on);
    }
}

// The toolkit cannot ask for the lock keys' states, so the panes follow what typed keys reveal:
// a letter typed in upper case without Shift (or in lower case with Shift) means Caps Lock is on,
// a digit from the keypad means Num Lock is on and a movement key from it that Num Lock is off.
// Scroll Lock never shows in a key event; its pane stays grey.
void CMainFrame::TrackKeyStates(const QKeyEvent* event) {
    const QString text = event->text();
    if (event->key() == Qt::Key_CapsLock && m_keyStateKnown[kCaps]) {
        SetIndicator(kCaps, !m_indicators[kCaps]->isEnabled());
    } else if (event->key() == Qt::Key_NumLock && m_keyStateKnown[kNum]) {
        SetIndicator(kNum, !m_indicators[kNum]->isEnabled());
    }
    if (text.size() == 1 && text[0].isLetter() && text[0].toUpper() != text[0].toLower()) {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        m_keyStateKnown[kCaps] = true;
        SetIndicator(kCaps, text[0].isUpper() != shift);
    }
    if (event->modifiers() & Qt::KeypadModifier) {
        const int key = event->key();
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            m_keyStateKnown[kNum] = true;
            SetIndicator(kNum, true);
        } else if ((key >= Qt::Key_Home && key <= Qt::Key_PageDown) || key == Qt::Key_Insert ||
                   key == Qt::Key_Delete) {
            m_keyStateKnown[kNum] = true;
            SetIndicator(kNum, false);
        }
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_wndSplitter) {
        KeepOutputPaneHeight(); // before the splitter lays its panes out for the new size
    } else if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal() && !m_focusReturnQueued) {
            m_focusReturnQueued = true;
            QTimer::singleShot(0, this, &CMainFrame::ReturnFocusAfterModal);
        }
    }
    if (event->type() == QEvent::Hide && watched == m_outputView && m_outputView != nullptr &&
        m_wndSplitter->m_nHiddenRow != -1 && m_activeView == m_outputView) {
        // The output pane was hidden (the toggle or its own close button, whose click made it the
        // active view): printing, copying and the keys go to the input view again, not to a table
        // the user cannot see.
        SetActiveView(m_inputView);
        m_inputView->setFocus(Qt::OtherFocusReason);
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A click into a view makes it the active view, whether or not the click moves the focus.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            if (CView* view = ViewOf(widget)) {
                SetActiveView(view);
            }
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once per key, where it first arrives: the focus widget, or the frame without one.
        const QWidget* focus = QApplication::focusWidget();
        if (widget != nullptr && widget->window() == this &&
            (widget == focus || (focus == nullptr && widget == this))) {
            auto* key = static_cast<QKeyEvent*>(event);
            TrackKeyStates(key);
            // The accelerator table: a key whose command runs is used up; a key whose command
            // nobody handles (Undo, Cut, Paste) runs nothing here and is left to the control.
            const int id = TranslateAccelerator(key, IDR_MAINFRAME);
            if (id != 0 && m_commands->Execute(id)) {
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // While nothing is highlighted the message pane says "Ready".
        auto* tip = static_cast<QStatusTipEvent*>(event);
        if (tip->tip().isEmpty()) {
            statusBar()->clearMessage();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_app != nullptr && !m_app->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_quitOnClose) {
        QCoreApplication::quit();
    }
}
