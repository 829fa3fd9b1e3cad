// The psychrometric chart: its drawn geometry against the engine (read back from the SVG file,
// where every line and marker is a group of its own), the saturation line against the published
// table, the chart view in the main window (points, selection both ways, the input page, units,
// pressure, cache), printing, files and the command line. Renderings in SI, English and the h–x
// orientation, empty, with 3 and 1,000 points and with points out of range are written to
// "chart-renderings" beside the test program to be looked at (not compared pixel by pixel).
#include "doc/CTavrelDoc.h"
#include "engine/MoistAir.h"
#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"
#include "platform/CCommandBinder.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "support/DocPoints.h"
#include "support/FifoReader.h"
#include "ui/CChartView.h"
#include "ui/CMainFrame.h"
#include "ui/CPageMainProperties.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"
#include "ui/ChartExport.h"
#include "ui/CommandLinePrint.h"
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/sysmacros.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>

namespace {

constexpr double kStandardAtmosphere = 0.101325; // MPa
const QSize kSize(900, 600);

// One group of an SVG chart: its class, polylines, ellipse centres and texts, in the file's
// coordinates (the group transforms applied).
struct SvgGroup {
    QString className;
    std::vector<QPolygonF> polylines;
    std::vector<QPointF> ellipses;
    QStringList texts;
};

QTransform ParseTransform(const QString& text) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("matrix\\(([^,]+),([^,]+),([^,]+),([^,]+),([^,]+),([^)]+)\\)"))
            .match(text);
    if (!m.hasMatch()) {
        return {};
    }
    return QTransform(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6).toDouble());
}

// The top-level groups of a chart SVG by id.
QMap<QString, SvgGroup> ParseSvg(const QByteArray& svg) {
    QMap<QString, SvgGroup> groups;
    QXmlStreamReader xml(svg);
    QString current;
    std::vector<QTransform> transforms{QTransform()};
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("g")) {
                if (depth == 2) {
                    current = a.value(QLatin1String("id")).toString();
                    groups[current].className = a.value(QLatin1String("class")).toString();
                }
                transforms.push_back(ParseTransform(a.value(QLatin1String("transform")).toString()) *
                                     transforms.back());
                continue;
            }
            const QTransform& t = transforms.back();
            if (xml.name() == QLatin1String("polyline")) {
                QPolygonF polygon;
                for (const QString& pair : a.value(QLatin1String("points"))
                                               .toString()
                                               .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const QStringList xy = pair.split(QLatin1Char(','));
                    if (xy.size() == 2) {
                        polygon.append(t.map(QPointF(xy[0].toDouble(), xy[1].toDouble())));
                    }
                }
                groups[current].polylines.push_back(polygon);
            } else if (xml.name() == QLatin1String("ellipse")) {
                groups[current].ellipses.push_back(t.map(QPointF(a.value(QLatin1String("cx")).toDouble(),
                                                                 a.value(QLatin1String("cy")).toDouble())));
            } else if (xml.name() == QLatin1String("circle")) {
                groups[current].ellipses.push_back(t.map(QPointF(a.value(QLatin1String("cx")).toDouble(),
                                                                 a.value(QLatin1String("cy")).toDouble())));
            } else if (xml.name() == QLatin1String("text")) {
                groups[current].texts
                    << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("g")) {
                transforms.pop_back();
            }
            --depth;
        }
    }
    return groups;
}

// The coordinate across a polyline at `along` (x in the ASHRAE orientation, y in the h–x one),
// by linear interpolation; NaN where the polyline does not reach.
double Across(const std::vector<QPolygonF>& pieces, double along, bool mollier) {
    for (const QPolygonF& piece : pieces) {
        for (int i = 1; i < piece.size(); ++i) {
            const double a0 = mollier ? piece[i - 1].y() : piece[i - 1].x();
            const double a1 = mollier ? piece[i].y() : piece[i].x();
            if ((along - a0) * (along - a1) <= 0.0 && a0 != a1) {
                const double f = (along - a0) / (a1 - a0);
                const double c0 = mollier ? piece[i - 1].x() : piece[i - 1].y();
                const double c1 = mollier ? piece[i].x() : piece[i].y();
                return c0 + f * (c1 - c0);
            }
        }
    }
    return std::nan("");
}

ChartScene MakeScene(CChartCurveCache& cache, bool english, bool mollier, double pMPa,
                     const ChartRange& range) {
    ChartScene scene;
    scene.english = english;
    scene.mollier = mollier;
    scene.pMPa = pMPa;
    scene.range = range;
    scene.title = ChartTitle(pMPa, english);
    scene.families = &cache.Get(pMPa, english, range);
    return scene;
}

// A scatter of `count` points over the range (and, with `outside`, some beyond every edge).
std::vector<ChartPoint> Scatter(const ChartRange& r, int count, bool outside) {
    std::vector<ChartPoint> points;
    for (int i = 0; i < count; ++i) {
        const double u = std::fmod(0.618034 * i, 1.0);
        const double v = std::fmod(0.754878 * i + 0.1, 1.0);
        ChartPoint p;
        p.t = r.tMin + (0.2 + 0.75 * u) * r.TSpan();
        p.w = r.wMin + 0.5 * v * v * r.WSpan();
        p.number = i + 1;
        points.push_back(p);
    }
    if (outside) {
        const double dt = r.TSpan() * 0.3;
        const double dw = r.WSpan() * 0.3;
        const ChartPoint beyond[] = {{r.tMax + dt, r.wMin + r.WSpan() / 2, 0, false},
                                     {r.tMin - dt, r.wMin + r.WSpan() / 4, 0, false},
                                     {r.tMin + r.TSpan() / 2, r.wMax + dw, 0, true},
                                     {r.tMax + dt, r.wMax + dw, 0, false}};
        for (ChartPoint p : beyond) {
            p.number = static_cast<int>(points.size()) + 1;
            points.push_back(p);
        }
    }
    return points;
}

