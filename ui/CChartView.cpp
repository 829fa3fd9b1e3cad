/*
 * Draws the chart of the current points and turns mouse, wheel and key input into zooming,
 * panning, selecting and entries in the input page. Changes in the document, the tabs or the input
 * page mark the points as outdated and request a repaint; UpdateScene then rebuilds m_scene when
 * it is next needed. Painting, hit tests, copying, export and printing all work from that one
 * scene. Scene and Layout both refresh it, so a handler has to call one of them, or UpdateScene,
 * before it reads m_scene or m_range.
 */
#include "ui/CChartView.h"

#include "doc/CTavrelDoc.h"
#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"
#include "platform/CNumericEdit.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "ui/CPageMainProperties.h"
#include "ui/CTavrelOutputView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One hook serves all chart views; while it is set, the export asks it for the path and size
// instead of showing dialogs.
CChartView::ExportDialogHook g_exportHook;

// Zoom per wheel notch and per + / - key; pan per arrow key, as a part of the plot.
constexpr double kWheelZoom = 1.2;
constexpr double kKeyZoom = 1.25;
constexpr double kKeyPan = 0.1;
// Smallest and largest spans of a view: °C or °F, g/kg or grains per lb.
constexpr double kMinTSpan = 0.5;
constexpr double kMaxTSpan = 400.0;
constexpr double kMinWSpan = 0.05;
constexpr double kMaxWSpan = 2000.0;
// The size of an exported chart when the view is too small to give one.
const QSize kDefaultExportSize(900, 600);

QString Fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

// A number for an input field: up to `decimals` places, trailing zeros dropped.
QString InputText(double v, int decimals) {
    QString text = QString::number(v, 'f', decimals);
    // Zeros are dropped only behind a decimal point, so 100 stays 100, while 25.50 becomes 25.5
    // and 25.00 becomes 25.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    // A small negative value can round to zero and keep its sign: -0.001 with two places gives
    // -0.00, which is cut to -0 above.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

CChartView::CChartView(QWidget* parent, CTavrelDoc* doc) : QWidget(parent) {
    setObjectName(QStringLiteral("chartView"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the readout could not
    // follow a hovering pointer.
    setMouseTracking(true);
    // Small enough to go below the panes of a 640×480 window, where the inputs keep their room.
    setMinimumSize(360, 100);
    // Qt does not clear the background under this attribute, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_range = chart::DefaultRange(false);

    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnUpdateCommand(ID_FILE_PRINT, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetText(PrintMenuText(false).toStdString());
    });
    OnUpdateCommand(ID_FILE_PRINT_PREVIEW, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetText(PrintMenuText(true).toStdString());
    });
    OnCommand(ID_EDIT_COPY, &CChartView::OnEditCopy);
    OnUpdateCommand(ID_EDIT_COPY, [](CCmdUI* ui) { ui->Enable(true); });
    if (doc != nullptr) {
        doc->AddView(this);
    }
}

CChartView::~CChartView() {
    // The document keeps a list of its views and must not be left with a pointer to a destroyed
    // one.
    if (GetDocument() != nullptr) {
        GetDocument()->RemoveView(this);
    }
}

CTavrelDoc* CChartView::Document() const {
    // The result is null without a document or with one of another class, so callers test it
    // before use.
    return dynamic_cast<CTavrelDoc*>(GetDocument());
}

// Either pointer may be null and neither is owned. Without a page the chart uses SI units and
// standard pressure; without an output view the units of the page decide which point list is
// shown.
void CChartView::Attach(CTavrelOutputView* output, CPageMainProperties* page) {
    m_output = output;
    m_page = page;
    if (output != nullptr) {
        connect(&output->m_tabs, &CWorkTab::currentChanged, this, [this] { Changed(); });
        for (CGridCtrlEx* grid : {&output->m_gridSI, &output->m_gridEnglish}) {
            // A new selection needs a repaint but no rebuilt points, because UpdateScene reads the
            // selection afresh each time.
            connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { update(); });
        }
    }
    if (page != nullptr) {
        // The units and the pressure of the input page: the chart follows them at once.
        for (int id : {IDC_UNITS_SI, IDC_UNITS_ENGLISH}) {
            if (auto* button = page->GetDlgItemAs<QAbstractButton>(id)) {
                connect(button, &QAbstractButton::toggled, this, [this] { Changed(); });
            }
        }
        if (CNumericEdit* pressure = page->Input(3)) {
            connect(pressure, &QLineEdit::textChanged, this, [this] { Changed(); });
        }
        if (auto* unit = page->GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT)) {
            connect(unit, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
        }
    }
    Changed();
}

