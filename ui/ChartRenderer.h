// Drawing the psychrometric chart: the scene (lines, points, range, orientation), its layout on a
// rectangle, and one drawing routine for the screen, image files, SVG, PDF and paper. The drawing
// goes through a canvas in named groups ("saturation", "rh-50", "point-3", ...), so that an SVG
// file keeps every line and marker findable by id and class.
#pragma once

#include "doc/CTavrelDoc.h"
#include "engine/StandardAtmosphere.h"
#include "quantities/ChartCurves.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

/// One point of the document as the chart shows it.
struct ChartPoint {
    double t = 0.0;             ///< Tdb, display units
    double w = 0.0;             ///< W, display units
    int number = 0;             ///< its row in the output table (1 = oldest)
    bool otherPressure = false; ///< computed at a pressure other than the chart's
};

/// A process of the document as the chart draws it: a polyline in (Tdb, W) display units from
/// its entering to its leaving state, labelled with its number.
struct ChartProcessLine {
    int number = 0;
    std::vector<std::pair<double, double>> path; ///< (Tdb, W), display units
    std::vector<std::pair<double, double>> feed; ///< mixing: from stream B to the mix; else empty
};

/// What one drawing of the chart shows.
struct ChartScene {
    const ChartFamilies* families = nullptr; ///< the lines (may be null: axes and points only)
    ChartRange range;
    bool english = false;
    bool mollier = false; ///< W to the right and Tdb up (h–x), instead of Tdb right and W up
    double pMPa = atmosphere::kStandardPressureMPa;
    std::vector<ChartPoint> points;          ///< oldest first
    std::vector<int> selected;               ///< indices into points, ascending
    bool joinPoints = false;                 ///< a line from each point to the next
    std::vector<ChartProcessLine> processes; ///< the processes of the points shown
    QString title;                           ///< drawn above the plot

    bool IsSelected(int index) const;
};

/// Points of a document list for the chart: converted to the chart's units, numbered by their row,
/// marked where their pressure differs from pMPa.
std::vector<ChartPoint> ChartPointsOf(const CPointList& list, bool listEnglish, bool english, double pMPa);
/// The lines of the processes whose points are in the list shown (listEnglish), in the chart's
/// units: straight for mixing (from each stream to the mix), sensible heating and cooling, steam
/// and loads; the coil from the entering state through the leaving state on to the ADP; the
/// evaporative line along the entering wet bulb.
std::vector<ChartProcessLine> ChartProcessLinesOf(const std::vector<CProcessRecord>& processes,
                                                  bool listEnglish, bool english);
/// The chart's pressure: that of the newest point of the list, or `fallbackMPa` without points.
double ChartPressureOf(const CPointList& list, bool listEnglish, double fallbackMPa);
/// "Psychrometric Chart  P = 1.01325 bar" (English: psi).
QString ChartTitle(double pMPa, bool english);
/// The range that holds every point with a margin, or the default range without points.
ChartRange FitRange(const std::vector<ChartPoint>& points, bool english);

/// Where the chart sits on a rectangle, and the mapping between chart values and device places.
struct ChartLayout {
    QRectF bounds;    ///< the whole drawing
    QRectF plot;      ///< the area inside the axes
    QRectF titleRect; ///< where the title goes
    ChartRange range;
    bool mollier = false;

    /// Device place of (Tdb, W) in display units.
    QPointF Map(double t, double w) const;
    /// (Tdb, W) of a device place.
    std::pair<double, double> Unmap(const QPointF& place) const;
};
ChartLayout LayoutChart(const QRectF& bounds, const ChartScene& scene);

/// The device polyline of a line of the chart (not clipped).
QPolygonF CurvePolygon(const ChartCurve& curve, const ChartLayout& layout);
/// The pieces of a polyline inside `clip`.
std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& clip);

/// Where a drawing goes. Everything is drawn in groups; the painter of a group is valid until
/// EndGroup. Ids are unique in a drawing; a class may name several kinds ("marker newest").
class ChartCanvas {
public:
    virtual ~ChartCanvas();
    virtual QPainter& BeginGroup(const QString& id, const QString& className) = 0;
    virtual void EndGroup() = 0;
    /// Whether every marker needs a group of its own (a file that names them). Otherwise the
    /// plain markers are drawn together, as fast as the screen needs them.
    virtual bool GroupsEachMarker() const { return true; }
};

/// A canvas that draws on one painter (screen, image, PDF, printer).
class ChartPainterCanvas : public ChartCanvas {
public:
    explicit ChartPainterCanvas(QPainter& painter) : m_painter(painter) {}
    QPainter& BeginGroup(const QString& id, const QString& className) override;
    void EndGroup() override;
    bool GroupsEachMarker() const override { return false; }

private:
    QPainter& m_painter;
};

/// Draws the scene on `canvas` in `layout`.
void RenderChart(ChartCanvas& canvas, const ChartScene& scene, const ChartLayout& layout);

/// The index of the point whose marker lies within `radius` device units of `place` (the
/// nearest), or -1.
int HitPoint(const ChartScene& scene, const ChartLayout& layout, const QPointF& place, double radius);

/// Where a point is drawn: its place, or for a point outside the range the place on the plot's
/// edge where its arrow goes (outside true).
QPointF MarkerPlace(const ChartPoint& point, const ChartLayout& layout, bool* outside = nullptr);

/// A printed page: the title block (document title, pressure, date, "Tavrel") above the chart.
/// `page` is in the painter's units, which are taken as pixels of 96 per inch.
void RenderChartPage(QPainter& painter, const QRectF& page, const ChartScene& scene,
                     const QString& documentTitle, const QString& date);