QString RenderingsFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/chart-renderings");
    QDir().mkpath(folder);
    return folder;
}

bool PopplerPresent() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A frame over a document, with the chart shown.
struct Window {
    CTavrelDoc doc;
    CMainFrame frame{doc, nullptr};
    Window() {
        frame.resize(1280, 800);
        frame.show();
        frame.Execute(ID_VIEW_CHART);
        frame.ChartDock()->resize(560, 700);
        if (!QTest::qWaitForWindowExposed(&frame)) {
            qWarning("frame not exposed");
        }
    }
    CChartView& Chart() { return *frame.ChartView(); }
    CPageMainProperties& Page() { return frame.InputView()->MainPage(); }
    void Calculate(const QString& tdb, const QString& rh, const QString& p) {
        Page().Input(1)->setText(tdb);
        Page().Input(2)->setText(rh);
        Page().Input(3)->setText(p);
        Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    }
};

} // namespace

class ChartTest : public QObject {
    Q_OBJECT
private slots:
    void linesPassThroughTheEngineStates_data();
    void linesPassThroughTheEngineStates();
    void saturationAgainstThePublishedTable();
    void markersSitAtTheirStates();
    void svgGroupsCarryIdsAndClasses();
    void familiesAreCached();
    void renderings_data();
    void renderings();
    void exportIntoAFifoOrADeviceWritesIntoIt();
    void exportsEveryFormat();
    void viewShowsTheTabsPoints();
    void selectionBothWays();
    void ctrlClickFillsTheInputPage();
    void unitsAndPressureFollow();
    void altitudeOnThePageGivesTheChartsPressure();
    void mouseAndKeys();
    void toggleAndActiveView();
    void printsOnePageWithTitleBlock();
    void commandLine_data();
    void commandLine();
    void commandLineWritesTheChart();
    void absurdPointsDoNotStretchTheRange();
    void exportCommandAndPreview();
    void profileKeepsTheSettings();
};

// The saturation curve and the 50 % line pass through the chart places of the engine's Ws and
// W(50 %) at several temperatures, in both unit systems, both orientations and two pressures.
void ChartTest::linesPassThroughTheEngineStates_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("mollier");
    QTest::addColumn<double>("pMPa");
    QTest::newRow("SI") << false << false << kStandardAtmosphere;
    QTest::newRow("English") << true << false << kStandardAtmosphere;
    QTest::newRow("SI h-x") << false << true << kStandardAtmosphere;
    QTest::newRow("SI 0.5 MPa") << false << false << 0.5;
    QTest::newRow("English h-x 0.08 MPa") << true << true << 0.08;
}

void ChartTest::linesPassThroughTheEngineStates() {
    QFETCH(bool, english);
    QFETCH(bool, mollier);
    QFETCH(double, pMPa);
    CChartCurveCache cache;
    const ChartRange range = chart::DefaultRange(english);
    const ChartScene scene = MakeScene(cache, english, mollier, pMPa, range);
    const ChartLayout layout = LayoutChart(QRectF(QPointF(0, 0), QSizeF(kSize)), scene);
    const QMap<QString, SvgGroup> groups = ParseSvg(ChartSvg(scene, kSize));
    QVERIFY(groups.contains(QStringLiteral("saturation")));
    QVERIFY(groups.contains(QStringLiteral("rh-50")));
    MoistAir air;
    int checked = 0;
    for (double tC : {-8.0, -2.0, 0.5, 10.0, 21.0, 29.5, 37.0, 45.0}) {
        const double tK = tC + units::kZeroCelsiusK;
        const double tShown = chart::TemperatureShown(tK, english);
        for (const auto& [id, rh] :
             {std::pair{QStringLiteral("saturation"), 1.0}, std::pair{QStringLiteral("rh-50"), 0.5}}) {
            const double w = chart::HumidityShown(air.HumidityRatio(tK, rh, pMPa), english);
            if (!range.Contains(tShown, w)) {
                continue;
            }
            const QPointF expected = layout.Map(tShown, w);
            const double along = mollier ? expected.y() : expected.x();
            const double across = Across(groups[id].polylines, along, mollier);
            const double want = mollier ? expected.x() : expected.y();
            // The generator writes 6 significant digits; the curves are sampled at round steps.
            QVERIFY2(
                std::fabs(across - want) < 0.5,
                qPrintable(
                    QStringLiteral("%1 at %2: drawn %3, engine %4").arg(id).arg(tC).arg(across).arg(want)));
            ++checked;
        }
    }
    QVERIFY(checked >= 6);
}

