// How a process is written for people: its title, its figures with units, and a small text report.
// The Processes tab, the process dialogs, copying and printing all use these.
#pragma once

#include "doc/CProcessRecord.h"
#include "quantities/ProcessTexts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

/// One figure as shown: label, value text ("none" where it does not exist), unit text.
using FigureRow = std::array<QString, 3>;

/// The figures of a computed process in SI (°C) or English units.
std::vector<FigureRow> ProcessFigureRows(const ProcessInput& input, const ProcessResult& result,
                                         bool english);

/// The states of a process as (name, description) pairs: ("A", "Tdb 35 °C, RH 40 %, W 0.0142 kg/kg,
/// h 71.6 kJ/kg"), then B or the second state, then the leaving state (not for a load).
std::vector<std::pair<QString, QString>> ProcessStateTexts(const CProcessRecord& process, bool english);

/// "Mixing: A = SI point 1, B = SI point 2, leaving = SI point 3".
QString ProcessTitle(const CProcessRecord& process);

/// The process as plain text: the title, the entering and leaving states (Tdb, RH, W, h) and the
/// figures, one per line, label, value and unit separated by tabs.
QString ProcessReport(const CProcessRecord& process);

/// A figure's value as text: "%g" with six significant digits, "none" for a figure that does not
/// exist (NaN).
QString FigureText(double value);
