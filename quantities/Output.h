// The ways records are written (tavrel-calc, the window's export, Python): an aligned table for people, CSV
// and JSON for programs.
//
// NOT_COMPUTED (a property the calculation could not determine) and a value that is not a finite
// number (NaN or an infinity, which a point file may hold) read "RANGE" in a table, are an empty
// field in CSV and null in JSON. Unless raw, SI temperatures are shown in °C and SI pressures
// in bar, as the program's property table shows them, and the table writes "N/A" for the condensed
// phase (ice below 0 °C, liquid water from 0 °C) that does not exist at the dry-bulb temperature;
// CSV and JSON carry the record's own number there (0: that phase is not evaluated). With raw every
// value is the record's own number, in the units the engine holds it (K and MPa, or °F and psi).
#pragma once

#include "engine/MoistAirProperties.h"
#include "quantities/NumberText.h"
#include "quantities/PropertyTexts.h"

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace quantities {

enum class OutputFormat { Table, Csv, Json };

struct OutputOptions {
    OutputFormat format = OutputFormat::Table;
    int digits = kDefaultDigits; ///< significant digits, 1…17
    bool raw = false;            ///< the record's numbers in the engine's units
};

/// A record value as written: SI temperatures in °C and pressures in bar unless raw.
/// NOT_COMPUTED stays NOT_COMPUTED.
double ShownValue(const MoistAirProperties& r, int index, UnitSystem system, bool raw);

/// True when the property belongs to the condensed phase that does not exist at the record's
/// dry-bulb temperature (ice from 273.15 K / 32 °F up, liquid water below).
bool IsAbsentPhase(const MoistAirProperties& r, int index, UnitSystem system);

/// The text of "RANGE" values: NOT_COMPUTED and values that are not finite numbers.
inline constexpr const char* kRangeText = "RANGE";
/// The text of a value of the condensed phase that does not exist at the dry-bulb temperature.
inline constexpr const char* kNotApplicableText = "N/A";

/// The text of one value in a table cell, the window's and the command line's alike: "RANGE"
/// for NOT_COMPUTED and for a value that is not a finite number, otherwise the number in
/// `digits` significant digits as "%.<digits>g" writes it in the C locale (std::to_chars, which
/// never consults the locale).
std::string ValueText(double value, int digits);

/// The text of one value in a table: "RANGE", "N/A" (not raw) or the number.
std::string TableCellText(const MoistAirProperties& r, int index, UnitSystem system,
                          const OutputOptions& options);

/// A text as a CSV field: quoted (with doubled quotes) when it holds the separator, a quote or a
/// line break.
std::string CsvField(std::string_view text, char separator = ',');
/// A text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

/// The 35 properties of one state with symbol, name, value and unit.
void WriteState(std::ostream& out, const MoistAirProperties& r, UnitSystem system,
                const OutputOptions& options);

// Batch output: one line per input row, in input order. The CSV header is the 35 symbols and
// "error"; a failed row has 35 empty fields and its message in the error field.

/// The header line of batch CSV output, with its line feed.
std::string BatchCsvHeader();
/// Appends one batch row (record null for a failed row) with its line feed, CSV or JSON.
void AppendBatchRow(std::string& out, long line, const MoistAirProperties* r, std::string_view error,
                    UnitSystem system, const OutputOptions& options);

/// How point lists are written as CSV (the --list output and the window's File > Export Points).
/// Each list written is a section: a header line "list,point,Tdb [°C],…" with each of the 14 main
/// properties and its unit, then one line per point; sections are separated by an empty line.
/// A value that was not computed is an empty field.
/// What a project adds to a listed point: its label and a description of its inputs (either may
/// be empty).
struct PointNotes {
    std::string label;
    std::string inputs;
};

struct PointListCsvStyle {
    int digits = kDefaultDigits; ///< significant digits, 1…17
    bool raw = false;            ///< SI values in K and MPa instead of °C and bar
    bool decimalComma = false;   ///< ',' as the decimal point and ';' between fields
    bool byteOrderMark = false;  ///< start with the UTF-8 byte-order mark
    bool si = true;              ///< write the SI list
    bool english = true;         ///< write the English list
};

/// The header line of a list's section (without line feed).
std::string PointListCsvHeader(UnitSystem system, bool raw, char separator);

/// The chosen point lists as CSV; with notes (a project's), "label" and "inputs" columns at the end.
void WritePointListsCsv(std::ostream& out, std::span<const MoistAirProperties* const> siPoints,
                        std::span<const MoistAirProperties* const> englishPoints,
                        const PointListCsvStyle& style, std::span<const PointNotes> siNotes = {},
                        std::span<const PointNotes> englishNotes = {});

/// Both point lists of a project: each point's 14 stored values with its label and inputs (a
/// "label" and an "inputs" column, or members in JSON), and in JSON a "processes" array of the
/// given objects (each a process as the project file writes it).
void WriteProjectLists(std::ostream& out, std::span<const MoistAirProperties* const> siPoints,
                       std::span<const MoistAirProperties* const> englishPoints,
                       std::span<const PointNotes> siNotes, std::span<const PointNotes> englishNotes,
                       std::span<const std::string> processes, const OutputOptions& options);

/// Both point lists of a point file: each point's 14 stored values.
void WritePointLists(std::ostream& out, std::span<const MoistAirProperties* const> siPoints,
                     std::span<const MoistAirProperties* const> englishPoints, const OutputOptions& options);

} // namespace quantities