// ASHRAE Handbook—Fundamentals (2017), ch. 1, Table 2: the saturation humidity ratio of moist air
// at 101.325 kPa is 0.003789, 0.014758 and 0.049141 kg/kg at 0, 20 and 40 °C. The 1983
// formulation computed here and the table's later one agree to about 3e-4; reading the value back
// from the drawing (coordinates written to six digits) adds next to nothing.
void ChartTest::saturationAgainstThePublishedTable() {
    CChartCurveCache cache;
    const ChartScene scene =
        MakeScene(cache, false, false, kStandardAtmosphere, ChartRange{-10.0, 50.0, 0.0, 60.0});
    const ChartLayout layout = LayoutChart(QRectF(QPointF(0, 0), QSizeF(kSize)), scene);
    const QMap<QString, SvgGroup> groups = ParseSvg(ChartSvg(scene, kSize));
    const struct { double tC, ws; } table[] = {{0.0, 0.003789}, {20.0, 0.014758}, {40.0, 0.049141}};
    for (const auto& row : table) {
        const double x = layout.Map(row.tC, 0.0).x();
        const double y = Across(groups[QStringLiteral("saturation")].polylines, x, false);
        const double wDrawn = layout.Unmap(QPointF(x, y)).second / chart::kGramsPerKilogram;
        QVERIFY2(
            std::fabs(wDrawn / row.ws - 1.0) < 3e-4,
            qPrintable(
                QStringLiteral("%1 °C: drawn %2, table %3").arg(row.tC).arg(wDrawn, 0, 'g', 7).arg(row.ws)));
    }
}

// A point's marker sits at its (Tdb, W); the newest one is marked as such and numbered.
void ChartTest::markersSitAtTheirStates() {
    CChartCurveCache cache;
    for (bool mollier : {false, true}) {
        ChartScene scene = MakeScene(cache, false, mollier, kStandardAtmosphere, chart::DefaultRange(false));
        scene.points = {{20.0, 7.3, 1, false}, {30.0, 10.6, 2, false}, {15.0, 9.6, 3, false}};
        const ChartLayout layout = LayoutChart(QRectF(QPointF(0, 0), QSizeF(kSize)), scene);
        const QMap<QString, SvgGroup> groups = ParseSvg(ChartSvg(scene, kSize));
        for (const ChartPoint& point : scene.points) {
            const QString id = QStringLiteral("point-%1").arg(point.number);
            QVERIFY(groups.contains(id));
            QCOMPARE(groups[id].ellipses.size(), std::size_t(1));
            const QPointF at = groups[id].ellipses.front();
            const QPointF expected = layout.Map(point.t, point.w);
            QVERIFY(std::hypot(at.x() - expected.x(), at.y() - expected.y()) < 0.01);
            QVERIFY(groups[id].texts.contains(QString::number(point.number)));
        }
        QCOMPARE(groups[QStringLiteral("point-3")].className, QStringLiteral("marker newest"));
        QCOMPARE(groups[QStringLiteral("point-1")].className, QStringLiteral("marker"));
    }
}

