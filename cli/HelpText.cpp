/*
 * Builds the command-line help as one string: a long literal text holds marks between @ signs, and
 * each mark is replaced by a list generated when the help is asked for. The units and solver pairs
 * are taken from the tables of the included headers, and the ranges of h, s and v are worked out
 * with a calculator, so these parts follow the tables and formulas when they change. Three marks
 * stand on lines of their own and take whole lines ending in a line break; the fourth stands
 * inside a sentence and is replaced separately.
 */
#include "cli/TavrelCalc.h"

#include "engine/MoistAirCalculator.h"
#include "engine/SolverTable.h"
#include "engine/StandardAtmosphere.h"
#include "quantities/StateInput.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Puts a generated block in place of a mark that stands alone on its line. The block must bring
// its own final line break, because the one after the mark is removed; otherwise the next line of
// the help would be joined to the block's last. Only the first occurrence is replaced, and a text
// without the mark stays as it is.
void Replace(std::string& text, const std::string& mark, const std::string& with) {
    // For @PAIRS@ the mark has 7 characters, so 8 are replaced: the mark and the line break after
    // it.
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size() + 1, with); // the mark's line break goes with it
}

// The ranges of h, s and v at the standard atmosphere, in both systems.
std::string PropertyRanges() {
    // The calculator lives for this one call, so asking for the help does not touch one that is
    // used for results.
    MoistAirCalculator calculator;
    // In MPa, the pressure unit that goes to RangeText. The help's own sentence above the list
    // gives the same pressure as 1.01325 bar, so the two have to be changed together.
    constexpr double kAtm = atmosphere::kStandardPressureMPa;
    std::string lines;
    using quantities::InputUnit;
    // Each row pairs a quantity with the unit its range is shown in for either system; the order
    // here is the order of the lines in the help.
    const struct {
        InputQuantity q;
        InputUnit si, english;
    } rows[] = {{InputQuantity::h, InputUnit::KJPerKg, InputUnit::BtuPerLb},
                {InputQuantity::s, InputUnit::KJPerKgK, InputUnit::BtuPerLbF},
                {InputQuantity::v, InputUnit::M3PerKg, InputUnit::Ft3PerLb}};
    for (const auto& row : rows) {
        // The same range is asked for twice, once per unit, so that the SI and English figures on
        // a line describe the same limits.
        std::string si = quantities::RangeText(calculator, row.q, row.si, kAtm);
        std::string english = quantities::RangeText(calculator, row.q, row.english, kAtm);
        // Cuts the text from this phrase to its end, since the sentence before the list already
        // names the pressure. The phrase has to match the wording of RangeText exactly: if it were
        // not found, erase would get npos and throw std::out_of_range.
        for (std::string* t : {&si, &english})
            t->erase(t->find(" at this pressure"));
        // Every line ends in a line break, the last one too, as Replace needs it.
        lines += std::string("    ") + InputInfo(row.q).symbol + "  " + si + "  (" + english + ")\n";
    }
    return lines;
}

