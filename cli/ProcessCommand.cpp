#include "cli/ProcessCommand.h"

#include "cli/TavrelCalc.h"
#include "engine/UnitConversion.h"
#include "quantities/NumberText.h"
#include "quantities/Output.h"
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

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct ProcessCommandLine {
    std::optional<std::string> process;
    std::optional<std::string> a, b, flowA, flowB;
    std::optional<std::string> toTdb, heat, leaving, adp, bf, toRH, efficiency, toW, steamP, steamH;
    bool english = false;
    OutputFormat format = OutputFormat::Table;
    int digits = kDefaultDigits;
};

ProcessCommandLine ParseProcessCommandLine(const std::vector<std::string>& args) {
    ProcessCommandLine cl;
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
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0)
            throw ProcessUsageError("\"" + arg +
                                    "\": a process takes its states as options, e.g. --a \"Tdb=35C RH=40% "
                                    "P=1.01325bar\"");
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= args.size())
                throw ProcessUsageError("option " + name + " needs a value");
            return args[++i];
        };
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

// The state texts split into NAME=VALUEUNIT tokens at blanks.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == ',') {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

bool HasPressure(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens) {
        const auto eq = t.find('=');
        if (eq != std::string::npos &&
            InputKindFromName(Trim(std::string_view(t).substr(0, eq))) == InputKind::P)
            return true;
    }
    return false;
}

struct GivenState {
    std::vector<std::string> tokens;
    InputLayout layout;
    MoistAirProperties si;
    std::string pressureToken; // P=... as given (for the states that inherit it)
};

// Solves one state given as "NAME=VALUEUNIT ..." (P inherited from inheritP when absent).
GivenState SolveGiven(MoistAirCalculator& calc, const std::string& option, const std::string& text,
                      bool english, const std::string& inheritP) {
    GivenState g;
    g.tokens = Tokens(text);
    if (!HasPressure(g.tokens)) {
        if (inheritP.empty())
            throw ProcessUsageError(option + " needs the total pressure P, e.g. " + option + " \"" +
                                    std::string(kExampleState) + "\"");
        g.tokens.push_back(inheritP);
    }
    for (const std::string& t : g.tokens) {
        const auto eq = t.find('=');
        if (eq != std::string::npos &&
            InputKindFromName(Trim(std::string_view(t).substr(0, eq))) == InputKind::P)
            g.pressureToken = t;
    }
    std::array<double, 3> values{};
    std::string error;
    const auto layout = ParseStateArguments(std::span<const std::string>(g.tokens), english, values, error);
    if (!layout)
        throw ProcessUsageError(option + ": " + error);
    g.layout = *layout;
    const StateResult r = SolveState(calc, g.layout, values);
    if (!r.ok)
        throw ProcessRefused(option + ": " + r.error);
    if (r.code == CALC_POINT_OUT_OF_RANGE || HasUndeterminedValues(r.record))
        throw ProcessRefused(option + ": the state is out of range (some of its properties read RANGE); a "
                                      "process needs a state within range");
    g.si = r.record;
    if (g.layout.system == UnitSystem::English)
        calc.ConvertEnglishToSI(g.si);
    return g;
}

struct UnitFactor {
    const char* text;
    double factor; // to SI
    double offset; // added after the factor (temperatures)
};

double ParseWithUnits(const std::string& option, std::string_view text,
                      std::span<const UnitFactor> unitsTaken, const char* example, bool allowNoUnit = false) {
    double value = 0.0;
    std::string_view unit;
    if (!SplitNumberAndUnit(text, value, unit))
        throw ProcessUsageError(option + ": \"" + std::string(Trim(text)) +
                                "\" is not a number with a unit, e.g. " + option + " " + example);
    unit = Trim(unit);
    if (unit.empty() && allowNoUnit)
        return value;
    std::string list;
    for (const UnitFactor& u : unitsTaken) {
        if (EqualsIgnoringCase(unit, u.text))
            return value * u.factor + u.offset;
        if (!list.empty())
            list += ", ";
        list += u.text;
    }
    throw ProcessUsageError(option + ": unknown unit \"" + std::string(unit) + "\"; the units are " + list +
                            (allowNoUnit ? " (or none)" : ""));
}

