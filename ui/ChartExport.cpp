/*
 * Turns a document's points into a chart picture without needing a window. DocumentChartScene
 * gathers points, processes, range and curves into a ChartScene, and WriteChartFile lays that out
 * and renders it as SVG, PNG or PDF according to the file name's suffix. The three formats share
 * the same layout and rendering calls and differ only in the canvas drawn on. RunCommandLineChart
 * strings these steps together and turns their outcome into an exit code. A scene points into the
 * curve cache it was built with, so the cache has to outlive it.
 */
#include "ui/ChartExport.h"

#include "doc/CTavrelDoc.h"
#include "engine/StandardAtmosphere.h"
#include "platform/core/SafeFile.h"
#include "ui/FileBytes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMinChartSide = 100;       // pixels
constexpr int kMaxChartSide = 10000;     // pixels
constexpr double kPointsPerPixel = 0.75; // 72 points and 96 pixels to the inch
constexpr int kScreenDpi = 96;

// Each group is drawn by Qt SVG's generator on its own and its body wrapped in a <g> with the
// group's id and class: the generator itself knows nothing of ids.
class ChartSvgCanvas : public ChartCanvas {
public:
    explicit ChartSvgCanvas(QSize size) : m_size(size) {}

    // Starts a fresh buffer, generator and painter for the group. The returned painter is good
    // only until EndGroup, which must follow before the next group begins.
    QPainter& BeginGroup(const QString& id, const QString& className) override {
        m_id = id;
        m_class = className;
        m_buffer = std::make_unique<QBuffer>();
        m_generator = std::make_unique<QSvgGenerator>();
        m_generator->setOutputDevice(m_buffer.get());
        m_generator->setSize(m_size);
        m_generator->setViewBox(QRect(QPoint(0, 0), m_size));
        m_generator->setResolution(kScreenDpi);
        m_painter = std::make_unique<QPainter>(m_generator.get());
        return *m_painter;
    }

    void EndGroup() override {
        // The generator writes its document out when painting ends, so the buffer is read only
        // after this.
        m_painter->end();
        const QByteArray svg = m_buffer->data();
        // Only what lies between the definitions and the closing root tag is kept, since Document
        // writes one XML header and root element for all groups. The sizeof counts the terminating
        // null, hence the -1: the skip is 7 bytes. If a marker is missing, the group is still
        // written, but empty.
        const qsizetype defs = svg.indexOf("</defs>");
        const qsizetype end = svg.lastIndexOf("</svg>");
        const qsizetype from = defs < 0 ? -1 : defs + qsizetype(sizeof("</defs>") - 1);
        m_body += "<g id=\"" + m_id.toHtmlEscaped().toUtf8() + "\" class=\"" +
                  m_class.toHtmlEscaped().toUtf8() + "\">";
        if (from >= 0 && end > from) {
            m_body += svg.mid(from, end - from);
        }
        m_body += "</g>\n";
        // Released from the user down to the used: the painter draws on the generator, which
        // writes to the buffer.
        m_painter.reset();
        m_generator.reset();
        m_buffer.reset();
    }

    // Wraps the groups collected so far. Width and height equal the viewBox, so one drawing unit
    // is one pixel; each of %1 and %2 is filled in at both its places.
    QByteArray Document(const QString& title) const {
        QByteArray out;
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        out += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                              "xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\">\n")
                   .arg(m_size.width())
                   .arg(m_size.height())
                   .toUtf8();
        out += "<title>" + title.toHtmlEscaped().toUtf8() + "</title>\n";
        out += m_body;
        out += "</svg>\n";
        return out;
    }

private:
    QSize m_size;
    QString m_id, m_class;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QSvgGenerator> m_generator;
    std::unique_ptr<QPainter> m_painter;
    QByteArray m_body;
};

void PrintError(const QString& text) {
    std::fprintf(stderr, "tavrel: %s\n", text.toLocal8Bit().constData());
}

// Writes the finished bytes; error may be null when the caller doesn't want the reason.
bool SaveBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QString reason;
    if (!WriteFileBytes(path, bytes, reason)) {
        if (error != nullptr) {
            *error = QStringLiteral("could not write %1: %2").arg(path, reason);
        }
        return false;
    }
    return true;
}

} // namespace

QByteArray ChartSvg(const ChartScene& scene, QSize size) {
    ChartSvgCanvas canvas(size);
    RenderChart(canvas, scene, LayoutChart(QRectF(QPointF(0, 0), QSizeF(size)), scene));
    return canvas.Document(scene.title);
}

