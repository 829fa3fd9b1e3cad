// The chart in files: PNG (at a scale or a chosen width), SVG (Qt SVG, with every line and marker
// in a group of its own id and class) and PDF (one page the chart's size). Also the chart of a
// point file as the command line draws it, without a window or a display.
#pragma once

#include "ui/ChartRenderer.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class CTavrelDoc;

/// Size of a chart file: the drawing's size in pixels (at 96 per inch) and, for PNG, how many
/// image pixels each of them gets.
struct ChartFileSize {
    QSize size{900, 600};
    double scale = 1.0;
};

/// The drawing as an SVG document. The lines are groups with id and class ("saturation",
/// class "curve saturation"; "rh-50", class "curve rh"; "point-3", class "marker newest").
QByteArray ChartSvg(const ChartScene& scene, QSize size);

/// Writes the scene to `path` as PNG, SVG or PDF, by the file's suffix (case ignored). On failure
/// returns false with a message in `error`; an existing file is then left as it was.
bool WriteChartFile(const ChartScene& scene, const QString& path, const ChartFileSize& size, QString* error);

/// What the command line's chart shows.
struct ChartExportOptions {
    bool english = false; ///< the English points in English units (default: SI points, SI units)
    bool mollier = false; ///< the h–x orientation
    ChartFileSize size;
};

/// The chart of a document's points: the SI points in SI units (English with options.english),
/// at the pressure of the newest point (the standard atmosphere without points), over the
/// default range widened to hold every point.
ChartScene DocumentChartScene(const CTavrelDoc& doc, const ChartExportOptions& options,
                              CChartCurveCache& cache);

/// Draws the chart of the point file `file` to `out` (PNG, SVG or PDF). Messages go to standard
/// error. Returns the exit code: 0 written, 1 the file could not be read or the chart not written.
int RunCommandLineChart(const QString& file, const QString& out, const ChartExportOptions& options);

/// Reads "WxH" (e.g. "1200x800") into a size of 100…10000 pixels a side; false if it is not one.
bool ParseChartSize(const QString& text, QSize* size);
