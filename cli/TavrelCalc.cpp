/*
 * Runs tavrel-calc: solves one state, works through a batch, lists or converts a file, or appends
 * states to one, and hands process commands to RunProcessCommand. Both RunTavrelCalc overloads
 * lead to Run, which parses the arguments, refuses options that do not go together and calls one
 * worker. A wrong command line travels up as a UsageError and becomes message and status in
 * RunTavrelCalc, while the workers report failed states and files themselves. Results go to out
 * and messages to err, so the output stays usable by other programs. Both batch modes drive
 * RunBatch through callbacks that share local variables.
 */
#include "cli/TavrelCalc.h"

#include "cli/ProcessCommand.h"
#include "platform/core/SafeFile.h"
#include "platform/core/VersionInfo.h"
#include "quantities/Batch.h"
#include "quantities/FdStream.h"
#include "quantities/NumberText.h"
#include "quantities/Output.h"
#include "quantities/PointFileAccess.h"
#include "quantities/Solve.h"
#include "quantities/StateArguments.h"
#include "quantities/StateInput.h"

#include "doc/CTavrelDoc.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>
#include <unistd.h>

namespace {

using namespace cli;
using namespace quantities;

constexpr const char* kProgram = "tavrel-calc";
constexpr long kReportedFailures = 10; // failed batch rows also listed on the error stream

// The options as parsed, before their combination is checked. The ...Given flags record that an
// option was present, which its value cannot tell: --format table equals the default, yet Run must
// still refuse it with --append.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool english = false;
    bool batch = false;
    bool raw = false;
    bool formatGiven = false;
    bool digitsGiven = false;
    OutputFormat format = OutputFormat::Table;
    int digits = kDefaultDigits;
    // Stays 0 unless --threads is given, as the option itself accepts 1 at the least; the batch
    // settings receive the 0 as it is.
    unsigned threads = 0;
    bool threadsGiven = false;
    std::optional<std::string> listPath;
    std::optional<std::string> appendPath;
    std::optional<std::string> label;                                // --label TEXT (with --append)
    std::optional<std::pair<std::string, std::string>> convertPaths; // --convert IN OUT
    std::vector<std::string> inputs;                                 // NAME=VALUEUNIT
};

// Carries a command line mistake from any depth to RunTavrelCalc, which answers with Usage. It has
// no base class, so a handler for std::exception would not catch it.
class UsageError {
public:
    explicit UsageError(std::string message) : m_message(std::move(message)) {}
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

int Usage(std::ostream& err, const std::string& message) {
    // The message may quote arguments, which can hold any bytes, so it goes through ValidUtf8
    // before it is printed.
    err << kProgram << ": " << ValidUtf8(message) << '\n'
        << "Try '" << kProgram << " --help' for the inputs, units, formats and examples.\n";
    return EXIT_CALC_USAGE;
}

// Reads the arguments from left to right and throws UsageError at the first one it cannot accept.
// It checks each option by itself; whether the options fit together is left to Run.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as inputs, as does everything after "--", even
        // when it starts with a dash.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            cl.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value or --name value.
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only long options are split at the first '=': "--digits=5" gives the name "--digits" and
        // the value "5", while "-h=1" stays whole and ends as an unknown option.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Without an inline value this takes the next argument and moves i past it, so a branch
        // must call it no more than once. The next argument is taken whatever it looks like: in
        // "--list --raw" the path is "--raw".
        auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= args.size())
                throw UsageError("option " + name + " needs a value");
            return args[++i];
        };
        auto noValue = [&] {
            if (inlineValue)
                throw UsageError("option " + name + " takes no value");
        };
        if (name == "-h" || name == "--help") {
            noValue();
            cl.help = true;
        } else if (name == "--version") {
            noValue();
            cl.version = true;
        } else if (name == "--english") {
            noValue();
            cl.english = true;
        } else if (name == "--batch") {
            noValue();
            cl.batch = true;
        } else if (name == "--raw") {
            noValue();
            cl.raw = true;
        } else if (name == "--format") {
            // Options with a value are refused when repeated, since it would be unclear which one
            // counts. Plain flags may be repeated, as setting them again changes nothing.
            if (cl.formatGiven)
                throw UsageError("--format is given twice");
            const std::string v = value();
            if (v == "table")
                cl.format = OutputFormat::Table;
            else if (v == "csv")
                cl.format = OutputFormat::Csv;
            else if (v == "json")
                cl.format = OutputFormat::Json;
            else
                throw UsageError("unknown format \"" + v + "\"; the formats are table, csv and json");
            cl.formatGiven = true;
        } else if (name == "--digits") {
            if (cl.digitsGiven)
                throw UsageError("--digits is given twice");
            const std::string v = value();
            const auto n = ParseNumber(v);
            if (!n || *n != static_cast<int>(*n) || *n < 1 || *n > kRoundTripDigits)
                throw UsageError("--digits takes a whole number from 1 to 17, not \"" + v + "\"");
            cl.digits = static_cast<int>(*n);
            cl.digitsGiven = true;
        } else if (name == "--threads") {
            if (cl.threadsGiven)
                throw UsageError("--threads is given twice");
            const std::string v = value();
            const auto n = ParseNumber(v);
            if (!n || *n != static_cast<int>(*n) || *n < 1 || *n > 1024)
                throw UsageError("--threads takes a whole number from 1 to 1024, not \"" + v + "\"");
            cl.threads = static_cast<unsigned>(*n);
            cl.threadsGiven = true;
        } else if (name == "--list") {
            if (cl.listPath)
                throw UsageError("--list is given twice");
            cl.listPath = value();
        } else if (name == "--append") {
            if (cl.appendPath)
                throw UsageError("--append is given twice");
            cl.appendPath = value();
        } else if (name == "--label") {
            if (cl.label)
                throw UsageError("--label is given twice");
            cl.label = value();
        } else if (name == "--convert") {
            if (cl.convertPaths)
                throw UsageError("--convert is given twice");
            // Two paths are needed, so the '=' form, which holds one value, is refused. The paths
            // are args[i + 1] and args[i + 2]: with i = 0 there must be at least three arguments.
            if (inlineValue || i + 2 >= args.size())
                throw UsageError("--convert needs two files: --convert IN OUT");
            cl.convertPaths = std::pair{args[i + 1], args[i + 2]};
            i += 2;
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    return cl;
}