// Only a flag is set here, so a burst of signals, such as typing a pressure, costs one rebuild at
// the next use of the scene rather than one per signal.
void CChartView::Changed() {
    m_pointsDirty = true;
    update();
}

void CChartView::OnUpdate(CView*, long, CObject*) {
    Changed();
}

// A new document starts at the default range, an opened one shows all its points: a range the
// user chose for the points before means nothing for these.
void CChartView::OnDocumentNew() {
    Changed();
    ResetRange();
}

void CChartView::OnDocumentOpened() {
    // The points have to be marked first: FitToPoints refreshes the scene and would otherwise fit
    // the range to the points of the previous document.
    Changed();
    FitToPoints();
}

// ---- Settings and range ---------------------------------------------------------------------

void CChartView::SetMollier(bool mollier) {
    m_mollier = mollier;
    update();
}

void CChartView::SetJoinPoints(bool join) {
    m_join = join;
    update();
}

// Takes a range in the units now shown and corrects it before storing it. Spans are limited around
// their middle, so a view from 20.0 to 20.2 degrees is widened to 19.85 to 20.35.
void CChartView::SetRange(const ChartRange& range) {
    ChartRange r = range;
    const double tSpan = std::clamp(r.TSpan(), kMinTSpan, kMaxTSpan);
    const double wSpan = std::clamp(r.WSpan(), kMinWSpan, kMaxWSpan);
    const double tMid = (r.tMin + r.tMax) / 2.0;
    r.tMin = tMid - tSpan / 2.0;
    r.tMax = tMid + tSpan / 2.0;
    // Temperatures within the formulations' range; no humidity ratio below zero.
    const double tLow = chart::TemperatureShown(173.15, m_english);
    const double tHigh = chart::TemperatureShown(473.15, m_english);
    // A range that sticks out is moved rather than cut, which keeps its span: in SI units, -120 to
    // 0 °C becomes -100 to 20 °C.
    if (r.tMin < tLow) {
        r.tMax += tLow - r.tMin;
        r.tMin = tLow;
    }
    if (r.tMax > tHigh) {
        r.tMin -= r.tMax - tHigh;
        r.tMax = tHigh;
    }
    const double wMid = (r.wMin + r.wMax) / 2.0;
    // The lower edge stops at zero and the upper one follows from the span. A span of 10 around a
    // middle of 2 gives 0 to 10, not -3 to 7.
    r.wMin = std::max(0.0, wMid - wSpan / 2.0);
    r.wMax = r.wMin + wSpan;
    m_range = r;
    // From here on the range counts as the user's own: UpdateScene converts it when the units
    // change instead of replacing it with a default.
    m_rangeSet = true;
    update();
}

void CChartView::FitToPoints() {
    // The refresh comes first because the points, and the units they are given in, may be
    // outdated.
    UpdateScene();
    if (m_scene.points.empty()) {
        ResetRange();
        return;
    }
    SetRange(FitRange(m_scene.points, m_english));
}

void CChartView::ResetRange() {
    m_range = chart::DefaultRange(m_english);
    m_rangeSet = false;
    update();
}

