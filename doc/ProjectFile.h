// The project file (".tavrel"): the whole work of a document in JSON, UTF-8.
//
// Where the point file keeps the 14 values of each point, a project also keeps each point's label,
// the inputs it was made from and when, the processes between points with what they were given
// and what they gave, and how the document was shown. It is read and written through the
// document (CTavrelDoc::Serialize), so it shares the point file's locked, synced, atomic save.
//
//   {
//   "format": "tavrel-project",
//   "version": "1.0",
//   "point_values": ["Tdb", "Twb", "Tdp", "P", "W", "RH", "Va", "Vm", "Da", "Dm", "Ha", "Hm", "Sa", "Sm"],
//   "si_units": ["K", "K", "K", "MPa", "kg/kg", "1", ...],
//   "english_units": ["°F", "°F", "°F", "psi", "lb/lb", "1", ...],
//   "si_points": [
//   {"values": [293.15, ...], "label": "OA", "made": "2026-12-18T23:01:11Z",
//    "inputs": {"pair": "TdbRHP", "values": [20, 50, 1.01325], "units": ["°C", "%", "bar"], "text": "..."}},
//   ...],
//   "english_points": [...],
//   "processes": [{"number": 1, "kind": "mix", "list": "si", "mode": "none",
//                  "points": {"entering": 1, "other": 2, "leaving": 3},
//                  "parameters": {"flow": {"value": 1, "unit": "kg/s"}, ...},
//                  "figures": {"fraction_a": {"value": 0.5, "unit": "1"}, ...}}],
//   "view": {"active_list": "si", "chart": {...}, "units": {...}}
//   }
//
// Values keep the units of their list, as the point file stores them (SI: K, MPa, kg/kg, m³/kg,
// kJ/kg, kJ/(kg·K); English: °F, psi, ...), each written in the shortest decimal form that reads
// back to the same double, so nothing changes between a point file and a project. A value that
// is not a finite number (only a damaged point file holds one) is written as the string of its
// 64 bits in hexadecimal. Process parameters and figures are SI, each with its unit.
//
// Reading is strict: "format" and "version" come first; a major version above ours is refused,
// naming it; members of a later minor version are kept and written back. Any other fault (bad
// JSON, a key twice, a wrong type, a value out of range, a process naming a missing point,
// nesting or text beyond the limits) refuses the whole file with the line and the reason.
// Processes are computed again on opening; a figure that differs beyond rounding becomes a note
// of the document (CTavrelDoc::m_openNotes), not a silent change.
#pragma once

#include <string>

class CArchive;
class CTavrelDoc;
struct CProcessRecord;

namespace project {

/// The format's version: a reader takes every minor version of its major one.
inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 0;
/// The value of the "format" member.
inline constexpr const char* kFormatName = "tavrel-project";
/// The file type as the Save As dialog and the desktop name it.
inline constexpr const char* kFilterText = "Tavrel project (*.tavrel)";

/// Writes the document as a project (the doc's points, processes, view and kept members).
void Write(CArchive& ar, const CTavrelDoc& doc);
/// A process as the project file writes it: one JSON object (kind, list, mode, points,
/// parameters, figures), for listings that show processes the way the file keeps them.
std::string ProcessJson(const CProcessRecord& process);

/// Reads a project into an emptied document. Throws CArchiveException (badContent, with the line
/// and the reason) on any fault; the caller discards what was read.
void Read(CArchive& ar, CTavrelDoc& doc);

} // namespace project
