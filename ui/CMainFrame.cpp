#include "ui/CMainFrame.h"

#include "doc/CTavrelDoc.h"
#include "platform/CCommandBinder.h"
#include "platform/CGridCtrl.h"
#include "platform/CHelpViewer.h"
#include "platform/CHyperLink.h"
#include "platform/CNumericEdit.h"
#include "platform/MessageBox.h"
#include "platform/core/SafeFile.h"
#include "quantities/Output.h"
#include "res/Images.h"
#include "res/ResourceData.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui/CCaptionSplWnd.h"
#include "ui/CCaptionView.h"
#include "ui/CChartView.h"
#include "ui/CExportPointsDlg.h"
#include "ui/CFakeBar.h"
#include "ui/CImportReportDlg.h"
#include "ui/CPointHistory.h"
#include "ui/CProcessDialog.h"
#include "ui/CSplWnd.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"
#include "ui/FileBytes.h"
#include "ui/StateImport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CMainFrame::CsvFileHook g_csvFileHook;
CMainFrame::DialogHook g_dialogHook;
CMainFrame::ProgressHook g_progressHook;

// The input of the window that has the keys (or had them before a menu took them), when it is
// a text field: Undo and Redo undo its typing while it holds typing not yet calculated. The menu
// item and the key decide by the same control, so the item does what its text says.
QLineEdit* TextInputWithKeys(const QPointer<QWidget>& keys, const QWidget* frame) {
    auto* edit = qobject_cast<QLineEdit*>(keys.data());
    return edit != nullptr && edit->window() == frame && edit->isVisible() && !edit->isReadOnly() ? edit
                                                                                                  : nullptr;
}

// The menu text of Undo or Redo with what it would undo or redo: "&Undo Delete Points\tCtrl+Z".
std::string UndoMenuText(const char* verb, const QString& what, const char* keys) {
    QString text = QString::fromLatin1(verb);
    if (!what.isEmpty())
        text += QLatin1Char(' ') + what;
    return (text + QLatin1Char('\t') + QString::fromLatin1(keys)).toStdString();
}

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

// How long a note in the status bar stays (ms).
constexpr int kStatusNoteMs = 8000;