void CChartView::ZoomAt(const QPointF& centre, double factor) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0)) {
        return;
    }
    // Layout refreshes the scene and may convert m_range to other units, so the range is copied
    // only after this call.
    const ChartLayout layout = Layout();
    const auto [t0, w0] = layout.Unmap(centre);
    ChartRange r = m_range;
    // Distances from the value under the centre shrink by the factor, which keeps that value in
    // place. With 20 under the pointer, a range of 0 to 50 and a factor of 1.25, the result is 4
    // to 44.
    r.tMin = t0 + (r.tMin - t0) / factor;
    r.tMax = t0 + (r.tMax - t0) / factor;
    r.wMin = w0 + (r.wMin - w0) / factor;
    r.wMax = w0 + (r.wMax - w0) / factor;
    SetRange(r);
}

void CChartView::PanBy(const QPointF& delta) {
    const ChartLayout layout = Layout();
    const QPointF c = layout.plot.center();
    const auto [t0, w0] = layout.Unmap(c);
    // The state that now lies at the centre minus delta has to arrive at the centre for the
    // drawing to follow the pointer. Going through Unmap leaves the direction of the axes to the
    // layout.
    const auto [t1, w1] = layout.Unmap(c - delta);
    ChartRange r = m_range;
    const double dt = t1 - t0;
    double dw = w1 - w0;
    // The shift ends where the lower edge meets zero: with wMin at 2, a shift of -5 is cut to -2,
    // and both edges move by the same amount.
    if (r.wMin + dw < 0.0) {
        dw = -r.wMin;
    }
    r.tMin += dt;
    r.tMax += dt;
    r.wMin += dw;
    r.wMax += dw;
    SetRange(r);
}

// ---- Scene ----------------------------------------------------------------------------------

bool CChartView::InputIsEnglish() const {
    return m_page != nullptr && !m_page->m_isSI;
}

bool CChartView::ShowsEnglishPoints() const {
    // The tab chooses the point list, while the input page chooses the units of the axes. The two
    // can differ, in which case the points are converted for display.
    return m_output != nullptr ? m_output->m_tabs.GetCurTab() == 1 : InputIsEnglish();
}

// Reads the pressure field as it stands, even when half typed. A missing page, text that is not a
// number or a value out of range gives the standard pressure, so the chart can still be drawn.
double CChartView::InputPressureMPa() const {
    if (m_page == nullptr) {
        return atmosphere::kStandardPressureMPa;
    }
    const CNumericEdit* edit = m_page->Input(3);
    const auto* unit = m_page->GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT);
    bool ok = false;
    const double value = edit != nullptr ? edit->text().toDouble(&ok) : 0.0;
    if (!ok || unit == nullptr) {
        return atmosphere::kStandardPressureMPa;
    }
    const QString u = unit->currentText();
    double mpa = value;
    // The unit is recognised by its text in the list; a text that matches none of the cases leaves
    // the value unchanged, as MPa.
    if (u == QLatin1String("bar")) {
        mpa = units::BarToMPa(value);
    } else if (u == QLatin1String("psi")) {
        mpa = units::PsiToMPa(value);
    } else if (u == CPageMainProperties::AltitudeMetresUnit() ||
               u == CPageMainProperties::AltitudeFeetUnit()) {
        // An altitude: the standard atmosphere's pressure there, as Calculate takes it.
        const double metres =
            u == CPageMainProperties::AltitudeFeetUnit() ? atmosphere::FeetToMetres(value) : value;
        // The limits are tested in metres, so feet are converted first: 5000 ft is tested as 1524
        // m.
        if (!atmosphere::IsAltitudeInRange(metres)) {
            return atmosphere::kStandardPressureMPa;
        }
        mpa = atmosphere::StandardAtmospherePressureMPa(metres);
    }
    return IsPressureInRange(mpa) ? mpa : atmosphere::kStandardPressureMPa;
}