double ParseTemperature(const std::string& option, std::string_view text) {
    double value = 0.0;
    std::string_view unitText;
    if (!SplitNumberAndUnit(text, value, unitText))
        throw ProcessUsageError(option + ": \"" + std::string(Trim(text)) +
                                "\" is not a temperature with a unit, e.g. " + option + " 40C");
    std::string error;
    const auto unit = ParseInputUnit(InputKind::Tdb, Trim(unitText), error);
    if (!unit)
        throw ProcessUsageError(option + ": " + error);
    switch (*unit) {
    case InputUnit::Celsius:
        return units::CelsiusToKelvin(value);
    case InputUnit::Fahrenheit:
        return units::FahrenheitToKelvin(value);
    default:
        return value;
    }
}

constexpr UnitFactor kPercentUnits[] = {{"%", 0.01, 0.0}};
constexpr UnitFactor kRatioUnits[] = {{"kg/kg", 1.0, 0.0}, {"lb/lb", 1.0, 0.0}};
constexpr UnitFactor kHeatUnits[] = {
    {"kW", 1.0, 0.0}, {"W", 0.001, 0.0}, {"Btu/h", process_units::kKWPerBtuPerHour, 0.0}};
constexpr UnitFactor kPressureUnits[] = {
    {"bar", 0.1, 0.0}, {"MPa", 1.0, 0.0}, {"kPa", 0.001, 0.0}, {"psi", units::kPsiToMPa, 0.0}};
constexpr UnitFactor kEnthalpyUnits[] = {{"kJ/kg", 1.0, 0.0}, {"Btu/lb", units::kBtuPerLbToKJPerKg, 0.0}};

const char* Need(const std::optional<std::string>& v, const char* option, const char* process) {
    if (!v)
        throw ProcessUsageError(std::string("--process ") + process + " needs " + option);
    return v->c_str();
}

void Refuse(const std::optional<std::string>& v, const char* option, const char* process) {
    if (v)
        throw ProcessUsageError(std::string(option) + " does not apply to --process " + process);
}

// Exactly one of two alternatives.
int OneOf(const std::optional<std::string>& x, const char* xName, const std::optional<std::string>& y,
          const char* yName, const char* process) {
    if (x && y)
        throw ProcessUsageError(std::string(xName) + " and " + yName + " cannot be combined");
    if (!x && !y)
        throw ProcessUsageError(std::string("--process ") + process + " needs " + xName + " or " + yName);
    return x ? 0 : 1;
}

std::string NumberText(double v, int digits, const char* missing) {
    return std::isfinite(v) ? FormatNumber(v, digits) : missing;
}

void WriteAlignedRows(std::ostream& out, const std::vector<std::array<std::string, 3>>& rows) {
    // Column widths in characters as shown (UTF-8 continuation bytes do not count).
    auto width = [](const std::string& s) {
        return static_cast<std::size_t>(std::count_if(
            s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    std::array<std::size_t, 3> w{};
    for (const auto& r : rows)
        for (std::size_t i = 0; i < 3; ++i)
            w[i] = std::max(w[i], width(r[i]));
    for (const auto& r : rows) {
        std::string line = r[0] + std::string(w[0] - width(r[0]) + 2, ' ');
        line += std::string(w[1] - width(r[1]), ' ') + r[1] + "  " + r[2];
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }
}

void WriteProcess(std::ostream& out, const ProcessInput& input, const ProcessResult& result, bool english,
                  OutputFormat format, int digits) {
    int count = 0;
    const auto figures = ProcessFigures(input, result, count);
    const UnitSystem system = english ? UnitSystem::English : UnitSystem::SI;
    MoistAirCalculator calc;
    MoistAirProperties leaving = result.leaving;
    if (english)
        calc.ConvertSIToEnglish(leaving);
    const OutputOptions stateOptions{format, digits, false};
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
            text += i + 1 == count ? "\n" : ",\n";
        }
        text += "  ]";
        if (showLeaving) {
            std::ostringstream state;
            WriteState(state, leaving, system, stateOptions);
            std::string s = state.str();
            while (!s.empty() && s.back() == '\n')
                s.pop_back();
            // Indent the state's object by two.
            std::string indented;
            for (char ch : s) {
                indented += ch;
                if (ch == '\n')
                    indented += "  ";
            }
            text += ",\n  \"leaving\": " + indented;
        }
        text += "\n}\n";
        out << text;
        break;
    }
    }
}