// The inputs with their units, from the unit table: a unit of both systems is listed in both.
std::string InputUnitTable() {
    using namespace quantities;
    // Indexed by the numeric value of the quantity, so the order must be that of the InputQuantity
    // enumerators. A new quantity in the unit table needs its meaning added at the matching place,
    // or the lookup below would read the wrong text or run past the end.
    static constexpr const char* kMeanings[] = {"dry-bulb temperature",   "wet-bulb temperature",
                                                "dew-point temperature",  "relative humidity",
                                                "humidity ratio",         "enthalpy per kg dry air",
                                                "entropy per kg dry air", "specific volume per kg dry air",
                                                "total pressure"};
    // Joins the units of one kind that belong to one family into a single table cell, in the order
    // of the unit table and separated by commas.
    const auto listOf = [](UnitKind kind, UnitFamily family) {
        std::string list;
        // Remembers a unit with an empty symbol until the loop is over, so that its remark comes
        // last wherever the unit stands in the table.
        bool none = false;
        for (const UnitInfo& u : UnitsOfKind(kind)) {
            // Units marked Both pass this test for either family, which is how one unit gets into
            // both columns.
            if (u.family != family && u.family != UnitFamily::Both)
                continue;
            // An empty symbol has nothing to print and would leave a stray comma in the list, so
            // it is only noted here and becomes the words "or none" at the end.
            if (u.symbol[0] == '\0') {
                none = true;
                continue;
            }
            // RH as a fraction: the unit 1 joins the digits of a value, fraction does not.
            list += (list.empty() ? "" : ", ") +
                    std::string(u.unit == InputUnit::Fraction ? "fraction" : u.symbol);
            // The fraction is handled before the general case because its printed name is set here
            // and not taken from the symbol; its other spelling, 1, is therefore written out as
            // well.
            if (u.unit == InputUnit::Fraction)
                list += " (or 1)";
            else if (std::string_view(u.text) != u.symbol)
                list += " (" + std::string(u.text) + ")";
        }
        // With units A and B and one that has no symbol the cell reads "A, B (or none)".
        return none ? list + " (or none)" : list;
    };
    // One line of the table with its cells already made into text. The lines are collected first
    // and printed later, because the place of the last column depends on the widest SI cell of
    // them all.
    struct Row {
        std::string name, meaning, si, english;
    };
    std::vector<Row> rows;
    for (const QuantityUnits& q : kQuantityUnits)
        rows.push_back({InputInfo(q.quantity).symbol, kMeanings[static_cast<std::size_t>(q.quantity)],
                        listOf(q.kind, UnitFamily::SI), listOf(q.kind, UnitFamily::English)});
    // Z has no row in the quantity table, so its line is written by hand. Both units appear in
    // both columns, in a different order. It has to be added before the width is measured below.
    rows.push_back({"Z", "altitude, in place of P", "m, ft", "ft, m"});
    // Columns by characters on the screen: "°" is two bytes of UTF-8.
    const auto shownWidth = [](const std::string& text) {
        // Counts the bytes that are not UTF-8 continuation bytes, which have the bits 10 at the
        // top. "°C" is C2 B0 43 in hexadecimal: B0 & C0 gives 80 and is left out, so three bytes
        // count as a width of 2.
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    // Fills up to a column counted from the start of the line, not from the start of the cell. A
    // text that already reaches the column is left alone, so a cell that is too long pushes the
    // rest to the right and is not cut.
    const auto padTo = [&](std::string& text, std::size_t column) {
        const std::size_t width = shownWidth(text);
        // The test also guards the subtraction, which is unsigned and would wrap round to a huge
        // number of blanks.
        if (width < column)
            text.append(column - width, ' ');
    };
    // Starts from the heading, so the column is wide enough for "SI units" (8 characters) even if
    // every cell below it were shorter.
    std::size_t width = std::string_view("SI units").size();
    for (const Row& r : rows)
        width = std::max(width, shownWidth(r.si));
    // Lays out one line for the heading and the rows alike, which keeps them aligned. It captures
    // width by reference, so it has to be called after the loop above has found the final value.
    const auto line = [&](const std::string& a, const std::string& b, const std::string& c,
                          const std::string& d) {
        std::string text = "    " + a;
        // Names start at column 4 and meanings at 11, so a name of up to 6 characters keeps a
        // blank after it; the heading "input" ends at 9 and gets two.
        padTo(text, 11);
        text += b;
        // The longest meaning, "specific volume per kg dry air", has 30 characters and ends at 11
        // + 30 = 41, one blank before the SI column. A longer one needs this number raised, here
        // and in the next call.
        padTo(text, 42);
        text += c;
        // Two blanks separate the widest SI cell from the English column: with a width of 20 that
        // column starts at 42 + 20 + 2 = 64.
        padTo(text, 42 + width + 2);
        // The last cell is not padded, so no line ends in blanks.
        return text + d + "\n";
    };
    std::string table = line("input", "meaning", "SI units", "English units");
    for (const Row& r : rows)
        table += line(r.name, r.meaning, r.si, r.english);
    return table;
}

// The 27 pairs of the solver table, four to a line.
std::string PairList() {
    // Collects the pairs in the order of the solver table, with column counting those already on
    // the current line.
    std::string lines;
    int column = 0;
    for (const SolverInfo& solver : kSolvers) {
        // A blank before a one-digit number lines up the points: " 7." stands above "12.". This
        // holds for numbers up to 99.
        std::string pair = std::string(solver.entry < 10 ? " " : "") + std::to_string(solver.entry) + ". " +
                           InputInfo(solver.first).symbol + ", " + InputInfo(solver.second).symbol;
        // Pads each pair to a fixed cell of 17 characters. Tdb with Twb takes 4 + 3 + 2 + 3 = 12
        // and leaves 5 blanks. resize would also cut a longer text, and it counts bytes, so the
        // symbols have to be short and plain ASCII for the columns to hold.
        pair.resize(17, ' ');
        // Only the first pair of a line gets the indent, so a full line is 4 + 4 × 17 = 72
        // characters wide before its end is trimmed.
        lines += (column == 0 ? "    " : "") + pair;
        if (++column == 4) {
            // Removes the padding of the last cell. The search finds the end of the pair just
            // added, so the line breaks and pairs before it are never reached.
            lines.erase(lines.find_last_not_of(' ') + 1);
            lines += "\n";
            column = 0;
        }
    }
    // Ends a line that is not full: 27 pairs make six lines of four and leave three, so column is
    // 3 here. When the number of pairs is a multiple of four, the loop has already ended the last
    // line and nothing is added, which avoids an empty line in the help.
    if (column != 0) {
        lines.erase(lines.find_last_not_of(' ') + 1);
        lines += "\n";
    }
    return lines;
}

} // namespace