// Parses NAME=VALUEUNIT arguments into a layout and its values.
InputLayout ParseStateArguments(const std::vector<std::string>& inputs, bool english,
                                std::array<double, 3>& values) {
    // Turns the error text of the quantities function into a UsageError, so callers get a valid
    // layout or do not continue. The qualified name in the call selects that function and not this
    // wrapper of the same name.
    std::string error;
    const auto layout =
        quantities::ParseStateArguments(std::span<const std::string>(inputs), english, values, error);
    if (!layout)
        throw UsageError(error);
    return *layout;
}

// The properties a successful record could not determine, e.g. "Twb, Tdp".
std::string UndeterminedSymbols(const MoistAirProperties& r) {
    std::string list;
    for (const PropertyInfo& p : kProperties)
        if (r[p.index] == NOT_COMPUTED && !IsNotApplicable(r, p.index)) {
            if (!list.empty())
                list += ", ";
            list += p.symbol;
        }
    return list;
}

// For successful results only. The notes go to err, so a csv or json result on out stays free of
// them.
void NoteUndetermined(std::ostream& err, const StateResult& result) {
    // This code explains all the missing values at once, so it replaces the list of symbols. The
    // above-saturation note is skipped for it as well, but can follow the list of undetermined
    // symbols.
    if (result.code == CALC_POINT_OUT_OF_RANGE)
        err << kProgram << ": note: The point is out of the range! Its vapour pressure would reach P or "
            << "the saturation pressure at Tdb; "
            << "the properties that depend on the humidity read RANGE.\n";
    else if (HasUndeterminedValues(result.record))
        err << kProgram
            << ": note: not determined for this state (RANGE): " << UndeterminedSymbols(result.record)
            << '\n';
    if (result.code != CALC_POINT_OUT_OF_RANGE && IsAboveSaturation(result.record))
        err << kProgram << ": note: " << AboveSaturationNote() << '\n';
}

int RunSingleState(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    std::array<double, 3> values{};
    const InputLayout layout = ParseStateArguments(cl.inputs, cl.english, values);
    MoistAirCalculator calculator;
    const StateResult result = SolveState(calculator, layout, values);
    if (!result.ok) {
        err << kProgram << ": " << result.error << '\n';
        return EXIT_CALC_FAILED;
    }
    WriteState(out, result.record, layout.system, {cl.format, cl.digits, cl.raw});
    // Flushed before the notes, so that on a shared terminal the result appears ahead of them.
    out.flush();
    NoteUndetermined(err, result);
    return EXIT_CALC_OK;
}