// Brings m_scene up to date in a fixed order: units, range, points, then the parts that are
// renewed on each call. The points are rebuilt only when marked, which keeps panning and hovering
// from converting them again.
void CChartView::UpdateScene() {
    const bool english = InputIsEnglish();
    if (english != m_english) {
        // The units switched: a range of the user's own is carried over, the default one is the
        // other system's default.
        if (m_rangeSet) {
            // Both conversions read the old units from m_english, so that field changes only after
            // all four limits are converted. A range of 10 to 30 °C becomes 50 to 86 °F.
            const auto t = [&](double v) {
                return chart::TemperatureShown(chart::TemperatureK(v, m_english), english);
            };
            const auto w = [&](double v) {
                return chart::HumidityShown(chart::HumidityKgPerKg(v, m_english), english);
            };
            m_range = ChartRange{t(m_range.tMin), t(m_range.tMax), w(m_range.wMin), w(m_range.wMax)};
        }
        m_english = english;
        // The stored points hold values in the units shown, so they have to be built again for the
        // new ones.
        m_pointsDirty = true;
    }
    if (!m_rangeSet) {
        m_range = chart::DefaultRange(english);
    }
    if (m_pointsDirty) {
        m_scene.points.clear();
        m_scene.pMPa = InputPressureMPa();
        if (const CTavrelDoc* doc = Document()) {
            const bool tabEnglish = ShowsEnglishPoints();
            const CPointList& list = tabEnglish ? doc->m_englishPoints : doc->m_siPoints;
            // The pressure of the page goes in as the starting value and the result replaces it.
            // This has to happen before ChartPointsOf, which takes the resulting pressure.
            m_scene.pMPa = ChartPressureOf(list, tabEnglish, m_scene.pMPa);
            m_scene.points = ChartPointsOf(list, tabEnglish, english, m_scene.pMPa);
            m_scene.processes = ChartProcessLinesOf(doc->m_processes, tabEnglish, english);
        } else {
            // The points were cleared above, but the process lines would otherwise remain from a
            // former document.
            m_scene.processes.clear();
        }
        m_pointsDirty = false;
    }
    m_scene.english = english;
    m_scene.mollier = m_mollier;
    m_scene.joinPoints = m_join;
    m_scene.range = m_range;
    m_scene.title = ChartTitle(m_scene.pMPa, english);
    // The scene only borrows the curves that the cache holds. Asking for them on each update keeps
    // the pointer in step with the pressure, units and range just set.
    m_scene.families = &m_cache.Get(m_scene.pMPa, english, m_range);
    // The selection comes last because its indices are checked against the points built above.
    ReadSelection();
}

void CChartView::ReadSelection() {
    m_scene.selected.clear();
    if (m_output == nullptr) {
        return;
    }
    // This must be the grid of the same list the points came from, or its rows would mark the
    // wrong points.
    CGridCtrlEx& grid = ShowsEnglishPoints() ? m_output->m_gridEnglish : m_output->m_gridSI;
    const int fixed = grid.GetFixedRowCount();
    const int count = static_cast<int>(m_scene.points.size());
    for (const QItemSelectionRange& range : grid.selectionModel()->selection()) {
        // The selection model counts rows without the fixed ones. With one fixed row, model row 4
        // is grid row 5 and stands for the point at index 4.
        for (int row = range.top() + fixed; row <= range.bottom() + fixed; ++row) {
            // Grid row n holds point n; the points are in row order.
            const int index = row - 1;
            // A selected row may lie beyond the last point, and the stored number has to agree
            // with the row; otherwise the row marks nothing.
            if (index >= 0 && index < count &&
                m_scene.points[static_cast<std::size_t>(index)].number == row) {
                m_scene.selected.push_back(index);
            }
        }
    }
    // Separate selection ranges can cover the same row, so duplicates are removed. The sorted
    // order also makes the front entry the lowest selected point, from which the page keys step.
    std::sort(m_scene.selected.begin(), m_scene.selected.end());
    m_scene.selected.erase(std::unique(m_scene.selected.begin(), m_scene.selected.end()),
                           m_scene.selected.end());
}