// "1 point imported", "1,000 points imported": digits grouped in threes, whatever the locale.
QString ImportedText(std::size_t count) {
    const QString number = QLocale(QLocale::English, QLocale::UnitedStates).toString(qulonglong(count));
    return count == 1 ? QStringLiteral("1 point imported") : number + QStringLiteral(" points imported");
}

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
    setAcceptDrops(true); // point files, projects and CSV files (eventFilter)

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
    const std::pair<int, ProcessKind> processCommands[] = {
        {ID_PROCESS_MIX, ProcessKind::Mixing},  {ID_PROCESS_SENSIBLE, ProcessKind::Sensible},
        {ID_PROCESS_COIL, ProcessKind::Coil},   {ID_PROCESS_EVAPORATIVE, ProcessKind::Evaporative},
        {ID_PROCESS_STEAM, ProcessKind::Steam}, {ID_PROCESS_LOAD, ProcessKind::Load},
    };
    for (const auto& [id, kind] : processCommands) {
        OnCommand(id, [this, kind = kind] { OnProcess(kind); });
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

    m_history = new CPointHistory(m_doc, this);
    OnCommand(ID_EDIT_UNDO, &CMainFrame::OnEditUndo);
    OnUpdateCommand(ID_EDIT_UNDO, [this](CCmdUI* ui) {
        const QLineEdit* edit = TextInputWithKeys(m_keysWidget, this);
        const bool text = edit != nullptr && edit->isUndoAvailable();
        ui->Enable(text || m_history->Stack().canUndo());
        ui->SetText(
            UndoMenuText("&Undo", text ? QStringLiteral("Typing") : m_history->Stack().undoText(), "Ctrl+Z"));
    });
    OnCommand(ID_EDIT_REDO, &CMainFrame::OnEditRedo);
    OnUpdateCommand(ID_EDIT_REDO, [this](CCmdUI* ui) {
        const QLineEdit* edit = TextInputWithKeys(m_keysWidget, this);
        const bool text = edit != nullptr && edit->isRedoAvailable();
        ui->Enable(text || m_history->Stack().canRedo());
        ui->SetText(
            UndoMenuText("&Redo", text ? QStringLiteral("Typing") : m_history->Stack().redoText(), "Ctrl+Y"));
    });
    // The points of the output pane's current tab.
    OnCommand(ID_EDIT_CLEAR, [this] { m_outputView->OnDeletePoints(); });
    OnUpdateCommand(ID_EDIT_CLEAR, [this](CCmdUI* ui) { ui->Enable(m_outputView->HasSelectedPoints()); });
    OnCommand(ID_EDIT_CLEAR_ALL, [this] { m_outputView->OnClearPoints(); });
    OnUpdateCommand(ID_EDIT_CLEAR_ALL, [this](CCmdUI* ui) {
        ui->Enable(!m_doc.Points(m_outputView->CurrentListIsEnglish()).IsEmpty());
    });
    OnCommand(ID_EDIT_RECALL_POINT, [this] { m_outputView->OnRecallPoint(); });
    OnUpdateCommand(ID_EDIT_RECALL_POINT,
                    [this](CCmdUI* ui) { ui->Enable(m_outputView->PointToRecall().has_value()); });
    OnCommand(ID_FILE_EXPORT_POINTS, &CMainFrame::OnFileExportPoints);
    OnUpdateCommand(ID_FILE_EXPORT_POINTS, [this](CCmdUI* ui) {
        ui->Enable(!m_doc.m_siPoints.IsEmpty() || !m_doc.m_englishPoints.IsEmpty());
    });
    OnCommand(ID_FILE_IMPORT_STATES, &CMainFrame::OnFileImportStates);

    CreateClient();
    CreateChart();
    CreateToolBar();
    CreateStatusBar();
    CreateMenu();

    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    qApp->installEventFilter(this);
    m_doc.onStateChanged = [this] { UpdateTitle(); };
    // Ready for typing: the first input has the keys when the window comes up.
    if (CNumericEdit* first = m_inputView->MainPage().Input(1)) {
        first->setFocus(Qt::OtherFocusReason);
        m_keysWidget = first;
    }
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
    delete m_chartDock; // the chart view leaves the document as it goes
    m_chartDock = nullptr;
    m_chartView = nullptr;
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
    m_outputView->m_processUnitsEnglish = [this] { return !m_inputView->MainPage().m_isSI; };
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

// ---- Processes --------------------------------------------------------------------------------

void CMainFrame::ProcessStartRows(bool twoPoints, bool& english, int& rowA, int& rowB) const {
    english = false;
    rowA = 0;
    rowB = 0;
    const CTavrelOutputView* out = m_outputView;
    if (out != nullptr)
        english = out->m_tabs.GetCurTab() == 1;
    const int count =
        static_cast<int>(english ? m_doc.m_englishPoints.GetCount() : m_doc.m_siPoints.GetCount());
    if (out != nullptr) {
        const CGridCtrlEx& grid = english ? out->m_gridEnglish : out->m_gridSI;
        for (int row = 1; row <= count && row < grid.GetRowCount(); ++row) {
            bool selected = false;
            for (int col = 0; col < grid.GetColumnCount() && !selected; ++col)
                selected = grid.IsCellSelected(row, col);
            if (!selected)
                continue;
            if (rowA == 0)
                rowA = row;
            else if (rowB == 0)
                rowB = row;
        }
    }
    if (rowA == 0) {
        // Nothing selected: the newest point enters (and the one before it is stream A of a mix).
        rowA = twoPoints ? std::max(count - 1, 1) : count;
        rowB = count;
    } else if (rowB == 0) {
        rowB = count;
    }
}

void CMainFrame::OnProcess(ProcessKind kind) {
    bool english = false;
    int rowA = 0;
    int rowB = 0;
    ProcessStartRows(kind == ProcessKind::Mixing || kind == ProcessKind::Load, english, rowA, rowB);
    CProcessDialog dialog(m_doc, kind, english, rowA, rowB, this);
    const std::size_t before = m_doc.Points(dialog.IsEnglish()).GetCount();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The property table shows the leaving state, the point the process added (a load adds none).
    const CPointList& points = m_doc.Points(dialog.IsEnglish());
    if (points.GetCount() > before) {
        m_inputView->MainPage().ShowState(points.GetAt(points.GetCount() - 1)->m_properties,
                                          dialog.IsEnglish());
    }
}

// The chart view sits in a dock on the right, beside the input and output views; the commands
// that change it work whether or not it is the active view.
void CMainFrame::CreateChart() {
    m_chartView = new CChartView(nullptr, &m_doc);
    m_chartView->Attach(m_outputView, &m_inputView->MainPage());
    m_chartDock = new QDockWidget(QStringLiteral("Chart"), this);
    m_chartDock->setObjectName(QStringLiteral("chartDock"));
    m_chartDock->setWidget(m_chartView);
    m_chartDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, m_chartDock);
    m_chartDock->hide();
    connect(m_chartDock, &QDockWidget::dockLocationChanged, this, [this] {
        if (!m_placingChart && m_chartDock->isVisible()) {
            m_chartPlacedByUser = true;
        }
    });
    connect(m_chartDock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (!m_placingChart && floating) {
            m_chartPlacedByUser = true;
        }
    });

    OnCommand(ID_VIEW_CHART, &CMainFrame::OnViewChart);
    OnUpdateCommand(ID_VIEW_CHART, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(m_chartDock->isVisibleTo(this) ? 1 : 0);
    });
    OnCommand(ID_VIEW_CHART_MOLLIER, [this] { m_chartView->SetMollier(!m_chartView->IsMollier()); });
    OnUpdateCommand(ID_VIEW_CHART_MOLLIER, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(m_chartView->IsMollier() ? 1 : 0);
    });
    OnCommand(ID_VIEW_CHART_JOIN, [this] { m_chartView->SetJoinPoints(!m_chartView->JoinsPoints()); });
    OnUpdateCommand(ID_VIEW_CHART_JOIN, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(m_chartView->JoinsPoints() ? 1 : 0);
    });
    OnCommand(ID_VIEW_CHART_FIT, [this] { m_chartView->FitToPoints(); });
    OnCommand(ID_VIEW_CHART_RESET, [this] { m_chartView->ResetRange(); });
    OnCommand(ID_FILE_EXPORT_CHART, [this] { m_chartView->OnFileExportChart(); });
    for (int id : {ID_VIEW_CHART_FIT, ID_VIEW_CHART_RESET, ID_FILE_EXPORT_CHART}) {
        OnUpdateCommand(id, [](CCmdUI* ui) { ui->Enable(true); });
    }
}

