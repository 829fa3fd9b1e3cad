#include "cli/TavrelCalc.h"

std::string TavrelCalcHelp() {
    return R"(tavrel-calc: properties of moist air (Hyland-Wexler real-gas formulation,
-100 to 200 C, up to 5 MPa) on the command line.

Usage:
  tavrel-calc [--english] [--format table|csv|json] [--digits N] [--raw] INPUT INPUT INPUT
  tavrel-calc --batch [--english] [--format csv|json] [--digits N] [--raw] [--threads N] < states.csv
  tavrel-calc --list FILE.tvr [--format table|csv|json] [--digits N] [--raw]
  tavrel-calc --append FILE.tvr [--english] (INPUT INPUT INPUT | --batch [--threads N] < states.csv)

One state
  Name its three inputs as NAME=VALUEUNIT: the dry-bulb temperature Tdb, one of the relative
  humidity RH, the wet-bulb temperature Twb, the dew point Tdp or the humidity ratio W, and the
  total pressure P. Names are not case-sensitive; the order does not matter.

    input  meaning                      SI units           English units
    Tdb    dry-bulb temperature         C (°C), K          F (°F)
    Twb    wet-bulb temperature         C (°C), K          F (°F)
    Tdp    dew-point temperature        C (°C), K          F (°F)
    RH     relative humidity            %                  %
    W      humidity ratio               kg/kg (or none)    lb/lb (or none)
    P      total pressure               bar, MPa           psi

  Valid ranges: temperatures -100 to 200 °C (173.15 to 473.15 K, -148 to 392 °F), Twb and Tdp
  not above Tdb; RH 0 to 100 %; W 0 to 1; P 0.00001 to 50 bar (0.000001 to 5 MPa, about
  0.000145 to 725 psi). As in the program's window, °C is converted to K by adding 273.15 and
  bar to MPa by dividing by 10 before the range is tested, so a bound can fall just outside:
  -100 °C becomes a little less than 173.15 K and is rejected; use 173.15K.

  Unit system: SI unless --english is given or an input is in F, psi or lb/lb; the results come
  in the same system. All inputs of a state must be in one system (an error otherwise).
  English values go to the calculator as they are, which converts them itself.

Output
  The 35 properties of the state with symbol, name, value and unit.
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
  saturation pressure at Tdb exceeds P), or a stored value that is not a finite number, reads
  RANGE in the table, is an empty field in CSV and
  null in JSON. Only one condensed phase exists at Tdb: the table shows N/A for the saturated ice
  properties (Vi, Di, Hi, Si) from 0 °C (32 °F) up and for the saturated water properties (Vw, Dw,
  Hw, Sw) below; CSV, JSON and --raw give the record's own number there, 0 (not evaluated).
  Numbers are always written with a '.' decimal point, whatever the locale, and read so too
  (a batch input separated by ';' may also use the decimal comma).

Batch
  --batch reads states as CSV from standard input and writes one CSV line (or with --format json
  one JSON object per line) per input line, in input order. The header line names the inputs,
  each with its unit in brackets (W may go without):
      Tdb[C],RH[%],P[bar]        Tdb[K],Twb[K],P[MPa]        Tdb[F],RH[%],P[psi]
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
  A state whose saturation pressure at Tdb exceeds P is not a failure: its row has empty fields
  for the properties that depend on the humidity. Every line after the header is a row: there is
  one output row per input row, in order, and any other blank line is a failed row ("the line is
  blank").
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

Exit status
  0  every state was computed (a state whose saturation pressure exceeds P included: its record
     is printed with RANGE values and a note on standard error)
  1  a state or a batch row was rejected, or a point file could not be read or written
     ("Unexpected file format." for a file that is not a point file, "Failed to open document."
     for a folder, FIFO or device), or the output could not be written ("cannot write the
     output: <reason>")
  2  the command line or the batch header is wrong

Examples
  tavrel-calc Tdb=20C RH=50% P=1.01325bar
  tavrel-calc Tdb=293.15K Twb=285K P=0.101325MPa --format json --digits 17
  tavrel-calc Tdb=68F RH=50% P=14.696psi
  tavrel-calc --batch --raw --digits 17 --format csv < states.csv > results.csv
  printf 'Tdb[C],RH[%%],P[bar]\n20,50,1.01325\n25,60,1.01325\n' | tavrel-calc --batch
  tavrel-calc --append year.tvr --batch < states.csv
  tavrel-calc --list year.tvr --format csv
)";
}