// Returns the finished text, built anew on each call. The literal is the frame; the four
// replacements after it fill in what is generated, and none of them may be dropped while its mark
// is still in the text, or the mark itself would be printed.
std::string TavrelCalcHelp() {
    // A raw string: blanks, line breaks and backslashes are printed as they stand here, so the \n
    // and %% in the printf example reach the user unchanged. A closing parenthesis directly
    // followed by a double quote would end the literal and must not occur in the text. The text
    // starts right after the opening parenthesis, so the help has no empty first line.
    std::string text = R"(tavrel-calc: properties of moist air (Hyland-Wexler real-gas formulation,
-100 to 200 C, up to 5 MPa) on the command line.

Usage:
  tavrel-calc [--english] [--format table|csv|json] [--digits N] [--raw] INPUT INPUT INPUT
  tavrel-calc --batch [--english] [--format csv|json] [--digits N] [--raw] [--threads N] < states.csv
  tavrel-calc --list FILE [--format table|csv|json] [--digits N] [--raw]
  tavrel-calc --append FILE [--english] ([--label TEXT] INPUT INPUT INPUT | --batch [--threads N] < states.csv)
  tavrel-calc --process KIND --a "STATE" --flow-a FLOW [options of KIND] [--format F] [--digits N]
              [--save P.tavrel]
  tavrel-calc --convert IN OUT
  tavrel-calc --help | --version

One state
  Name its three inputs as NAME=VALUEUNIT: two quantities of the state and the total pressure
  P. Any two of Tdb, Twb, Tdp, RH, W, h, s and v fix the state, except Tdp with W (both give only
  the water content of the air). Names are not case-sensitive; the order does not matter.

