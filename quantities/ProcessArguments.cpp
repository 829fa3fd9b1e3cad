/*
 * Turns the text options of one air-conditioning process into a ProcessInput in SI units, or into
 * an error message. ReadProcessArguments builds a Reader, whose Read solves the entering state
 * first, because that state's unit system and pressure govern the other states; it then rejects
 * options foreign to the process and reads the targets. The helpers inside throw one of two local
 * exception types, and ReadProcessArguments turns these into the error text and the refused flag.
 * ParseFlow and ProcessKindFromKeyword throw neither and return an empty optional instead.
 */
#include "quantities/ProcessArguments.h"

#include "engine/UnitConversion.h"
#include "quantities/NumberText.h"
#include "quantities/ProcessTexts.h"
#include "quantities/Solve.h"
#include "quantities/StateArguments.h"
#include "quantities/StateInput.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace quantities {

namespace {

// A wrong or missing option: the reader stops at the first.
class ProcessUsageError {
public:
    explicit ProcessUsageError(std::string message) : m_message(std::move(message)) {}
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// A state that the engine refused.
class ProcessRefused {
public:
    explicit ProcessRefused(std::string message) : m_message(std::move(message)) {}
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// The size test comes first because std::equal takes its length from a alone and would read past a
// shorter b. The casts are needed since tolower is undefined for negative char values, which the
// bytes of "m³/s" can be.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The state texts split into NAME=VALUEUNIT tokens at blanks.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char ch : text) {
        // A comma separates like a blank, so "Tdb=35C, RH=40%" gives two tokens and the run ", "
        // adds no empty one. A blank inside a value splits it too: "Tdb=35 C" becomes "Tdb=35" and
        // "C".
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

// Looks at the name before '=' only. A token without '=' is passed over here and goes on to
// ParseStateArguments with the rest.
bool HasPressure(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens) {
        const auto eq = t.find('=');
        if (eq != std::string::npos &&
            InputKindFromName(Trim(std::string_view(t).substr(0, eq))) == InputKind::P)
            return true;
    }
    return false;
}

// Whether a state lacks a property a process could need. Dry air (W = 0) has no dew point: its
// Tdp and Pdp read RANGE, and no process uses them.
bool HasUndeterminedValuesForAProcess(const MoistAirProperties& r) {
    if (r.W != 0.0)
        return HasUndeterminedValues(r);
    // Zeros replace the two values in a copy, so the other properties are still checked and r
    // stays as it was.
    MoistAirProperties withoutDewPoint = r;
    withoutDewPoint.Tdp = 0.0;
    withoutDewPoint.Pdp = 0.0;
    return HasUndeterminedValues(withoutDewPoint);
}

// One solved state. si is in SI whatever units the text used, while layout still tells the unit
// system and the input pair that were given.
struct GivenState {
    std::vector<std::string> tokens;
    InputLayout layout;
    MoistAirProperties si;
    std::string pressureToken; // P=... as given (for the states that inherit it)
};

// A unit and its conversion, value * factor + offset. The tables below leave the offset at 0;
// ParseTemperature converts by the input unit table instead.
struct UnitFactor {
    const char* text;
    double factor; // to SI
    double offset; // added after the factor (temperatures)
};

// Reads the options of one process; throws ProcessUsageError or ProcessRefused.
class Reader {
public:
    Reader(MoistAirCalculator& calc, const ProcessOptionValues& values, const ProcessOptionNames& names)
        : m_calc(calc), m_values(values), m_names(names) {}

    ProcessArguments Read(ProcessKind kind, bool englishRequired);

private:
    // The enum value is the array index, so the order of ProcessOption must match both the values
    // and the names.
    const std::optional<std::string>& Value(ProcessOption o) const {
        return m_values[static_cast<std::size_t>(o)];
    }
    std::string Name(ProcessOption o) const { return m_names.names[static_cast<std::size_t>(o)]; }
    // Writes an option as its front would: "--flow-a" with " " gives "--flow-a 0.3kg/s", "flow_a"
    // with "=" gives "flow_a=0.3kg/s".
    std::string Example(ProcessOption o, const std::string& example) const {
        return Name(o) + m_names.assign + example;
    }
    std::string Command(const char* process) const { return std::string(m_names.command) + " " + process; }

