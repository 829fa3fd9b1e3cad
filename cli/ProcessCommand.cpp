/*
 * Calculates one air process from command line options, prints it as a table, CSV or JSON and, on
 * request, adds it to a project. The options are first collected as raw text, then read together
 * into a process input, run, written and saved, in that order. States stay in SI throughout; the
 * writing and saving steps each convert their own copies when English units are wanted. Failures
 * on the way to a result travel as two exception types, which the outermost function turns into a
 * message and an exit status.
 */
#include "cli/ProcessCommand.h"

#include "cli/TavrelCalc.h"
#include "doc/CTavrelDoc.h"
#include "engine/UnitConversion.h"
#include "quantities/NumberText.h"
#include "quantities/Output.h"
#include "quantities/PointFileAccess.h"
#include "quantities/ProcessArguments.h"
#include "quantities/ProcessTexts.h"
#include "quantities/Solve.h"
#include "quantities/StateArguments.h"
#include "quantities/StateInput.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>

namespace cli {

using namespace quantities;

namespace {

constexpr const char* kProgram = "tavrel-calc";

// The options as the command line spells them, in the order of ProcessOption.
constexpr ProcessOptionNames kOptionNames = {
    {"--a", "--b", "--flow-a", "--flow-b", "--to-tdb", "--heat", "--leaving", "--adp", "--bf", "--to-rh",
     "--efficiency", "--to-w", "--steam-p", "--steam-h"},
    "--process",
    " ",
};

// Thrown for a command line that can't be understood. It doesn't derive from std::exception, so
// only a handler naming this type, as in RunProcessCommand, catches it by type.
class ProcessUsageError {
public:
    explicit ProcessUsageError(std::string message) : m_message(std::move(message)) {}
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// A state or a process that the engine refused: exit status 1, not a usage error.
class ProcessRefused {
public:
    explicit ProcessRefused(std::string message) : m_message(std::move(message)) {}
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// Holds the options as typed. An empty optional means that the option was not given, which differs
// from an option given with an empty text; the check for repeated options and the hand-over in Run
// both rely on this.
struct ProcessCommandLine {
    std::optional<std::string> process;
    std::optional<std::string> a, b, flowA, flowB;
    std::optional<std::string> toTdb, heat, leaving, adp, bf, toRH, efficiency, toW, steamP, steamH;
    bool english = false;
    OutputFormat format = OutputFormat::Table;
    int digits = kDefaultDigits;
    std::optional<std::string> save; ///< --save P.tavrel: the process and its points join the project
};

// Takes the arguments from left to right; each must be an option, with its value after '=' or in
// the next argument. The options in the table below may be given once, while a repeated --format
// or --digits replaces the earlier value. State texts and quantities are not interpreted here;
// that is left to ReadProcessArguments.
ProcessCommandLine ParseProcessCommandLine(const std::vector<std::string>& args) {
    ProcessCommandLine cl;
    // Ties an option's spelling to the member that receives its text. A new process option needs a
    // row here, a name in kOptionNames and a row in the table in Run, or its value won't reach the
    // calculation.
    struct Named {
        const char* name;
        std::optional<std::string> ProcessCommandLine::*field;
    };
    const Named named[] = {
        {"--process", &ProcessCommandLine::process},
        {"--a", &ProcessCommandLine::a},
        {"--b", &ProcessCommandLine::b},
        {"--flow-a", &ProcessCommandLine::flowA},
        {"--flow-b", &ProcessCommandLine::flowB},
        {"--to-tdb", &ProcessCommandLine::toTdb},
        {"--heat", &ProcessCommandLine::heat},
        {"--leaving", &ProcessCommandLine::leaving},
        {"--adp", &ProcessCommandLine::adp},
        {"--bf", &ProcessCommandLine::bf},
        {"--to-rh", &ProcessCommandLine::toRH},
        {"--efficiency", &ProcessCommandLine::efficiency},
        {"--to-w", &ProcessCommandLine::toW},
        {"--steam-p", &ProcessCommandLine::steamP},
        {"--steam-h", &ProcessCommandLine::steamH},
        {"--save", &ProcessCommandLine::save},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0)
            throw ProcessUsageError("\"" + arg +
                                    "\": a process takes its states as options, e.g. --a \"Tdb=35C RH=40% "
                                    "P=1.01325bar\"");
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first '=' separates name and value, because state texts contain more of them:
        // "--a=Tdb=35C RH=40%" gives the name --a and the value "Tdb=35C RH=40%".
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Without an inline value this moves i on to the next argument, so that the loop doesn't
        // take the value for an option. It must therefore be called no more than once per option.
        auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= args.size())
                throw ProcessUsageError("option " + name + " needs a value");
            return args[++i];
        };
        // "--process --a ..." without its kind would take "--a" for the kind and its state for
        // a stray argument.
        if (name == "--process" && !inlineValue && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0))
            throw ProcessUsageError("--process needs the kind of process first; the processes are mix, "
                                    "sensible, coil, evap, steam and load");
        if (name == "--english") {
            if (inlineValue)
                throw ProcessUsageError("option --english takes no value");
            cl.english = true;
            continue;
        }
        if (name == "--format") {
            const std::string v = value();
            if (v == "table")
                cl.format = OutputFormat::Table;
            else if (v == "csv")
                cl.format = OutputFormat::Csv;
            else if (v == "json")
                cl.format = OutputFormat::Json;
            else
                throw ProcessUsageError("unknown format \"" + v + "\"; the formats are table, csv and json");
            continue;
        }
        if (name == "--digits") {
            const std::string v = value();
            const auto n = ParseNumber(v);
            if (!n || *n != static_cast<int>(*n) || *n < 1 || *n > kRoundTripDigits)
                throw ProcessUsageError("--digits takes a whole number from 1 to 17, not \"" + v + "\"");
            cl.digits = static_cast<int>(*n);
            continue;
        }
        bool known = false;
        for (const Named& n : named)
            if (name == n.name) {
                // The member selected by n.field is tested before value() is called, so a repeated
                // option is reported as such even when its second value is absent.
                if (cl.*n.field)
                    throw ProcessUsageError(name + " is given twice");
                cl.*n.field = value();
                known = true;
            }
        if (!known)
            throw ProcessUsageError("unknown option " + name + " for a process (see --help, \"Processes\")");
    }
    return cl;
}