@INPUT_UNITS@

  Valid ranges: temperatures -100 to 200 °C (173.15 to 473.15 K, -148 to 392 °F); RH 0 to
  100 %; W 0 to 1; P 0.00001 to 50 bar (0.000001 to 5 MPa, about 0.000145 to 725 psi). h, s
  and v (the moist air's Hm, Sm, Vm) range over what the states reach at the given P, from dry
  air at -100 °C to air that holds almost no dry air (saturated just below the boiling point, or
  above it up to 200 °C); at 1.01325 bar:
@PROPERTY_RANGES@
  (Such air's values per kg dry air grow without bound: the upper ends are that large wherever P
  is below 15.5 bar.) States above the boiling point at P (up to 200 °C) are reached by every
  pair; see Output for what they show.
  Pressure from altitude: Z=1500m or Z=4921ft in place of P takes the pressure of the standard
  atmosphere at that altitude above sea level (ASHRAE Handbook - Fundamentals):
      p = 101.325 (1 - 2.25577e-5 Z)^5.2559 kPa, Z in m (1 ft = 0.3048 m),
  valid from -500 m to 11,000 m (about -1640 ft to 36,089 ft); an altitude outside gets the
  pressure's message, "The third argument is out of the range!", with the range in m or ft. m and
  ft go with SI and English inputs alike. The result's pressure row shows the pressure used
  (1500 m: 0.845559 bar).
  Units: Pa, kPa, hPa and mbar (1 hPa = 1 mbar = 100 Pa), bar (100 kPa), MPa; atm, the standard
  atmosphere (101.325 kPa); psi as the calculator converts it (0.0068948 MPa); inHg, the inch of
  mercury at 0 °C (3,386.389 Pa). R is the Rankine scale (°F + 459.67). RH as a fraction 0 to 1
  takes the unit 1 or fraction ("RH=0.5 1", RH=0.5fraction, in a batch header RH[1]). g/kg is
  kg/kg × 1000, gr/lb grains per pound (7,000 grains make a pound). J/kg and J/kgK are kJ/kg and
  kJ/kgK × 1000. %, atm, a bare W and Z's m and ft go with SI and English inputs alike.
  °C is converted to K by adding 273.15 and bar to MPa by dividing by 10, as in the program's
  window; a converted value within a few units in the last place of a bound counts as the bound,
  so -100 °C, 200 °C and 392 °F are accepted as written.
  A pair of inputs within their ranges that no state has together (Twb above Tdb, a Twb below
  the wet bulb of dry air at Tdb, a dew point with RH 0, an enthalpy that the wet-bulb line does
  not reach, W beyond saturation, ...) is refused with a message naming both as typed (exit
  status 1) and the range that fits: the values the second input takes along the line of states
  the first one fixes at P ("with Twb = 20 °C the states at this pressure have h from 56.315 to
  57.5531 kJ/kg"; negative bounds with the sign U+2212); nothing is stored. A wet bulb is over liquid water at 0 °C and above and over ice below;
  just above 0 °C some air balances both ways, and its wet bulb is then the one over water, so
  a Twb a little below 0 °C of such air is refused too. A calculation whose iteration does not
  converge says "The calculation did not converge!" with the inputs (exit status 1, code 5 in
  Python), never a state.

  The pairs, in the order of the program's function list (first input, second input, P):
@PAIRS@
  Notes on a few pairs. (Twb, h): along a wet-bulb line h changes only by hc(Twb) per unit of
  W (hc, the enthalpy of the water, is about 4.2 kJ/kg per K above 0 °C), so the two lines nearly
  coincide on the chart: at Twb 20 °C and 1.01325 bar h spans only 56.3 to 57.5 kJ/kg from dry to
  saturated air, and near Twb 0 °C h hardly fixes the state. (Twb, s) and (h, s): s changes
  little along a wet-bulb line or a line of constant h, least near saturation (at h 38.6 kJ/kg
  and 1.01325 bar about 0.00025 kJ/kgK per K of Tdb near 20 °C, nothing at saturation); give s
  to all its digits. Below 0 °C s has a maximum near the dry end of a wet-bulb line, so two
  states can fit: the rule is the state at or above 0 °C first, then the lower dry-bulb
  temperature; near the maximum a pair may fit none. Just below 0 °C the enhancement factor
  changes from ice to liquid water (by up to 0.4 % at 50 bar), so a pair can fit a state just
  below 0 °C and one at or above it: the one at or above is taken.

  Unit system: SI unless --english is given or an input is in an English unit
  (@ENGLISH_UNITS@); the results come in the same
  system. All inputs of a state must be in one system (an error otherwise). English inputs are
  converted to SI as the calculator converts them, and the result back to English units.

Output
  The 35 properties of the state with symbol, name, value and unit. Each option is given at
  most once (--format, --digits or --threads twice is an error, exit status 2).
    --format table   aligned table for people (the default)
    --format csv     CSV: index,symbol,name,value,unit (one line per property)
    --format json    JSON: {"system", "raw", "properties": [{index, symbol, name, value, unit}]}
    --digits N       significant digits, 1 to 17 (default 6, as C's %g); 17 reads back as the
                     same double
    --raw            the record exactly as the calculator holds it: SI temperatures in K and
                     pressures in MPa (otherwise °C and bar, as the program's property table
                     shows them); English is always °F and psi
  RH, W and the other fractions are plain numbers (RH as a fraction 0 to 1).
  A property that could not be determined (outside the range of a formulation, or a state whose
  vapour pressure would reach P), or a stored value that is not a finite number, reads
  RANGE in the table, is an empty field in CSV and
  null in JSON.
  Above the boiling point at P (150 C at 1 atm) air is a gas mixture while its vapour pressure
  stays below P: any pair with Tdb computes it. Saturated air cannot exist there, so Ws and DS
  read N/A (empty in CSV, null in JSON) with a note on standard error, and RH is the vapour
  pressure over the saturation pressure at Tdb (at most P/Ps); Twb and Tdp lie below the boiling
  point. Only one condensed phase exists at Tdb: the table shows N/A for the saturated ice
  properties (Vi, Di, Hi, Si) from 0 °C (32 °F) up and for the saturated water properties (Vw, Dw,
  Hw, Sw) below; CSV, JSON and --raw give the record's own number there, 0 (not evaluated).
  Numbers are always written with a '.' decimal point, whatever the locale, and read so too
  (a batch input separated by ';' may also use the decimal comma).

Batch
  --batch reads states as CSV from standard input and writes one CSV line (or with --format json
  one JSON object per line) per input line, in input order. The header line names the inputs,
  each with its unit in brackets (W may go without):
      Tdb[C],RH[%],P[bar]        Tdb[K],Twb[K],P[MPa]        Tdb[F],RH[%],P[psi]
      Twb[C],h[kJ/kg],P[bar]     RH[%],v[ft3/lb],P[psi]      h[kJ/kg],s[kJ/kgK],P[bar]
      Tdb[C],RH[%],Z[m]          Tdb[F],RH[%],Z[ft]          (an altitude column Z in place of P)
  The output header is the 35 symbols and "error"; values are in the units of the table
  (°C and bar in SI, K and MPa with --raw). A row that fails (a missing or non-numeric value,
  an input out of range) keeps its place with empty values and its message in the error field
  (JSON: "error"), and the run goes on; the first failures are also reported on standard error.
  A header separated by ';' instead of ',' takes ';' between fields and accepts the decimal comma
  in its rows. A point list as --list --format csv or the window's export writes it is read as
  well: each point's state is taken from its Tdb, RH (a fraction, "RH [dimensionless]") and P;
  its other columns are passed over.
  Sections: a line after blank lines that is a header starts a new section with its own inputs
  and units, so both lists of an export (SI, an empty line, English) are read, each in its unit
  system; --append files each state in its own list. The CSV output keeps the sections: the
  blank lines stay empty lines and the header is repeated, and each section's values are in its
  units (JSON: tell them by "line"). Those blank lines are no rows.
  A state whose vapour pressure would reach P is not a failure: its row has empty fields
  for the properties that depend on the humidity. Every line after the header is a row: there is
  one output row per input row, in order, and any other blank line between rows is a failed row
  ("the line is blank"); blank lines at the very end of the input are no rows.
  Lines end with LF, CR LF or CR. A line longer than 65536 bytes is a failed row; messages quote at
  most 40 characters of a bad field, and bytes that are not UTF-8 show as U+FFFD, so the output is
  always valid UTF-8 (and JSON). The input is read in chunks of at most 4096 lines and 4 MiB and
  computed on every CPU the process may use (--threads N to choose), so memory stays small for
  inputs of any length.
  Progress is shown on standard error when it is a terminal and the run takes more than a second.

Point files (.tvr, as the program's window saves them)
  --list FILE       lists both lists of the file, SI points then English points, each point's 14
                    stored values (Tdb Twb Tdp P W RH Va Vm Da Dm Ha Hm Sa Sm) in the formats above
                    (JSON: {"SI": {"units", "points"}, "English": ...}). CSV is the format of the
                    window's File > Export Points: per list a header "list,point,Tdb [°C],...",
                    one line per point, an empty line between the SI and the English section;
                    empty fields for values not computed.
  --append FILE     computes the state (or with --batch the states of standard input) and appends
                    each successful one as an SI or English point, by the unit system of the inputs,
                    to FILE, which is created if it does not exist (through a symbolic link: the
                    file it names). The file is written to a temporary file beside it,
                    ".FILE.tavrel-save-XXXXXX", and then renamed over it, so a failed or
                    interrupted write leaves the old file as it was; the temporary file is removed
                    on failure and on SIGINT, SIGTERM and SIGHUP, and one that a killed run left
                    is removed by the next save of FILE. FILE is locked (flock) from reading to
                    renaming, so appends that run at the same time all land. Rows that fail are
                    reported and not appended.

Projects (.tavrel: points with labels and inputs, processes, view settings)
  A FILE whose name ends in .tavrel is a Tavrel project (JSON); --list and --append take it as
  they take a point file, under the same lock and safe save.
  --label TEXT      with --append and one state: the point's label ("OA", "RA"). A project keeps
                    each appended point's label, its inputs as given and when it was made.
  --list P.tavrel   adds a Label column after # and an Inputs column at the end (CSV: "label" and
                    "inputs" columns; JSON: "label" and "inputs" members and a "processes" array,
                    each process as the project keeps it: kind, list, mode, points by row,
                    parameters and figures in SI with their units). When a process computed
                    again differs from its figures in the file, a note says so on standard error.
  --save P.tavrel   with --process: appends the given states (A, and B of a mix or load) and the
                    leaving state as points of the list of their unit system, and the process
                    naming them. A point file cannot keep a process: --save takes a project.
  --convert IN OUT  writes the points of IN (a point file or a project) to OUT, of the type OUT's
                    name gives. To a point file it says on standard error what the point file
                    cannot keep (processes, labels, inputs, view settings); the exit status is
                    0. A point file converted to a project and back gives the same bytes.

Processes
  --process computes an air-conditioning process at the pressure of its entering state A and
  prints its figures and its leaving state (table, csv or json as above). A state is written as
  one argument, its inputs as for one state: --a "Tdb=35C RH=40% P=1.01325bar". --a needs P (or
  an altitude Z); the other states (--b, --leaving) take the pressure of A when they name none,
  and a state at another pressure is refused. All states of a process are in one unit system; the figures follow it.
  Dry air (RH=0% or W=0) is a state of every process: it has no dew point, and no process needs one.
  A flow is a dry-air mass flow (kg/s, kg/h, lb/h) or a volume flow of the air at its own state
  (m3/s, m3/h, L/s, cfm), e.g. --flow-a 0.3kg/s or --flow-a 2000cfm.

    --process mix       --a A --flow-a FLOW --b B --flow-b FLOW
                        adiabatic mixing; the dry-air, water and energy balances give W and h of
                        the mix. Figures: mixed state, mixed flow, fraction of A (of the dry air)
    --process sensible  --a A --flow-a FLOW (--to-tdb T | --heat Q)
                        heating or cooling at constant W, to a leaving Tdb (C, K, F) or by a heat
                        rate to the air (kW, W, Btu/h; negative for cooling). Cooling stops at the
                        dew point: below it use the coil. Figure: heat rate
    --process coil      --a A --flow-a FLOW (--leaving "Tdb=12C RH=95%" | --leaving "Tdb=12C
                        W=0.008" | --adp T --bf X)
                        cooling and dehumidifying coil, by its leaving state or by its apparatus
                        dew point and bypass factor (the leaving air is X parts entering air and
                        1-X parts saturated air at the ADP). Figures: total, sensible and latent
                        cooling rates, SHR, condensate flow and its enthalpy (liquid water at the
                        leaving Tdb, which takes its enthalpy away), ADP and BF. A leaving state
                        whose line from A never meets saturation has no ADP and is refused (use
                        load for the heat between two states); an ADP, given or found, below 0 C
                        is refused, as the coil would frost
    --process evap      --a A --flow-a FLOW (--to-rh RH | --efficiency E)
                        adiabatic (evaporative) humidification along the entering wet bulb, to a
                        leaving RH (%) or by a saturation efficiency (% or a fraction: the share of
                        the wet-bulb depression); the water is supplied at the wet bulb.
                        Figures: water added, temperature change
    --process steam     --a A --flow-a FLOW (--to-rh RH | --to-w W) (--steam-p P | --steam-h H)
                        steam humidification with saturated steam at a pressure (bar, MPa, kPa,
                        psi; not below the air's pressure) or steam of a given enthalpy (kJ/kg,
                        Btu/lb; 2000 to 4000 kJ/kg).
                        Figures: steam flow, temperature rise
    --process load      --a A --flow-a FLOW --b B
                        the heat and water rates that take air at flow FLOW from A to B: total,
                        sensible and latent heat rates, SHR and water rate

  Heat rates are in kW (Btu/h): to the air for sensible, load (positive when heating), removed
  from the air for the coil. Sensible and latent parts follow one path from the first state to
  the second: a change of Tdb at the drier of the two humidity ratios (sensible), then a change
  of W at the Tdb of the wetter state (latent); the coil's latent part also carries the
  enthalpy its condensate takes away. RH and other fractions are plain numbers (0 to 1).
  A difference of two states within the solvers' precision (1e-9, relative) is 0, and the SHR
  of a process that moves no heat is "none".
  A process that has no solution is refused with the limit it hit (exit status 1): a target RH
  below the entering one, a coil leaving state wetter than the entering air, an ADP above the
  entering dew point, cooling below the dew point, a mix in the fog region, and so on.

Exit status
  0  every state was computed (a state whose vapour pressure would reach P included: its record
     is printed with RANGE values and a note on standard error)
  1  a state or a batch row was rejected, a process has no solution, or a point file could not
     be read or written ("Unexpected file format." for a file that is not a point file or
     project, with the line and reason for a project, "Failed to
     open document." for a folder, FIFO or device), or the output could not be written ("cannot
     write the output: <reason>")
  2  the command line or the batch header is wrong, or an output would be written over its own
     input (standard output the point file of --list or --append, or the file standard input
     reads; the point file as the input of --append --batch): nothing is read or written

Examples
  tavrel-calc Tdb=20C RH=50% P=1.01325bar
  tavrel-calc Tdb=293.15K Twb=285K P=0.101325MPa --format json --digits 17
  tavrel-calc Tdb=68F RH=50% P=14.696psi
  tavrel-calc Tdb=20C RH=50% Z=1500m
  tavrel-calc Tdb=68F RH=50% Z=4921ft
  tavrel-calc Twb=20C h=57kJ/kg P=1.01325bar
  tavrel-calc h=16.6Btu/lb v=13.5ft3/lb P=14.696psi
  tavrel-calc --batch --raw --digits 17 --format csv < states.csv > results.csv
  printf 'Tdb[C],RH[%%],P[bar]\n20,50,1.01325\n25,60,1.01325\n' | tavrel-calc --batch
  tavrel-calc --append year.tvr --batch < states.csv
  tavrel-calc --list year.tvr --format csv
  tavrel-calc --append plant.tavrel --label OA Tdb=35C RH=40% P=1.01325bar
  tavrel-calc --process mix --a "Tdb=35C RH=40% P=1.01325bar" --flow-a 0.3kg/s --b "Tdb=24C RH=50%" --flow-b 1.2kg/s --save plant.tavrel
  tavrel-calc --convert plant.tavrel plant.tvr
  tavrel-calc --process mix --a "Tdb=35C RH=40% P=1.01325bar" --flow-a 0.3kg/s --b "Tdb=24C RH=50%" --flow-b 1.2kg/s
  tavrel-calc --process coil --a "Tdb=30C RH=50% P=1.01325bar" --flow-a 5m3/s --leaving "Tdb=10C RH=100%"
  tavrel-calc --process coil --a "Tdb=86F RH=50% P=14.696psi" --flow-a 10000cfm --adp 50F --bf 0.1
  tavrel-calc --process steam --a "Tdb=20C Twb=8C P=1.01325bar" --flow-a 2kg/s --to-rh 50% --steam-p 1.43bar
)";
    // The table ends in its own line break, and the empty line after the mark stays, so the
    // paragraph on valid ranges is still set apart from it.
    Replace(text, "@INPUT_UNITS@", InputUnitTable());
    // This mark stands in the middle of a sentence, where Replace would also take the closing
    // parenthesis after it. The position is looked up only now, because inserting the unit table
    // above has moved everything that follows it.
    const auto at = text.find("@ENGLISH_UNITS@");
    // Replaces exactly the mark and nothing after it. Unlike Replace, this needs the mark to be
    // present: with npos as the position, replace throws std::out_of_range.
    text.replace(at, std::string_view("@ENGLISH_UNITS@").size(),
                 quantities::FamilyUnitList(quantities::UnitFamily::English));
    // The step that goes through the calculator; the other replacements only format tables.
    Replace(text, "@PROPERTY_RANGES@", PropertyRanges());
    Replace(text, "@PAIRS@", PairList());
    return text;
}