void CMainFrame::OnViewChart() {
    if (m_chartDock->isVisibleTo(this)) {
        m_chartDock->hide(); // the input view takes over if the chart was active (eventFilter)
        return;
    }
    ShowChart(true);
}

int CMainFrame::InputAreaNeeds() const {
    // The caption, the page at its template size and a few more rows of its property table.
    const CGridCtrl* grid = m_inputView != nullptr ? m_inputView->MainPage().ResultGrid() : nullptr;
    const int rows = grid != nullptr ? kPropertyRowsShown * grid->GetRowHeight(1) : 0;
    return CCaptionSplWnd::kCaptionHeight + 2 * (2 * CSplWnd::kBorder) + CSplWnd::kBar + rows +
           (m_inputView != nullptr ? m_inputView->PageAreaMinimumSize().height() : 0);
}

bool CMainFrame::ChartFitsBeside() const {
    const int page = m_inputView != nullptr ? m_inputView->PageAreaMinimumSize().width() : 0;
    return width() >= page + kChartDockWidth + 2 * (2 * CSplWnd::kBorder) + 8;
}

void CMainFrame::PlaceChartDock() {
    if (m_chartPlacedByUser || m_chartDock->isFloating()) {
        return;
    }
    m_placingChart = true;
    if (ChartFitsBeside()) {
        if (dockWidgetArea(m_chartDock) != Qt::RightDockWidgetArea) {
            addDockWidget(Qt::RightDockWidgetArea, m_chartDock);
        }
        // The chart gets a good part of the window's width, not the dock's smallest.
        resizeDocks({m_chartDock}, {std::max(kChartDockWidth, width() * 2 / 5)}, Qt::Horizontal);
    } else {
        if (dockWidgetArea(m_chartDock) != Qt::BottomDockWidgetArea) {
            addDockWidget(Qt::BottomDockWidgetArea, m_chartDock);
        }
        // Below the panes the chart takes what the input area does not need. In a window too short
        // for the output pane as well, the chart takes the pane's place (Show/Hide Output Pane
        // brings it back; hiding the chart does too).
        // The room of the panes and the dock: the window less its bars (laid out or not yet).
        const auto barHeight = [](const QWidget* bar) {
            return bar != nullptr && bar->isVisible() ? bar->sizeHint().height() : 0;
        };
        const int client = height() - barHeight(menuBar()) - barHeight(statusBar()) -
                           barHeight(m_wndToolBar) - barHeight(m_wndFakeBar);
        const int outputMin = m_outputView->HeightForRows(kMinOutputRows);
        int chart = client - InputAreaNeeds() - outputMin;
        if (chart < kChartDockHeight && m_wndSplitter->m_nHiddenRow == -1) {
            m_wndSplitter->HideRow(1);
            m_outputHiddenForChart = true;
            statusBar()->showMessage(
                QStringLiteral(
                    "The chart takes the output pane's place: Show/Hide Output Pane brings the pane back."),
                kStatusNoteMs);
        }
        if (m_wndSplitter->m_nHiddenRow != -1) {
            chart = client - InputAreaNeeds();
        }
        resizeDocks({m_chartDock}, {std::max(chart, kChartDockHeight / 2)}, Qt::Vertical);
    }
    m_placingChart = false;
}

