// The main window: menu 130, toolbar, spacer bar and status bar around two nested splitters that
// hold the caption view and the input view above the output view. It routes every command along
// the active view, the document, itself and the application, and keeps its title as
// "<document> - Tavrel".
#pragma once

#include "platform/core/CCmdTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class CCaptionSplWnd;
class CCaptionView;
class CCommandBinder;
class CFakeBar;
class CSplWnd;
class CTavrelApp;
class CTavrelDoc;
class CTavrelOutputView;
class CTavrelView;
class CView;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    /// Smallest size the user can give the window (pixels).
    static constexpr int kMinTrackWidth = 640;
    static constexpr int kMinTrackHeight = 480;
    /// Ideal height of the output pane before the window is first shown (pixels).
    static constexpr int kOutputPaneIdealHeight = 200;
    static constexpr int kMinPaneHeight = 10;
    /// Result rows the output pane shows until the user drags its bar (a few past the newest).
    static constexpr int kOutputRowsShown = 9;
    /// Rows each pane keeps at the smallest window: the input area its caption and inputs, the
    /// output pane its caption, tabs, header and two rows.
    static constexpr int kMinInputPaneHeight = 150;
    static constexpr int kMinOutputRows = 2;

    /// Height the output pane keeps while the window is resized (the user's, from the profile,
    /// once the bar has been dragged).
    int OutputPaneHeight() const { return m_outputPaneHeight; }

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

    /// Frame commands.
    void OnViewOutputPane();
    void OnHelpReportBug();
    void OnHelpRequestFeature();
    void OnHelpNews();
    void OnNextPane(bool previous);

    /// The program ends when this window closes (the running program; tests leave it off).
    void SetQuitOnClose(bool quit) { m_quitOnClose = quit; }

    /// The support mail address as a mailto: link, and the news page (build configuration).
    static QString SupportMailUrl();
    static QString NewsPageUrl();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateClient();
    void CreateMenu();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* MakeAction(int id, const QString& text, QObject* parent);
    void OnFocusChanged(QWidget* old, QWidget* now);
    CView* ViewOf(QWidget* widget) const;
    void TrackKeyStates(const QKeyEvent* event);
    void KeepOutputPaneHeight();
    void OnSplitterDragged();
    void ReturnFocusAfterModal();
    void SetIndicator(int index, bool on);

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

    QMenu* m_fileMenu = nullptr;
    std::array<QAction*, 4> m_recentActions{};
    std::vector<std::pair<int, QAction*>> m_menuActions;
    std::vector<std::pair<int, QAction*>> m_toolbarActions;
    bool m_quitOnClose = false;
    int m_outputPaneHeight = 0;
    bool m_outputPaneChosen = false; // dragged by the user (now or in an earlier session)
    bool m_focusReturnQueued = false;
};
