/*
 * Draws a psychrometric chart with QPainter and tells which point lies under a place on it. Stored
 * records first become points, process lines, a pressure and a range in display units; LayoutChart
 * then fixes the plot rectangle, and Map and Unmap convert between chart values and pixels.
 * RenderChart paints the scene back to front through a ChartCanvas in named groups, handing one
 * LabelPlacer along so that line labels keep clear of one another. Drawing and hit testing both
 * use MarkerPlace, so a click is tested where the marker was painted.
 */
#include "ui/ChartRenderer.h"

#include "engine/MoistAirCalculator.h"

#include "engine/UnitConversion.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Font sizes in pixels (device independent: the same on screen, in files and on paper, where
// the painter's units are pixels of 96 per inch).
constexpr int kTitlePixels = 14;
// LayoutChart measures the tick and axis title fonts to reserve room around the plot, and DrawAxes
// paints with the same sizes. A size changed here moves both together.
constexpr int kAxisTitlePixels = 12;
constexpr int kTickPixels = 11;
constexpr int kLabelPixels = 10;
constexpr double kMargin = 8.0;
constexpr double kTickLength = 4.0;
// Markers, device units.
constexpr double kMarkerRadius = 3.5;
// Also the distance from a marker to its number, and the unit of the room RenderChart reserves
// around a marker. A larger value therefore pushes the line labels further away too.
constexpr double kNewestRadius = 6.0;
// Larger than kNewestRadius, so the selection ring stays visible around the newest point's bigger
// marker.
constexpr double kSelectedRadius = 8.0;
// Both the length of an edge arrow and the width of its base.
constexpr double kArrowSize = 9.0;
// Up to this many points every marker is numbered; beyond, only the newest and the selected.
constexpr std::size_t kNumberedPointLimit = 50;
// Length of the enthalpy lines drawn on beyond saturation, where their scale values stand.
constexpr double kEnthalpyScaleLength = 14.0;

// The line colours double as the colours of the value labels and of the scale titles in the
// corner, which is how a reader tells which number belongs to which family.
const QColor kSaturationColour(0, 40, 140);
const QColor kRHColour(40, 90, 200);
const QColor kWetBulbColour(0, 130, 60);
const QColor kEnthalpyColour(170, 90, 0);
const QColor kVolumeColour(130, 40, 150);
const QColor kGridColour(215, 215, 215);
const QColor kAxisColour(60, 60, 60);
const QColor kMarkerColour(20, 20, 120);
const QColor kNewestColour(220, 30, 30);
const QColor kSelectedColour(255, 160, 0);
const QColor kJoinColour(90, 90, 90);

// The size is set in pixels, not points. QFontMetricsF is used here without a paint device, and a
// point size would then be measured at the screen's resolution and could differ from the text
// drawn in a file.
QFont PixelFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString TemperatureUnit(bool english) {
    return english ? QStringLiteral("°F") : QStringLiteral("°C");
}
QString HumidityUnit(bool english) {
    return english ? QStringLiteral("gr/lb") : QStringLiteral("g/kg");
}
QString EnthalpyUnit(bool english) {
    return english ? QStringLiteral("Btu/lb") : QStringLiteral("kJ/kg");
}
QString VolumeUnit(bool english) {
    return english ? QStringLiteral("ft³/lb") : QStringLiteral("m³/kg");
}

// Six significant digits hide the rounding left by multiplying a step: 3 * 0.1 is
// 0.30000000000000004 but reads "0.3".
QString Number(double v) {
    // A tick at zero can come out as a tiny remainder or a negative zero; without this it could be
    // labelled "-0" or in exponent form.
    if (std::fabs(v) < 1e-9) {
        v = 0.0;
    }
    return QString::number(v, 'g', 6);
}

// Multiples of `step` within [lo, hi], both ends included. For lo = -10, hi = 55 and step = 5, k
// runs from -2 to 11 and gives 14 ticks from -10 to 55.
std::vector<double> Ticks(double lo, double hi, double step) {
    std::vector<double> ticks;
    // Written as negated comparisons so that a NaN step or limit also ends here with no ticks.
    if (!(step > 0.0) || !(hi > lo)) {
        return ticks;
    }
    // Each value is k * step rather than a running sum, so rounding errors don't build up along
    // the axis. The 1e-9 of a step keeps a tick that falls on an end of the range, and the cap of
    // 200 bounds the loop when the step is tiny against the range.
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + 1e-9 * step && ticks.size() < 200;
         k += 1.0) {
        ticks.push_back(k * step);
    }
    return ticks;
}

// Labels are placed where they fit inside the plot and clear of the labels placed before.
class LabelPlacer {
public:
    // Holds the area and the boxes taken so far, first come first served. The order of the calls
    // is thus the priority of the labels. One placer must serve a whole drawing, since a second
    // one would know nothing of the boxes of the first.
    explicit LabelPlacer(const QRectF& area) : m_area(area) {}
    bool Place(const QRectF& rect) {
        // The whole box must fit, so a label near the edge is refused rather than cut off.
        if (!m_area.contains(rect)) {
            return false;
        }
        for (const QRectF& other : m_placed) {
            // Boxes that merely share an edge don't intersect for QRectF, so labels may touch.
            if (other.intersects(rect)) {
                return false;
            }
        }
        // Recorded only on success. A refused box leaves no trace, and the caller can go on trying
        // other places.
        m_placed.push_back(rect);
        return true;
    }
    // Takes the room without any test, for things that are drawn in a fixed place whatever lies
    // there, such as markers and scale titles. It has to come before the Place calls that should
    // respect it.
    void Reserve(const QRectF& rect) { m_placed.push_back(rect); }

private:
    QRectF m_area;
    std::vector<QRectF> m_placed;
};

// The place at `fraction` of the length of a polyline.
QPointF AlongPolyline(const QPolygonF& line, double fraction) {
    // Walks the line by length, not by vertex count, so unevenly spaced vertices don't shift the
    // place. With segments of 30 and 10 and a fraction of 0.9, the target is 36; the first segment
    // uses up 30, and the remaining 6 lie at 0.6 of the second.
    double total = 0.0;
    for (int i = 1; i < line.size(); ++i) {
        total += QLineF(line[i - 1], line[i]).length();
    }
    double target = total * std::clamp(fraction, 0.0, 1.0);
    for (int i = 1; i < line.size(); ++i) {
        const double segment = QLineF(line[i - 1], line[i]).length();
        // The length test keeps a zero-length segment from dividing by zero when the target is 0.
        if (target <= segment && segment > 0.0) {
            return line[i - 1] + (line[i] - line[i - 1]) * (target / segment);
        }
        target -= segment;
    }
    // Reached when rounding leaves a little of the target after the last segment, when the line
    // has no length, or when it has fewer than two vertices.
    return line.isEmpty() ? QPointF() : line.back();
}

// Two pixels wider than the text on either side. The same box goes to the placer and to
// DrawBoxedText, so what was reserved is what gets painted.
QRectF TextBox(const QFontMetricsF& metrics, const QString& text, const QPointF& centre) {
    const double w = metrics.horizontalAdvance(text) + 4.0;
    const double h = metrics.height();
    return QRectF(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h);
}