void ChartTest::svgGroupsCarryIdsAndClasses() {
    CChartCurveCache cache;
    ChartScene scene = MakeScene(cache, false, false, kStandardAtmosphere, chart::DefaultRange(false));
    scene.points = Scatter(scene.range, 5, true);
    scene.points[1].otherPressure = true;
    scene.joinPoints = true;
    scene.selected = {2};
    const QMap<QString, SvgGroup> groups = ParseSvg(ChartSvg(scene, kSize));
    QCOMPARE(groups[QStringLiteral("saturation")].className, QStringLiteral("curve saturation"));
    for (int rh = 10; rh <= 90; rh += 10) {
        const QString id = QStringLiteral("rh-%1").arg(rh);
        QCOMPARE(groups[id].className, QStringLiteral("curve rh"));
        QVERIFY(groups[id].texts.contains(QStringLiteral("%1 %").arg(rh))); // labelled
    }
    QMap<QString, int> classes;
    for (const SvgGroup& g : groups) {
        ++classes[g.className];
    }
    QVERIFY(classes[QStringLiteral("curve wet-bulb")] >= 5);
    QVERIFY(classes[QStringLiteral("curve enthalpy")] >= 5);
    QVERIFY(classes[QStringLiteral("curve volume")] >= 5);
    QVERIFY(groups.contains(QStringLiteral("twb-20")));
    QVERIFY(groups[QStringLiteral("twb-20")].texts.contains(QStringLiteral("20")));
    QVERIFY(groups[QStringLiteral("h-50")].texts.contains(QStringLiteral("50")));
    QVERIFY(groups[QStringLiteral("v-0.86")].texts.contains(QStringLiteral("0.86")));
    QVERIFY(groups[QStringLiteral("enthalpy-scale")].texts.contains(QStringLiteral("Enthalpy h [kJ/kg]")));
    QCOMPARE(groups[QStringLiteral("joining-line")].className, QStringLiteral("joining-line"));
    QCOMPARE(groups[QStringLiteral("point-2")].className, QStringLiteral("marker other-pressure"));
    QCOMPARE(groups[QStringLiteral("point-3")].className, QStringLiteral("marker selected"));
    QCOMPARE(groups[QStringLiteral("point-6")].className, QStringLiteral("marker out-of-range"));
    QCOMPARE(groups[QStringLiteral("point-9")].className, QStringLiteral("marker newest out-of-range"));
    QVERIFY(
        groups[QStringLiteral("title")].texts.join(QLatin1Char(' ')).contains(QStringLiteral("1.01325 bar")));
    // The SVG is a document Qt SVG reads back.
    QXmlStreamReader xml(ChartSvg(scene, kSize));
    while (!xml.atEnd()) {
        xml.readNext();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

// The lines are computed once per (pressure, unit system, range): a small pan reuses them, a new
// pressure, unit system or zoom computes them anew, and going back finds them kept.
void ChartTest::familiesAreCached() {
    CChartCurveCache cache;
    ChartRange r = chart::DefaultRange(false);
    const ChartFamilies* first = &cache.Get(kStandardAtmosphere, false, r);
    QCOMPARE(cache.Computations(), 1);
    r.tMin += 3.0;
    r.tMax += 3.0;
    r.wMin += 0.5;
    r.wMax += 0.5;
    QCOMPARE(&cache.Get(kStandardAtmosphere, false, r), first);
    QCOMPARE(cache.Computations(), 1);
    cache.Get(0.2, false, r);
    QCOMPARE(cache.Computations(), 2);
    cache.Get(kStandardAtmosphere, true, chart::DefaultRange(true));
    QCOMPARE(cache.Computations(), 3);
    cache.Get(kStandardAtmosphere, false, ChartRange{20.0, 25.0, 5.0, 8.0});
    QCOMPARE(cache.Computations(), 4);
    cache.Get(kStandardAtmosphere, false, r);
    QCOMPARE(cache.Computations(), 4);
}

void ChartTest::renderings_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("mollier");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("outside");
    for (const auto& [name, english, mollier] :
         {std::tuple{"si", false, false}, std::tuple{"english", true, false},
          std::tuple{"mollier", false, true}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1-empty").arg(QLatin1String(name))))
            << english << mollier << 0 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1-3-points").arg(QLatin1String(name))))
            << english << mollier << 3 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1-1000-points").arg(QLatin1String(name))))
            << english << mollier << 1000 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1-out-of-range").arg(QLatin1String(name))))
            << english << mollier << 6 << true;
    }
}

// Renderings to look at; here only what can go wrong without looking: the file is written, has
// the size asked for and is not blank.
void ChartTest::renderings() {
    QFETCH(bool, english);
    QFETCH(bool, mollier);
    QFETCH(int, count);
    QFETCH(bool, outside);
    CChartCurveCache cache;
    ChartScene scene = MakeScene(cache, english, mollier, kStandardAtmosphere, chart::DefaultRange(english));
    scene.points = Scatter(scene.range, count, outside);
    scene.joinPoints = count == 3;
    if (count > 1) {
        scene.selected = {1};
    }
    const QString path = RenderingsFolder() + QLatin1Char('/') +
                         QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png");
    QString error;
    QVERIFY2(WriteChartFile(scene, path, ChartFileSize{kSize, 1.0}, &error), qPrintable(error));
    const QImage image(path);
    QCOMPARE(image.size(), kSize);
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            coloured += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    QVERIFY(coloured > 200);
}

// A chart written to a FIFO or a device (by its name or through a link) goes into it, every write
// checked: it was renamed over it as a regular file, which as root replaced a device such as
// /dev/full and reported success.
void ChartTest::exportIntoAFifoOrADeviceWritesIntoIt() {
    QTemporaryDir dir;
    CChartCurveCache cache;
    const ChartScene scene = MakeScene(cache, false, false, kStandardAtmosphere, chart::DefaultRange(false));
    for (const QString& name : {QStringLiteral("fifo.png"), QStringLiteral("fifo.svg")}) {
        CFifoReader fifo(dir.filePath(name));
        QVERIFY(fifo.Ok());
        QString error;
        QVERIFY2(WriteChartFile(scene, dir.filePath(name), ChartFileSize{kSize, 1.0}, &error),
                 qPrintable(error));
        const QByteArray received = fifo.Finish();
        QVERIFY(fifo.StillAFifo());
        QVERIFY2(received.startsWith(name.endsWith(QLatin1String("png")) ? "\x89PNG" : "<?xml"),
                 received.left(16).constData());
    }
    // A FIFO nobody reads is refused at once instead of waiting for a reader.
    const QString lonely = dir.filePath(QStringLiteral("lonely.pdf"));
    QCOMPARE(::mkfifo(QFile::encodeName(lonely).constData(), 0600), 0);
    QString error;
    QVERIFY(!WriteChartFile(scene, lonely, ChartFileSize{kSize, 1.0}, &error));
    QVERIFY(QFileInfo(lonely).isFile() == false);
    // A full device (a node of our own, never the system's): an error, and the node stays.
    if (::geteuid() == 0) {
        const QByteArray node = QFile::encodeName(dir.filePath(QStringLiteral("full")));
        QCOMPARE(::mknod(node.constData(), S_IFCHR | 0600, makedev(1, 7)), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("full")), dir.filePath(QStringLiteral("full.png"))));
        QVERIFY(!WriteChartFile(scene, dir.filePath(QStringLiteral("full.png")), ChartFileSize{kSize, 1.0},
                                &error));
        QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(error));
        struct stat st {};
        QVERIFY(::lstat(node.constData(), &st) == 0 && S_ISCHR(st.st_mode));
    }
    // A regular file that the file system takes no more of (here the process's file size limit,
    // as a full disk would): the system's reason, not "Unknown error", and no file left.
    struct rlimit limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit small { 1024, limit.rlim_max };
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written =
        WriteChartFile(scene, dir.filePath(QStringLiteral("big.png")), ChartFileSize{kSize, 1.0}, &error);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(!written);
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("big.png"))));
}

