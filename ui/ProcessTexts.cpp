/*
 * Turns a process record into readable text, piece by piece. ProcessReport puts the numbered title
 * first, then the state lines, then the figure rows, each built by a function that can also be
 * called alone. Numbers pass through FigureText, so a value that is not finite reads "none" in
 * states and figures alike. The title and the report follow the record's own english flag, while
 * ProcessStateTexts and ProcessFigureRows take the unit system from their caller.
 */
#include "ui/ProcessTexts.h"

#include "engine/MoistAirCalculator.h"
#include "ui/CellText.h"

#include <cmath>

QString FigureText(double value) {
    return std::isfinite(value) ? CellText(value) : QStringLiteral("none");
}

std::vector<FigureRow> ProcessFigureRows(const ProcessInput& input, const ProcessResult& result,
                                         bool english) {
    int count = 0;
    // ProcessFigures sets count as it returns the figures, and the loop reads only that many from
    // the front.
    const auto figures = ProcessFigures(input, result, count);
    std::vector<FigureRow> rows;
    for (int i = 0; i < count; ++i) {
        const ProcessFigure& f = figures[static_cast<std::size_t>(i)];
        rows.push_back({QString::fromUtf8(f.label),
                        FigureText(process_units::Shown(f.unit, f.value, english)),
                        QString::fromUtf8(process_units::UnitText(f.unit, english))});
    }
    return rows;
}

QString ProcessTitle(const CProcessRecord& p) {
    const QString list = p.english ? QStringLiteral("English") : QStringLiteral("SI");
    // A point deleted since the process was made has no row (until an undo puts it back).
    auto point = [&](int row) {
        // Rows count from 1, so 0 or less means the point has no row. In an SI process row 3 gives
        // "SI point 3" and row 0 gives "a deleted SI point".
        return row > 0 ? QStringLiteral("%1 point %2").arg(list).arg(row)
                       : QStringLiteral("a deleted %1 point").arg(list);
    };
    QString title = QString::fromUtf8(ProcessName(p.input.kind)) + QStringLiteral(": ");
    switch (p.input.kind) {
    case ProcessKind::Mixing:
        title += QStringLiteral("A = %1, B = %2").arg(point(p.enteringRow), point(p.otherRow));
        break;
    case ProcessKind::Load:
        title += QStringLiteral("from %1 to %2").arg(point(p.enteringRow), point(p.otherRow));
        break;
    default:
        title += QStringLiteral("entering = %1").arg(point(p.enteringRow));
        break;
    }
    // A non-zero serial with no row still names the leaving point, as a deleted one. The phrase is
    // dropped only when there is neither a row nor a serial.
    if (p.leavingRow > 0 || p.serials[2] != 0)
        title += QStringLiteral(", leaving = %1").arg(point(p.leavingRow));
    return title;
}

namespace {
QString StateText(const MoistAirProperties& si, bool english) {
    using U = FigureUnit;
    auto shown = [&](U unit, double v) {
        return FigureText(process_units::Shown(unit, v, english)) + QLatin1Char(' ') +
               QString::fromUtf8(process_units::UnitText(unit, english));
    };
    // RH is held as a fraction, so 0.4 is written as 40. The percent sign after %2 stays as text
    // because no digit follows it.
    return QStringLiteral("Tdb %1, RH %2 %, W %3, h %4")
        .arg(shown(U::Temperature, si.Tdb), FigureText(si.RH * 100.0), shown(U::HumidityRatio, si.W),
             shown(U::SpecificEnthalpy, si.Hm));
}
} // namespace

std::vector<std::pair<QString, QString>> ProcessStateTexts(const CProcessRecord& p, bool english) {
    std::vector<std::pair<QString, QString>> states;
    const ProcessKind kind = p.input.kind;
    states.emplace_back(kind == ProcessKind::Mixing ? QStringLiteral("A") : QStringLiteral("Entering"),
                        StateText(p.input.entering, english));
    if (kind == ProcessKind::Mixing || kind == ProcessKind::Load)
        states.emplace_back(kind == ProcessKind::Mixing ? QStringLiteral("B") : QStringLiteral("Second"),
                            StateText(p.input.other, english));
    if (kind != ProcessKind::Load)
        states.emplace_back(QStringLiteral("Leaving"), StateText(p.result.leaving, english));
    return states;
}

QString ProcessReport(const CProcessRecord& p) {
    QStringList lines;
    lines << QStringLiteral("Process %1. %2").arg(p.number).arg(ProcessTitle(p));
    for (const auto& [name, text] : ProcessStateTexts(p, p.english))
        lines << name + QLatin1Char('\t') + text;
    // Figure lines have three tab-separated fields and state lines two, so a reader of the report
    // cannot expect a fixed column count.
    for (const FigureRow& row : ProcessFigureRows(p.input, p.result, p.english))
        lines << row[0] + QLatin1Char('\t') + row[1] + QLatin1Char('\t') + row[2];
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