// Leaves the painter with the text colour as pen and the white brush set. Callers rely on the end
// of their group to undo this, or draw nothing after it that needs the old state.
void DrawBoxedText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour) {
    p.setPen(Qt::NoPen);
    // About 86 % opaque: the text stays readable while the line beneath still shows faintly.
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(box);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Tries the label at the given fractions of the visible course of a line, in order.
bool PlaceOnLine(QPainter& p, LabelPlacer& placer, const std::vector<QPolygonF>& pieces, const QString& text,
                 const QColor& colour, std::initializer_list<double> fractions) {
    // Measures with the painter's current font, so the caller must set the label font first.
    const QFontMetricsF metrics(p.font());
    // Fractions are the outer loop: a preferred fraction is tried on all visible pieces before the
    // next one is considered. False means that no place was free and the line stays without a
    // label.
    for (double f : fractions) {
        for (const QPolygonF& piece : pieces) {
            const QRectF box = TextBox(metrics, text, AlongPolyline(piece, f));
            if (placer.Place(box)) {
                DrawBoxedText(p, box, text, colour);
                return true;
            }
        }
    }
    return false;
}

// Label drawing takes its colour from this pen as well, so a line and its number can't drift
// apart. Dashes and dash-dots keep the wet-bulb and volume lines apart where colour is lost.
QPen CurvePen(ChartCurve::Kind kind) {
    switch (kind) {
    case ChartCurve::Saturation:
        return QPen(kSaturationColour, 2.0);
    case ChartCurve::RelativeHumidity:
        return QPen(kRHColour, 0.8);
    case ChartCurve::WetBulb: {
        QPen pen(kWetBulbColour, 0.8);
        pen.setStyle(Qt::DashLine);
        return pen;
    }
    case ChartCurve::Enthalpy:
        return QPen(kEnthalpyColour, 0.8);
    case ChartCurve::Volume: {
        QPen pen(kVolumeColour, 0.8);
        pen.setStyle(Qt::DashDotLine);
        return pen;
    }
    }
    return QPen(Qt::black);
}

// The text carries no unit except the percent sign; the units of the other families stand in the
// corner titles that RenderChart draws.
QString CurveLabel(const ChartCurve& curve, bool english) {
    switch (curve.kind) {
    case ChartCurve::Saturation:
        return QStringLiteral("100 %");
    case ChartCurve::RelativeHumidity:
        return QStringLiteral("%1 %").arg(Number(curve.value));
    case ChartCurve::WetBulb:
        return Number(curve.value);
    case ChartCurve::Enthalpy:
        return Number(curve.value);
    case ChartCurve::Volume:
        // Two fixed decimals give the SI volumes an even look: 0.8 reads "0.80" next to "0.85".
        return english ? Number(curve.value) : QString::number(curve.value, 'f', 2);
    }
    return QString();
}

QString IdOf(const std::string& id) {
    return QString::fromStdString(id);
}

void DrawCurves(ChartCanvas& canvas, const ChartScene& scene, const ChartLayout& layout,
                LabelPlacer& placer) {
    const ChartFamilies* families = scene.families;
    if (families == nullptr) {
        return;
    }
    // Draw order: the thin families first, the saturation curve on top.
    static constexpr ChartCurve::Kind kOrder[] = {ChartCurve::Volume, ChartCurve::Enthalpy,
                                                  ChartCurve::WetBulb, ChartCurve::RelativeHumidity,
                                                  ChartCurve::Saturation};
    // Labels of the saturation and RH lines first: they matter most.
    struct Pending {
        // Points into the scene's families, which must outlive this function call; nothing is
        // copied from the curve itself.
        const ChartCurve* curve;
        std::vector<QPolygonF> pieces;
        // The unclipped course, kept beside the pieces because the enthalpy scale needs the line's
        // true first point and not the place where clipping cut it.
        QPolygonF full;
    };
    // Filled completely before pointers into it are collected below. Adding an element later could
    // move the storage and leave those pointers dangling.
    std::vector<Pending> drawn;
    for (ChartCurve::Kind kind : kOrder) {
        for (const ChartCurve& curve : families->curves) {
            if (curve.kind != kind) {
                continue;
            }
            QPolygonF full = CurvePolygon(curve, layout);
            std::vector<QPolygonF> pieces = ClipPolyline(full, layout.plot);
            // A curve with no part in the plot gets neither a group nor a label, so the SVG holds
            // no empty groups for it.
            if (pieces.empty()) {
                continue;
            }
            drawn.push_back({&curve, std::move(pieces), std::move(full)});
        }
    }
    const QFont labelFont = PixelFont(kLabelPixels);
    // One group holds a line together with its label, so a style or script applied to the group in
    // an SVG affects both. `labelIt` runs with the label font set, which the measuring in
    // PlaceOnLine depends on.
    auto drawLine = [&](const Pending& item, auto&& labelIt) {
        QPainter& p = canvas.BeginGroup(IdOf(item.curve->Id()), QString::fromLatin1(item.curve->ClassName()));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(CurvePen(item.curve->kind));
        p.setBrush(Qt::NoBrush);
        for (const QPolygonF& piece : item.pieces) {
            p.drawPolyline(piece);
        }
        p.setFont(labelFont);
        labelIt(p, item);
        canvas.EndGroup();
    };
    const bool english = scene.english;
    // Saturation and RH first (their labels claim their places first), then the rest, in the
    // draw order the lines still need: painted in reverse below, so the list is split.
    std::vector<const Pending*> thin, humid;
    // Appending in the order of `drawn` keeps kOrder inside both lists: volume, enthalpy and wet
    // bulb in `thin`, then relative humidity before saturation in `humid`. The saturation curve
    // therefore ends up on top of the others.
    for (const Pending& item : drawn) {
        (item.curve->kind == ChartCurve::Saturation || item.curve->kind == ChartCurve::RelativeHumidity
             ? humid
             : thin)
            .push_back(&item);
    }
    // The families below the humidity curves go first (they are under them), their labels later
    // would be hidden: so their labels are placed after the humidity labels reserved their room.
    // To keep one pass per group, humidity label places are reserved before anything is drawn.
    struct Reserved {
        QRectF box;
        QString text;
    };
    // Parallel to `humid` by index. An entry whose text is still empty found no free place, and
    // its line is drawn without a label.
    std::vector<Reserved> humidLabels(humid.size());
    {
        // Uses the font itself because no painter exists yet. It must be the font that drawLine
        // sets, or the reserved boxes wouldn't fit the text drawn later.
        const QFontMetricsF metrics(labelFont);
        for (std::size_t i = 0; i < humid.size(); ++i) {
            const Pending& item = *humid[i];
            const QString text = CurveLabel(*item.curve, english);
            // Tries a place close to the end of the line first, then further back, once at 0.97
            // when 0.75 failed too. The fractions count along each visible piece, so a zoomed
            // chart still gets its labels near where the line leaves the plot.
            for (double f : {0.93, 0.85, 0.75, 0.97, 0.65, 0.55}) {
                bool done = false;
                for (const QPolygonF& piece : item.pieces) {
                    const QRectF box = TextBox(metrics, text, AlongPolyline(piece, f));
                    if (placer.Place(box)) {
                        humidLabels[i] = {box, text};
                        done = true;
                        break;
                    }
                }
                // The break above leaves only the loop over the pieces; without this one the label
                // would claim a second place at the next fraction.
                if (done) {
                    break;
                }
            }
        }
    }
    for (const Pending* item : thin) {
        drawLine(*item, [&](QPainter& p, const Pending& it) {
            const QString text = CurveLabel(*it.curve, english);
            const QColor colour = CurvePen(it.curve->kind).color();
            if (it.curve->kind == ChartCurve::Volume) {
                // Volume labels start near the end of the line and wet-bulb labels near its
                // beginning, which keeps the two families from competing for the same spots.
                PlaceOnLine(p, placer, it.pieces, text, colour, {0.9, 0.8, 0.7, 0.6, 0.5});
                return;
            }
            if (it.curve->kind == ChartCurve::WetBulb) {
                PlaceOnLine(p, placer, it.pieces, text, colour, {0.06, 0.12, 0.2, 0.3, 0.45});
                return;
            }
            // Enthalpy: drawn on beyond its saturated end, the scale value at its tip.
            const QPolygonF& full = it.full;
            // Two points are needed for the direction in which the line is carried on.
            if (full.size() >= 2) {
                const QPointF end = full[0];
                // Points from the second vertex to the first, that is outwards past the end.
                // Divided by its length below, it becomes a unit vector, so the extension is 14
                // pixels long at any slope and scale.
                QPointF dir = full[0] - full[1];
                const double length = std::hypot(dir.x(), dir.y());
                // The length test avoids a division by zero when both vertices fall on one place.
                // If the saturated end lies outside the plot, an extension would start out in the
                // margin, so the label goes onto the visible line instead.
                if (length > 0.0 && layout.plot.contains(end)) {
                    dir /= length;
                    const QPointF tip = end + dir * kEnthalpyScaleLength;
                    p.drawLine(end, tip);
                    const QFontMetricsF metrics(p.font());
                    // Moves the box centre beyond the tip so that the text doesn't cover the line.
                    // For a text 20 wide this is 14, while half the box is 12, which leaves a gap
                    // of 2 on a horizontal line.
                    const double half = metrics.horizontalAdvance(text) / 2.0 + 4.0;
                    const QRectF box = TextBox(metrics, text, tip + dir * half);
                    if (placer.Place(box)) {
                        DrawBoxedText(p, box, text, colour);
                        return;
                    }
                }
            }
            // The fallback when the scale place is taken or outside: an ordinary label on the
            // line, still near its saturated end.
            PlaceOnLine(p, placer, it.pieces, text, colour, {0.05, 0.15, 0.3});
        });
    }
    for (std::size_t i = 0; i < humid.size(); ++i) {
        drawLine(*humid[i], [&](QPainter& p, const Pending& it) {
            // Doesn't ask the placer again: the box is already in its list and would collide with
            // itself.
            if (!humidLabels[i].text.isEmpty()) {
                DrawBoxedText(p, humidLabels[i].box, humidLabels[i].text, CurvePen(it.curve->kind).color());
            }
        });
    }
}

void DrawAxes(ChartCanvas& canvas, const ChartScene& scene, const ChartLayout& layout) {
    const ChartRange& r = layout.range;
    const bool mollier = layout.mollier;
    // Both steps are computed once and used for the grid and the ticks, so the tick marks meet the
    // grid lines.
    const double tStep = chart::NiceStep(r.TSpan(), 12.0);
    const double wStep = chart::NiceStep(r.WSpan(), 12.0);
    const QRectF& plot = layout.plot;
    {
        QPainter& p = canvas.BeginGroup(QStringLiteral("grid"), QStringLiteral("grid"));
        // Without antialiasing, the upright and level lines stay sharp instead of spreading over
        // two pixel rows. A pen of width 0 is cosmetic in Qt, one device pixel whatever the scale.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kGridColour, 0.0));
        for (double t : Ticks(r.tMin, r.tMax, tStep)) {
            const QPointF a = layout.Map(t, r.wMin);
            const QPointF b = layout.Map(t, r.wMax);
            p.drawLine(a, b);
        }
        for (double w : Ticks(r.wMin, r.wMax, wStep)) {
            p.drawLine(layout.Map(r.tMin, w), layout.Map(r.tMax, w));
        }
        canvas.EndGroup();
    }
    // Opened after the grid group so that the frame is painted over the ends of the grid lines.
    QPainter& p = canvas.BeginGroup(QStringLiteral("axes"), QStringLiteral("axes"));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kAxisColour, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.setFont(PixelFont(kTickPixels));
    const QFontMetricsF metrics(p.font());
    // Temperature ticks: along the bottom (ASHRAE) or the left (Mollier); humidity ticks along the
    // right (ASHRAE) or the bottom (Mollier).
    auto bottomTick = [&](double x, const QString& text) {
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kTickLength));
        const double w = metrics.horizontalAdvance(text);
        // drawText with a point takes the left end of the baseline, hence the half width to centre
        // the number and the ascent to bring its top just below the tick.
        p.drawText(QPointF(x - w / 2.0, plot.bottom() + kTickLength + metrics.ascent() + 1.0), text);
    };
    auto sideTick = [&](double y, const QString& text, bool right) {
        const double x0 = right ? plot.right() : plot.left();
        p.drawLine(QPointF(x0, y), QPointF(right ? x0 + kTickLength : x0 - kTickLength, y));
        const double w = metrics.horizontalAdvance(text);
        const double x = right ? x0 + kTickLength + 2.0 : x0 - kTickLength - 2.0 - w;
        // Half the ascent below the tick puts the middle of the digits at about the height of the
        // tick. On the left the text width is subtracted as well, so the numbers end flush at the
        // axis.
        p.drawText(QPointF(x, y + metrics.ascent() / 2.0 - 1.0), text);
    };
    for (double t : Ticks(r.tMin, r.tMax, tStep)) {
        // Just one coordinate of the mapped place is used; the other value serves merely to
        // complete the pair for Map.
        const QPointF at = layout.Map(t, r.wMin);
        mollier ? sideTick(at.y(), Number(t), false) : bottomTick(at.x(), Number(t));
    }
    for (double w : Ticks(r.wMin, r.wMax, wStep)) {
        const QPointF at = layout.Map(r.tMax, w);
        // In the h–x orientation humidity runs along x, so the lower edge is reached with tMin.
        // Otherwise the numbers stand on the right edge, at the height of W.
        mollier ? bottomTick(layout.Map(r.tMin, w).x(), Number(w)) : sideTick(at.y(), Number(w), true);
    }
    p.setFont(PixelFont(kAxisTitlePixels));
    const QFontMetricsF titleMetrics(p.font());
    const QString tTitle =
        QStringLiteral("Dry-bulb temperature Tdb [%1]").arg(TemperatureUnit(scene.english));
    const QString wTitle = QStringLiteral("Humidity ratio W [%1]").arg(HumidityUnit(scene.english));
    const QString bottomTitle = mollier ? wTitle : tTitle;
    const QString sideTitle = mollier ? tTitle : wTitle;
    // Below the tick, the tick labels and a gap of 2. `metrics` still belongs to the tick font,
    // and it must, since it is the height of those labels that is skipped here.
    const double bottomY = plot.bottom() + kTickLength + metrics.height() + titleMetrics.ascent() + 2.0;
    p.drawText(QPointF(plot.center().x() - titleMetrics.horizontalAdvance(bottomTitle) / 2.0, bottomY),
               bottomTitle);
    p.save();
    // After the turn by -90 degrees the tops of the letters point left. The baseline thus needs
    // the ascent as room on the left side of the chart and the descent on the right side, where
    // the letters' tails point outwards.
    const double sideX = mollier ? layout.bounds.left() + kMargin + titleMetrics.ascent()
                                 : layout.bounds.right() - kMargin - titleMetrics.descent();
    // Move first, then turn: the origin becomes the middle of the axis, and a shift by half the
    // text width along the turned x centres the title. The other way round the shift would be
    // turned as well.
    p.translate(sideX, plot.center().y());
    p.rotate(-90.0);
    p.drawText(QPointF(-titleMetrics.horizontalAdvance(sideTitle) / 2.0, 0.0), sideTitle);
    p.restore();
    canvas.EndGroup();
}