void ChartTest::exportsEveryFormat() {
    QTemporaryDir dir;
    CChartCurveCache cache;
    ChartScene scene = MakeScene(cache, false, false, kStandardAtmosphere, chart::DefaultRange(false));
    scene.points = Scatter(scene.range, 3, false);
    QString error;
    // PNG at 1×, 2× and a chosen width (scale = width / drawing width).
    QVERIFY(WriteChartFile(scene, dir.filePath(QStringLiteral("a.png")), ChartFileSize{kSize, 1.0}, &error));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("a.png"))).size(), kSize);
    QVERIFY(WriteChartFile(scene, dir.filePath(QStringLiteral("b.PNG")), ChartFileSize{kSize, 2.0}, &error));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("b.PNG"))).size(), kSize * 2);
    QVERIFY(WriteChartFile(scene, dir.filePath(QStringLiteral("c.png")), ChartFileSize{kSize, 1500.0 / 900.0},
                           &error));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("c.png"))).width(), 1500);
    QVERIFY(WriteChartFile(scene, dir.filePath(QStringLiteral("d.svg")), ChartFileSize{kSize, 1.0}, &error));
    QVERIFY(WriteChartFile(scene, dir.filePath(QStringLiteral("e.pdf")), ChartFileSize{kSize, 1.0}, &error));
    QFile pdf(dir.filePath(QStringLiteral("e.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    if (PopplerPresent()) {
        const QString text = PdfText(dir.filePath(QStringLiteral("e.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Psychrometric Chart")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Humidity ratio W [g/kg]")));
    }
    // A suffix it cannot write, and a size out of bounds: an error, and nothing written.
    QVERIFY(!WriteChartFile(scene, dir.filePath(QStringLiteral("f.txt")), ChartFileSize{kSize, 1.0}, &error));
    QVERIFY(error.contains(QStringLiteral(".png, .svg or .pdf")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("f.txt"))));
    QVERIFY(!WriteChartFile(scene, dir.filePath(QStringLiteral("g.png")), ChartFileSize{QSize(50, 50), 1.0},
                            &error));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("g.png"))));
    // A folder that does not exist: reported, not a crash.
    QVERIFY(!WriteChartFile(scene, dir.filePath(QStringLiteral("no/such/h.svg")), ChartFileSize{kSize, 1.0},
                            &error));
    QVERIFY(!error.isEmpty());
}

// The points of the current tab, at once when one is added; the newest point sets the pressure.
void ChartTest::viewShowsTheTabsPoints() {
    Window w;
    QCOMPARE(w.Chart().Scene().points.size(), std::size_t(0));
    w.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    w.Calculate(QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("1.01325"));
    const ChartScene& scene = w.Chart().Scene();
    QCOMPARE(scene.points.size(), std::size_t(2));
    QCOMPARE(scene.points[0].number, 1);
    QVERIFY(std::fabs(scene.points[0].t - 20.0) < 1e-9);
    const MoistAirProperties& first = w.doc.m_siPoints.GetHead()->m_properties;
    QVERIFY(std::fabs(scene.points[0].w - first.W * 1000.0) < 1e-9);
    QVERIFY(std::fabs(scene.pMPa - kStandardAtmosphere) < 1e-12);
    // A point at another pressure becomes the newest: the chart moves to its pressure, and the
    // older points are marked.
    w.Calculate(QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("2"));
    const ChartScene& moved = w.Chart().Scene();
    QVERIFY(std::fabs(moved.pMPa - 0.2) < 1e-12);
    QVERIFY(moved.points[0].otherPressure && moved.points[1].otherPressure && !moved.points[2].otherPressure);
    QVERIFY(moved.title.contains(QStringLiteral("2 bar")));
    // The English tab shows the English points.
    w.frame.OutputView()->m_tabs.SetCurTab(1);
    QCOMPARE(w.Chart().Scene().points.size(), std::size_t(0));
    // A new document: no points.
    w.frame.OutputView()->m_tabs.SetCurTab(0);
    w.doc.NewDocument();
    QCOMPARE(w.Chart().Scene().points.size(), std::size_t(0));
}