void CMainFrame::ShowChart(bool activate) {
    m_placingChart = true;
    m_chartDock->show();
    m_placingChart = false;
    PlaceChartDock();
    if (activate) {
        SetActiveView(m_chartView);
        m_chartView->setFocus(Qt::OtherFocusReason);
    }
}

void CMainFrame::KeepOutputPaneHeight() {
    if (m_wndSplitter == nullptr || m_wndSplitter->m_nHiddenRow != -1 || m_wndSplitter->GetRowCount() != 2) {
        return;
    }
    // The splitter's own frame: a border around each pane and the bar between them.
    const int overhead = 2 * (2 * CSplWnd::kBorder) + CSplWnd::kBar;
    const int room = m_wndSplitter->height() - overhead;
    // Until the user chooses, the output pane leaves the input area what its page needs (the
    // inputs and the top of the property table, without scroll bars) and keeps at least its two
    // rows: the input area is where the work is done.
    const int fit = std::max(room - InputAreaNeeds(), m_outputView->HeightForRows(kMinOutputRows));
    const int output = m_outputPaneChosen ? m_outputPaneHeight : std::min(m_outputPaneHeight, fit);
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
            if (item.commandId == ID_VIEW_TOOLBAR || item.commandId == ID_VIEW_STATUS_BAR ||
                item.commandId == ID_VIEW_CHART || item.commandId == ID_VIEW_CHART_MOLLIER ||
                item.commandId == ID_VIEW_CHART_JOIN) {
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
    // A document with unsaved changes is marked, as desktop programs mark it: "*pts1.tvr - Tavrel".
    if (m_doc.IsModified()) {
        title.prepend(QLatin1Char('*'));
    }
    setWindowTitle(title + QStringLiteral(" - ") + LoadString(AFX_IDS_APP_TITLE));
}

bool CMainFrame::Execute(int id) {
    return m_commands->Execute(id);
}

bool CMainFrame::IsCommandEnabled(int id) const {
    return m_commands->Router().IsEnabled(id);
}

void CMainFrame::OnEditUndo() {
    if (QLineEdit* edit = TextInputWithKeys(m_keysWidget, this); edit != nullptr && edit->isUndoAvailable()) {
        edit->undo();
        return;
    }
    m_history->Stack().undo();
}

void CMainFrame::OnEditRedo() {
    if (QLineEdit* edit = TextInputWithKeys(m_keysWidget, this); edit != nullptr && edit->isRedoAvailable()) {
        edit->redo();
        return;
    }
    m_history->Stack().redo();
}

// ---- CSV export and import ------------------------------------------------------------------

CMainFrame::CsvFileHook CMainFrame::SetCsvFileHook(CsvFileHook hook) {
    return std::exchange(g_csvFileHook, std::move(hook));
}
CMainFrame::DialogHook CMainFrame::SetDialogHook(DialogHook hook) {
    return std::exchange(g_dialogHook, std::move(hook));
}
CMainFrame::ProgressHook CMainFrame::SetProgressHook(ProgressHook hook) {
    return std::exchange(g_progressHook, std::move(hook));
}

int CMainFrame::RunDialog(QDialog* dialog) {
    return g_dialogHook ? g_dialogHook(dialog) : dialog->exec();
}

QString CMainFrame::PromptCsvFile(bool open, const QString& proposed) {
    if (g_csvFileHook) {
        return g_csvFileHook(open, proposed);
    }
    QFileDialog dialog(this);
    dialog.setWindowTitle(open ? QStringLiteral("Import States") : QStringLiteral("Export Points"));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("CSV Files (*.csv)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!proposed.isEmpty()) {
        dialog.selectFile(proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void CMainFrame::OnFileExportPoints() {
    const bool english = m_outputView->CurrentListIsEnglish();
    CExportPointsDlg dialog(
        english ? QStringLiteral("English Unit results") : QStringLiteral("SI Unit results"), this);
    if (RunDialog(&dialog) != QDialog::Accepted) {
        return;
    }
    const quantities::PointListCsvStyle style = dialog.Style(english);
    QString title = QString::fromStdString(m_doc.GetTitle());
    if (title.isEmpty()) {
        title = LoadString(AFX_IDS_UNTITLED);
    }
    const QString path = PromptCsvFile(false, QFileInfo(title).completeBaseName() + QStringLiteral(".csv"));
    if (!path.isEmpty()) {
        ExportPointsFile(path, style);
    }
}

bool CMainFrame::ExportPointsFile(const QString& path, const quantities::PointListCsvStyle& style) {
    // The CSV over the point file it comes from would replace the saved points.
    if (CPrintableView::IsDocumentFile(&m_doc, path)) {
        return false;
    }
    std::vector<const MoistAirProperties*> si;
    std::vector<const MoistAirProperties*> english;
    si.reserve(m_doc.m_siPoints.GetCount());
    for (const CMoistAirPropObject* point : m_doc.m_siPoints) {
        si.push_back(&point->m_properties);
    }
    english.reserve(m_doc.m_englishPoints.GetCount());
    for (const CMoistAirPropObject* point : m_doc.m_englishPoints) {
        english.push_back(&point->m_properties);
    }
    std::ostringstream csv;
    quantities::WritePointListsCsv(csv, si, english, style);
    const std::string text = csv.str();
    // Written beside the target and renamed over it when complete: a failed export leaves an
    // existing file as it was. A FIFO or device is written into, never replaced.
    QString error;
    if (!WriteFileBytes(path, QByteArray::fromStdString(text), error)) {
        AfxMessageBox(QStringLiteral("The points could not be written to %1: %2")
                          .arg(QDir::toNativeSeparators(path), error),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CMainFrame::OnFileImportStates() {
    const QString path = PromptCsvFile(true, QString());
    if (!path.isEmpty()) {
        ImportStatesFile(path);
    }
}

bool CMainFrame::ImportStatesFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const auto cannotRead = [&path](const QString& reason) {
        AfxMessageBox(QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), reason),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    // Only a regular file, opened without waiting: a FIFO would hold the window until a writer
    // came, and a device such as /dev/zero would never end.
    struct stat st {};
    const int fd = safefile::OpenRegularFile(QFile::encodeName(path).toStdString(), st);
    if (fd < 0) {
        return cannotRead(errno == EINVAL ? QStringLiteral("it is not a regular file")
                                          : QString::fromLocal8Bit(std::strerror(errno)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannotRead(file.errorString());
    }
    if (st.st_size > kMaxImportBytes) {
        return cannotRead(QStringLiteral("it is too large to import (%1 MB; at most %2 MB)")
                              .arg((st.st_size + (1 << 20) - 1) >> 20)
                              .arg(kMaxImportBytes >> 20));
    }
    const QByteArray bytes = file.read(kMaxImportBytes + 1);
    file.close();
    if (bytes.size() > kMaxImportBytes) { // it grew while we read
        return cannotRead(
            QStringLiteral("it is too large to import (at most %1 MB)").arg(kMaxImportBytes >> 20));
    }

    // The progress dialog shows itself only when the import takes longer than half a second.
    QProgressDialog progress(QStringLiteral("Calculating the states of %1...").arg(name),
                             QStringLiteral("Cancel"), 0, 1000, this);
    progress.setWindowTitle(QStringLiteral("Import States"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    ImportProgress report = [&progress](double fraction) {
        progress.setValue(static_cast<int>(fraction * 1000.0));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    if (g_progressHook) {
        report = g_progressHook;
    }
    StateImport import = ImportStates(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                      name.toStdString(), report);
    progress.close();

    if (import.cancelled) {
        return false; // nothing is added
    }
    if (!import.error.empty()) {
        AfxMessageBox(QStringLiteral("The states of %1 could not be imported: %2")
                          .arg(name, QString::fromStdString(import.error)),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::size_t good = import.si.size() + import.english.size();
    if (!import.failures.empty()) {
        CImportReportDlg failures(import, name, this);
        if (RunDialog(&failures) != QDialog::Accepted || good == 0) {
            return false;
        }
    } else if (good == 0) {
        AfxMessageBox(QStringLiteral("%1 holds no states to import.").arg(name), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const bool onlyEnglish = import.si.empty();
    CPointHistory::ImportPoints(m_doc, std::move(import.si), std::move(import.english));
    m_outputView->m_tabs.SetCurTab(onlyEnglish ? 1 : 0);
    // The import says how it ended: "1,000 points imported".
    statusBar()->showMessage(ImportedText(good), kStatusNoteMs);
    return true;
}

// ---- Drag and drop --------------------------------------------------------------------------

QString CMainFrame::DroppedFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) {
        return {};
    }
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile()) {
        return {};
    }
    const QString path = url.toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("tvr") || suffix == QLatin1String("tavrel") ||
                   suffix == QLatin1String("csv")
               ? path
               : QString();
}

bool CMainFrame::OpenDroppedFile(const QString& path) {
    if (QFileInfo(path).suffix().toLower() == QLatin1String("csv")) {
        return ImportStatesFile(path);
    }
    if (m_app != nullptr) {
        return m_app->OpenDocumentFile(path); // asks "Save changes to %1?" first
    }
    return m_doc.OpenDocumentFile(QFileInfo(path).absoluteFilePath().toStdString());
}

// A point file or CSV file dragged over any part of the window is taken by the window, before an
// input or a table could take its name as text.
bool CMainFrame::HandleFileDrag(QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event); // DragEnter and DragMove derive from it
    const QString path = DroppedFile(drop->mimeData());
    if (path.isEmpty()) {
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        // Opened once the drag has ended: the save question and the import's dialogs are modal.
        QTimer::singleShot(0, this, [this, path] { OpenDroppedFile(path); });
    }
    return true;
}

void CMainFrame::OnViewOutputPane() {
    m_outputHiddenForChart = false; // the user decides from now on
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

// F6 and Shift+F6: the input view, the output pane and the chart take turns (the caption bar above
// the input view has nothing to do with the keyboard and is passed over).
void CMainFrame::OnNextPane(bool previous) {
    const bool outputShown = m_wndSplitter->m_nHiddenRow == -1;
    // The panes in turn: the input view, the output pane and the chart, those that are shown.
    std::vector<CView*> panes{m_inputView};
    if (outputShown) {
        panes.push_back(m_outputView);
    }
    if (m_chartDock != nullptr && m_chartDock->isVisibleTo(this)) {
        panes.push_back(m_chartView);
    }
    const auto at = std::find(panes.begin(), panes.end(), m_activeView);
    const std::size_t index = at == panes.end() ? 0 : static_cast<std::size_t>(at - panes.begin());
    const std::size_t n = panes.size();
    CView* next = panes[(index + (previous ? n - 1 : 1)) % n];
    SetActiveView(next);
    if (auto* widget = dynamic_cast<QWidget*>(next)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Help on what is in use -------------------------------------------------------------------

QString CMainFrame::HelpPageFor(const QWidget* widget) const {
    if (widget == nullptr) {
        return QStringLiteral("index.html");
    }
    // A dialog: the page about what it does.
    const QWidget* window = widget->window();
    if (window != this) {
        if (qobject_cast<const CProcessDialog*>(window) != nullptr) {
            return QStringLiteral("processes.html");
        }
        if (qobject_cast<const CExportPointsDlg*>(window) != nullptr ||
            qobject_cast<const CImportReportDlg*>(window) != nullptr) {
            return QStringLiteral("working-with-points.html");
        }
        if (qobject_cast<const QFileDialog*>(window) != nullptr) {
            return QStringLiteral("point-files.html");
        }
        const QString name = QString::fromLatin1(window->metaObject()->className());
        if (name.startsWith(QLatin1String("QPrint")) || name.startsWith(QLatin1String("QPageSetup"))) {
            return QStringLiteral("printing.html");
        }
        return QStringLiteral("index.html");
    }
    // A control of the window: the page about its part.
    const CPageMainProperties& page = m_inputView->MainPage();
    for (const QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
        if (w == page.ResultGrid()) {
            return QStringLiteral("properties.html");
        }
        if (w == page.GetDlgItemAs<QWidget>(IDC_PRESSURE) ||
            w == page.GetDlgItemAs<QWidget>(IDC_PRESSURE_UNIT)) {
            return QStringLiteral("inputs.html#altitude");
        }
        if (w == page.GetDlgItemAs<QWidget>(IDC_UNITS_SI) ||
            w == page.GetDlgItemAs<QWidget>(IDC_UNITS_ENGLISH) ||
            w == page.GetDlgItemAs<QWidget>(IDC_UNITS_GROUP)) {
            return QStringLiteral("units.html");
        }
        if (w == m_inputView) {
            return QStringLiteral("inputs.html");
        }
        if (w == m_outputView) {
            return QStringLiteral("working-with-points.html");
        }
        if (w == m_chartDock) {
            return QStringLiteral("chart.html");
        }
    }
    return QStringLiteral("getting-started.html");
}

void CMainFrame::OnContextHelp(const QWidget* widget) {
    const QString contents = m_app != nullptr ? m_app->HelpContentsPath() : QString();
    if (!contents.isEmpty()) {
        CHelpViewer::ShowTopic(contents, HelpPageFor(widget));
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
        if (w == m_chartView && m_chartView != nullptr) {
            return m_chartView;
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
    // The menu bar holds the keys only while its menus are used; the control before it still
    // decides what Undo means.
    if (qobject_cast<QMenuBar*>(now) == nullptr) {
        m_keysWidget = now;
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
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this && HandleFileDrag(event)) {
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // F1, in this window or a dialog over it: the page about the control or dialog in use. The
        // key is used up where it first arrives (the control with the keys).
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr &&
            (widget->window() == this || widget->window()->parentWidget() == this ||
             widget->window() == QApplication::activeModalWidget()) &&
            qobject_cast<CHelpWindow*>(widget->window()) == nullptr) {
            OnContextHelp(widget);
            return true;
        }
    }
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
    } else if (event->type() == QEvent::Hide && watched == m_chartDock && m_chartDock != nullptr &&
               m_activeView == m_chartView) {
        // The chart was hidden (the toggle or the dock's own close button): the commands go to
        // the input view again.
        SetActiveView(m_inputView);
        m_inputView->setFocus(Qt::OtherFocusReason);
    }
    if (event->type() == QEvent::Hide && watched == m_chartDock && m_outputHiddenForChart) {
        // The output pane comes back to the place the chart took.
        m_outputHiddenForChart = false;
        if (m_wndSplitter->m_nHiddenRow != -1) {
            m_wndSplitter->ShowRow();
        }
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

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A window made narrow (or wide again) moves the chart below the panes (or beside them).
    if (m_chartDock != nullptr && m_chartDock->isVisible() && !m_chartPlacedByUser &&
        !m_chartDock->isFloating()) {
        const Qt::DockWidgetArea wanted =
            ChartFitsBeside() ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea;
        if (dockWidgetArea(m_chartDock) != wanted) {
            QTimer::singleShot(0, this, &CMainFrame::PlaceChartDock);
        }
    }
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