// Keeps a large batch from flooding the error stream. With a limit of 10, the first ten failures
// are listed, the eleventh prints the closing line and later ones print nothing. The caller keeps
// reported between calls and starts it at 0.
void ReportFailedRow(std::ostream& err, long& reported, long line, const std::string& error) {
    if (reported < kReportedFailures)
        err << kProgram << ": line " << line << ": " << error << '\n';
    else if (reported == kReportedFailures)
        err << kProgram << ": (further failed rows are not listed here)\n";
    ++reported;
}

// Turns the summary into an exit status, the gravest outcome first: a read failure, then a usage
// error, then failed rows. One failed row is enough for EXIT_CALC_FAILED, even if the others
// succeeded.
int FinishBatch(std::ostream& err, const BatchSummary& summary, const char* failedWhat) {
    if (summary.readFailed) {
        err << kProgram << ": " << summary.message << '\n';
        return EXIT_CALC_FAILED;
    }
    if (summary.usageError)
        return Usage(err, summary.message);
    if (summary.failed > 0) {
        err << kProgram << ": " << summary.failed << " of " << summary.rows << " rows failed" << failedWhat
            << '\n';
        return EXIT_CALC_FAILED;
    }
    return EXIT_CALC_OK;
}

int RunBatchToOutput(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err,
                     bool stderrIsTerminal) {
    // The parsed format defaults to Table, which a batch cannot write, so csv takes its place
    // unless a format was given. An explicit --format table is refused just below.
    const OutputOptions options{cl.formatGiven ? cl.format : OutputFormat::Csv, cl.digits, cl.raw};
    if (options.format == OutputFormat::Table)
        throw UsageError("--batch writes csv or json, not a table");
    UnitSystem system = UnitSystem::SI;
    long reported = 0;
    BatchCallbacks callbacks;
    // A later section of the input (the English list of an exported point list) gets the output
    // header again, after its separating empty lines, and its rows are in its own units.
    callbacks.onHeader = [&](const BatchHeader& header) {
        // The format callback reads this variable, so it must be set before the rows of the
        // section are formatted.
        system = header.layout.system;
        if (options.format == OutputFormat::Csv)
            out << BatchCsvHeader();
    };
    // A failed row is formatted too, with a null record and its error text, so it still has its
    // place in the output. The callback writes only to the row it is given.
    callbacks.format = [&](BatchRow& row) {
        AppendBatchRow(row.text, row.line, row.result.ok ? &row.result.record : nullptr, row.result.error,
                       system, options);
    };
    std::string text; // one chunk's output, its memory kept from chunk to chunk
    callbacks.consume = [&](std::span<BatchRow> rows) {
        text.clear();
        for (const BatchRow& row : rows) {
            // Separators become empty lines in csv and are dropped in json.
            if (row.separator) {
                if (options.format == OutputFormat::Csv)
                    text += '\n';
                continue;
            }
            text += row.text;
            if (!row.result.ok)
                ReportFailedRow(err, reported, row.line, row.result.error);
        }
        out << text;
    };
    // Lets the batch end early once the output can no longer be written, for example because the
    // reader of a pipe has gone.
    callbacks.stop = [&] { return StreamFailed(out); };
    BatchSettings settings;
    settings.english = cl.english;
    settings.threads = cl.threads;
    // Progress is shown on a terminal only, so a redirected error stream holds just messages.
    settings.progress = stderrIsTerminal;
    const BatchSummary summary = RunBatch(in, err, settings, callbacks);
    // Buffered text may fail only when it is flushed, so the flush has to come before the check.
    out.flush();
    if (StreamFailed(out))
        return EXIT_CALC_FAILED; // reported once, by RunTavrelCalc
    return FinishBatch(err, summary, " (their error field says why)");
}

// Reads the file completely before it writes, so an unreadable one leaves out empty. Remarks from
// reading go to err and do not affect the exit status.
int RunList(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    PointLists lists;
    std::string error;
    if (!ReadPointLists(*cl.listPath, lists, error)) {
        err << kProgram << ": " << *cl.listPath << ": " << error << '\n';
        return EXIT_CALC_FAILED;
    }
    for (const std::string& note : lists.notes)
        err << kProgram << ": note: " << *cl.listPath << ": " << note << '\n';
    // A project carries processes and notes on its points besides the two lists, and needs the
    // writer that takes them.
    if (lists.project)
        WriteProjectLists(out, lists.si, lists.english, lists.siNotes, lists.englishNotes, lists.processes,
                          {cl.format, cl.digits, cl.raw});
    else
        WritePointLists(out, lists.si, lists.english, {cl.format, cl.digits, cl.raw});
    out.flush();
    return EXIT_CALC_OK;
}