// Each format is built completely in memory and reaches the disk only through SaveBytes, so a
// failure while drawing or encoding leaves an existing file as it was. On false, error, if given,
// holds the reason.
bool WriteChartFile(const ChartScene& scene, const QString& path, const ChartFileSize& size, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSize logical = size.size;
    if (logical.width() < kMinChartSide || logical.height() < kMinChartSide ||
        logical.width() > kMaxChartSide || logical.height() > kMaxChartSide) {
        if (error != nullptr) {
            *error = QStringLiteral("the chart size must be %1 to %2 pixels a side")
                         .arg(kMinChartSide)
                         .arg(kMaxChartSide);
        }
        return false;
    }
    const QRectF bounds(QPointF(0, 0), QSizeF(logical));
    if (suffix == QLatin1String("svg")) {
        return SaveBytes(path, ChartSvg(scene, logical), error);
    }
    if (suffix == QLatin1String("png")) {
        // Scale multiplies the pixels, not the layout: 1200 x 800 at scale 2 gives a 2400 x 1600
        // image of the same chart.
        const double scale = std::clamp(size.scale, 0.1, 10.0);
        const QSize pixels(qRound(logical.width() * scale), qRound(logical.height() * scale));
        // The limit is 40000 pixels a side: a side of 10000 passes at scale 4 and is refused at
        // scale 5.
        if (pixels.width() > 4 * kMaxChartSide || pixels.height() > 4 * kMaxChartSide) {
            if (error != nullptr) {
                *error = QStringLiteral("the image would be too large");
            }
            return false;
        }
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            if (error != nullptr) {
                *error = QStringLiteral("not enough memory for the image");
            }
            return false;
        }
        // With the ratio set before painting starts, the chart is drawn in logical coordinates and
        // fills the scaled image.
        image.setDevicePixelRatio(scale);
        // A new QImage holds uninitialised pixels.
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is encoded.
            QPainter painter(&image);
            ChartPainterCanvas canvas(painter);
            RenderChart(canvas, scene, LayoutChart(bounds, scene));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            if (error != nullptr) {
                *error = QStringLiteral("could not encode the image");
            }
            return false;
        }
        return SaveBytes(path, bytes, error);
    }
    if (suffix == QLatin1String("pdf")) {
        QByteArray bytes;
        {
            // Writer and buffer live in this scope so that the PDF is complete before its bytes
            // are saved.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            pdf.setCreator(QStringLiteral("Tavrel"));
            pdf.setTitle(scene.title);
            pdf.setResolution(kScreenDpi);
            // The page is sized in points while drawing runs at 96 dpi: 800 pixels become 600
            // points, which is 800 units again on the page. Without the zero margins below, the
            // drawing area would be smaller than that.
            pdf.setPageSize(QPageSize(QSizeF(logical) * kPointsPerPixel, QPageSize::Point, QString(),
                                      QPageSize::ExactMatch));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter;
            if (!painter.begin(&pdf)) {
                if (error != nullptr) {
                    *error = QStringLiteral("could not start the PDF");
                }
                return false;
            }
            ChartPainterCanvas canvas(painter);
            const QRectF page(QPointF(0, 0), QSizeF(painter.device()->width(), painter.device()->height()));
            RenderChart(canvas, scene, LayoutChart(page, scene));
            painter.end();
        }
        return SaveBytes(path, bytes, error);
    }
    if (error != nullptr) {
        *error = QStringLiteral("%1: the chart is written as .png, .svg or .pdf").arg(path);
    }
    return false;
}

// The returned scene holds a pointer to curves owned by the cache, so the caller keeps the cache
// alive while using the scene.
ChartScene DocumentChartScene(const CTavrelDoc& doc, const ChartExportOptions& options,
                              CChartCurveCache& cache) {
    const bool english = options.english;
    const CPointList& list = english ? doc.m_englishPoints : doc.m_siPoints;
    ChartScene scene;
    scene.english = english;
    scene.mollier = options.mollier;
    // Settled first because the points, the title and the curves below all depend on this one
    // pressure.
    scene.pMPa = ChartPressureOf(list, english, atmosphere::kStandardPressureMPa);
    scene.points = ChartPointsOf(list, english, english, scene.pMPa);
    scene.processes = ChartProcessLinesOf(doc.m_processes, english, english);
    // The default range, widened where points lie beyond it.
    ChartRange range = chart::DefaultRange(english);
    if (!scene.points.empty()) {
        const ChartRange fit = FitRange(scene.points, english);
        // Each bound can only move outwards: were the default maximum 50, a fit of 60 would raise
        // it to 60 and a fit of 40 would leave it. Only points widen the range, not process lines.
        range.tMin = std::min(range.tMin, fit.tMin);
        range.tMax = std::max(range.tMax, fit.tMax);
        range.wMin = std::min(range.wMin, fit.wMin);
        range.wMax = std::max(range.wMax, fit.wMax);
    }
    scene.range = range;
    scene.title = ChartTitle(scene.pMPa, english);
    // Asked for last, since the curves must cover the widened range.
    scene.families = &cache.Get(scene.pMPa, english, range);
    return scene;
}

// Returns 0 when the chart was written, 1 when the point file could not be opened or the chart not
// written, and 2 when both names mean the same file.
int RunCommandLineChart(const QString& file, const QString& out, const ChartExportOptions& options) {
    // The chart over the point file it is drawn from would replace the points with a picture.
    if (safefile::IsSameFile(QFile::encodeName(file).toStdString(), QFile::encodeName(out).toStdString())) {
        PrintError(QStringLiteral("--chart %1 is the point file %2 itself; give another name for the chart")
                       .arg(out, file));
        return 2;
    }
    CTavrelDoc doc;
    if (!doc.OpenDocumentFile(QFileInfo(file).absoluteFilePath().toStdString())) {
        PrintError(QStringLiteral("%1: %2").arg(file, QString::fromStdString(doc.LastErrorMessage())));
        return 1;
    }
    // Declared before the scene so that it is destroyed after it.
    CChartCurveCache cache;
    const ChartScene scene = DocumentChartScene(doc, options, cache);
    QString error;
    if (!WriteChartFile(scene, out, options.size, &error)) {
        PrintError(error);
        return 1;
    }
    return 0;
}

// Reads a size such as "1200x800". Five digits at most keep toInt from overflowing. The limits are
// those of WriteChartFile, so "99x800" and "10001x800" both fail here already; on failure *size is
// left untouched, and size may be null to check the text only.
bool ParseChartSize(const QString& text, QSize* size) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    const int w = match.captured(1).toInt();
    const int h = match.captured(2).toInt();
    if (w < kMinChartSide || h < kMinChartSide || w > kMaxChartSide || h > kMaxChartSide) {
        return false;
    }
    if (size != nullptr) {
        *size = QSize(w, h);
    }
    return true;
}