    GivenState SolveGiven(ProcessOption o, const std::string& text, bool english,
                          const std::string& inheritP);
    double ParseWithUnits(ProcessOption o, std::string_view text, std::span<const UnitFactor> unitsTaken,
                          const char* example, bool allowNoUnit = false) const;
    double ParseTemperature(ProcessOption o, std::string_view text) const;
    const std::string& Need(ProcessOption o, const std::string& what, const char* process) const;
    void Refuse(ProcessOption o, const char* process) const;
    int OneOf(ProcessOption x, ProcessOption y, const char* process) const;

    // References to the caller's objects, which must outlive the Reader; ReadProcessArguments uses
    // it as a temporary within one call.
    MoistAirCalculator& m_calc;
    const ProcessOptionValues& m_values;
    const ProcessOptionNames& m_names;
};

// Solves one state given as "NAME=VALUEUNIT ..." (P inherited from inheritP when absent).
GivenState Reader::SolveGiven(ProcessOption o, const std::string& text, bool english,
                              const std::string& inheritP) {
    const std::string option = Name(o);
    GivenState g;
    g.tokens = Tokens(text);
    // A state's own P goes before the inherited one. The entering state is read with an empty
    // inheritP, so for it a missing P is an error.
    if (!HasPressure(g.tokens)) {
        if (inheritP.empty())
            throw ProcessUsageError(option + " needs the total pressure P, e.g. " +
                                    Example(o, "\"" + std::string(kExampleState) + "\""));
        // The pressure is inherited as text, not as a number, so it is parsed and converted just
        // as it was for the entering state.
        g.tokens.push_back(inheritP);
    }
    // Runs after the inherited token is added, so pressureToken is filled in both cases.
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
    const StateResult r = SolveState(m_calc, g.layout, values);
    if (!r.ok)
        throw ProcessRefused(option + ": " + r.error);
    // A solved state can still carry RANGE values. It is stopped here, so that they do not enter
    // the process as numbers.
    if (r.code == CALC_POINT_OUT_OF_RANGE || HasUndeterminedValuesForAProcess(r.record))
        throw ProcessRefused(option + ": the state is out of range (some of its properties read RANGE); a "
                                      "process needs a state within range");
    g.si = r.record;
    // Converts the copy in place. From here on g.si is SI while g.layout.system still says
    // English, which Read relies on to compare the systems of the states.
    if (g.layout.system == UnitSystem::English)
        m_calc.ConvertEnglishToSI(g.si);
    return g;
}

// Parses a number with one of the units in unitsTaken and returns it in the unit the table
// converts to. With kPressureUnits "2bar" gives 2 * 0.1 = 0.2 (MPa); with kPercentUnits "85%"
// gives 0.85. An unknown unit throws with the list of accepted ones.
double Reader::ParseWithUnits(ProcessOption o, std::string_view text, std::span<const UnitFactor> unitsTaken,
                              const char* example, bool allowNoUnit) const {
    const std::string option = Name(o);
    double value = 0.0;
    std::string_view unit;
    if (!SplitNumberAndUnit(text, value, unit))
        throw ProcessUsageError(option + ": \"" + std::string(Trim(text)) +
                                "\" is not a number with a unit, e.g. " + Example(o, example));
    unit = Trim(unit);
    // A bare number is returned unscaled, as if already in the table's base unit: for percentages
    // "0.15" means 15 %, and "15" would stay 15.
    if (unit.empty() && allowNoUnit)
        return value;
    // Collected while searching, so the list is complete exactly when no unit matched and the
    // message needs it.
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

double Reader::ParseTemperature(ProcessOption o, std::string_view text) const {
    const std::string option = Name(o);
    double value = 0.0;
    std::string_view unitText;
    if (!SplitNumberAndUnit(text, value, unitText))
        throw ProcessUsageError(option + ": \"" + std::string(Trim(text)) +
                                "\" is not a temperature with a unit, e.g. " + Example(o, "40C"));
    std::string error;
    // The unit is read as one for a dry bulb, so a process temperature takes the same spellings as
    // Tdb in a state.
    const auto unit = ParseInputUnit(InputKind::Tdb, Trim(unitText), error);
    if (!unit)
        throw ProcessUsageError(option + ": " + error);
    return ToSI(*unit, value); // by the unit table: °C, K, °F and R
}

// Percentages become fractions. Each table below likewise converts to one base unit: kg/kg, kW,
// MPa and kJ/kg.
constexpr UnitFactor kPercentUnits[] = {{"%", 0.01, 0.0}};
// A mass ratio is the same number in both units, hence the factor 1 for each.
constexpr UnitFactor kRatioUnits[] = {{"kg/kg", 1.0, 0.0}, {"lb/lb", 1.0, 0.0}};
constexpr UnitFactor kHeatUnits[] = {
    {"kW", 1.0, 0.0}, {"W", 0.001, 0.0}, {"Btu/h", process_units::kKWPerBtuPerHour, 0.0}};
constexpr UnitFactor kPressureUnits[] = {
    {"bar", 0.1, 0.0}, {"MPa", 1.0, 0.0}, {"kPa", 0.001, 0.0}, {"psi", units::kPsiToMPa, 0.0}};
constexpr UnitFactor kEnthalpyUnits[] = {{"kJ/kg", 1.0, 0.0}, {"Btu/lb", units::kBtuPerLbToKJPerKg, 0.0}};

// Returns a reference into the caller's option values. The text in what follows the option's name
// directly, so it has to begin with a blank.
const std::string& Reader::Need(ProcessOption o, const std::string& what, const char* process) const {
    const std::optional<std::string>& v = Value(o);
    if (!v)
        throw ProcessUsageError(Command(process) + " needs " + Name(o) + what);
    return *v;
}

void Reader::Refuse(ProcessOption o, const char* process) const {
    if (Value(o))
        throw ProcessUsageError(Name(o) + " does not apply to " + Command(process));
}

// Exactly one of two alternatives.
int Reader::OneOf(ProcessOption x, ProcessOption y, const char* process) const {
    // Returns 0 when x is given and 1 when y is; both or neither throws, so a caller may
    // dereference the chosen value without testing it.
    if (Value(x) && Value(y))
        throw ProcessUsageError(Name(x) + " and " + Name(y) + " cannot be combined");
    if (!Value(x) && !Value(y))
        throw ProcessUsageError(Command(process) + " needs " + Name(x) + " or " + Name(y));
    return Value(x) ? 0 : 1;
}

// The order of the steps decides which error is reported when there are several: the entering
// state and its flow, the second state and flow, foreign options, and the targets last.
ProcessArguments Reader::Read(ProcessKind kind, bool englishRequired) {
    using O = ProcessOption;
    const char* key = ProcessKeyword(kind);
    ProcessInput input;
    input.kind = kind;
    const GivenState a = SolveGiven(O::A, Need(O::A, " (the entering state)", key), englishRequired, "");
    // Taken from the solved entering state, not from englishRequired: an English entering state
    // makes the later states be read as English even when the caller did not require it.
    const bool english = a.layout.system == UnitSystem::English;
    input.entering = a.si;
    std::string error;
    const auto flowA = ParseFlow(Need(O::FlowA, " (the air flow)", key), error);
    if (!flowA)
        throw ProcessUsageError(Name(O::FlowA) + ": " + error);
    input.flow = *flowA;

    // The states are all in SI by now, but the result has a single english flag and so can
    // describe only one unit system.
    auto sameSystem = [&](const GivenState& g, ProcessOption o) {
        if (g.layout.system != a.layout.system)
            throw ProcessUsageError(Name(o) + " is in " + UnitSystemName(g.layout.system) + " units and " +
                                    Name(O::A) + " in " + UnitSystemName(a.layout.system) +
                                    ": give the states of a process in one unit system");
    };
    const bool twoStates = kind == ProcessKind::Mixing || kind == ProcessKind::Load;
    if (twoStates) {
        // The entering state's P token is passed on, so a second state without a P of its own is
        // solved at that pressure.
        const GivenState b =
            SolveGiven(O::B, Need(O::B, " (the second state)", key), english, a.pressureToken);
        sameSystem(b, O::B);
        input.other = b.si;
    } else {
        Refuse(O::B, key);
    }
    if (kind == ProcessKind::Mixing) {
        const auto flowB = ParseFlow(Need(O::FlowB, " (the second stream's flow)", key), error);
        if (!flowB)
            throw ProcessUsageError(Name(O::FlowB) + ": " + error);
        input.otherFlow = *flowB;
    } else {
        Refuse(O::FlowB, key);
    }
    const bool sensible = kind == ProcessKind::Sensible;
    const bool coil = kind == ProcessKind::Coil;
    const bool evap = kind == ProcessKind::Evaporative;
    const bool steam = kind == ProcessKind::Steam;
    // Foreign options are refused rather than ignored. An evaporative process given a heat rate,
    // for example, stops here with "does not apply to", before its own target is looked at.
    if (!sensible) {
        Refuse(O::ToTdb, key);
        Refuse(O::Heat, key);
    }
    if (!coil) {
        Refuse(O::Leaving, key);
        Refuse(O::Adp, key);
        Refuse(O::Bf, key);
    }
    // The leaving RH is shared by two processes, so it is refused only when the process is neither
    // of them.
    if (!evap && !steam)
        Refuse(O::ToRH, key);
    if (!evap)
        Refuse(O::Efficiency, key);
    if (!steam) {
        Refuse(O::ToW, key);
        Refuse(O::SteamP, key);
        Refuse(O::SteamH, key);
    }

    // Mixing and load match none of these branches: their figures are already read, and mode,
    // value1 and value2 keep what ProcessInput starts with.
    if (sensible) {
        if (OneOf(O::ToTdb, O::Heat, key) == 0) {
            input.mode = ProcessMode::ToTdb;
            input.value1 = ParseTemperature(O::ToTdb, *Value(O::ToTdb));
        } else {
            input.mode = ProcessMode::ByHeatRate;
            // The rate is heat to the air, so "-25kW" gives -25 and cools it; "500W" gives 0.5.
            input.value1 = ParseWithUnits(O::Heat, *Value(O::Heat), kHeatUnits, "-25kW");
        }
    } else if (coil) {
        // A coil takes either the leaving state alone or the apparatus dew point together with the
        // bypass factor. One of the latter two is enough to choose that branch, where Need then
        // asks for its partner.
        const bool adpOrBf = Value(O::Adp) || Value(O::Bf);
        if (Value(O::Leaving) && adpOrBf)
            throw ProcessUsageError(Name(O::Leaving) + " and " + Name(O::Adp) + "/" + Name(O::Bf) +
                                    " cannot be combined");
        if (Value(O::Leaving)) {
            const GivenState l = SolveGiven(O::Leaving, *Value(O::Leaving), english, a.pressureToken);
            sameSystem(l, O::Leaving);
            // The solver pair shows which inputs were given. It is tested after solving, so a
            // leaving state that cannot be solved is reported for that first.
            if (l.layout.solver->first != InputKind::Tdb ||
                (l.layout.solver->second != InputKind::RH && l.layout.solver->second != InputKind::W))
                throw ProcessUsageError(Name(O::Leaving) + " takes Tdb with RH or with W, e.g. " +
                                        Example(O::Leaving, "\"Tdb=12C RH=95%\""));
            // The tolerance is relative, since the same pressure typed in another unit may differ
            // in its last digits after conversion: at 0.101325 MPa about 1e-10 MPa is allowed.
            // Anything beyond that is a refusal, not a usage error.
            if (std::fabs(l.si.P - a.si.P) > 1e-9 * a.si.P)
                throw ProcessRefused(
                    ProcessMessage({ProcessError::DifferentPressures, a.si.P, l.si.P, 0, 0, 0}, english));
            // The figures come from the solved SI record, not from the typed text, so they need no
            // further conversion. The mode tells whether value2 is an RH or a humidity ratio.
            input.value1 = l.si.Tdb;
            if (l.layout.solver->second == InputKind::RH) {
                input.mode = ProcessMode::LeavingTdbRH;
                input.value2 = l.si.RH;
            } else {
                input.mode = ProcessMode::LeavingTdbW;
                input.value2 = l.si.W;
            }
        } else if (adpOrBf) {
            input.mode = ProcessMode::AdpBf;
            input.value1 = ParseTemperature(O::Adp, Need(O::Adp, " with " + Name(O::Bf), key));
            // Both "15%" and "0.15" give 0.15 here.
            input.value2 =
                ParseWithUnits(O::Bf, Need(O::Bf, " with " + Name(O::Adp), key), kPercentUnits, "0.15", true);
        } else {
            throw ProcessUsageError(Command(key) + " needs " + Name(O::Leaving) + ", or " + Name(O::Adp) +
                                    " and " + Name(O::Bf));
        }
    } else if (evap) {
        if (OneOf(O::ToRH, O::Efficiency, key) == 0) {
            input.mode = ProcessMode::ToRH;
            // No bare number is taken for an RH: "80%" gives 0.8, while "80" or "0.8" is rejected
            // for its missing unit. The efficiency below accepts "85%" as well as "0.85".
            input.value1 = ParseWithUnits(O::ToRH, *Value(O::ToRH), kPercentUnits, "80%");
        } else {
            input.mode = ProcessMode::ByEfficiency;
            input.value1 = ParseWithUnits(O::Efficiency, *Value(O::Efficiency), kPercentUnits, "85%", true);
        }
    } else if (steam) {
        if (OneOf(O::ToRH, O::ToW, key) == 0) {
            input.mode = ProcessMode::ToRH;
            input.value1 = ParseWithUnits(O::ToRH, *Value(O::ToRH), kPercentUnits, "50%");
        } else {
            input.mode = ProcessMode::ToW;
            // A humidity ratio may go without a unit: "0.009" and "0.009kg/kg" give the same
            // value.
            input.value1 = ParseWithUnits(O::ToW, *Value(O::ToW), kRatioUnits, "0.009", true);
        }
        // Steam needs this second choice besides its target. The supply kind fixes the meaning of
        // steamValue: a saturation pressure in MPa or an enthalpy in kJ/kg.
        if (OneOf(O::SteamP, O::SteamH, key) == 0) {
            input.steam = SteamSupply::SaturatedAtPressure;
            input.steamValue = ParseWithUnits(O::SteamP, *Value(O::SteamP), kPressureUnits, "2bar");
        } else {
            input.steam = SteamSupply::GivenEnthalpy;
            input.steamValue = ParseWithUnits(O::SteamH, *Value(O::SteamH), kEnthalpyUnits, "2700kJ/kg");
        }
    }
    ProcessArguments result;
    // Reached only when no step above has thrown, so ok is never set beside a half-read input.
    result.ok = true;
    result.input = input;
    result.english = english;
    return result;
}

} // namespace

ProcessArguments ReadProcessArguments(MoistAirCalculator& calculator, ProcessKind kind,
                                      const ProcessOptionValues& values, bool english,
                                      const ProcessOptionNames& names) {
    // Used for the failures alone; its ok stays false from the default.
    ProcessArguments result;
    try {
        // Exceptions other than the two local types, such as bad_alloc, pass through to the
        // caller.
        return Reader(calculator, values, names).Read(kind, english);
    } catch (const ProcessUsageError& e) {
        result.error = e.Message();
    } catch (const ProcessRefused& e) {
        result.refused = true;
        result.error = e.Message();
    }
    return result;
}

// Compares with the texts of ProcessKeyword, so the keywords read here and those shown in messages
// cannot drift apart. A new kind has to be added to this list to be recognised.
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
    // The factors lead to kg/s of dry air or to m³/s, and kind records which of the two it is:
    // "4000m3/h" gives 4000 / 3600, about 1.11 m³/s, and "500L/s" gives 0.5. The units with a
    // superscript have entries of their own because the comparison goes byte by byte.
    static constexpr FlowUnit kFlowUnits[] = {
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
    for (const FlowUnit& u : kFlowUnits)
        if (EqualsIgnoringCase(unit, u.text))
            return AirFlow{u.kind, value * u.factor};
    // Unlike ParseWithUnits this names no option, since the function does not know it; Read puts
    // the option's name in front.
    error =
        "unknown flow unit \"" + std::string(unit) +
        "\"; a dry-air mass flow in kg/s, kg/h or lb/h, or a volume flow at the state in m3/s, m3/h, L/s or "
        "cfm";
    return std::nullopt;
}

} // namespace quantities