// The caller chooses the text for a number that is infinite or NaN, since each format has its own:
// "none" in the table, an empty field in CSV and null in JSON, which has no notation for such
// numbers.
std::string NumberText(double v, int digits, const char* missing) {
    return std::isfinite(v) ? FormatNumber(v, digits) : missing;
}

void WriteAlignedRows(std::ostream& out, const std::vector<std::array<std::string, 3>>& rows) {
    // Column widths in characters as shown (UTF-8 continuation bytes do not count).
    auto width = [](const std::string& s) {
        // For example, "°C" takes three bytes in UTF-8 but counts as 2, because the second byte of
        // the degree sign is a continuation byte. Counting bytes would push the columns out of
        // line.
        return static_cast<std::size_t>(std::count_if(
            s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    std::array<std::size_t, 3> w{};
    for (const auto& r : rows)
        for (std::size_t i = 0; i < 3; ++i)
            w[i] = std::max(w[i], width(r[i]));
    for (const auto& r : rows) {
        // The first column is padded on the right, with two blanks between columns: at a width of
        // 10, a label of 6 characters is followed by 10 - 6 + 2 = 6 blanks.
        std::string line = r[0] + std::string(w[0] - width(r[0]) + 2, ' ');
        // The second column is padded on the left, so numbers end at the same position.
        line += std::string(w[1] - width(r[1]), ' ') + r[1] + "  " + r[2];
        // A row with an empty unit would otherwise end in blanks.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }
}

void WriteProcess(std::ostream& out, const ProcessInput& input, const ProcessResult& result, bool english,
                  OutputFormat format, int digits) {
    // ProcessFigures receives count along with the process, and the loops below run to count
    // rather than to the size of figures, so the call has to come first.
    int count = 0;
    const auto figures = ProcessFigures(input, result, count);
    const UnitSystem system = english ? UnitSystem::English : UnitSystem::SI;
    MoistAirCalculator calc;
    // The conversion changes its argument in place, so it works on a copy; result stays in SI for
    // SaveToProject, which converts again for itself.
    MoistAirProperties leaving = result.leaving;
    if (english)
        calc.ConvertSIToEnglish(leaving);
    const OutputOptions stateOptions{format, digits, false};
    // A load compares two given states and has no leaving state to show, so all three formats
    // leave that part out.
    const bool showLeaving = input.kind != ProcessKind::Load;
    switch (format) {
    case OutputFormat::Table: {
        out << ProcessName(input.kind) << " (" << UnitSystemName(system) << ")\n\n";
        std::vector<std::array<std::string, 3>> rows;
        rows.push_back({"Figure", "Value", "Unit"});
        for (int i = 0; i < count; ++i) {
            const ProcessFigure& f = figures[static_cast<std::size_t>(i)];
            rows.push_back({f.label,
                            NumberText(process_units::Shown(f.unit, f.value, english), digits, "none"),
                            process_units::UnitText(f.unit, english)});
        }
        WriteAlignedRows(out, rows);
        if (showLeaving) {
            out << "\nLeaving state\n";
            WriteState(out, leaving, system, stateOptions);
        }
        break;
    }
    case OutputFormat::Csv: {
        // Figures and leaving properties share one header and the same five columns; the first
        // column tells them apart. Labels, names and units go through CsvField, while keys and
        // symbols are written as they are.
        std::string text = "part,key,name,value,unit\n";
        for (int i = 0; i < count; ++i) {
            const ProcessFigure& f = figures[static_cast<std::size_t>(i)];
            text += std::string("figure,") + f.key + ',' + CsvField(f.label) + ',';
            text += NumberText(process_units::Shown(f.unit, f.value, english), digits, "");
            text += ',' + CsvField(process_units::UnitText(f.unit, english)) + '\n';
        }
        if (showLeaving)
            for (const PropertyInfo& p : kProperties) {
                text +=
                    std::string("leaving,") + p.symbol + ',' + CsvField(PropertyTextAt(p.index).name) + ',';
                // A property that was not computed is marked by the value NOT_COMPUTED, and its
                // field stays empty. Without this test the marker would be printed as if it were a
                // result.
                const double v = ShownValue(leaving, p.index, system, false);
                text += v == NOT_COMPUTED ? std::string() : FormatNumber(v, digits);
                text += ',' + CsvField(PropertyUnit(p.index, system, false)) + '\n';
            }
        out << text;
        break;
    }
    case OutputFormat::Json: {
        std::string text = "{\n  \"process\": " + JsonString(ProcessKeyword(input.kind)) +
                           ",\n  \"name\": " + JsonString(ProcessName(input.kind)) +
                           ",\n  \"system\": " + JsonString(UnitSystemName(system)) + ",\n  \"figures\": [\n";
        for (int i = 0; i < count; ++i) {
            const ProcessFigure& f = figures[static_cast<std::size_t>(i)];
            text +=
                "    {\"key\": " + JsonString(f.key) + ", \"name\": " + JsonString(f.label) + ", \"value\": ";
            text += NumberText(process_units::Shown(f.unit, f.value, english), digits, "null");
            text += ", \"unit\": " + JsonString(process_units::UnitText(f.unit, english)) + "}";
            // JSON allows no comma after the last element: with a count of 3, the entries 0 and 1
            // end in a comma and entry 2 does not.
            text += i + 1 == count ? "\n" : ",\n";
        }
        text += "  ]";
        if (showLeaving) {
            // WriteState writes a complete object of its own, so it goes to a string first and is
            // then nested under "leaving". Its final newlines are removed, or the closing brace of
            // the outer object would follow blank lines.
            std::ostringstream state;
            WriteState(state, leaving, system, stateOptions);
            std::string s = state.str();
            while (!s.empty() && s.back() == '\n')
                s.pop_back();
            // Indent the state's object by two.
            std::string indented;
            // Blanks are added only after a newline, so the first line stays directly behind its
            // key.
            for (char ch : s) {
                indented += ch;
                if (ch == '\n')
                    indented += "  ";
            }
            // The comma is written together with the member that needs it, so the object of a load
            // ends properly after its figures.
            text += ",\n  \"leaving\": " + indented;
        }
        text += "\n}\n";
        out << text;
        break;
    }
    }
}

// Appends the process to a project under its lock: its given states and its leaving state as
// points of the list of its unit system (each with the option it was given by), then the process
// naming them. Other appends and saves of the same project wait for the lock, so all of them land.
int SaveToProject(const ProcessCommandLine& cl, MoistAirCalculator& calc, const ProcessInput& input,
                  const ProcessResult& result, bool english, std::ostream& err) {
    // Run calls this only when --save was given, so cl.save holds a path. The result has already
    // been printed by then, and a failure here affects only the project and the exit status.
    const std::string& path = *cl.save;
    PointFileAppender file;
    std::string error;
    if (!file.Open(path, error)) {
        err << kProgram << ": " << path << ": " << error << " (the process is not saved)\n";
        return EXIT_CALC_FAILED;
    }
    const UnitSystem system = english ? UnitSystem::English : UnitSystem::SI;
    // Adds one state and returns its row, counted from 1: the count is taken after adding, so a
    // list that held 4 points gives row 5. The state is passed by value because the conversion to
    // English units must not reach the caller's input or result.
    auto add = [&](MoistAirProperties state, const std::string& inputs) {
        if (english)
            calc.ConvertSIToEnglish(state);
        file.Add(state, system).m_inputs = inputs;
        return static_cast<int>(english ? file.EnglishCount() : file.SICount());
    };
    CProcessRecord record;
    // The record keeps input and result with their states in SI even when english is set; only the
    // points added to the list are converted.
    record.english = english;
    record.input = input;
    record.result = result;
    // The order entering, other, leaving gives the points consecutive rows, which the closing
    // message relies on when it names only the first and the last.
    record.enteringRow = add(input.entering, "--a " + *cl.a);
    const bool twoStates = input.kind == ProcessKind::Mixing || input.kind == ProcessKind::Load;
    if (twoStates)
        record.otherRow = add(input.other, "--b " + *cl.b);
    if (input.kind != ProcessKind::Load)
        record.leavingRow =
            add(result.leaving, std::string("leaving state of --process ") + ProcessKeyword(input.kind));
    // The process is added after its points because the record must already hold their rows.
    const int number = file.Document().AddProcess(record);
    if (!file.Save(error)) {
        err << kProgram << ": " << path << ": " << error << " (the file is as it was)\n";
        return EXIT_CALC_FAILED;
    }
    // This goes to err so that out carries nothing but the result, which matters when CSV or JSON
    // is read by another program. With 4 points in the list before, a mixing reports points 5 to
    // 7; a load has no leavingRow, so otherRow ends the range and it reports 5 to 6.
    err << kProgram << ": saved as process " << number << " of " << path << " with its points, "
        << (english ? "English" : "SI") << " points " << record.enteringRow << " to "
        << (record.leavingRow ? record.leavingRow : record.otherRow) << '\n';
    return EXIT_CALC_OK;
}

// Carries out the command and returns the exit status. Each check that can throw comes before
// WriteProcess, so a refused command leaves out empty.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ProcessCommandLine cl = ParseProcessCommandLine(args);
    // The file type is checked before anything is calculated, so a wrong path is reported at once
    // and not after the result has been printed.
    if (cl.save && FileTypeOfPath(*cl.save) != CFileType::Project)
        throw ProcessUsageError("--save takes a Tavrel project (.tavrel): a point file keeps no processes");
    const auto kind = ProcessKindFromKeyword(*cl.process);
    if (!kind)
        throw ProcessUsageError("unknown process \"" + *cl.process +
                                "\"; the processes are mix, sensible, coil, evap, steam and load");
    ProcessOptionValues values;
    using O = ProcessOption;
    // Pairs each option with the member that holds its text. The order of the rows doesn't matter,
    // since the loop below uses the enumerator as the index into values.
    const std::pair<O, const std::optional<std::string>*> given[] = {
        {O::A, &cl.a},
        {O::B, &cl.b},
        {O::FlowA, &cl.flowA},
        {O::FlowB, &cl.flowB},
        {O::ToTdb, &cl.toTdb},
        {O::Heat, &cl.heat},
        {O::Leaving, &cl.leaving},
        {O::Adp, &cl.adp},
        {O::Bf, &cl.bf},
        {O::ToRH, &cl.toRH},
        {O::Efficiency, &cl.efficiency},
        {O::ToW, &cl.toW},
        {O::SteamP, &cl.steamP},
        {O::SteamH, &cl.steamH},
    };
    // Here value is a pointer, so *value is the optional itself and not its text; options that
    // were not given are passed on as empty optionals.
    for (const auto& [option, value] : given)
        values[static_cast<std::size_t>(option)] = *value;
    MoistAirCalculator calc;
    const ProcessArguments arguments = ReadProcessArguments(calc, *kind, values, cl.english, kOptionNames);
    // The refused flag separates input that was understood but turned down from input that was
    // wrongly given; the two lead to different exit statuses.
    if (!arguments.ok) {
        if (arguments.refused)
            throw ProcessRefused(arguments.error);
        throw ProcessUsageError(arguments.error);
    }
    const ProcessInput& input = arguments.input;
    // From here on the unit system comes from the arguments as read; cl.english was only one of
    // the inputs to that reading.
    const bool english = arguments.english;

    const ProcessResult result = RunProcess(calc, input);
    if (!result.ok)
        throw ProcessRefused(ProcessMessage(result.failure, english));
    WriteProcess(out, input, result, english, cl.format, cl.digits);
    // The result is written and flushed before saving starts, so it is delivered even if the
    // project can't be opened or written, and it precedes the messages of SaveToProject.
    out.flush();
    if (cl.save)
        return SaveToProject(cl, calc, input, result, english, err);
    return EXIT_CALC_OK;
}

} // namespace

// Tells whether the arguments ask for a process, either as "--process" with a separate value or as
// "--process=mix". The search stops at a bare "--", so whatever follows it doesn't count, and a
// longer word such as "--processes" doesn't match.
bool IsProcessCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--")
            return false;
        if (a == "--process" || a.rfind("--process=", 0) == 0)
            return true;
    }
    return false;
}

// Turns the two exception types into exit statuses: a usage error also points to the help, while a
// refused state or process gives only its reason. Exceptions of other types pass through to the
// caller.
int RunProcessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return Run(args, out, err);
    } catch (const ProcessUsageError& e) {
        err << kProgram << ": " << e.Message() << '\n'
            << "Try '" << kProgram << " --help' for the processes, their options and examples.\n";
        return EXIT_CALC_USAGE;
    } catch (const ProcessRefused& e) {
        err << kProgram << ": " << e.Message() << '\n';
        return EXIT_CALC_FAILED;
    }
}

} // namespace cli