int Run(const std::vector<std::string>& args, std::ostream& out) {
    const ProcessCommandLine cl = ParseProcessCommandLine(args);
    const auto kind = ProcessKindFromKeyword(*cl.process);
    if (!kind)
        throw ProcessUsageError("unknown process \"" + *cl.process +
                                "\"; the processes are mix, sensible, coil, evap, steam and load");
    const char* key = ProcessKeyword(*kind);
    MoistAirCalculator calc;
    ProcessInput input;
    input.kind = *kind;
    const GivenState a = SolveGiven(calc, "--a", Need(cl.a, "--a (the entering state)", key), cl.english, "");
    const bool english = a.layout.system == UnitSystem::English;
    input.entering = a.si;
    std::string error;
    const auto flowA = ParseFlow(Need(cl.flowA, "--flow-a (the air flow)", key), error);
    if (!flowA)
        throw ProcessUsageError("--flow-a: " + error);
    input.flow = *flowA;

    auto sameSystem = [&](const GivenState& g, const char* option) {
        if (g.layout.system != a.layout.system)
            throw ProcessUsageError(std::string(option) + " is in " + UnitSystemName(g.layout.system) +
                                    " units and --a in " + UnitSystemName(a.layout.system) +
                                    ": give the states of a process in one unit system");
    };
    const bool twoStates = *kind == ProcessKind::Mixing || *kind == ProcessKind::Load;
    if (twoStates) {
        const GivenState b =
            SolveGiven(calc, "--b", Need(cl.b, "--b (the second state)", key), english, a.pressureToken);
        sameSystem(b, "--b");
        input.other = b.si;
    } else {
        Refuse(cl.b, "--b", key);
    }
    if (*kind == ProcessKind::Mixing) {
        const auto flowB = ParseFlow(Need(cl.flowB, "--flow-b (the second stream's flow)", key), error);
        if (!flowB)
            throw ProcessUsageError("--flow-b: " + error);
        input.otherFlow = *flowB;
    } else {
        Refuse(cl.flowB, "--flow-b", key);
    }
    const bool sensible = *kind == ProcessKind::Sensible;
    const bool coil = *kind == ProcessKind::Coil;
    const bool evap = *kind == ProcessKind::Evaporative;
    const bool steam = *kind == ProcessKind::Steam;
    if (!sensible) {
        Refuse(cl.toTdb, "--to-tdb", key);
        Refuse(cl.heat, "--heat", key);
    }
    if (!coil) {
        Refuse(cl.leaving, "--leaving", key);
        Refuse(cl.adp, "--adp", key);
        Refuse(cl.bf, "--bf", key);
    }
    if (!evap && !steam)
        Refuse(cl.toRH, "--to-rh", key);
    if (!evap)
        Refuse(cl.efficiency, "--efficiency", key);
    if (!steam) {
        Refuse(cl.toW, "--to-w", key);
        Refuse(cl.steamP, "--steam-p", key);
        Refuse(cl.steamH, "--steam-h", key);
    }

    if (sensible) {
        if (OneOf(cl.toTdb, "--to-tdb", cl.heat, "--heat", key) == 0) {
            input.mode = ProcessMode::ToTdb;
            input.value1 = ParseTemperature("--to-tdb", *cl.toTdb);
        } else {
            input.mode = ProcessMode::ByHeatRate;
            input.value1 = ParseWithUnits("--heat", *cl.heat, kHeatUnits, "-25kW");
        }
    } else if (coil) {
        if (cl.leaving && (cl.adp || cl.bf))
            throw ProcessUsageError("--leaving and --adp/--bf cannot be combined");
        if (cl.leaving) {
            const GivenState l = SolveGiven(calc, "--leaving", *cl.leaving, english, a.pressureToken);
            sameSystem(l, "--leaving");
            if (l.layout.solver->first != InputKind::Tdb ||
                (l.layout.solver->second != InputKind::RH && l.layout.solver->second != InputKind::W))
                throw ProcessUsageError(
                    "--leaving takes Tdb with RH or with W, e.g. --leaving \"Tdb=12C RH=95%\"");
            if (std::fabs(l.si.P - a.si.P) > 1e-9 * a.si.P)
                throw ProcessRefused(
                    ProcessMessage({ProcessError::DifferentPressures, a.si.P, l.si.P, 0, 0, 0}, english));
            input.value1 = l.si.Tdb;
            if (l.layout.solver->second == InputKind::RH) {
                input.mode = ProcessMode::LeavingTdbRH;
                input.value2 = l.si.RH;
            } else {
                input.mode = ProcessMode::LeavingTdbW;
                input.value2 = l.si.W;
            }
        } else if (cl.adp || cl.bf) {
            input.mode = ProcessMode::AdpBf;
            input.value1 = ParseTemperature("--adp", Need(cl.adp, "--adp with --bf", key));
            input.value2 =
                ParseWithUnits("--bf", Need(cl.bf, "--bf with --adp", key), kPercentUnits, "0.15", true);
        } else {
            throw ProcessUsageError("--process coil needs --leaving, or --adp and --bf");
        }
    } else if (evap) {
        if (OneOf(cl.toRH, "--to-rh", cl.efficiency, "--efficiency", key) == 0) {
            input.mode = ProcessMode::ToRH;
            input.value1 = ParseWithUnits("--to-rh", *cl.toRH, kPercentUnits, "80%");
        } else {
            input.mode = ProcessMode::ByEfficiency;
            input.value1 = ParseWithUnits("--efficiency", *cl.efficiency, kPercentUnits, "85%", true);
        }
    } else if (steam) {
        if (OneOf(cl.toRH, "--to-rh", cl.toW, "--to-w", key) == 0) {
            input.mode = ProcessMode::ToRH;
            input.value1 = ParseWithUnits("--to-rh", *cl.toRH, kPercentUnits, "50%");
        } else {
            input.mode = ProcessMode::ToW;
            input.value1 = ParseWithUnits("--to-w", *cl.toW, kRatioUnits, "0.009", true);
        }
        if (OneOf(cl.steamP, "--steam-p", cl.steamH, "--steam-h", key) == 0) {
            input.steam = SteamSupply::SaturatedAtPressure;
            input.steamValue = ParseWithUnits("--steam-p", *cl.steamP, kPressureUnits, "2bar");
        } else {
            input.steam = SteamSupply::GivenEnthalpy;
            input.steamValue = ParseWithUnits("--steam-h", *cl.steamH, kEnthalpyUnits, "2700kJ/kg");
        }
    }

    const ProcessResult result = RunProcess(calc, input);
    if (!result.ok)
        throw ProcessRefused(ProcessMessage(result.failure, english));
    WriteProcess(out, input, result, english, cl.format, cl.digits);
    out.flush();
    return EXIT_CALC_OK;
}

} // namespace