void ChartTest::selectionBothWays() {
    Window w;
    for (const char* t : {"10", "20", "30"}) {
        w.Calculate(QString::fromLatin1(t), QStringLiteral("50"), QStringLiteral("1.01325"));
    }
    CGridCtrlEx& grid = w.frame.OutputView()->m_gridSI;
    // A row selected in the output pane highlights its marker.
    grid.SetSelectedRange(2, 1, 2, 14);
    QCOMPARE(w.Chart().Scene().selected, std::vector<int>{1});
    // A click on a marker selects its row.
    const ChartLayout layout = w.Chart().Layout();
    const QPointF at = MarkerPlace(w.Chart().Scene().points[0], layout);
    QTest::mouseClick(&w.Chart(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QVERIFY(grid.IsCellSelected(1, 1));
    QVERIFY(!grid.IsCellSelected(2, 1));
    QCOMPARE(w.Chart().Scene().selected, std::vector<int>{0});
    // Page Down moves to the next point.
    QTest::keyClick(&w.Chart(), Qt::Key_PageDown);
    QVERIFY(grid.IsCellSelected(2, 1));
}

// Ctrl+click on an empty place puts its Tdb and W into the input page as (Tdb, W, P); Calculate
// then gives that state.
void ChartTest::ctrlClickFillsTheInputPage() {
    Window w;
    CChartView& chart = w.Chart();
    const ChartLayout layout = chart.Layout();
    const QPointF place = layout.Map(24.0, 9.0);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ControlModifier, place.toPoint());
    QCOMPARE(w.Page().CurrentFunctionIndex(), CChartView::kFunctionTdbWP);
    const auto [t, wShown] = layout.Unmap(QPointF(place.toPoint()));
    QVERIFY(std::fabs(w.Page().Input(1)->text().toDouble() - t) < 0.01);
    QVERIFY(std::fabs(w.Page().Input(2)->text().toDouble() - wShown / 1000.0) < 1e-6);
    QCOMPARE(w.Page().Input(3)->text(), QStringLiteral("1.01325"));
    w.Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    QCOMPARE(w.doc.m_siPoints.GetCount(), std::size_t(1));
    const ChartPoint made = chart.Scene().points.front();
    QVERIFY(std::fabs(made.t - t) < 0.01 && std::fabs(made.w - wShown) < 1e-3);
    // Beyond saturation there is no state: nothing changes.
    w.Page().Input(1)->setText(QStringLiteral("5"));
    QVERIFY(!chart.TakeStateAt(layout.Map(0.0, 25.0)));
    QCOMPARE(w.Page().Input(1)->text(), QStringLiteral("5"));
    // The readout under the pointer.
    QVERIFY(chart.HoverAt(layout.Map(25.0, 10.0)));
    QVERIFY2(chart.Readout().contains(QStringLiteral("RH 50.")), qPrintable(chart.Readout()));
    QVERIFY(chart.Readout().contains(QStringLiteral("Twb 17.9")));
    QVERIFY(chart.Readout().contains(QStringLiteral("h 50.6")));
}

void ChartTest::unitsAndPressureFollow() {
    Window w;
    CChartView& chart = w.Chart();
    QVERIFY(!chart.Scene().english);
    QCOMPARE(chart.Range(), chart::DefaultRange(false));
    // Without points the chart is at the input page's pressure.
    w.Page().Input(3)->setText(QStringLiteral("5"));
    QVERIFY(std::fabs(chart.Scene().pMPa - 0.5) < 1e-12);
    w.Page().GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH)->click();
    QVERIFY(chart.Scene().english);
    QCOMPARE(chart.Range(), chart::DefaultRange(true));
    QVERIFY(chart.Scene().title.contains(QStringLiteral("psi")));
    w.Page().GetDlgItemAs<QAbstractButton>(IDC_UNITS_SI)->click();
    QVERIFY(!chart.Scene().english);
}

// With "m (altitude)" or "ft (altitude)" the third input is an altitude: the chart is at the
// standard atmosphere's pressure there. The altitude was taken as MPa (3 m gave 30 bar).
void ChartTest::altitudeOnThePageGivesTheChartsPressure() {
    Window w;
    CChartView& chart = w.Chart();
    QComboBox* unit = w.Page().GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT);
    struct Case {
        const char* unit;
        const char* value;
        double pMPa;
    };
    const Case cases[] = {
        {"m (altitude)", "3", atmosphere::StandardAtmospherePressureMPa(3.0)},
        {"m (altitude)", "1500", atmosphere::StandardAtmospherePressureMPa(1500.0)},
        {"m (altitude)", "-400", atmosphere::StandardAtmospherePressureMPa(-400.0)},
        {"ft (altitude)", "4921", atmosphere::StandardAtmospherePressureMPa(4921 * 0.3048)},
        {"m (altitude)", "20000", atmosphere::kStandardPressureMPa}, // beyond the formula: as without input
        {"bar", "2", 0.2},
    };
    for (const Case& c : cases) {
        const int index = unit->findText(QString::fromLatin1(c.unit));
        QVERIFY(index >= 0);
        unit->setCurrentIndex(index);
        w.Page().Input(3)->setText(QString::fromLatin1(c.value));
        QVERIFY2(std::fabs(chart.Scene().pMPa - c.pMPa) < 1e-12,
                 qPrintable(QStringLiteral("%1 %2: %3 MPa").arg(c.value, c.unit).arg(chart.Scene().pMPa)));
    }
    QVERIFY(std::fabs(atmosphere::StandardAtmospherePressureMPa(1500.0) - 0.084556) < 1e-6);
}

void ChartTest::mouseAndKeys() {
    Window w;
    CChartView& chart = w.Chart();
    const ChartRange start = chart.Range();
    const int computed = chart.FamilyComputations();
    // A drag of the plot by 40 pixels to the right moves the temperatures down by as much.
    const ChartLayout layout = chart.Layout();
    const QPoint from = layout.plot.center().toPoint();
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&chart, from + QPoint(40, 0));
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
    const double moved = 40.0 / layout.plot.width() * start.TSpan();
    QVERIFY(std::fabs(chart.Range().tMin - (start.tMin - moved)) < 1e-6);
    chart.Scene();
    QCOMPARE(chart.FamilyComputations(), computed); // a pan within the margins: no new lines
    // The wheel zooms in about the pointer.
    chart.ZoomAt(layout.plot.center(), 2.0);
    QVERIFY(std::fabs(chart.Range().TSpan() - start.TSpan() / 2.0) < 1e-6);
    QTest::keyClick(&chart, Qt::Key_Home);
    QCOMPARE(chart.Range(), start);
    QTest::keyClick(&chart, Qt::Key_Minus);
    QVERIFY(chart.Range().TSpan() > start.TSpan());
    // Fit to points holds every point.
    w.Calculate(QStringLiteral("22"), QStringLiteral("40"), QStringLiteral("1.01325"));
    w.Calculate(QStringLiteral("26"), QStringLiteral("60"), QStringLiteral("1.01325"));
    w.frame.Execute(ID_VIEW_CHART_FIT);
    for (const ChartPoint& p : chart.Scene().points) {
        QVERIFY(chart.Range().Contains(p.t, p.w));
    }
    QVERIFY(chart.Range().TSpan() < 10.0);
    w.frame.Execute(ID_VIEW_CHART_RESET);
    QCOMPARE(chart.Range(), start);
    // The View menu's orientation and joining line.
    w.frame.Execute(ID_VIEW_CHART_MOLLIER);
    QVERIFY(chart.IsMollier() && chart.Scene().mollier);
    w.frame.Execute(ID_VIEW_CHART_JOIN);
    QVERIFY(chart.JoinsPoints());
}