const QColor kProcessColour(0, 110, 60);
// Evaporative lines are drawn through this many states along the wet bulb.
constexpr int kWetBulbSteps = 12;

void DrawProcesses(ChartCanvas& canvas, const ChartScene& scene, const ChartLayout& layout) {
    const QFont font = PixelFont(kLabelPixels, true);
    const QFontMetricsF metrics(font);
    for (const ChartProcessLine& line : scene.processes) {
        // A line needs two states; the label code below also reads the first two places without a
        // further test.
        if (line.path.size() < 2)
            continue;
        QPainter& p =
            canvas.BeginGroup(QStringLiteral("process-%1").arg(line.number), QStringLiteral("process"));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(kProcessColour, 1.6));
        // Draws the visible part but returns the whole course in pixels, so that the label is
        // placed by the full line rather than by a clipped piece.
        auto draw = [&](const std::vector<std::pair<double, double>>& path) {
            QPolygonF device;
            for (const auto& [t, w] : path)
                device.append(layout.Map(t, w));
            for (const QPolygonF& piece : ClipPolyline(device, layout.plot))
                p.drawPolyline(piece);
            return device;
        };
        const QPolygonF device = draw(line.path);
        if (!line.feed.empty())
            draw(line.feed);
        // The label beside the middle of the line (of its first segment for the short lines), where
        // it is inside the plot.
        const QPointF mid = device.size() > 3 ? device[device.size() / 2] : (device[0] + device[1]) / 2.0;
        // The label isn't checked against the placer, so it may cover a curve's label; the pale
        // box behind it keeps it readable.
        if (layout.plot.contains(mid)) {
            const QString text = QStringLiteral("P%1").arg(line.number);
            p.setFont(font);
            const QRectF box(mid.x() + 4.0, mid.y() - metrics.height() - 2.0,
                             metrics.horizontalAdvance(text) + 4.0, metrics.height());
            p.fillRect(box, QColor(255, 255, 255, 210));
            p.drawText(box, Qt::AlignCenter, text);
        }
        canvas.EndGroup();
    }
}