bool IsProcessCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--")
            return false;
        if (a == "--process" || a.rfind("--process=", 0) == 0)
            return true;
    }
    return false;
}

std::optional<ProcessKind> ProcessKindFromKeyword(std::string_view keyword) {
    for (ProcessKind k : {ProcessKind::Mixing, ProcessKind::Sensible, ProcessKind::Coil,
                          ProcessKind::Evaporative, ProcessKind::Steam, ProcessKind::Load})
        if (EqualsIgnoringCase(keyword, ProcessKeyword(k)))
            return k;
    return std::nullopt;
}

std::optional<AirFlow> ParseFlow(std::string_view text, std::string& error) {
    struct FlowUnit {
        const char* text;
        AirFlow::Kind kind;
        double factor;
    };
    static constexpr FlowUnit kUnits[] = {
        {"kg/s", AirFlow::DryAirMass, 1.0},
        {"kg/h", AirFlow::DryAirMass, 1.0 / process_units::kSecondsPerHour},
        {"lb/h", AirFlow::DryAirMass, process_units::kKgPerLb / process_units::kSecondsPerHour},
        {"m3/s", AirFlow::Volume, 1.0},
        {"m³/s", AirFlow::Volume, 1.0},
        {"m3/h", AirFlow::Volume, 1.0 / process_units::kSecondsPerHour},
        {"m³/h", AirFlow::Volume, 1.0 / process_units::kSecondsPerHour},
        {"L/s", AirFlow::Volume, 0.001},
        {"cfm", AirFlow::Volume, process_units::kM3PerFt3 / process_units::kSecondsPerMinute},
    };
    double value = 0.0;
    std::string_view unit;
    if (!SplitNumberAndUnit(text, value, unit)) {
        // Built in a string of its own and moved: GCC 12 at -O3 warns falsely (-Wrestrict) when a
        // short literal is assigned or prepended to the caller's string here.
        std::string message(1, '"');
        message.append(Trim(text));
        message.append("\" is not a flow with a unit, e.g. 0.3kg/s or 1.2m3/s");
        error.swap(message);
        return std::nullopt;
    }
    unit = Trim(unit);
    for (const FlowUnit& u : kUnits)
        if (EqualsIgnoringCase(unit, u.text))
            return AirFlow{u.kind, value * u.factor};
    error =
        "unknown flow unit \"" + std::string(unit) +
        "\"; a dry-air mass flow in kg/s, kg/h or lb/h, or a volume flow at the state in m3/s, m3/h, L/s or "
        "cfm";
    return std::nullopt;
}

int RunProcessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return Run(args, out);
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