// "2 processes", "1 label".
std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int RunConvert(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    const auto& [from, to] = *cl.convertPaths;
    std::error_code ec;
    // Compares the files and not the spelling of the paths, so a link to IN is recognised. With
    // the error code argument, a missing OUT, the usual case, gives false instead of an exception.
    if (std::filesystem::equivalent(from, to, ec))
        throw UsageError("--convert writes a new file: IN and OUT are the same file");
    PointLists lists;
    std::string error;
    if (!ReadPointLists(from, lists, error)) {
        err << kProgram << ": " << from << ": " << error << '\n';
        return EXIT_CALC_FAILED;
    }
    for (const std::string& note : lists.notes)
        err << kProgram << ": note: " << from << ": " << note << '\n';
    CTavrelDoc& doc = *lists.doc;
    // The type of OUT decides alone: a project can hold everything, so the account of what is lost
    // is needed for a point file only.
    if (FileTypeOfPath(to) == CFileType::PointFile) {
        // A point file keeps the 14 values of each point: say what stays behind.
        std::size_t withInputs = 0;
        // Goes through the SI list and then the English one. A point counts once, whether it has
        // the inputs as text, as parsed values or both.
        for (const bool english : {false, true})
            for (const CMoistAirPropObject* point : doc.Points(english))
                withInputs += !point->m_inputs.empty() || point->Inputs() ? 1 : 0;
        std::vector<std::string> dropped;
        if (!doc.m_processes.empty())
            dropped.push_back(Counted(doc.m_processes.size(), "process", "processes"));
        if (const std::size_t labels = doc.LabelCount(); labels > 0)
            dropped.push_back(Counted(labels, "label", "labels"));
        if (withInputs > 0)
            dropped.push_back("the inputs of " + Counted(withInputs, "point", "points"));
        if (doc.m_view.hasChart || doc.m_view.englishListActive || !doc.m_view.displayUnits.empty())
            dropped.push_back("the view settings");
        if (!dropped.empty()) {
            std::string list;
            // Joins the parts as in a sentence: two give "a and b", three give "a, b and c".
            for (std::size_t i = 0; i < dropped.size(); ++i)
                list += (i == 0 ? "" : i + 1 == dropped.size() ? " and " : ", ") + dropped[i];
            err << kProgram << ": note: a point file keeps the points only; " << list << " of " << from
                << " are not in " << to << '\n';
        }
    }
    if (!doc.SaveDocumentFile(to)) {
        err << kProgram << ": " << to << ": " << doc.LastErrorMessage() << '\n';
        return EXIT_CALC_FAILED;
    }
    out << "converted " << doc.m_siPoints.GetCount() << " SI and " << doc.m_englishPoints.GetCount()
        << " English points to " << to
        << (FileTypeOfPath(to) == CFileType::Project ? " (project)" : " (point file)") << '\n';
    out.flush();
    return EXIT_CALC_OK;
}