void DrawPoints(ChartCanvas& canvas, const ChartScene& scene, const ChartLayout& layout) {
    // Comes first and before the test for an empty list: process lines lie under the markers and
    // are drawn even when there are no points.
    DrawProcesses(canvas, scene, layout);
    const std::size_t count = scene.points.size();
    if (count == 0) {
        return;
    }
    // Follows the order of the list. A point out of range is joined at its arrow on the edge,
    // which keeps the line inside the plot without clipping.
    if (scene.joinPoints && count >= 2) {
        QPainter& p = canvas.BeginGroup(QStringLiteral("joining-line"), QStringLiteral("joining-line"));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(kJoinColour, 1.2));
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(count));
        for (const ChartPoint& point : scene.points) {
            line.append(MarkerPlace(point, layout));
        }
        p.drawPolyline(line);
        canvas.EndGroup();
    }
    const QFont numberFont = PixelFont(kLabelPixels, true);
    const QFontMetricsF metrics(numberFont);
    // Decides the numbers, and together with the canvas also whether plain markers may share one
    // group.
    const bool numbered = count <= kNumberedPointLimit;
    // Plain markers (in range, at the chart's pressure, neither newest nor selected nor numbered)
    // drawn together where no group per marker is needed: one image of the marker, copied to
    // each place.
    std::vector<char> done(count, 0);
    // Copying a small image is much cheaper than a group and an ellipse per point, which tells
    // with long lists. A canvas that wants one group per marker can't use it, since the copies
    // would have no ids of their own.
    if (!canvas.GroupsEachMarker() && !numbered) {
        QPainter& p = canvas.BeginGroup(QStringLiteral("markers"), QStringLiteral("markers"));
        // Pixels of the device per unit of the painter, for instance 2 on a high-density screen.
        // Sprites drawn at ratio 1 would look blurred there.
        const double ratio = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
        // The marker's diameter of 7 and a border of 2 on either side for the outline: 11 pixels
        // at ratio 1, 22 at ratio 2. Rounded up so that nothing is cut at a fractional ratio.
        const int side = static_cast<int>(std::ceil((2.0 * kMarkerRadius + 4.0) * ratio));
        // [0]: a point at the chart's pressure, [1]: at another pressure (a hollow square).
        QImage sprites[2];
        for (int kind = 0; kind < 2; ++kind) {
            QImage& sprite = sprites[kind];
            sprite = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            sprite.fill(Qt::transparent);
            // Has to precede the painter on the sprite, which then draws in the same units as the
            // chart, and makes drawImage copy it at its logical size.
            sprite.setDevicePixelRatio(ratio);
            QPainter sp(&sprite);
            sp.setRenderHint(QPainter::Antialiasing, true);
            sp.setPen(QPen(kMarkerColour, 1.0));
            const double c = side / ratio / 2.0;
            if (kind == 0) {
                sp.setBrush(kMarkerColour);
                sp.drawEllipse(QPointF(c, c), kMarkerRadius, kMarkerRadius);
            } else {
                const double r = kMarkerRadius + 0.5;
                sp.setBrush(Qt::white);
                sp.drawRect(QRectF(c - r, c - r, 2 * r, 2 * r));
            }
        }
        // Computed from the rounded side, not from the radius, so the sprite's centre falls on the
        // point. At ratio 1.25 the side is 14 and the half 5.6.
        const double half = side / ratio / 2.0;
        // Stops before the last point, the newest, which has a marker of its own.
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const ChartPoint& point = scene.points[i];
            // A selected point needs its ring and a point out of range its arrow, so both are left
            // for the loop at the end.
            if (scene.IsSelected(static_cast<int>(i)) || !layout.range.Contains(point.t, point.w)) {
                continue;
            }
            const QPointF at = layout.Map(point.t, point.w);
            p.drawImage(QPointF(at.x() - half, at.y() - half), sprites[point.otherPressure ? 1 : 0]);
            done[i] = 1;
        }
        canvas.EndGroup();
    }
    // The newest and the selected points are drawn last, on top of the others.
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (!done[i] && !scene.IsSelected(static_cast<int>(i))) {
            order.push_back(i);
        }
    }
    for (int i : scene.selected) {
        // Skips indices that don't fit the list, and also the newest point, which is added below
        // and would otherwise be drawn twice when selected.
        if (i >= 0 && static_cast<std::size_t>(i) + 1 < count) {
            order.push_back(static_cast<std::size_t>(i));
        }
    }
    order.push_back(count - 1);
    for (std::size_t i : order) {
        const ChartPoint& point = scene.points[i];
        const bool newest = i + 1 == count;
        const bool selected = scene.IsSelected(static_cast<int>(i));
        bool outside = false;
        const QPointF at = MarkerPlace(point, layout, &outside);
        QPointF inward; // for an arrow: from its tip into the plot
        if (outside) {
            // Uses the place before it is moved to the edge. MarkerPlace moves it along the same
            // line through the centre, so the arrow points exactly at the real state.
            QPointF dir = layout.Map(point.t, point.w) - layout.plot.center();
            const double length = std::hypot(dir.x(), dir.y());
            // The fixed direction covers a zero length, where the division would give NaN.
            inward = length > 0.0 ? -dir / length : QPointF(-1.0, 0.0);
        }
        QString className = QStringLiteral("marker");
        if (newest) {
            className += QStringLiteral(" newest");
        }
        if (selected) {
            className += QStringLiteral(" selected");
        }
        if (point.otherPressure) {
            className += QStringLiteral(" other-pressure");
        }
        if (outside) {
            className += QStringLiteral(" out-of-range");
        }
        // The id carries the point's number, which can differ from its index here, since records
        // without a place on the chart are dropped but keep their number.
        QPainter& p = canvas.BeginGroup(QStringLiteral("point-%1").arg(point.number), className);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor fill = newest ? kNewestColour : kMarkerColour;
        if (selected) {
            p.setPen(QPen(kSelectedColour, 2.5));
            p.setBrush(Qt::NoBrush);
            // Drawn before the marker, as a ring without filling, so the marker stays on top of
            // it.
            p.drawEllipse(at, kSelectedRadius, kSelectedRadius);
        }
        p.setPen(QPen(newest ? Qt::black : fill, 1.0));
        // A white filling is the sign for another pressure, also on the arrows, whose shape
        // doesn't tell it.
        p.setBrush(point.otherPressure ? QBrush(Qt::white) : QBrush(fill));
        if (outside) {
            // An arrow on the edge, pointing from the plot towards the point.
            const QPointF dir = -inward;
            const QPointF normal(-dir.y(), dir.x());
            const QPointF tip = at;
            const QPointF base = tip - dir * kArrowSize;
            p.drawPolygon(
                QPolygonF{tip, base + normal * (kArrowSize / 2.0), base - normal * (kArrowSize / 2.0)});
        } else if (point.otherPressure) {
            const double r = newest ? kNewestRadius : kMarkerRadius + 0.5;
            p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
        } else {
            const double r = newest ? kNewestRadius : kMarkerRadius;
            p.drawEllipse(at, r, r);
        }
        if (numbered || newest || selected) {
            const QString text = QString::number(point.number);
            p.setFont(numberFont);
            const double w = metrics.horizontalAdvance(text);
            // Beside the marker; for an arrow, inside the plot behind it.
            QPointF textAt = outside ? at + inward * (kArrowSize + 4.0 + w / 2.0) +
                                           QPointF(-w / 2.0, metrics.ascent() / 2.0)
                                     : at + QPointF(kNewestRadius, -kNewestRadius);
            // Keep the number inside the plot.
            textAt.setX(std::min(textAt.x(), layout.plot.right() - w - 1.0));
            textAt.setX(std::max(textAt.x(), layout.plot.left() + 1.0));
            textAt.setY(std::max(textAt.y(), layout.plot.top() + metrics.ascent()));
            textAt.setY(std::min(textAt.y(), layout.plot.bottom() - 2.0));
            p.setPen(newest ? kNewestColour : Qt::black);
            p.drawText(textAt, text);
        }
        canvas.EndGroup();
    }
}

} // namespace