void ChartTest::toggleAndActiveView() {
    Window w;
    QVERIFY(w.frame.ChartDock()->isVisible());
    QCOMPARE(w.frame.GetActiveView(), static_cast<CView*>(w.frame.ChartView()));
    QVERIFY(w.frame.MenuAction(ID_VIEW_CHART) != nullptr);
    QVERIFY(w.frame.ToolbarAction(ID_VIEW_CHART) != nullptr);
    w.frame.Commands()->UpdateAll();
    QVERIFY(w.frame.MenuAction(ID_VIEW_CHART)->isChecked());
    // Edit > Copy with the chart active puts the chart on the clipboard as an image.
    QApplication::clipboard()->clear();
    QVERIFY(w.frame.Execute(ID_EDIT_COPY));
    QVERIFY(!QApplication::clipboard()->image().isNull());
    // F6 goes round the shown panes: the chart, the input view, the output pane, the chart.
    w.frame.Execute(ID_NEXT_PANE);
    QCOMPARE(w.frame.GetActiveView(), static_cast<CView*>(w.frame.InputView()));
    w.frame.Execute(ID_NEXT_PANE);
    QCOMPARE(w.frame.GetActiveView(), static_cast<CView*>(w.frame.OutputView()));
    w.frame.Execute(ID_NEXT_PANE);
    QCOMPARE(w.frame.GetActiveView(), static_cast<CView*>(w.frame.ChartView()));
    w.frame.Execute(ID_PREV_PANE);
    QCOMPARE(w.frame.GetActiveView(), static_cast<CView*>(w.frame.OutputView()));
    w.frame.SetActiveView(w.frame.ChartView());
    w.frame.Execute(ID_VIEW_CHART);
    QVERIFY(!w.frame.ChartDock()->isVisible());
    QCOMPARE(w.frame.GetActiveView(), static_cast<CView*>(w.frame.InputView()));
}

// Print goes through the views' print loop: one page, the title block above the chart.
void ChartTest::printsOnePageWithTitleBlock() {
    if (!PopplerPresent()) {
        QSKIP("pdftotext is not installed");
    }
    Window w;
    w.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    CPrintInfo info;
    info.m_bDirect = true;
    QVERIFY(w.Chart().PrintTo(printer, info));
    QCOMPARE(info.GetMaxPage(), 1);
    const QString text = PdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Untitled")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("Tavrel")));
    QVERIFY(text.contains(QStringLiteral("P = 1.01325 bar")));
    QVERIFY(text.contains(QDate::currentDate().toString(Qt::ISODate)));
    QVERIFY(text.contains(QStringLiteral("Dry-bulb temperature Tdb [°C]")));
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
}

void ChartTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::newRow("svg") << QStringList{"a.tvr", "--chart", "a.svg"} << int(CommandLineRequest::Chart);
    QTest::newRow("all switches") << QStringList{"--chart",   "a.png",  "a.tvr",   "--english",
                                                 "--mollier", "--size", "1200x800"}
                                  << int(CommandLineRequest::Chart);
    QTest::newRow("no value") << QStringList{"a.tvr", "--chart"} << int(CommandLineRequest::Error);
    QTest::newRow("bad size") << QStringList{"a.tvr", "--chart", "a.svg", "--size", "12x"}
                              << int(CommandLineRequest::Error);
    QTest::newRow("huge size") << QStringList{"a.tvr", "--chart", "a.svg", "--size", "99999x800"}
                               << int(CommandLineRequest::Error);
    QTest::newRow("no file") << QStringList{"--chart", "a.svg"} << int(CommandLineRequest::Error);
    QTest::newRow("with print") << QStringList{"a.tvr", "--chart", "a.svg", "--print"}
                                << int(CommandLineRequest::Error);
    QTest::newRow("mollier alone") << QStringList{"a.tvr", "--mollier"} << int(CommandLineRequest::Error);
}

void ChartTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    const CommandLineRequest request = ParseCommandLine(QStringList{QStringLiteral("tavrel")} + arguments);
    QCOMPARE(int(request.kind), kind);
    if (kind == CommandLineRequest::Chart) {
        QCOMPARE(request.print.file, QStringLiteral("a.tvr"));
    }
}

