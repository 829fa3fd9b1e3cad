// The main window: menu 130, toolbar, spacer bar and status bar around two nested splitters that
// hold the caption view and the input view above the output view. It routes every command along
// the active view, the document, itself and the application, and keeps its title as
// "<document> - Tavrel".
#pragma once

#include "platform/core/CCmdTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class CCaptionSplWnd;
class CCaptionView;
class CChartView;
class CCommandBinder;
class CFakeBar;
class CSplWnd;
class CTavrelApp;
class CTavrelDoc;
class CTavrelOutputView;
class CPointHistory;
class CTavrelView;
class CView;
class QDialog;
class QMimeData;
namespace quantities {
struct PointListCsvStyle;
}
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;
enum class ProcessKind;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    /// Smallest size the user can give the window (pixels).
    static constexpr int kMinTrackWidth = 640;
    static constexpr int kMinTrackHeight = 480;
    /// Ideal height of the output pane before the window is first shown (pixels).
    static constexpr int kOutputPaneIdealHeight = 200;
    static constexpr int kMinPaneHeight = 10;
    /// Width the chart's dock gets at least when it is shown (pixels).
    static constexpr int kChartDockWidth = 480;
    /// Height the chart's dock gets at least when it is shown below the panes (pixels).
    static constexpr int kChartDockHeight = 160;
    /// Rows of the property table the input area shows beyond the page's template size.
    static constexpr int kPropertyRowsShown = 2;
    /// Result rows the output pane shows until the user drags its bar (a few past the newest).
    static constexpr int kOutputRowsShown = 9;
    /// Rows each pane keeps at the smallest window: the input area its caption and inputs, the
    /// output pane its caption, tabs, header and two rows.
    static constexpr int kMinInputPaneHeight = 150;
    static constexpr int kMinOutputRows = 2;

    /// Builds the frame, its bars, splitters and views over `doc` (not owned). `app` routes the
    /// commands that need neither document nor view (may be null in tests of the frame alone).
    CMainFrame(CTavrelDoc& doc, CTavrelApp* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Parts of the frame.
    CSplWnd& OuterSplitter() const { return *m_wndSplitter; }
    CCaptionSplWnd& CaptionSplitter() const { return *m_wndCaptionSplitter; }
    CCaptionView* CaptionView() const { return m_captionView; }
    CTavrelView* InputView() const { return m_inputView; }
    CTavrelOutputView* OutputView() const { return m_outputView; }
    /// The chart view, in a dock beside the input and output views (hidden at first).
    CChartView* ChartView() const { return m_chartView; }
    QDockWidget* ChartDock() const { return m_chartDock; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    CFakeBar* FakeBar() const { return m_wndFakeBar; }
    CCommandBinder* Commands() const { return m_commands; }
    /// The menu action of a command (the first one bound), or nullptr.
    QAction* MenuAction(int commandId) const;
    /// The toolbar button of a command, or nullptr.
    QAction* ToolbarAction(int commandId) const;
    /// The key-state pane of ID_INDICATOR_CAPS, _NUM or _SCRL, or nullptr.
    QLabel* Indicator(int indicatorId) const;
    /// The text of the status bar's message pane now ("Ready" while idle).
    QString StatusMessage() const;

    /// The view that receives commands first: the input view at start, then the view that last
    /// took the keyboard focus.
    CView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CView* view);

    /// The window title from the document: "<title> - Tavrel".
    void UpdateTitle();
    /// Rewrites the recent-file entries of the File menu from the application's list.
    void UpdateRecentFileMenu();

    /// Runs command `id` along the command chain; returns whether a handler ran.
    bool Execute(int id);
    bool IsCommandEnabled(int id) const;

    /// The undo history of the document's points.
    CPointHistory* History() const { return m_history; }

    /// Frame commands.
    void OnViewOutputPane();
    /// Edit > Undo and Redo: the text of a focused input that can undo its typing, else the
    /// points' history.
    void OnEditUndo();
    void OnEditRedo();
    /// File > Export Points: the dialog, a file name, the CSV.
    void OnFileExportPoints();
    /// File > Import States: a file name, then ImportStatesFile.
    void OnFileImportStates();
    /// Imports the states of a CSV file as points (progress with Cancel, failed rows listed, the
    /// good ones added after confirming, as one undoable step). Returns whether points were added.
    bool ImportStatesFile(const QString& path);
    /// The largest CSV file Import States reads (64 MiB, some three million states): the whole
    /// file is held in memory, and its points after it.
    static constexpr qint64 kMaxImportBytes = qint64{64} << 20;
    /// Writes the points as CSV (replacing the file only when complete); a failure is reported.
    bool ExportPointsFile(const QString& path, const quantities::PointListCsvStyle& style);
    /// The point file (.tvr) or CSV file (.csv) a drag brings, or an empty string.
    static QString DroppedFile(const QMimeData* mime);
    /// A dropped file: a point file is opened (after the save question), a CSV file imported.
    bool OpenDroppedFile(const QString& path);

    // Hooks for tests: the CSV file dialog, the modal dialogs of export and import, and the
    // import's progress (in place of the progress dialog). Each returns the previous hook.
    using CsvFileHook = std::function<QString(bool open, const QString& proposed)>;
    static CsvFileHook SetCsvFileHook(CsvFileHook hook);
    using DialogHook = std::function<int(QDialog* dialog)>;
    static DialogHook SetDialogHook(DialogHook hook);
    using ProgressHook = std::function<bool(double fraction)>;
    static ProgressHook SetProgressHook(ProgressHook hook);
    /// Shows or hides the chart view (a shown chart becomes the active view).
    void OnViewChart();
    /// Shows the chart view; with `activate` it becomes the active view and takes the focus.
    void ShowChart(bool activate);
    void OnHelpReportBug();
    void OnHelpRequestFeature();
    void OnHelpNews();
    void OnNextPane(bool previous);
    /// Process menu: opens the dialog of a process with the selected rows of the output pane's
    /// current table as its entering points (or the newest points).
    void OnProcess(ProcessKind kind);
    /// The entering points a process dialog starts from: the unit system of the output pane's
    /// current table and its first two selected rows (the newest points when none is selected).
    void ProcessStartRows(bool twoPoints, bool& english, int& rowA, int& rowB) const;

    /// The help page about `widget` (a control of this window or of a dialog over it): "chart.html",
    /// "processes.html", ... ("index.html" when no page is about it).
    QString HelpPageFor(const QWidget* widget) const;
    /// F1: the help page of the control or dialog in use.
    void OnContextHelp(const QWidget* widget);

    /// The program ends when this window closes (the running program; tests leave it off).
    void SetQuitOnClose(bool quit) { m_quitOnClose = quit; }

    /// The support mail address as a mailto: link, and the news page (build configuration).
    static QString SupportMailUrl();
    static QString NewsPageUrl();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateClient();
    void CreateMenu();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateChart();
    QAction* MakeAction(int id, const QString& text, QObject* parent);
    void OnFocusChanged(QWidget* old, QWidget* now);
    CView* ViewOf(QWidget* widget) const;
    void TrackKeyStates(const QKeyEvent* event);
    void KeepOutputPaneHeight();
    /// Beside the panes while the window has room for both the input page and the chart, below
    /// them in a narrow window (the inputs keep their width); a dock the user moved stays.
    void PlaceChartDock();
    bool ChartFitsBeside() const;
    /// Height the input area needs for its inputs and a few rows of the property table (pixels).
    int InputAreaNeeds() const;
    void OnSplitterDragged();
    void ReturnFocusAfterModal();
    void SetIndicator(int index, bool on);
    QString PromptCsvFile(bool open, const QString& proposed);
    int RunDialog(QDialog* dialog);
    bool HandleFileDrag(QEvent* event);

    CTavrelDoc& m_doc;
    CTavrelApp* m_app;
    CCommandBinder* m_commands = nullptr;

    QToolBar* m_wndToolBar = nullptr;
    CFakeBar* m_wndFakeBar = nullptr;
    QLabel* m_messagePane = nullptr;
    std::array<QLabel*, 3> m_indicators{};
    std::array<bool, 3> m_keyStateKnown{};

    CSplWnd* m_wndSplitter = nullptr;
    CCaptionSplWnd* m_wndCaptionSplitter = nullptr;
    CCaptionView* m_captionView = nullptr;
    CTavrelView* m_inputView = nullptr;
    CTavrelOutputView* m_outputView = nullptr;
    CView* m_activeView = nullptr;
    CPointHistory* m_history = nullptr;
    CChartView* m_chartView = nullptr;
    QDockWidget* m_chartDock = nullptr;

    QMenu* m_fileMenu = nullptr;
    std::array<QAction*, 4> m_recentActions{};
    std::vector<std::pair<int, QAction*>> m_menuActions;
    std::vector<std::pair<int, QAction*>> m_toolbarActions;
    bool m_quitOnClose = false;
    int m_outputPaneHeight = 0;
    bool m_outputPaneChosen = false; // dragged by the user (now or in an earlier session)
    bool m_focusReturnQueued = false;
    bool m_chartPlacedByUser = false; // the user dragged the chart's dock elsewhere
    bool m_placingChart = false;
    bool m_outputHiddenForChart = false; // the chart took the output pane's place
    QPointer<QWidget> m_keysWidget;      // the control of this window that has (or last had) the keys
};