// Returns the member itself, refreshed: later calls change the same object, so the reference is no
// snapshot.
const ChartScene& CChartView::Scene() {
    UpdateScene();
    return m_scene;
}

QRectF CChartView::ChartRect() const {
    // The strip for the readout is taken off the bottom; a view lower than the strip gives an
    // empty rectangle instead of a negative height.
    return QRectF(0, 0, width(), std::max(0, height() - kReadoutHeight));
}

ChartLayout CChartView::Layout() {
    return LayoutChart(ChartRect(), Scene());
}

// ---- Painting -------------------------------------------------------------------------------

void CChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ChartScene& scene = Scene();
    ChartPainterCanvas canvas(painter);
    RenderChart(canvas, scene, LayoutChart(ChartRect(), scene));
    const QRect readout(0, height() - kReadoutHeight, width(), kReadoutHeight);
    painter.fillRect(readout, palette().window());
    painter.setPen(palette().windowText().color());
    const QString text = m_readout.isEmpty()
                             ? QStringLiteral("Wheel: zoom   Drag: pan   Click a marker: select its row\n"
                                              "Ctrl+click: this state into the input page as (Tdb, W, P)")
                             : m_readout;
    painter.drawText(readout.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1.0, Qt::DotLine));
        // The outline is drawn one pixel short on the right and bottom, since drawRect would
        // otherwise put those edges outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Updates the readout for a place in widget coordinates and returns whether a valid state lies
// there. Outside the plot the text is left empty, which makes paintEvent show the usage hint.
bool CChartView::HoverAt(const QPointF& place) {
    const ChartLayout layout = Layout();
    QString text;
    bool found = false;
    if (layout.plot.contains(place)) {
        const auto [t, w] = layout.Unmap(place);
        const ChartState s = StateAt(t, w, m_scene.pMPa, m_english);
        if (s.valid) {
            const bool e = m_english;
            // The first arg call fills %1 to %9 and the second fills the two that remain, %10 and
            // %11. %2 occurs three times and receives the temperature unit in each place.
            text =
                QStringLiteral("Tdb %1 %2   W %3 %4   RH %5 %   Twb %6 %2\nTdp %7 %2   h %8 %9   v %10 %11")
                    .arg(Fixed(s.tdb, 1), e ? QStringLiteral("°F") : QStringLiteral("°C"),
                         Fixed(s.w, e ? 1 : 2), e ? QStringLiteral("gr/lb") : QStringLiteral("g/kg"),
                         Fixed(s.rh, 1), Fixed(s.twb, 1), Fixed(s.tdp, 1), Fixed(s.h, 2),
                         e ? QStringLiteral("Btu/lb") : QStringLiteral("kJ/kg"))
                    .arg(Fixed(s.v, e ? 2 : 4), e ? QStringLiteral("ft³/lb") : QStringLiteral("m³/kg"));
            found = true;
        } else {
            text = QStringLiteral("No state of moist air here (beyond saturation or out of range)");
        }
    }
    // Most moves inside a pixel-sized change leave the rounded text alike; only a new text
    // repaints, and then just the strip.
    if (text != m_readout) {
        m_readout = text;
        update(0, height() - kReadoutHeight, width(), kReadoutHeight);
    }
    return found;
}

// ---- Mouse and keys -------------------------------------------------------------------------

void CChartView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const ChartLayout layout = Layout();
    // Markers are tested before the modifier keys, so Ctrl+click on a marker selects its row
    // instead of taking the state under the pointer.
    const int hit = HitPoint(m_scene, layout, event->position(), kHitRadius);
    if (hit >= 0) {
        SelectPoint(hit);
    } else if (event->modifiers() & Qt::ControlModifier) {
        TakeStateAt(event->position());
    } else if (layout.plot.contains(event->position())) {
        m_dragging = true;
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void CChartView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        // The distance is measured from the previous move, not from the press, because PanBy
        // starts from the range that the earlier moves have already shifted.
        const QPointF delta = event->position() - m_dragFrom;
        m_dragFrom = event->position();
        PanBy(delta);
    }
    // Called after the pan, so the readout describes the state under the pointer in the moved
    // range.
    HoverAt(event->position());
    event->accept();
}

void CChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        unsetCursor();
    }
    event->accept();
}

void CChartView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units per wheel notch, and fine wheels send less. 60 units make half a notch
    // and a factor of about 1.095; a negative value gives a factor below 1 and zooms out.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0) {
        ZoomAt(event->position(), std::pow(kWheelZoom, notches));
    }
    event->accept();
}

void CChartView::leaveEvent(QEvent* event) {
    if (!m_readout.isEmpty()) {
        m_readout.clear();
        update();
    }
    QWidget::leaveEvent(event);
}

void CChartView::keyPressEvent(QKeyEvent* event) {
    // This also refreshes the scene, on which the point count and the selection below depend.
    const ChartLayout layout = Layout();
    const double dx = layout.plot.width() * kKeyPan;
    const double dy = layout.plot.height() * kKeyPan;
    const int count = static_cast<int>(m_scene.points.size());
    // With nothing selected the count itself stands in, one past the last index: with 5 points,
    // Page Up then selects index 4, the last one.
    const int current = m_scene.selected.empty() ? count : m_scene.selected.front();
    switch (event->key()) {
    case Qt::Key_Left:
        // The drawing moves opposite to the arrow: it is pushed right so that the view travels
        // left.
        PanBy(QPointF(dx, 0));
        break;
    case Qt::Key_Right:
        PanBy(QPointF(-dx, 0));
        break;
    case Qt::Key_Up:
        PanBy(QPointF(0, dy));
        break;
    case Qt::Key_Down:
        PanBy(QPointF(0, -dy));
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomAt(layout.plot.center(), kKeyZoom);
        break;
    case Qt::Key_Minus:
        ZoomAt(layout.plot.center(), 1.0 / kKeyZoom);
        break;
    case Qt::Key_Home:
        ResetRange();
        break;
    case Qt::Key_F:
        FitToPoints();
        break;
    case Qt::Key_PageUp:
        if (count > 0) {
            SelectPoint(std::max(0, current - 1));
        }
        break;
    case Qt::Key_PageDown:
        if (count > 0) {
            SelectPoint(std::min(count - 1, m_scene.selected.empty() ? count - 1 : current + 1));
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returning here skips the accept below, so keys the chart does not use can pass on to the
        // parent.
        return;
    }
    event->accept();
}

// ---- Points and the input page --------------------------------------------------------------

void CChartView::SelectPoint(int index) {
    UpdateScene();
    if (index < 0 || index >= static_cast<int>(m_scene.points.size())) {
        return;
    }
    // The number of a point is its grid row, which need not be derived from the index.
    const int row = m_scene.points[static_cast<std::size_t>(index)].number;
    if (m_output != nullptr) {
        CGridCtrlEx& grid = ShowsEnglishPoints() ? m_output->m_gridEnglish : m_output->m_gridSI;
        // The selection starts at column 1 and leaves out the row header in column 0.
        grid.SetSelectedRange(row, 1, row, grid.GetColumnCount() - 1, false, true);
        // The model does not count the fixed rows, so they are subtracted to find the same row.
        grid.scrollTo(grid.model()->index(row - grid.GetFixedRowCount(), 0));
        ReadSelection();
    } else {
        m_scene.selected = {index};
    }
    update();
}

// Enters the state at a place into the input page. Outside the plot, without a page or with no
// valid state there, it returns false before touching the page.
bool CChartView::TakeStateAt(const QPointF& place) {
    const ChartLayout layout = Layout();
    if (!layout.plot.contains(place) || m_page == nullptr) {
        return false;
    }
    const auto [t, w] = layout.Unmap(place);
    if (!StateAt(t, w, m_scene.pMPa, m_english).valid) {
        return false;
    }
    CPageMainProperties& page = *m_page;
    auto* functions = page.GetDlgItemAs<QComboBox>(IDC_FUNCTION);
    if (functions == nullptr) {
        return false;
    }
    functions->setCurrentIndex(kFunctionTdbWP); // the page activates (Tdb, W, P)
    // The fields are filled only if the page really switched; under another function the same
    // three inputs would mean something else.
    if (page.CurrentFunctionIndex() != kFunctionTdbWP) {
        return false;
    }
    if (auto* unit1 = page.GetDlgItemAs<QComboBox>(IDC_UNIT1)) {
        unit1->setCurrentIndex(0); // °C or °F, as the chart
    }
    // Copied first because the changes below trigger the page's signals, and a refreshed scene
    // could then hold another pressure.
    const double pressure = m_scene.pMPa;
    if (auto* pressureUnit = page.GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT)) {
        pressureUnit->setCurrentIndex(0); // bar or psi
    }
    const double tRounded = std::round(t * 100.0) / 100.0;
    if (CNumericEdit* edit = page.Input(1)) {
        edit->setText(InputText(tRounded, 2));
    }
    if (CNumericEdit* edit = page.Input(2)) {
        // The page takes kilograms per kilogram, hence the seven places: 9.5 g/kg is entered as
        // 0.0095.
        edit->setText(InputText(chart::HumidityKgPerKg(w, m_english), 7));
    }
    if (CNumericEdit* edit = page.Input(3)) {
        // The value matches the unit chosen above: 0.101325 MPa is entered as 1.01325 with bar
        // selected.
        edit->setText(InputText(m_english ? pressure * units::kMPaToPsi : pressure * units::kBarPerMPa, 6));
    }
    return true;
}