// ---- Scene ----------------------------------------------------------------------------------

bool ChartScene::IsSelected(int index) const {
    // A binary search, so `selected` must be sorted in ascending order. It runs for nearly every
    // point drawn, where a plain search would slow down long lists with large selections.
    return std::binary_search(selected.begin(), selected.end(), index);
}

std::vector<ChartPoint> ChartPointsOf(const CPointList& list, bool listEnglish, bool english, double pMPa) {
    std::vector<ChartPoint> points;
    points.reserve(list.GetCount());
    int number = 0;
    for (const CMoistAirPropObject* object : list) {
        const MoistAirProperties& r = object->m_properties;
        ChartPoint point;
        // Counted before the test below, so a number tells the place in the list. If the second of
        // three records has no W, the result holds the numbers 1 and 3 at the indices 0 and 1.
        point.number = ++number;
        point.t = chart::TemperatureOfRecord(r.Tdb, listEnglish, english);
        point.w = chart::HumidityShown(r.W, english);
        const double p = chart::PressureMPaOfRecord(r.P, listEnglish);
        // The tolerance absorbs the rounding of a unit conversion. Below 1 MPa it is a fixed 1e-9
        // MPa, or 0.001 Pa; above that it grows with the pressure.
        point.otherPressure = std::fabs(p - pMPa) > 1e-9 * std::max(1.0, pMPa);
        if (!IsComputed(r.Tdb) || !IsComputed(r.W) || !std::isfinite(point.t) || !std::isfinite(point.w)) {
            continue; // a state without Tdb or W has no place on the chart
        }
        points.push_back(point);
    }
    return points;
}

double ChartPressureOf(const CPointList& list, bool listEnglish, double fallbackMPa) {
    if (list.IsEmpty()) {
        return fallbackMPa;
    }
    const double p = chart::PressureMPaOfRecord(list.GetTail()->m_properties.P, listEnglish);
    // A record whose pressure is out of range can't carry a chart, so the fallback is used as for
    // an empty list.
    return IsPressureInRange(p) ? p : fallbackMPa;
}