// Works in three steps: solve the states, add them to the opened file object, and save once at the
// end. The early returns before Save leave the file as it was.
int RunAppend(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err,
              bool stderrIsTerminal) {
    const std::string& path = *cl.appendPath;
    // Check the state first: a wrong command line never touches the file.
    std::optional<StateResult> single;
    InputLayout layout;
    std::array<double, 3> values{};
    if (!cl.batch) {
        layout = ParseStateArguments(cl.inputs, cl.english, values);
        MoistAirCalculator calculator;
        single = SolveState(calculator, layout, values);
        if (!single->ok) {
            err << kProgram << ": " << single->error << " (nothing appended)\n";
            return EXIT_CALC_FAILED;
        }
    }

    PointFileAppender file;
    std::string error;
    if (!file.Open(path, error)) {
        err << kProgram << ": " << path << ": " << error << '\n';
        return EXIT_CALC_FAILED;
    }
    // The counts before and after tell how many points were added to each list, for the decision
    // whether to save and for the final message.
    const std::size_t siBefore = file.SICount();
    const std::size_t englishBefore = file.EnglishCount();

    int status = EXIT_CALC_OK;
    if (single) {
        CMoistAirPropObject& point = file.Add(single->record, layout.system);
        // What a project keeps of the point: its label and its inputs as given.
        if (cl.label)
            point.m_label = *cl.label;
        // Keeps the values and units as given, not the converted ones, together with the name of
        // the solver that used them.
        CPointInputs given{layout.solver->name, values, {}};
        for (std::size_t i = 0; i < 3; ++i)
            given.units[i] = InputUnitText(layout.inputs[i].unit);
        point.SetInputs(given);
        // Also keeps the arguments as typed, joined by single blanks, such as "Tdb=25C RH=50%
        // P=1.01325bar".
        for (const std::string& input : cl.inputs)
            point.m_inputs += (point.m_inputs.empty() ? "" : " ") + input;
        NoteUndetermined(err, *single);
    } else {
        UnitSystem system = UnitSystem::SI;
        long reported = 0;
        BatchCallbacks callbacks;
        // The rows after a header are added to the list of its unit system, so one batch can fill
        // both lists.
        callbacks.onHeader = [&](const BatchHeader& header) { system = header.layout.system; };
        callbacks.consume = [&](std::span<BatchRow> rows) {
            for (const BatchRow& row : rows) {
                if (row.separator)
                    continue;
                // Failed rows are reported and skipped; they do not keep the good ones from being
                // appended.
                if (row.result.ok)
                    file.Add(row.result.record, system);
                else
                    ReportFailedRow(err, reported, row.line, row.result.error);
            }
        };
        BatchSettings settings;
        settings.english = cl.english;
        settings.threads = cl.threads;
        settings.progress = stderrIsTerminal;
        const BatchSummary summary = RunBatch(in, err, settings, callbacks);
        // Both cases return before Save, so rows already added are discarded. They are handled
        // here and not in FinishBatch so that the message can say that nothing was appended.
        if (summary.usageError)
            return Usage(err, summary.message + " (nothing appended)");
        if (summary.readFailed) {
            err << kProgram << ": " << summary.message << " (nothing appended)\n";
            return EXIT_CALC_FAILED;
        }
        status = FinishBatch(err, summary, " and were not appended");
    }

    const std::size_t addedSI = file.SICount() - siBefore;
    const std::size_t addedEnglish = file.EnglishCount() - englishBefore;
    if (addedSI + addedEnglish == 0) {
        err << kProgram << ": no state to append; " << path << " is unchanged\n";
        // Nothing to append is a failure by itself: an empty batch has no failed rows and a status
        // of EXIT_CALC_OK, which is replaced here.
        return status == EXIT_CALC_OK ? EXIT_CALC_FAILED : status;
    }
    if (!file.Save(error)) {
        err << kProgram << ": " << path << ": " << error << " (the file is as it was)\n";
        return EXIT_CALC_FAILED;
    }
    out << "appended " << addedSI << " SI and " << addedEnglish << " English points to " << path << " (now "
        << file.SICount() << " SI and " << file.EnglishCount() << " English points)\n";
    out.flush();
    // With 8 good rows out of 10, the 8 are saved and the status is still EXIT_CALC_FAILED from
    // FinishBatch.
    return status;
}

// Set when the streams are the process's standard input and output (the program itself, not a
// caller running it in process): then their descriptors are the files they read and write.
bool g_standardDescriptors = false;

// An output written over its own input loses it: the list printed into the point file it lists,
// the batch's output appended to the file it reads (which then never ends), the point file read
// as the batch's input. Refused before anything is read or written.
void RefuseOutputOverInput(const CommandLine& cl) {
    // A caller in the same process passes its own streams, and then descriptors 0 and 1 say
    // nothing about what is read or written.
    if (!g_standardDescriptors)
        return;
    if (safefile::IsSameFile(STDIN_FILENO, STDOUT_FILENO))
        throw UsageError(
            "standard output is the file standard input reads; write the output to another file");
    for (const std::optional<std::string>* path : {&cl.listPath, &cl.appendPath}) {
        if (!*path)
            continue;
        if (safefile::IsSameFile(STDOUT_FILENO, **path))
            throw UsageError("standard output is the point file " + **path +
                             "; write the output to another file");
        // Standard input matters for these paths only with --batch, the mode that reads states
        // from it.
        if (cl.batch && safefile::IsSameFile(STDIN_FILENO, **path))
            throw UsageError("standard input is the point file " + **path +
                             "; give the states in another file");
    }
}