// ---- Commands -------------------------------------------------------------------------------

void CChartView::OnEditCopy() {
    // A tiny view still gives a usable picture of at least 100 by 100 pixels; the readout strip is
    // not part of it.
    const QSize size = ChartRect().size().toSize().expandedTo(QSize(100, 100));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is filled before anything is drawn.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image goes to the clipboard.
        QPainter painter(&image);
        ChartPainterCanvas canvas(painter);
        RenderChart(canvas, Scene(), LayoutChart(QRectF(QPointF(0, 0), QSizeF(size)), Scene()));
    }
    QApplication::clipboard()->setImage(image);
}

// Returns the hook that was set before, so a caller can put it back; an empty hook brings the
// dialogs back.
CChartView::ExportDialogHook CChartView::SetExportDialogHook(ExportDialogHook hook) {
    return std::exchange(g_exportHook, std::move(hook));
}

void CChartView::OnFileExportChart() {
    QSize viewSize = ChartRect().size().toSize();
    // A hidden view, or one under 300 by 200 pixels, has no useful size of its own. This also
    // keeps the width used as a divisor below from being zero.
    if (!isVisible() || viewSize.width() < 300 || viewSize.height() < 200) {
        viewSize = kDefaultExportSize;
    }
    ChartFileSize size{viewSize, 1.0};
    QString path;
    if (g_exportHook) {
        // The hook fills in the path and size through its references; false cancels the export
        // without a message.
        if (!g_exportHook(path, size)) {
            return;
        }
    } else {
        const QString png = QStringLiteral("PNG image (*.png)");
        const QString svg = QStringLiteral("SVG drawing (*.svg)");
        const QString pdf = QStringLiteral("PDF document (*.pdf)");
        QString filter = png;
        QString base = Document() != nullptr ? QString::fromStdString(Document()->GetTitle()) : QString();
        // Only the last extension is dropped, so a title of points.v2.txt suggests points.v2.
        base = QFileInfo(base).completeBaseName();
        if (base.isEmpty()) {
            base = QStringLiteral("chart");
        }
        path = QFileDialog::getSaveFileName(
            window(), QStringLiteral("Export Chart"), base + QStringLiteral(".png"),
            png + QStringLiteral(";;") + svg + QStringLiteral(";;") + pdf, &filter);
        if (path.isEmpty()) {
            return;
        }
        // A suffix the user typed wins over the chosen filter, which decides only when there is
        // none.
        if (QFileInfo(path).suffix().isEmpty()) {
            path += filter == svg   ? QStringLiteral(".svg")
                    : filter == pdf ? QStringLiteral(".pdf")
                                    : QStringLiteral(".png");
        }
        // The size in pixels is asked only for PNG; SVG and PDF keep the scale of 1.
        if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
            const QString one =
                QStringLiteral("1× (%1 × %2 pixels)").arg(viewSize.width()).arg(viewSize.height());
            const QString two =
                QStringLiteral("2× (%1 × %2 pixels)").arg(viewSize.width() * 2).arg(viewSize.height() * 2);
            const QString chosen = QStringLiteral("A width of my choice...");
            bool ok = false;
            const QString choice =
                QInputDialog::getItem(window(), QStringLiteral("Export Chart"), QStringLiteral("Image size:"),
                                      {one, two, chosen}, 0, false, &ok);
            if (!ok) {
                return;
            }
            if (choice == two) {
                size.scale = 2.0;
            } else if (choice == chosen) {
                const int width = QInputDialog::getInt(window(), QStringLiteral("Export Chart"),
                                                       QStringLiteral("Width in pixels:"),
                                                       viewSize.width() * 2, 100, 20000, 100, &ok);
                if (!ok) {
                    return;
                }
                // One factor serves both directions, so the proportions stay: a width of 2250 for
                // a 900-pixel view gives 2.5.
                size.scale = double(width) / viewSize.width();
            }
        }
    }
    // The chart over the point file it is drawn from would replace the saved points.
    if (IsDocumentFile(Document(), path)) {
        return;
    }
    QString error;
    if (!WriteChartFile(Scene(), path, size, &error)) {
        AfxMessageBox(QStringLiteral("The chart could not be exported: %1").arg(error),
                      MB_OK | MB_ICONEXCLAMATION);
    }
}