QString ChartTitle(double pMPa, bool english) {
    const QString pressure = english ? QStringLiteral("%1 psi").arg(Number(pMPa * units::kMPaToPsi))
                                     : QStringLiteral("%1 bar").arg(Number(pMPa * units::kBarPerMPa));
    // The three spaces are a separator: RenderChart cuts a title too wide for the chart at them
    // and keeps what follows. Changing them here needs the same change there.
    return QStringLiteral("Psychrometric Chart   P = %1").arg(pressure);
}

ChartRange FitRange(const std::vector<ChartPoint>& points, bool english) {
    // Only states moist air can have count: Tdb within the formulations' −100…200 °C and W from 0
    // to 1 kg/kg. A point file may hold anything else (W = 1e300); such a point would stretch
    // the range past any use, and shows as an arrow at the edge instead.
    const double tLow = chart::TemperatureShown(173.15, english);
    const double tHigh = chart::TemperatureShown(473.15, english);
    const double wHigh = chart::HumidityShown(1.0, english);
    std::optional<ChartRange> held;
    for (const ChartPoint& point : points) {
        // Put as a negated "inside" test so that NaN, which fails each comparison, is left out as
        // well.
        if (!(point.t >= tLow && point.t <= tHigh && point.w >= 0.0 && point.w <= wHigh)) {
            continue;
        }
        if (!held) {
            // Starts from the first accepted point. Starting from zeros instead would pull the
            // range to 0 even when no point is near it.
            held = ChartRange{point.t, point.t, point.w, point.w};
        }
        held->tMin = std::min(held->tMin, point.t);
        held->tMax = std::max(held->tMax, point.t);
        held->wMin = std::min(held->wMin, point.w);
        held->wMax = std::max(held->wMax, point.w);
    }
    // Covers both an empty list and one in which no point is plausible.
    if (!held) {
        return chart::DefaultRange(english);
    }
    ChartRange r = *held;
    // At least 5 K (9 °F) and 2 g/kg (14 gr/lb) wide, and a tenth more on every side.
    const double tMinSpan = english ? 9.0 : 5.0;
    const double wMinSpan = english ? 14.0 : 2.0;
    // The larger of a tenth of the span and half of what is missing to the smallest width. A
    // single point at 20 °C gives 2.5 and the range 17.5 to 22.5; points from 10 to 50 °C give 4
    // and the range 6 to 54. It also keeps the span from being zero, which Map divides by.
    const double tGrow = std::max(r.TSpan() * 0.1, (tMinSpan - r.TSpan()) / 2.0);
    const double wGrow = std::max(r.WSpan() * 0.1, (wMinSpan - r.WSpan()) / 2.0);
    r.tMin -= tGrow;
    r.tMax += tGrow;
    // There is no negative humidity ratio, so the lower end stops at 0.
    r.wMin = std::max(0.0, r.wMin - wGrow);
    r.wMax += wGrow;
    return r;
}

// ---- Layout ---------------------------------------------------------------------------------

QPointF ChartLayout::Map(double t, double w) const {
    // Doesn't limit its result: values beyond the range map to places beyond the plot, which
    // clipping and MarkerPlace depend on. The span of the range must not be zero.
    const double ft = (t - range.tMin) / range.TSpan();
    const double fw = (w - range.wMin) / range.WSpan();
    const double fx = mollier ? fw : ft;
    const double fy = mollier ? ft : fw;
    // Pixel rows count downwards, so the height is taken off the bottom edge. With a plot 400
    // high, its bottom at 440 and W from 0 to 30, W = 7.5 is a quarter of the way up and lands at
    // 340.
    return QPointF(plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height());
}

// The inverse of Map with the same swap of axes. It returns temperature first, then humidity, in
// either orientation, and places outside the plot give values outside the range.
std::pair<double, double> ChartLayout::Unmap(const QPointF& place) const {
    const double fx = (place.x() - plot.left()) / plot.width();
    const double fy = (plot.bottom() - place.y()) / plot.height();
    const double ft = mollier ? fy : fx;
    const double fw = mollier ? fx : fy;
    return {range.tMin + ft * range.TSpan(), range.wMin + fw * range.WSpan()};
}

// Depends on the bounds and the scene's range and orientation alone, so calling it again with the
// same input gives a layout that fits what was drawn. After a change of any of these an old layout
// no longer matches.
ChartLayout LayoutChart(const QRectF& bounds, const ChartScene& scene) {
    ChartLayout layout;
    layout.bounds = bounds;
    layout.range = scene.range;
    layout.mollier = scene.mollier;
    const QFontMetricsF title(PixelFont(kTitlePixels, true));
    const QFontMetricsF tick(PixelFont(kTickPixels));
    const QFontMetricsF axis(PixelFont(kAxisTitlePixels));
    const double titleHeight = title.height() + kMargin;
    // From the plot's edge downwards: tick, tick label, axis title, margin. DrawAxes places its
    // texts in the same order.
    const double bottom = kTickLength + tick.height() + axis.height() + kMargin;
    // Room for the side tick labels (as wide as "-100.5") and the rotated axis title.
    const double side =
        kTickLength + 4.0 + tick.horizontalAdvance(QStringLiteral("-100.5")) + axis.height() + kMargin;
    const double left = scene.mollier ? side : kMargin * 2.0;
    const double right = scene.mollier ? kMargin * 2.0 : side;
    layout.titleRect = QRectF(bounds.left(), bounds.top() + kMargin / 2.0, bounds.width(), title.height());
    // At least 10 pixels a side, even in tiny bounds. A zero size would make Unmap divide by zero,
    // and a negative one would turn the axes round.
    layout.plot = QRectF(bounds.left() + left, bounds.top() + titleHeight + kMargin / 2.0,
                         std::max(10.0, bounds.width() - left - right),
                         std::max(10.0, bounds.height() - titleHeight - kMargin / 2.0 - bottom));
    return layout;
}

// Keeps the vertices in the curve's order, which DrawCurves needs to find the saturated end at
// index 0.
QPolygonF CurvePolygon(const ChartCurve& curve, const ChartLayout& layout) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(curve.points.size()));
    for (const auto& [t, w] : curve.points) {
        polygon.append(layout.Map(t, w));
    }
    return polygon;
}