void ChartTest::commandLineWritesTheChart() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("points.tvr"));
    {
        CTavrelDoc doc;
        MoistAirCalculator calc;
        for (double t : {288.15, 298.15, 308.15}) {
            MoistAirProperties r;
            int code = 0;
            QVERIFY(calc.CalcTdbRHP(t, 45.0, kStandardAtmosphere, r, code, false));
            doc.AddSIPoint(r);
        }
        QVERIFY(doc.SaveDocumentFile(file.toStdString()));
    }
    ChartExportOptions options;
    options.mollier = true;
    options.size.size = QSize(1000, 700);
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    QCOMPARE(RunCommandLineChart(file, svg, options), 0);
    QFile in(svg);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QMap<QString, SvgGroup> groups = ParseSvg(in.readAll());
    QVERIFY(groups.contains(QStringLiteral("point-3")));
    QVERIFY(groups.contains(QStringLiteral("saturation")));
    // A file that is not a point file: exit code 1, nothing written.
    QFile bad(dir.filePath(QStringLiteral("bad.tvr")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a point file");
    bad.close();
    QCOMPARE(RunCommandLineChart(bad.fileName(), dir.filePath(QStringLiteral("x.svg")), options), 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.svg"))));
}

// A point file may hold a point no state of moist air has (W = 1e300 kg/kg, Tdb = 1e6 K): the
// command line's chart stretched its range to hold it (axis labels "1e+303", every line one
// pixel), and Fit did the same. Such points are left out of the fit and show as arrows at the
// edge; the range holds the others.
void ChartTest::absurdPointsDoNotStretchTheRange() {
    CTavrelDoc doc;
    MoistAirCalculator calc;
    MoistAirProperties r;
    int code = 0;
    QVERIFY(calc.CalcTdbRHP(298.15, 45.0, kStandardAtmosphere, r, code, false));
    MoistAirProperties wet = r;
    wet.W = 1e300;
    MoistAirProperties hot = r;
    hot.Tdb = 1e6;
    MoistAirProperties cold = r;
    cold.Tdb = -1e6;
    for (const MoistAirProperties& point : {wet, hot, cold, r}) {
        doc.AddSIPoint(point);
    }
    CChartCurveCache cache;
    const ChartScene scene = DocumentChartScene(doc, ChartExportOptions{}, cache);
    QCOMPARE(scene.range.tMin, chart::DefaultRange(false).tMin);
    QCOMPARE(scene.range.tMax, chart::DefaultRange(false).tMax);
    QCOMPARE(scene.range.wMax, chart::DefaultRange(false).wMax);
    const ChartRange fit = FitRange(scene.points, false);
    QVERIFY2(fit.tMin < 25.0 && fit.tMax > 25.0 && fit.TSpan() < 20.0,
             qPrintable(QString::number(fit.TSpan())));
    QVERIFY2(fit.wMax > r.W * 1000.0 && fit.wMax < 20.0, qPrintable(QString::number(fit.wMax)));
    // Only absurd points: the default range.
    CTavrelDoc absurd;
    absurd.AddSIPoint(wet);
    const ChartScene alone = DocumentChartScene(absurd, ChartExportOptions{}, cache);
    QCOMPARE(FitRange(alone.points, false).wMax, chart::DefaultRange(false).wMax);
    const QMap<QString, SvgGroup> groups = ParseSvg(ChartSvg(alone, kSize));
    QVERIFY(groups.value(QStringLiteral("point-1")).className.contains(QStringLiteral("out-of-range")));
}

// File > Export Chart writes what the dialog chose; Print Preview with the chart active previews
// the chart's one page.
void ChartTest::exportCommandAndPreview() {
    Window w;
    w.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.png"));
    const auto previous = CChartView::SetExportDialogHook([&path](QString& chosen, ChartFileSize& size) {
        chosen = path;
        size.scale = 2.0;
        return true;
    });
    QVERIFY(w.frame.Execute(ID_FILE_EXPORT_CHART));
    CChartView::SetExportDialogHook(previous);
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), 2 * qRound(w.Chart().Layout().bounds.width()));

    int pages = -1;
    const auto previousPreview = CPrintableView::SetPreviewHook([&pages](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        preview->updatePreview();
        pages = preview->pageCount();
    });
    w.frame.SetActiveView(w.frame.ChartView());
    QVERIFY(w.frame.Execute(ID_FILE_PRINT_PREVIEW));
    CPrintableView::SetPreviewHook(previousPreview);
    QCOMPARE(pages, 1);
}

// The orientation, the joining line and whether the chart is shown are kept in the profile.
void ChartTest::profileKeepsTheSettings() {
    QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.path());
    {
        CTavrelApp app;
        QVERIFY(app.InitInstance({QStringLiteral("tavrel")}, false));
        QVERIFY(!app.MainFrame()->ChartView()->IsMollier());
        QVERIFY(!app.MainFrame()->ChartDock()->isVisibleTo(app.MainFrame()));
        app.MainFrame()->Execute(ID_VIEW_CHART);
        app.MainFrame()->Execute(ID_VIEW_CHART_MOLLIER);
        app.MainFrame()->Execute(ID_VIEW_CHART_JOIN);
        app.ExitInstance(0);
    }
    QSettings settings(QString::fromLatin1(CTavrelApp::kRegistryKey),
                       QString::fromLatin1(CTavrelApp::kProfileApp));
    QCOMPARE(settings.value(QStringLiteral("Settings/ChartOrientation")).toString(),
             QStringLiteral("Mollier"));
    {
        CTavrelApp app;
        QVERIFY(app.InitInstance({QStringLiteral("tavrel")}, false));
        QVERIFY(app.MainFrame()->ChartView()->IsMollier());
        QVERIFY(app.MainFrame()->ChartView()->JoinsPoints());
        QVERIFY(app.MainFrame()->ChartDock()->isVisibleTo(app.MainFrame()));
        app.MainFrame()->Execute(ID_VIEW_CHART_MOLLIER);
        app.ExitInstance(0);
    }
    QSettings again(QString::fromLatin1(CTavrelApp::kRegistryKey),
                    QString::fromLatin1(CTavrelApp::kProfileApp));
    QCOMPARE(again.value(QStringLiteral("Settings/ChartOrientation")).toString(), QStringLiteral("ASHRAE"));
}

QTEST_MAIN(ChartTest)
#include "chart_test.moc"