// ---- Printing -------------------------------------------------------------------------------

bool CChartView::OnPreparePrinting(CPrintInfo* pInfo) {
    // The chart always takes one page, so the limit is set before the base class prepares the job.
    if (pInfo != nullptr) {
        pInfo->SetMaxPage(1);
    }
    return DoPreparePrinting(pInfo);
}

void CChartView::OnBeginPrinting(QPainter*, CPrintInfo* pInfo) {
    if (pInfo != nullptr) {
        pInfo->SetMaxPage(1);
    }
}

void CChartView::OnPrint(QPainter* dc, CPrintInfo* pInfo) {
    if (dc == nullptr || pInfo == nullptr || dc->device() == nullptr) {
        return;
    }
    // The drawing is laid out in pixels of 96 per inch, as on the screen.
    const double scale = dc->device()->logicalDpiX() / 96.0;
    const QRectF page = pInfo->m_rectDraw;
    QString title = Document() != nullptr ? QString::fromStdString(Document()->GetTitle()) : QString();
    if (title.isEmpty()) {
        title = QStringLiteral("Untitled");
    }
    dc->save();
    dc->scale(scale, scale);
    // Dividing the page by the scale undoes the painter's scaling, so the drawing still fills the
    // same paper. At 600 dots per inch the scale is 6.25, and a page 5000 dots wide is laid out as
    // 800 units.
    RenderChartPage(*dc, QRectF(page.topLeft() / scale, page.size() / scale), Scene(), title,
                    QDate::currentDate().toString(Qt::ISODate));
    dc->restore();
}

void CChartView::OnEndPrinting(QPainter*, CPrintInfo*) {}