// Returns the visible parts in the order of the line; one that leaves and comes back gives several
// pieces. Clipping here instead of in the painter lets the labels be placed along what can really
// be seen.
std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& clip) {
    // Liang–Barsky on each segment; consecutive visible segments join into one piece.
    std::vector<QPolygonF> pieces;
    QPolygonF current;
    // May be called with nothing collected, after a break or at the end; the size test then adds
    // no piece.
    auto flush = [&] {
        if (current.size() >= 2) {
            pieces.push_back(current);
        }
        current.clear();
    };
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF b = line[i];
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        double t0 = 0.0, t1 = 1.0;
        bool visible = true;
        // One entry per edge: left, right, top, bottom. A negative p means the segment runs
        // inwards over that edge, a positive one outwards; q is the distance of its start from the
        // edge, negative when it starts outside.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(),
                             clip.bottom() - a.y()};
        for (int k = 0; k < 4 && visible; ++k) {
            if (p[k] == 0.0) {
                // Parallel to this edge, so the segment lies on one side of it as a whole. Handled
                // apart because the division below would be by zero.
                visible = q[k] >= 0.0;
            } else {
                // For a segment from (-10, 5) to (30, 5) and a clip from 0 to 20 in x, the left
                // edge gives 10/40 = 0.25 for t0 and the right edge 30/40 = 0.75 for t1. The
                // visible part runs from (0, 5) to (20, 5).
                const double t = q[k] / p[k];
                if (p[k] < 0.0) {
                    t0 = std::max(t0, t);
                } else {
                    t1 = std::min(t1, t);
                }
                visible = t0 <= t1;
            }
        }
        if (!visible) {
            flush();
            continue;
        }
        const QPointF from = a + QPointF(dx, dy) * t0;
        const QPointF to = a + QPointF(dx, dy) * t1;
        // A new piece begins after a gap or where the segment enters from outside. Otherwise its
        // start is already the last vertex of the current piece and must not be added again.
        if (current.isEmpty() || t0 > 0.0) {
            flush();
            current.append(from);
        }
        current.append(to);
        // The segment leaves the clip before its end, so the next one can't continue this piece.
        if (t1 < 1.0) {
            flush();
        }
    }
    flush();
    return pieces;
}

QPointF MarkerPlace(const ChartPoint& point, const ChartLayout& layout, bool* outside) {
    const QPointF at = layout.Map(point.t, point.w);
    // Decided by the chart values, not by the pixels, so rounding in Map can't turn a point on the
    // border into an arrow.
    const bool out = !layout.range.Contains(point.t, point.w);
    if (outside != nullptr) {
        *outside = out;
    }
    if (!out) {
        return at;
    }
    // Where the line from the plot's centre to the point leaves the plot.
    const QPointF c = layout.plot.center();
    const QPointF d = at - c;
    // Starts at 1, so a place can be drawn towards the centre but not pushed outwards.
    double s = 1.0;
    if (std::fabs(d.x()) > 0.0) {
        // With the centre at (500, 300), half sizes of 400 and 200 and a point at (1300, 500), the
        // distances are 800 and 200. This gives 0.5, the height would allow 1, and the marker goes
        // to (900, 400) on the right edge.
        s = std::min(s, (layout.plot.width() / 2.0) / std::fabs(d.x()));
    }
    if (std::fabs(d.y()) > 0.0) {
        s = std::min(s, (layout.plot.height() / 2.0) / std::fabs(d.y()));
    }
    return c + d * s;
}