// The order of the checks matters. Process commands leave first because they have a parser of
// their own; help and version come before the checks on combinations, and those before the work,
// so a refused command line changes nothing.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        bool stderrIsTerminal) {
    // Searched in the raw arguments because a process command never reaches ParseCommandLine. For
    // the other commands cl.help serves.
    const bool helpAsked = std::find_if(args.begin(), args.end(), [](const std::string& a) {
                               return a == "--help" || a == "-h";
                           }) != args.end();
    if (IsProcessCommand(args)) {
        if (helpAsked) {
            out << TavrelCalcHelp();
        } else if (std::find(args.begin(), args.end(), "--version") != args.end()) {
            out << version::VersionLine(kProgram) << '\n';
        } else {
            return RunProcessCommand(args, out, err);
        }
        out.flush();
        return EXIT_CALC_OK;
    }
    // Parsing throws before help is looked at, so --help together with an unknown option is still
    // a usage error.
    const CommandLine cl = ParseCommandLine(args);
    if (cl.help) {
        out << TavrelCalcHelp();
        out.flush();
        return EXIT_CALC_OK;
    }
    if (cl.version) {
        out << version::VersionLine(kProgram) << '\n';
        out.flush();
        return EXIT_CALC_OK;
    }
    if (cl.listPath && cl.appendPath)
        throw UsageError("--list and --append cannot be combined");
    RefuseOutputOverInput(cl);
    if (cl.label && (!cl.appendPath || cl.batch))
        throw UsageError("--label names the point of --append with one state");
    if (cl.convertPaths) {
        // Refused rather than ignored: these options would have no effect on a conversion, and the
        // user should learn that.
        if (cl.listPath || cl.appendPath || cl.batch || cl.english || cl.formatGiven || cl.digitsGiven ||
            cl.raw || cl.threadsGiven || !cl.inputs.empty())
            throw UsageError("--convert takes two files only: --convert IN OUT");
        return RunConvert(cl, out, err);
    }
    if (cl.listPath) {
        if (cl.batch || cl.english || cl.threadsGiven || !cl.inputs.empty())
            throw UsageError("--list takes a point file and --format, --digits, --raw only");
        return RunList(cl, out, err);
    }
    if (cl.appendPath) {
        if (cl.formatGiven || cl.digitsGiven || cl.raw)
            throw UsageError(
                "--append stores the states as computed: --format, --digits and --raw do not apply");
        if (cl.batch && !cl.inputs.empty())
            throw UsageError("with --batch the states come from standard input, not from arguments");
        // By now --list, --convert and --append are settled or excluded, so the worker can rely on
        // having either --batch or at least one input argument.
        if (!cl.batch && cl.threadsGiven)
            throw UsageError("--threads applies to --batch only");
        if (!cl.batch && cl.inputs.empty())
            throw UsageError("--append needs a state (e.g. " + std::string(kExampleState) + ") or --batch");
        return RunAppend(cl, in, out, err, stderrIsTerminal);
    }
    if (cl.batch) {
        if (!cl.inputs.empty())
            throw UsageError("with --batch the states come from standard input, not from arguments (\"" +
                             cl.inputs.front() + "\")");
        return RunBatchToOutput(cl, in, out, err, stderrIsTerminal);
    }
    if (cl.threadsGiven)
        throw UsageError("--threads applies to --batch only");
    // What remains is a single state. Whether the inputs are complete is found out later, by
    // ParseStateArguments.
    if (cl.inputs.empty())
        throw UsageError("no inputs; for example " + std::string(kProgram) + " " +
                         std::string(kExampleState));
    return RunSingleState(cl, out, err);
}

} // namespace

// The outer frame of a run: usage errors and lack of memory become messages with an exit status
// here, while other exceptions pass on to the caller.
int RunTavrelCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err, bool stderrIsTerminal) {
    try {
        int status = Run(args, in, out, err, stderrIsTerminal);
        // Every write must have landed: a full disk or /dev/full is a failure, not a short result.
        out.flush();
        // Overrides even a successful status, since results that did not arrive are worth nothing
        // to the caller.
        if (StreamFailed(out)) {
            err << kProgram << ": cannot write the output: " << StreamErrorText(out) << '\n';
            status = EXIT_CALC_FAILED;
        }
        return status;
    } catch (const UsageError& e) {
        return Usage(err, e.Message());
    } catch (const std::bad_alloc&) {
        err << kProgram << ": Out of memory.\n";
        return EXIT_CALC_FAILED;
    }
}

int RunTavrelCalc(int argc, const char* const argv[], std::istream& in, std::ostream& out, std::ostream& err,
                  bool stderrIsTerminal) {
    // Turns on the checks in RefuseOutputOverInput. Nothing resets the flag, so it also holds for
    // later calls in the same process.
    g_standardDescriptors = true;
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; the other overload expects the arguments without it.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return RunTavrelCalc(args, in, out, err, stderrIsTerminal);
}
