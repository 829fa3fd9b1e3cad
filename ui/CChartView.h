// The chart view: the points of the output pane's current tab on a psychrometric chart at the
// pressure of the newest point (or of the input page without points), in the input page's units.
// Wheel zooms, drag pans, a click on a marker selects its row, Ctrl+click on an empty place puts
// that state into the input page as (Tdb, W, P); the keys do the same (arrows pan, + and - zoom,
// Home returns to the default range, Page Up/Down select the previous/next point). Hovering shows
// the state under the pointer. It prints and previews through the views' print loop on one page
// with a title block.
#pragma once

#include "platform/CViewPrinting.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocument.h"
#include "ui/ChartExport.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CPageMainProperties;
class CTavrelDoc;
class CTavrelOutputView;

class CChartView : public QWidget, public CView, public CCmdTarget, public CPrintableView {
    Q_OBJECT
public:
    /// Index of (Tdb, W, P) in the input page's function list.
    static constexpr int kFunctionTdbWP = 3;
    /// A marker within this many pixels of a click is hit.
    static constexpr double kHitRadius = 7.0;
    /// Height of the readout's two lines under the chart (pixels).
    static constexpr int kReadoutHeight = 34;

    explicit CChartView(QWidget* parent = nullptr, CTavrelDoc* doc = nullptr);
    ~CChartView() override;

    /// The output pane whose current tab gives the points and the selection, and the input page
    /// that gives the units and the pressure (both may be null; not owned).
    void Attach(CTavrelOutputView* output, CPageMainProperties* page);

    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;
    void OnDocumentNew() override;
    void OnDocumentOpened() override;

    // Settings (the profile keeps them).
    bool IsMollier() const { return m_mollier; }
    void SetMollier(bool mollier);
    bool JoinsPoints() const { return m_join; }
    void SetJoinPoints(bool join);

    /// The range shown now, in display units.
    const ChartRange& Range() const { return m_range; }
    void SetRange(const ChartRange& range);
    void FitToPoints();
    void ResetRange();
    /// Zooms by `factor` (> 1 zooms in) about the device place `centre`.
    void ZoomAt(const QPointF& centre, double factor);
    /// Moves the view by a device distance (the chart follows the pointer).
    void PanBy(const QPointF& delta);

    /// The scene as it is drawn now, and its layout in the view (for tests and printing).
    const ChartScene& Scene();
    ChartLayout Layout();

    /// The readout of the state under the pointer ("" when the pointer is not over the plot).
    QString Readout() const { return m_readout; }
    /// Shows the state at a device place in the readout; returns whether there is one.
    bool HoverAt(const QPointF& place);

    /// Selects point `index` (0 = the first of the tab): its row in the output pane too.
    void SelectPoint(int index);
    /// Puts the state at a device place into the input page as (Tdb, W, P); false where the
    /// chart has no state.
    bool TakeStateAt(const QPointF& place);

    // Commands.
    void OnEditCopy();
    void OnFileExportChart();
    /// Asks where and how large to export: (path, size) -> false when cancelled. Empty: the
    /// file dialog and, for PNG, the size question.
    using ExportDialogHook = std::function<bool(QString& path, ChartFileSize& size)>;
    static ExportDialogHook SetExportDialogHook(ExportDialogHook hook);

    // Printing: one page, the title block above the chart.
    CGridCtrl* GetPrintGrid() override { return nullptr; }
    QString PrintSubject() const override { return QStringLiteral("Chart"); }
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(QPainter* dc, CPrintInfo* pInfo) override;
    void OnPrint(QPainter* dc, CPrintInfo* pInfo) override;
    void OnEndPrinting(QPainter* dc, CPrintInfo* pInfo) override;

    /// Recomputations of the line families so far (the cache's count).
    int FamilyComputations() const { return m_cache.Computations(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CTavrelDoc* Document() const;
    bool ShowsEnglishPoints() const;
    bool InputIsEnglish() const;
    double InputPressureMPa() const;
    /// Brings the scene up to date: units, points, pressure, lines, selection.
    void UpdateScene();
    void ReadSelection();
    void Changed();
    QRectF ChartRect() const;

    CChartCurveCache m_cache;
    ChartScene m_scene;
    ChartRange m_range;
    bool m_rangeSet = false; ///< the user zoomed, panned or fitted (kept across point changes)
    bool m_english = false;  ///< unit system of m_range
    bool m_mollier = false;
    bool m_join = false;
    bool m_pointsDirty = true;
    QPointer<CTavrelOutputView> m_output;
    QPointer<CPageMainProperties> m_page;
    QString m_readout;
    bool m_dragging = false;
    QPointF m_dragFrom;
};