// Returns the index in scene.points, not the point's number, or -1 if none is within the radius.
// Since places come from MarkerPlace, an arrow at the edge can be hit like a marker.
int HitPoint(const ChartScene& scene, const ChartLayout& layout, const QPointF& place, double radius) {
    int best = -1;
    double bestDistance = radius;
    for (std::size_t i = 0; i < scene.points.size(); ++i) {
        const QPointF at = MarkerPlace(scene.points[i], layout);
        const double d = std::hypot(at.x() - place.x(), at.y() - place.y());
        // With "<=" a place exactly at the radius still counts, and of two equally near points the
        // later one wins, which among plain markers is the one painted on top.
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// ---- Drawing --------------------------------------------------------------------------------

ChartCanvas::~ChartCanvas() = default;

// A plain painter has no use for ids and classes. Saving the state gives the group the same
// isolation it has elsewhere: pens, fonts and transforms set inside end with it.
QPainter& ChartPainterCanvas::BeginGroup(const QString&, const QString&) {
    m_painter.save();
    return m_painter;
}

void ChartPainterCanvas::EndGroup() {
    // Undoes the save in BeginGroup, so the two calls must be paired. One left out would let the
    // settings of one group leak into the next.
    m_painter.restore();
}

std::vector<ChartProcessLine> ChartProcessLinesOf(const std::vector<CProcessRecord>& processes,
                                                  bool listEnglish, bool english) {
    std::vector<ChartProcessLine> lines;
    MoistAirCalculator calculator;
    // Expects a state in SI units and converts it for display, so the calculations below can stay
    // in SI for English charts too.
    auto at = [&](const MoistAirProperties& si) {
        return std::pair<double, double>(chart::TemperatureShown(si.Tdb, english),
                                         chart::HumidityShown(si.W, english));
    };
    for (const CProcessRecord& process : processes) {
        // Processes kept in the other unit system are passed over; their own numbers stay as they
        // are, so the labels on the chart may have gaps.
        if (process.english != listEnglish)
            continue;
        ChartProcessLine line;
        line.number = process.number;
        const MoistAirProperties& e = process.input.entering;
        const MoistAirProperties& l = process.result.leaving;
        switch (process.input.kind) {
        case ProcessKind::Mixing:
            line.path = {at(e), at(l)};
            // Both entering streams end in the mixed state: the first is the path, the other the
            // feed, and together they form the mixing line.
            line.feed = {at(process.input.other), at(l)};
            break;
        case ProcessKind::Coil:
            line.path = {at(e), at(l)};
            // The line goes on to the apparatus dew point when there is a finite one; otherwise it
            // ends at the leaving state.
            if (std::isfinite(process.result.adpK))
                line.path.push_back(at(process.result.adp));
            break;
        case ProcessKind::Evaporative: {
            // Along the entering wet bulb, through states between the two dry-bulb temperatures.
            line.path.push_back(at(e));
            for (int i = 1; i < kWetBulbSteps; ++i) {
                // Evenly spaced between the ends, which are taken from the record itself. Cooling
                // from 308.15 K to 296.15 K gives 11 states between them, 1 K apart.
                const double t = e.Tdb + (l.Tdb - e.Tdb) * i / kWetBulbSteps;
                MoistAirProperties s;
                int code = 0;
                // A state that can't be computed is left out, and the line runs straight between
                // its neighbours.
                if (calculator.CalcTdbTwbP(t, e.Twb, e.P, s, code, false) && code == 0 && IsComputed(s.W))
                    line.path.push_back(at(s));
            }
            line.path.push_back(at(l));
            break;
        }
        default:
            line.path = {at(e), at(l)};
            break;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void RenderChart(ChartCanvas& canvas, const ChartScene& scene, const ChartLayout& layout) {
    {
        QPainter& p = canvas.BeginGroup(QStringLiteral("background"), QStringLiteral("background"));
        // Fills the whole bounds, margins included, so an image with a transparent background
        // still gets a white chart.
        p.fillRect(layout.bounds, Qt::white);
        canvas.EndGroup();
    }
    DrawAxes(canvas, scene, layout);
    // Pulled in by one pixel so that no label box covers the frame, which is drawn before the
    // labels.
    LabelPlacer placer(layout.plot.adjusted(1.0, 1.0, -1.0, -1.0));
    // The enthalpy scale's title goes into the corner beyond saturation (top left, or bottom
    // right in the h–x orientation), before the lines claim it.
    const QFont labelFont = PixelFont(kLabelPixels, true);
    const QString scaleTitle = QStringLiteral("Enthalpy h [%1]").arg(EnthalpyUnit(scene.english));
    const QFontMetricsF labelMetrics(labelFont);
    const QSizeF scaleSize(labelMetrics.horizontalAdvance(scaleTitle) + 6.0, labelMetrics.height());
    const QRectF scaleBox = layout.mollier ? QRectF(layout.plot.right() - scaleSize.width() - 4.0,
                                                    layout.plot.bottom() - scaleSize.height() - 4.0,
                                                    scaleSize.width(), scaleSize.height())
                                           : QRectF(layout.plot.left() + 4.0, layout.plot.top() + 4.0,
                                                    scaleSize.width(), scaleSize.height());
    const QString volumeTitle = QStringLiteral("Volume v [%1]").arg(VolumeUnit(scene.english));
    const QString wetBulbTitle = QStringLiteral("Wet bulb Twb [%1]").arg(TemperatureUnit(scene.english));
    // Each title box is the one before moved by one line, downwards from the top corner or upwards
    // from the bottom one in the h–x orientation, so the three titles stack into the plot.
    const QRectF volumeBox =
        scaleBox.translated(0.0, layout.mollier ? -scaleSize.height() : scaleSize.height());
    const QRectF wetBulbBox =
        volumeBox.translated(0.0, layout.mollier ? -scaleSize.height() : scaleSize.height());
    // Without curves there is nothing the scales could refer to, so their titles are left out and
    // take no room.
    const bool legend = scene.families != nullptr && !scene.families->curves.empty();
    if (legend) {
        placer.Reserve(scaleBox);
        placer.Reserve(volumeBox);
        placer.Reserve(wetBulbBox);
    }
    // Line labels keep clear of the markers and their numbers while there are few of them.
    if (scene.points.size() <= kNumberedPointLimit) {
        for (const ChartPoint& point : scene.points) {
            const QPointF at = MarkerPlace(point, layout);
            // Runs from 6 left of the marker to 12 plus the number's width right of it, and from
            // 12 plus half a text line above to 6 below. That covers the newest point's larger
            // marker and the number at its upper right.
            placer.Reserve(
                QRectF(at.x() - kNewestRadius, at.y() - 2.0 * kNewestRadius - labelMetrics.height() / 2.0,
                       3.0 * kNewestRadius + labelMetrics.horizontalAdvance(QString::number(point.number)),
                       3.0 * kNewestRadius + labelMetrics.height() / 2.0));
        }
    }
    // Needs the reservations above to be complete. The points follow later, so markers lie over
    // the lines.
    DrawCurves(canvas, scene, layout, placer);
    if (legend) {
        QPainter& p = canvas.BeginGroup(QStringLiteral("enthalpy-scale"), QStringLiteral("scale"));
        p.setFont(labelFont);
        DrawBoxedText(p, scaleBox, scaleTitle, kEnthalpyColour);
        // The box has the width of the enthalpy title; its right edge is moved to fit this text
        // plus 6. With 126 for the scale box and a text of 95, the edge moves by -25 and the box
        // is 101 wide.
        DrawBoxedText(p,
                      volumeBox.adjusted(
                          0, 0, labelMetrics.horizontalAdvance(volumeTitle) - scaleSize.width() + 6.0, 0),
                      volumeTitle, kVolumeColour);
        DrawBoxedText(p,
                      wetBulbBox.adjusted(
                          0, 0, labelMetrics.horizontalAdvance(wetBulbTitle) - scaleSize.width() + 6.0, 0),
                      wetBulbTitle, kWetBulbColour);
        canvas.EndGroup();
    }
    DrawPoints(canvas, scene, layout);
    {
        QPainter& p = canvas.BeginGroup(QStringLiteral("title"), QStringLiteral("title"));
        p.setFont(PixelFont(kTitlePixels, true));
        p.setPen(Qt::black);
        // A narrow chart keeps the part of the title after the name (the pressure).
        QString title = scene.title;
        if (QFontMetricsF(p.font()).horizontalAdvance(title) > layout.titleRect.width() - 2 * kMargin) {
            // Takes what follows the first run of three spaces, such as "P = 1.01325 bar". A scene
            // title without that separator comes out empty when it is too wide.
            title = title.section(QStringLiteral("   "), 1).trimmed();
        }
        p.drawText(layout.titleRect, Qt::AlignHCenter | Qt::AlignVCenter, title);
        // The note explains the hollow markers and appears just when the scene has one.
        const bool other = std::any_of(scene.points.begin(), scene.points.end(),
                                       [](const ChartPoint& point) { return point.otherPressure; });
        if (other) {
            p.setFont(PixelFont(kLabelPixels));
            p.drawText(layout.titleRect.adjusted(0, 0, -kMargin, 0), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("□ at another pressure"));
        }
        canvas.EndGroup();
    }
}

void RenderChartPage(QPainter& painter, const QRectF& page, const ChartScene& scene,
                     const QString& documentTitle, const QString& date) {
    // The header changes font and pen directly on the caller's painter; this pair of save and
    // restore keeps that from reaching the chart or the caller.
    painter.save();
    const QFont bold = PixelFont(kTitlePixels, true);
    const QFont normal = PixelFont(kAxisTitlePixels);
    const QFontMetricsF boldMetrics(bold);
    const QFontMetricsF normalMetrics(normal);
    // Two text lines and two margins. The rule and the chart's top edge both follow from it, so a
    // further header line has to be added here as well.
    const double blockHeight = boldMetrics.height() + normalMetrics.height() + kMargin * 2.0;
    const QRectF block(page.left(), page.top(), page.width(), blockHeight);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setFont(bold);
    painter.drawText(QRectF(block.left(), block.top(), block.width() / 2.0, boldMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, documentTitle);
    painter.drawText(QRectF(block.center().x(), block.top(), block.width() / 2.0, boldMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tavrel"));
    painter.setFont(normal);
    const double second = block.top() + boldMetrics.height() + kMargin / 2.0;
    // The pressure is shown from the scene rather than cut out of its title, so the header has it
    // whatever the title says.
    const QString pressure = scene.english
                                 ? QStringLiteral("P = %1 psi").arg(Number(scene.pMPa * units::kMPaToPsi))
                                 : QStringLiteral("P = %1 bar").arg(Number(scene.pMPa * units::kBarPerMPa));
    painter.drawText(QRectF(block.left(), second, block.width() / 2.0, normalMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, pressure);
    painter.drawText(QRectF(block.center().x(), second, block.width() / 2.0, normalMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, date);
    painter.drawLine(QPointF(block.left(), block.bottom() - kMargin / 2.0),
                     QPointF(block.right(), block.bottom() - kMargin / 2.0));
    painter.restore();
    ChartPainterCanvas canvas(painter);
    // The chart gets the page below the header and is laid out afresh for it, so the layout used
    // on screen doesn't matter here.
    const QRectF chartRect(page.left(), block.bottom(), page.width(), page.height() - blockHeight);
    RenderChart(canvas, scene, LayoutChart(chartRect, scene));
}
