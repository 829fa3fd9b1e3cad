/*
 * Writes a CTavrelDoc as a JSON project and reads one back in a single forward pass. Write builds
 * the text in one buffer that Output passes on to the archive in blocks, with the format and
 * version first because ReadDocument insists on that. Processes refer to points by row, so the
 * reader holds them aside until both lists are in, then checks the rows and has Recompute run each
 * process again, noting differences in the document. Unknown members of the project, a point, a
 * process or the view are kept as text and written back. A JsonError leaves Read as a
 * CArchiveException.
 */
#include "doc/ProjectFile.h"

#include "doc/CTavrelDoc.h"
#include "doc/JsonReader.h"
#include "engine/MoistAirCalculator.h"
#include "engine/Processes.h"
#include "engine/SolverTable.h"
#include "platform/core/CArchive.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace project {

namespace {

// ---------------------------------------------------------------------------------------------
// The file's fixed vocabulary

/// The 14 stored values, in the order of a point's "values" (the point file's order), and their
/// units in each list as the points hold them.
constexpr std::array<const char*, 14> kValueNames = {"Tdb", "Twb", "Tdp", "P",  "W",  "RH", "Va",
                                                     "Vm",  "Da",  "Dm",  "Ha", "Hm", "Sa", "Sm"};
// ReadNames compares these texts character for character with the file, so changing one, even a
// superscript or a middle dot, makes files written earlier unreadable.
constexpr std::array<const char*, 14> kSIUnits = {"K",     "K",     "K",         "MPa",      "kg/kg",
                                                  "1",     "m³/kg", "m³/kg",     "kg/m³",    "kg/m³",
                                                  "kJ/kg", "kJ/kg", "kJ/(kg·K)", "kJ/(kg·K)"};
constexpr std::array<const char*, 14> kEnglishUnits = {
    "°F",     "°F",     "°F",     "psi",    "lb/lb",  "1",           "ft³/lb",
    "ft³/lb", "lb/ft³", "lb/ft³", "Btu/lb", "Btu/lb", "Btu/(lb·°F)", "Btu/(lb·°F)"};

// Besides labelling figures, these two texts record what kind a flow is: AppendFlow picks one by
// the kind, and ReadFlow turns it back into the kind.
constexpr const char* kMassFlowUnit = "kg/s";
constexpr const char* kVolumeFlowUnit = "m³/s";

struct ModeName {
    ProcessMode mode;
    const char* name;
};
// ModeText searches this table by mode when writing and ReadOneProcess by name when reading. A
// mode without an entry would be written as "none", which ModeFits refuses on reading for each
// kind but mixing and load.
constexpr ModeName kModeNames[] = {
    {ProcessMode::None, "none"},
    {ProcessMode::ToTdb, "to_tdb"},
    {ProcessMode::ByHeatRate, "by_heat_rate"},
    {ProcessMode::LeavingTdbRH, "leaving_tdb_rh"},
    {ProcessMode::LeavingTdbW, "leaving_tdb_w"},
    {ProcessMode::AdpBf, "adp_bf"},
    {ProcessMode::ToRH, "to_rh"},
    {ProcessMode::ByEfficiency, "by_efficiency"},
    {ProcessMode::ToW, "to_w"},
};

/// The processes by their names in the file (the command line's keywords).
struct KindName {
    ProcessKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {{ProcessKind::Mixing, "mix"},  {ProcessKind::Sensible, "sensible"},
                                   {ProcessKind::Coil, "coil"},   {ProcessKind::Evaporative, "evap"},
                                   {ProcessKind::Steam, "steam"}, {ProcessKind::Load, "load"}};

const char* KindText(ProcessKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind)
            return k.name;
    // Reached only for a kind without an entry in the table, so a new kind needs its entry or it
    // is stored as a load.
    return "load";
}

const char* ModeText(ProcessMode mode) {
    for (const ModeName& m : kModeNames)
        if (m.mode == mode)
            return m.name;
    return "none";
}

/// Whether a process of this kind may be given this way.
bool ModeFits(ProcessKind kind, ProcessMode mode) {
    // ReadOneProcess asks this after all members are read, since kind and mode may come in either
    // order. A coil given "to_rh", for instance, lands in the Coil case, matches none of its three
    // modes and is refused. A kind outside the cases fits no mode.
    switch (kind) {
    case ProcessKind::Mixing:
    case ProcessKind::Load:
        return mode == ProcessMode::None;
    case ProcessKind::Sensible:
        return mode == ProcessMode::ToTdb || mode == ProcessMode::ByHeatRate;
    case ProcessKind::Coil:
        return mode == ProcessMode::LeavingTdbRH || mode == ProcessMode::LeavingTdbW ||
               mode == ProcessMode::AdpBf;
    case ProcessKind::Evaporative:
        return mode == ProcessMode::ToRH || mode == ProcessMode::ByEfficiency;
    case ProcessKind::Steam:
        return mode == ProcessMode::ToRH || mode == ProcessMode::ToW;
    }
    return false;
}

/// What a parameter is: its name in the file, its SI unit, and the values it may take.
enum class Range { Temperature, Fraction, Ratio, AnyFinite, Positive };
// The writer takes name and unit from the same entry whose unit and range the reader checks, so
// the two sides stay in step when an entry changes.
struct ParameterInfo {
    const char* name;
    const char* unit;
    Range range;
};
// One entry can serve several modes: this one belongs to ToTdb, LeavingTdbRH and LeavingTdbW.
// ModeParameters hands out the addresses of these constants, which is sound because they live as
// long as the program.
constexpr ParameterInfo kLeavingTdb{"leaving_tdb", "K", Range::Temperature};
constexpr ParameterInfo kHeatRate{"heat_rate", "kW", Range::AnyFinite};
constexpr ParameterInfo kLeavingRH{"leaving_rh", "1", Range::Fraction};
constexpr ParameterInfo kLeavingW{"leaving_w", "kg/kg", Range::Ratio};
constexpr ParameterInfo kAdp{"adp", "K", Range::Temperature};
constexpr ParameterInfo kBypass{"bypass_factor", "1", Range::Fraction};
constexpr ParameterInfo kEfficiency{"efficiency", "1", Range::Fraction};
// These last two belong to no mode. A steam process carries exactly one of them beside the
// parameter of its mode, and the name that appears tells how the steam is given.
constexpr ParameterInfo kSteamPressure{"steam_pressure", "MPa", Range::Positive};
constexpr ParameterInfo kSteamEnthalpy{"steam_enthalpy", "kJ/kg", Range::AnyFinite};

/// The parameters value1 and value2 of a mode (null where the mode has none).
std::array<const ParameterInfo*, 2> ModeParameters(ProcessMode mode) {
    // The place in the pair is the meaning: the first entry describes value1 and the second
    // value2, for the writer and the reader alike. For AdpBf that makes value1 the "adp" and
    // value2 the "bypass_factor". A null stands only after the real entries, which ReadOneProcess
    // relies on when it drops the nulls and goes on counting by place.
    switch (mode) {
    case ProcessMode::None:
        return {nullptr, nullptr};
    case ProcessMode::ToTdb:
        return {&kLeavingTdb, nullptr};
    case ProcessMode::ByHeatRate:
        return {&kHeatRate, nullptr};
    case ProcessMode::LeavingTdbRH:
        return {&kLeavingTdb, &kLeavingRH};
    case ProcessMode::LeavingTdbW:
        return {&kLeavingTdb, &kLeavingW};
    case ProcessMode::AdpBf:
        return {&kAdp, &kBypass};
    case ProcessMode::ToRH:
        return {&kLeavingRH, nullptr};
    case ProcessMode::ByEfficiency:
        return {&kEfficiency, nullptr};
    case ProcessMode::ToW:
        return {&kLeavingW, nullptr};
    }
    return {nullptr, nullptr};
}

/// The figures of a process as the file keeps them: key, SI unit and the result's field. The
/// file's own table, so that the format does not follow a change of what a front lists.
enum class Field {
    LeavingTdb,
    LeavingRH,
    LeavingW,
    LeavingH,
    DryAirFlow,
    LeavingVolumeFlow,
    FractionA,
    TotalHeat,
    SensibleHeat,
    LatentHeat,
    Shr,
    WaterFlow,
    WaterEnthalpy,
    Adp,
    Bypass,
    TemperatureChange,
};

// Returns a reference so that one mapping serves both ways: WriteProcess and Recompute read
// figures through it, and Recompute also stores the file's figures through it. The reference lasts
// only as long as r.
double& FieldOf(ProcessResult& r, Field f) {
    switch (f) {
    case Field::LeavingTdb:
        return r.leaving.Tdb;
    case Field::LeavingRH:
        return r.leaving.RH;
    case Field::LeavingW:
        return r.leaving.W;
    case Field::LeavingH:
        return r.leaving.Hm;
    case Field::DryAirFlow:
        return r.dryAirFlow;
    case Field::LeavingVolumeFlow:
        return r.leavingVolumeFlow;
    case Field::FractionA:
        return r.fractionA;
    case Field::TotalHeat:
        return r.totalHeat;
    case Field::SensibleHeat:
        return r.sensibleHeat;
    case Field::LatentHeat:
        return r.latentHeat;
    case Field::Shr:
        return r.shr;
    case Field::WaterFlow:
        return r.waterFlow;
    case Field::WaterEnthalpy:
        return r.waterEnthalpy;
    case Field::Adp:
        return r.adpK;
    case Field::Bypass:
        return r.bypassFactor;
    case Field::TemperatureChange:
        return r.temperatureChange;
    }
    return r.temperatureChange;
}

struct FigureSpec {
    const char* key;
    const char* unit;
    Field field;
};

// The order here is the order in the file. One field can go under different keys: waterFlow is
// "condensate_flow" for a coil, "water_added" for evaporative, "steam_flow" for steam and
// "water_rate" for a load. Recompute matches stored figures by these keys, so a renamed key no
// longer finds its figure in files written before.
std::vector<FigureSpec> FiguresOf(ProcessKind kind) {
    std::vector<FigureSpec> f = {{"leaving_tdb", "K", Field::LeavingTdb},
                                 {"leaving_rh", "1", Field::LeavingRH},
                                 {"leaving_w", "kg/kg", Field::LeavingW},
                                 {"leaving_h", "kJ/kg", Field::LeavingH},
                                 {"dry_air_flow", kMassFlowUnit, Field::DryAirFlow}};
    // A load has no leaving point in the file either, see WriteProcess. It ends up with 10
    // figures: the five above and five of its own. A coil has 14, with this one and eight of its
    // own.
    if (kind != ProcessKind::Load)
        f.push_back({"leaving_volume_flow", kVolumeFlowUnit, Field::LeavingVolumeFlow});
    switch (kind) {
    case ProcessKind::Mixing:
        f.push_back({"fraction_a", "1", Field::FractionA});
        break;
    case ProcessKind::Sensible:
        // The heat rate of a sensible process is held in totalHeat, the same field that a coil and
        // a load store as "total_heat".
        f.insert(f.end(), {{"heat_rate", "kW", Field::TotalHeat},
                           {"temperature_change", "K", Field::TemperatureChange}});
        break;
    case ProcessKind::Coil:
        f.insert(f.end(), {{"total_heat", "kW", Field::TotalHeat},
                           {"sensible_heat", "kW", Field::SensibleHeat},
                           {"latent_heat", "kW", Field::LatentHeat},
                           {"shr", "1", Field::Shr},
                           {"condensate_flow", kMassFlowUnit, Field::WaterFlow},
                           {"condensate_h", "kJ/kg", Field::WaterEnthalpy},
                           {"adp", "K", Field::Adp},
                           {"bypass_factor", "1", Field::Bypass}});
        break;
    case ProcessKind::Evaporative:
        f.insert(f.end(), {{"water_added", kMassFlowUnit, Field::WaterFlow},
                           {"water_h", "kJ/kg", Field::WaterEnthalpy},
                           {"temperature_change", "K", Field::TemperatureChange}});
        break;
    case ProcessKind::Steam:
        f.insert(f.end(), {{"steam_flow", kMassFlowUnit, Field::WaterFlow},
                           {"steam_h", "kJ/kg", Field::WaterEnthalpy},
                           {"temperature_rise", "K", Field::TemperatureChange}});
        break;
    case ProcessKind::Load:
        f.insert(f.end(), {{"total_heat", "kW", Field::TotalHeat},
                           {"sensible_heat", "kW", Field::SensibleHeat},
                           {"latent_heat", "kW", Field::LatentHeat},
                           {"shr", "1", Field::Shr},
                           {"water_rate", kMassFlowUnit, Field::WaterFlow}});
        break;
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// Times: "2026-12-18T23:01:11Z", UTC, to the second.

std::string TimeText(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!::gmtime_r(&t, &tm))
        return {};
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 come out as 2026-01. Six int fields
    // of at most 11 characters, six fixed characters and the terminator need 73 bytes, so the text
    // is not cut.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::optional<std::int64_t> ParseTime(const std::string& text) {
    // Exactly YYYY-MM-DDTHH:MM:SSZ, a real date between 1970 and 9999.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    // Gives -1 at the first character that is not a digit, signs and blanks included. The range
    // checks below refuse it, since each of them has a lower bound of 0 or more. The indices stay
    // inside the text because its length has been checked to be 20.
    auto number = [&](std::size_t at, std::size_t digits) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    std::tm tm{};
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm takes the fields as UTC whatever the local time zone, and carries an impossible day
    // into the next month instead of failing. 2026-04-31 becomes 1 May, whose text no longer
    // equals the input, so comparing the texts refuses it. The same test catches 29 February
    // outside leap years.
    const std::time_t t = ::timegm(&tm);
    if (t < 0 || TimeText(t) != text)
        return std::nullopt; // 31 April and the like
    return static_cast<std::int64_t>(t);
}

// ---------------------------------------------------------------------------------------------
// Writing

/// The text is built in a buffer that goes to the archive whenever it has grown past a block.
class Output {
public:
    // The 4096 characters beyond the block leave room for a point that is appended just before a
    // flush, so points of ordinary size do not make the buffer reallocate.
    explicit Output(CArchive& ar) : m_ar(ar) { m_text.reserve(kBlock + 4096); }
    // The reference stays good across flushes, because Flush empties the string and does not
    // replace it. Write and WritePoints hold on to it while the buffer is flushed in between.
    std::string& Text() { return m_text; }
    // Called after each point, so during the lists the text passes the block by less than one
    // point's length. Processes and the view are not followed by this call and collect in the
    // buffer until the last Flush.
    void MaybeFlush() {
        if (m_text.size() >= kBlock)
            Flush();
    }
    // Nothing flushes on destruction, so whoever uses an Output must call this at the end or lose
    // the text still held.
    void Flush() {
        m_ar.Write(m_text.data(), m_text.size());
        m_text.clear();
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;
    CArchive& m_ar;
    std::string m_text;
};

void AppendValue(std::string& out, double v) {
    // JSON has no number for infinity or NaN. Such a value becomes a text of its 64 bits, for
    // example "7ff0000000000000" for positive infinity, and ReadValue turns it back bit for bit. A
    // plain null would lose which value it was.
    if (std::isfinite(v)) {
        json::AppendNumber(out, v);
        return;
    }
    // Only a damaged point file carries these; the bits keep it the same file after a round trip.
    char text[24];
    // ReadValue takes exactly 16 lower-case digits, hence the zero padding and the small x. With
    // two quotes and the terminator that makes 19 of the 24 bytes.
    std::snprintf(text, sizeof text, "\"%016llx\"",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
    out += text;
}

// Ends with a comma and a line break, so another member of the object has to follow.
void AppendNames(std::string& out, const char* key, const std::array<const char*, 14>& names) {
    out += '"';
    out += key;
    out += "\": [";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i)
            out += ", ";
        json::AppendString(out, names[i]);
    }
    out += "],\n";
}

/// `, "key": ` then the unknown members after them, all on the object's line.
void AppendUnknown(std::string& out, const std::string& members) {
    // The readers put commas only between the members they keep, none before or after. The leading
    // one is therefore added here, and nothing at all for an empty text, as a stray comma would
    // break the JSON.
    if (members.empty())
        return;
    out += ", ";
    out += members;
}

// "values" comes first and is written for each point, which lets the later members all begin with
// a comma. Label, time, inputs and unknown members are left out when the point has none, and
// ReadPoints then leaves those fields as the new point had them.
void WritePoint(std::string& out, const CMoistAirPropObject& point) {
    // The values are made in a buffer of their own and appended at once: this is the loop a
    // million-point save spends its time in.
    char values[kMainPropertyIndices.size() * 32 + 16];
    // The buffer has 14 × 32 + 16 = 464 bytes. The longest text to_chars gives for a double in its
    // shortest form has 24 characters, such as -2.2250738585072014e-308, and the bit text of a
    // value that is not finite has 18; with a comma both stay below 32. The other 16 hold the 12
    // opening characters and the closing bracket.
    char* at = values;
    std::memcpy(at, "{\"values\": [", 12);
    at += 12;
    for (std::size_t i = 0; i < kMainPropertyIndices.size(); ++i) {
        if (i)
            *at++ = ',';
        // kMainPropertyIndices translates a place in the file to a place in the point's
        // properties. ReadPoints goes through the same table, so the order of the table is part of
        // the format.
        const double v = point.m_properties[kMainPropertyIndices[i]];
        if (std::isfinite(v)) {
            // Without a format argument to_chars gives the shortest text that reads back as the
            // same double, and it does not depend on the locale. 0.1 is written as 0.1, with
            // nothing lost.
            at = std::to_chars(at, at + 32, v).ptr;
        } else {
            std::string text;
            AppendValue(text, v);
            std::memcpy(at, text.data(), text.size());
            at += text.size();
        }
    }
    *at++ = ']';
    out.append(values, at);
    if (!point.m_label.empty()) {
        out += ", \"label\": ";
        json::AppendString(out, point.m_label);
    }
    // Only times after the start of 1970 are written, so 0 serves as "no time" and needs no flag
    // of its own.
    if (point.m_madeAt > 0) {
        out += ", \"made\": ";
        json::AppendString(out, TimeText(point.m_madeAt));
    }
    const CPointInputs* inputs = point.Inputs();
    // The structured inputs and the free text are independent, and a point may have either, both
    // or neither. The variable first decides whether "text" needs a comma before it: text alone
    // gives {"text": ...}, and both give {"pair": ..., "units": [...], "text": ...}.
    if (inputs || !point.m_inputs.empty()) {
        out += ", \"inputs\": {";
        bool first = true;
        if (inputs) {
            out += "\"pair\": ";
            json::AppendString(out, inputs->pair);
            out += ", \"values\": [";
            // Three entries go out even if a pair leaves some of them unused, because ReadInputs
            // refuses any other number of values or units.
            for (std::size_t i = 0; i < 3; ++i) {
                if (i)
                    out += ", ";
                json::AppendNumber(out, inputs->values[i]);
            }
            out += "], \"units\": [";
            for (std::size_t i = 0; i < 3; ++i) {
                if (i)
                    out += ", ";
                json::AppendString(out, inputs->units[i]);
            }
            out += ']';
            first = false;
        }
        if (!point.m_inputs.empty()) {
            out += first ? "\"text\": " : ", \"text\": ";
            json::AppendString(out, point.m_inputs);
        }
        out += '}';
    }
    if (point.m_details)
        AppendUnknown(out, point.m_details->unknownFields);
    out += '}';
}

// Points are written in list order, and that order carries meaning: the row a process stores is
// the point's place in this array, counted from 1. An empty list gives "[]" on one line. The
// argument last drops the comma after the array; both calls in Write pass false, since more
// members follow.
void WritePoints(Output& output, const char* key, const CPointList& points, bool last) {
    std::string& out = output.Text();
    out += '"';
    out += key;
    out += "\": [";
    bool first = true;
    for (const CMoistAirPropObject* point : points) {
        out += first ? "\n" : ",\n";
        first = false;
        WritePoint(out, *point);
        output.MaybeFlush();
    }
    out += first ? "]" : "\n]";
    out += last ? "\n" : ",\n";
}

// A value that is not finite becomes null. For a figure ReadOneProcess accepts that and takes it
// as kNoFigure, but ReadQuantity and ReadFlow insist on a number, so flows and parameters must be
// finite for the project to be readable again.
void AppendQuantity(std::string& out, const char* name, double value, const char* unit) {
    json::AppendString(out, name);
    out += ": {\"value\": ";
    if (std::isfinite(value))
        json::AppendNumber(out, value);
    else
        out += "null";
    out += ", \"unit\": ";
    json::AppendString(out, unit);
    out += '}';
}

void AppendFlow(std::string& out, const char* name, const AirFlow& flow) {
    AppendQuantity(out, name, flow.value, flow.kind == AirFlow::Volume ? kVolumeFlowUnit : kMassFlowUnit);
}

// Rows count from 1. ReadRow turns null back into 0, so a process whose point is gone stays that
// way through saving and loading.
void AppendRow(std::string& out, const char* name, int row) {
    json::AppendString(out, name);
    out += ": ";
    if (row >= 1)
        json::AppendInteger(out, row);
    else
        out += "null"; // the point was deleted
}

// Which members appear follows from the kind, and ReadOneProcess demands exactly that set. A mix
// has entering, other and leaving points; a load has entering and other; the remaining kinds have
// entering and leaving. A condition changed here must be changed there too, or the project just
// written is refused on opening.
void WriteProcess(std::string& out, const CProcessRecord& p) {
    const ProcessInput& in = p.input;
    out += "{\"number\": ";
    json::AppendInteger(out, p.number);
    out += ", \"kind\": ";
    json::AppendString(out, KindText(in.kind));
    out += ", \"list\": ";
    out += p.english ? "\"english\"" : "\"si\"";
    out += ", \"mode\": ";
    json::AppendString(out, ModeText(in.mode));
    out += ",\n  \"points\": {";
    AppendRow(out, "entering", p.enteringRow);
    if (in.kind == ProcessKind::Mixing || in.kind == ProcessKind::Load) {
        out += ", ";
        AppendRow(out, "other", p.otherRow);
    }
    if (in.kind != ProcessKind::Load) {
        out += ", ";
        AppendRow(out, "leaving", p.leavingRow);
    }
    out += "},\n  \"parameters\": {";
    AppendFlow(out, "flow", in.flow);
    if (in.kind == ProcessKind::Mixing) {
        out += ", ";
        AppendFlow(out, "other_flow", in.otherFlow);
    }
    const auto params = ModeParameters(in.mode);
    // Paired by place with ModeParameters: for leaving_tdb_rh, value1 goes out as "leaving_tdb"
    // and value2 as "leaving_rh". Where the mode has no parameter the entry is null and the value
    // is not stored, whatever it holds.
    const double values[2] = {in.value1, in.value2};
    for (std::size_t i = 0; i < 2; ++i)
        if (params[i]) {
            out += ", ";
            AppendQuantity(out, params[i]->name, values[i], params[i]->unit);
        }
    if (in.kind == ProcessKind::Steam) {
        out += ", ";
        // The name of the parameter is the only record of how the steam is given. The reader sets
        // the supply from whether it finds "steam_pressure" or "steam_enthalpy".
        const ParameterInfo& steam =
            in.steam == SteamSupply::SaturatedAtPressure ? kSteamPressure : kSteamEnthalpy;
        AppendQuantity(out, steam.name, in.steamValue, steam.unit);
    }
    out += "},\n  \"figures\": {";
    // FieldOf needs a result it could change, and the record is const here, so the figures are
    // read from a copy.
    ProcessResult result = p.result;
    bool first = true;
    for (const FigureSpec& f : FiguresOf(in.kind)) {
        if (!first)
            out += ", ";
        first = false;
        AppendQuantity(out, f.key, FieldOf(result, f.field), f.unit);
    }
    out += '}';
    AppendUnknown(out, p.unknownFields);
    out += '}';
}

// Ends without a comma or line break. Write adds them only if unknown members of the project
// follow.
void WriteView(std::string& out, const CViewSettings& view) {
    out += "\"view\": {\"active_list\": ";
    out += view.englishListActive ? "\"english\"" : "\"si\"";
    // The ranges mean something only with hasChart set. ReadView sets it after both ranges have
    // been read, so a chart in the file carries both.
    if (view.hasChart) {
        out += ", \"chart\": {\"orientation\": ";
        out += view.mollier ? "\"mollier\"" : "\"psychrometric\"";
        out += ", \"tdb\": [";
        json::AppendNumber(out, view.tdbMinK);
        out += ", ";
        json::AppendNumber(out, view.tdbMaxK);
        out += "], \"tdb_unit\": \"K\", \"w\": [";
        json::AppendNumber(out, view.wMin);
        out += ", ";
        json::AppendNumber(out, view.wMax);
        out += "], \"w_unit\": \"kg/kg\"}";
    }
    // displayUnits already holds a complete JSON object, kept as text by ReadView, so it goes out
    // as it is. Quoting it would turn the object into a string.
    if (!view.displayUnits.empty()) {
        out += ", \"units\": ";
        out += view.displayUnits;
    }
    AppendUnknown(out, view.unknownFields);
    out += '}';
}

// ---------------------------------------------------------------------------------------------
// Reading

/// Which value the reader is in, for the reasons it gives ("point 3 of si_points: ...").
class Context {
public:
    // One Context lives for the whole of ReadDocument. Its place is set on entering a point, a
    // process or the view and must be cleared with SetWhere({}) on leaving, or a later reason
    // would name the wrong place.
    explicit Context(json::Reader& reader) : m_reader(reader) {}
    json::Reader& R() { return m_reader; }
    // The callers count on this not returning: ReadDocument uses version->first right after the
    // check that calls it, and ReadQuantity reads *value in the same way.
    [[noreturn]] void Fail(const std::string& reason) const {
        std::string where = m_where;
        // While a list is set, the point is named and m_where is ignored. A bad label in the third
        // point gives: point 3 of "si_points": "label" must be a string. SetWhere resets the list,
        // which is what ends this state.
        if (m_list)
            where = "point " + std::to_string(m_point) + " of " + Quoted(m_list);
        m_reader.Fail(where.empty() ? reason : where + ": " + reason);
    }
    void SetWhere(std::string where) {
        m_where = std::move(where);
        m_list = nullptr;
    }
    /// In point `number` of a list (the text is made only when something fails).
    void SetPoint(const char* list, std::size_t number) {
        // Keeps the pointer, not a copy, so the name must outlive its use here. ReadPoints gets it
        // as a literal.
        m_list = list;
        m_point = number;
    }

    double Finite(const std::string& field) {
        // The kind is looked at before the value is taken, so a wrong type is reported with the
        // field's name and place. Text does the same for strings.
        if (m_reader.Peek() != json::Kind::Number)
            Fail(Quoted(field) + " must be a number");
        return m_reader.Number();
    }
    std::string Text(const std::string& field) {
        if (m_reader.Peek() != json::Kind::String)
            Fail(Quoted(field) + " must be a string");
        return m_reader.String();
    }
    long long Integer(const std::string& field, long long lo, long long hi) {
        const double v = Finite(field);
        // Checked while still a double, because casting one that does not fit a long long is
        // undefined. 3.0 passes as 3, and 2.5 fails because its floor is 2. The bounds used in
        // this file, up to 0x7FFFFFFF, are exact as doubles.
        if (v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
            Fail(Quoted(field) + " must be a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
        return static_cast<long long>(v);
    }
    static std::string Quoted(const std::string& field) {
        std::string out;
        // Quotes with the JSON writer, so a name taken from the file appears in the reason with
        // its special characters escaped.
        json::AppendString(out, field);
        return out;
    }

private:
    json::Reader& m_reader;
    std::string m_where;
    const char* m_list = nullptr;
    std::size_t m_point = 0;
};

/// A point value: a number, or a string of 16 hexadecimal digits holding the bits of a value
/// that is not a finite number.
double ReadValue(Context& c) {
    json::Reader& r = c.R();
    if (r.Peek() == json::Kind::Number)
        return r.Number();
    if (r.Peek() != json::Kind::String)
        c.Fail("a point value must be a number");
    const std::string text = r.String();
    std::uint64_t bits = 0;
    // Only the form AppendValue writes is taken: 16 digits, with letters in lower case. The loop
    // runs on after a bad character, counting it as 0, but ok stays false and the bits are then
    // not used.
    bool ok = text.size() == 16;
    for (const char ch : text) {
        const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        ok = ok && d >= 0;
        bits = (bits << 4) | static_cast<std::uint64_t>(d < 0 ? 0 : d);
    }
    const double v = std::bit_cast<double>(bits);
    // Bits that make a finite number are refused, so a value has one form in the file.
    // "3ff0000000000000" would be 1.0 and has to be written as a number.
    if (!ok || std::isfinite(v))
        c.Fail("a point value must be a number (a text only for the bits of one that is not finite)");
    return v;
}

void ReadNames(Context& c, const std::string& key, const std::array<const char*, 14>& expected) {
    json::Reader& r = c.R();
    if (r.Peek() != json::Kind::Array)
        c.Fail(Context::Quoted(key) + " must be an array");
    r.BeginArray();
    // The values of a point carry no names, only places, so a list in another order would mean
    // that each value lands in the wrong property. Hence the comparison name by name. Testing n
    // against the size first keeps expected[n] inside the array.
    std::size_t n = 0;
    std::string name;
    while (r.NextElement()) {
        name = c.Text(key);
        if (n >= expected.size() || name != expected[n])
            c.Fail(Context::Quoted(key) + " must be the 14 stored values in their order (" + expected[0] +
                   ", " + expected[1] + ", ...)");
        ++n;
    }
    if (n != expected.size())
        c.Fail(Context::Quoted(key) + " must list 14 names");
}

void ReadInputs(Context& c, CMoistAirPropObject& point) {
    json::Reader& r = c.R();
    if (r.Peek() != json::Kind::Object)
        c.Fail("\"inputs\" must be an object");
    r.BeginObject();
    // Filled on the side and handed to the point only when complete, while the free text goes to
    // the point directly.
    CPointInputs inputs;
    bool havePair = false, haveValues = false, haveUnits = false;
    std::string key;
    while (r.NextMember(key)) {
        if (key == "pair") {
            inputs.pair = c.Text("pair");
            bool known = false;
            // The pair has to be a name in the solver table. Renaming a solver there therefore
            // makes files that use the old name fail here.
            for (const SolverInfo& s : kSolvers)
                known = known || inputs.pair == s.name;
            if (!known)
                c.Fail("\"pair\" names no input pair: " + Context::Quoted(inputs.pair));
            havePair = true;
        } else if (key == "values" || key == "units") {
            // Both arrays have the same shape and share this branch. The count is tested before
            // storing, so a fourth entry fails instead of being written past the end, and tested
            // again after the loop to catch a short array.
            const bool values = key == "values";
            if (r.Peek() != json::Kind::Array)
                c.Fail(Context::Quoted(key) + " of the inputs must be an array of three");
            r.BeginArray();
            std::size_t n = 0;
            while (r.NextElement()) {
                if (n >= 3)
                    c.Fail(Context::Quoted(key) + " of the inputs must hold three entries");
                if (values)
                    inputs.values[n] = c.Finite("values");
                else
                    inputs.units[n] = c.Text("units");
                ++n;
            }
            if (n != 3)
                c.Fail(Context::Quoted(key) + " of the inputs must hold three entries");
            (values ? haveValues : haveUnits) = true;
        } else if (key == "text") {
            point.m_inputs = c.Text("text");
        } else {
            // Unlike a point or a process, the inputs have nowhere to keep unknown members, so one
            // is an error and is not dropped silently.
            c.Fail("the inputs have an unknown member " + Context::Quoted(key));
        }
    }
    // The three belong together: values mean nothing without the pair and units that explain them.
    // Inputs with only "text", or an empty object, are accepted and leave the structured inputs
    // unset.
    if (havePair || haveValues || haveUnits) {
        if (!(havePair && haveValues && haveUnits))
            c.Fail("the inputs need \"pair\", \"values\" and \"units\" together");
        point.SetInputs(inputs);
    }
}

void ReadPoints(Context& c, const char* listKey, CPointList& points) {
    json::Reader& r = c.R();
    if (r.Peek() != json::Kind::Array)
        c.Fail(Context::Quoted(listKey) + " must be an array of points");
    r.BeginArray();
    std::string key;
    std::size_t number = 0;
    while (r.NextElement()) {
        ++number;
        if (r.Peek() != json::Kind::Object) {
            // This reason names the point itself. Without clearing the place, a point already set
            // would be named twice.
            c.SetWhere({});
            c.Fail("point " + std::to_string(number) + " of " + Context::Quoted(listKey) +
                   " must be an object");
        }
        // Owned here while it is being read, so a failure anywhere in the point frees it as the
        // exception passes.
        auto point = std::make_unique<CMoistAirPropObject>();
        bool haveValues = false;
        r.BeginObject();
        while (r.NextMember(key)) {
            // Set inside the member loop because ReadInputs and ReadValue report through the same
            // Context. It costs two assignments, and no text is built.
            c.SetPoint(listKey, number);
            if (key == "values") {
                if (r.Peek() != json::Kind::Array)
                    c.Fail("\"values\" must be an array of 14 numbers");
                r.BeginArray();
                std::size_t n = 0;
                while (r.NextElement()) {
                    // Tested before the index is used, so a fifteenth value is refused instead of
                    // reading past the 14 entries of the table.
                    if (n >= kMainPropertyIndices.size())
                        c.Fail("\"values\" must hold 14 numbers, not more");
                    point->m_properties[kMainPropertyIndices[n++]] = ReadValue(c);
                }
                if (n != kMainPropertyIndices.size())
                    c.Fail("\"values\" must hold 14 numbers, not " + std::to_string(n));
                haveValues = true;
            } else if (key == "label") {
                point->m_label = c.Text("label");
            } else if (key == "made") {
                const std::string text = c.Text("made");
                const auto t = ParseTime(text);
                if (!t)
                    c.Fail("\"made\" must be a time as 2026-01-31T12:00:00Z, not " + Context::Quoted(text));
                point->m_madeAt = *t;
            } else if (key == "inputs") {
                ReadInputs(c, *point);
            } else {
                // Each unknown member is kept as "name":value, with commas between them; two of
                // them could give "a":1,"b":[2]. This is the form AppendUnknown expects. The
                // details object is made at the first one if the point has none yet, so ordinary
                // points do without it.
                if (!point->m_details)
                    point->m_details = std::make_unique<CPointDetails>();
                std::string& kept = point->m_details->unknownFields;
                if (!kept.empty())
                    kept += ',';
                json::AppendString(kept, key);
                kept += ':';
                r.SkipValue(&kept);
            }
        }
        c.SetWhere({});
        // An empty point object is an error too. The values are the only member a point must have,
        // and there is no sensible default for them.
        if (!haveValues)
            c.Fail("point " + std::to_string(number) + " of " + Context::Quoted(listKey) +
                   " has no \"values\"");
        // The point joins the list before the unique_ptr lets go. In the other order, a failure
        // while adding would leak it. Adding at the tail keeps the order of the file, on which the
        // rows of the processes depend.
        points.AddTail(point.get());
        point.release();
    }
}

/// {"value": v, "unit": "..."} with the unit the parameter must have.
double ReadQuantity(Context& c, const std::string& name, const char* unit, Range range) {
    json::Reader& r = c.R();
    if (r.Peek() != json::Kind::Object)
        c.Fail(Context::Quoted(name) + " must be an object with \"value\" and \"unit\"");
    r.BeginObject();
    // An optional tells a missing value from a given 0, which is valid for a heat rate or a bypass
    // factor.
    std::optional<double> value;
    bool haveUnit = false;
    std::string key;
    while (r.NextMember(key)) {
        if (key == "value") {
            value = c.Finite(name);
        } else if (key == "unit") {
            const std::string u = c.Text(name);
            // Nothing is converted: the unit must be exactly the expected text. A temperature
            // given in "°C" is refused, not taken as kelvin.
            if (u != unit)
                c.Fail(Context::Quoted(name) + " must be in " + unit + ", not " + Context::Quoted(u));
            haveUnit = true;
        } else {
            c.Fail(Context::Quoted(name) + " has an unknown member " + Context::Quoted(key));
        }
    }
    if (!value || !haveUnit)
        c.Fail(Context::Quoted(name) + " needs a \"value\" and its \"unit\"");
    const double v = *value;
    bool ok = true;
    // These are only the limits that hold for a parameter by itself. A fraction may be exactly 0
    // or 1 and a ratio may be 0, but a temperature in kelvin and a pressure must be above 0.
    // Whether the process can run with the values shows later, in Recompute.
    switch (range) {
    case Range::Temperature:
        ok = v > 0.0;
        break;
    case Range::Fraction:
        ok = v >= 0.0 && v <= 1.0;
        break;
    case Range::Ratio:
        ok = v >= 0.0;
        break;
    case Range::AnyFinite:
        break;
    case Range::Positive:
        ok = v > 0.0;
        break;
    }
    if (!ok)
        c.Fail(Context::Quoted(name) + " is out of range");
    return v;
}

AirFlow ReadFlow(Context& c, const std::string& name) {
    json::Reader& r = c.R();
    if (r.Peek() != json::Kind::Object)
        c.Fail(Context::Quoted(name) + " must be an object with \"value\" and \"unit\"");
    r.BeginObject();
    std::optional<double> value;
    std::optional<AirFlow::Kind> kind;
    std::string key;
    while (r.NextMember(key)) {
        if (key == "value") {
            value = c.Finite(name);
        } else if (key == "unit") {
            // Here the unit is not fixed beforehand but decides the kind of flow. Value and unit
            // may come in either order, so the range is tested only after the loop, when both are
            // known.
            const std::string u = c.Text(name);
            if (u == kMassFlowUnit)
                kind = AirFlow::DryAirMass;
            else if (u == kVolumeFlowUnit)
                kind = AirFlow::Volume;
            else
                c.Fail(Context::Quoted(name) + " must be in kg/s (dry air) or m³/s, not " +
                       Context::Quoted(u));
        } else {
            c.Fail(Context::Quoted(name) + " has an unknown member " + Context::Quoted(key));
        }
    }
    if (!value || !kind)
        c.Fail(Context::Quoted(name) + " needs a \"value\" and its \"unit\"");
    // A flow of 0 is refused. The upper limit applies only to a dry-air mass flow; a volume flow
    // has none at this point.
    if (!(*value > 0.0) || (*kind == AirFlow::DryAirMass && *value > kMaxDryAirFlow))
        c.Fail(Context::Quoted(name) + " is out of range");
    return {*kind, *value};
}

// The key stays a text, because the kind that says which figures belong to the process may come
// later in the file.
struct StoredFigure {
    std::string key;
    double value; // NaN for null
};

/// A process as read, before its points are looked up.
struct ReadProcess {
    // A row that names no point of the project is found only after the whole file has been read,
    // when the reader has moved on. The line where the process began is kept for that message.
    long line = 0;
    CProcessRecord record;
    bool haveOther = false, haveLeaving = false;
    std::vector<StoredFigure> figures;
};

int ReadRow(Context& c, const std::string& name) {
    if (c.R().Peek() == json::Kind::Null) {
        c.R().Null();
        return 0;
    }
    // The lower bound of 1 keeps a written 0 from passing as a deleted point, which only null may
    // state. The upper bound is the largest 32-bit int, so the cast keeps the value. Whether the
    // row exists is checked at the end of ReadDocument.
    return static_cast<int>(c.Integer(name, 1, 0x7FFFFFFF));
}

// Works in two steps. The loop takes the members in any order and checks what can be judged alone;
// after it, with kind and mode known, points, flows and parameters are checked against each other.
// The index counts from 1 and is the number the process must have if it states one.
ReadProcess ReadOneProcess(Context& c, std::size_t index) {
    json::Reader& r = c.R();
    ReadProcess p;
    p.line = r.Line();
    CProcessRecord& rec = p.record;
    ProcessInput& in = rec.input;
    c.SetWhere("process " + std::to_string(index));
    if (r.Peek() != json::Kind::Object)
        c.Fail("must be an object");
    r.BeginObject();
    bool haveKind = false, haveMode = false, haveList = false, havePoints = false, haveParameters = false;
    bool haveFigures = false, haveEntering = false;
    // The parameters are read before the kind may be known: keep them until the end.
    std::optional<AirFlow> flow, otherFlow;
    struct Given {
        std::string name;
        double value;
        std::string unit;
    };
    std::vector<Given> given;
    std::string key;
    while (r.NextMember(key)) {
        if (key == "number") {
            // The number is only compared and not stored. ReadDocument numbers the processes
            // itself, so a file may leave it out.
            if (c.Integer("number", 1, 0x7FFFFFFF) != static_cast<long long>(index))
                c.Fail("\"number\" must be " + std::to_string(index) + " (processes are numbered in order)");
        } else if (key == "kind") {
            const std::string kind = c.Text("kind");
            for (const KindName& k : kKindNames)
                if (kind == k.name) {
                    in.kind = k.kind;
                    haveKind = true;
                }
            if (!haveKind)
                c.Fail("\"kind\" names no process: " + Context::Quoted(kind));
        } else if (key == "mode") {
            const std::string mode = c.Text("mode");
            for (const ModeName& m : kModeNames)
                if (mode == m.name) {
                    in.mode = m.mode;
                    haveMode = true;
                }
            if (!haveMode)
                c.Fail("\"mode\" names no way of giving a process: " + Context::Quoted(mode));
        } else if (key == "list") {
            const std::string list = c.Text("list");
            if (list != "si" && list != "english")
                c.Fail("\"list\" must be \"si\" or \"english\"");
            rec.english = list == "english";
            haveList = true;
        } else if (key == "points") {
            if (r.Peek() != json::Kind::Object)
                c.Fail("\"points\" must be an object");
            r.BeginObject();
            // The inner loops reuse key, which overwrites the name of the outer member. That does
            // no harm, because the branch was chosen before and the outer loop reads a fresh name
            // next.
            while (r.NextMember(key)) {
                if (key == "entering") {
                    rec.enteringRow = ReadRow(c, key);
                    haveEntering = true;
                } else if (key == "other") {
                    rec.otherRow = ReadRow(c, key);
                    p.haveOther = true;
                } else if (key == "leaving") {
                    rec.leavingRow = ReadRow(c, key);
                    p.haveLeaving = true;
                } else {
                    c.Fail("\"points\" has an unknown member " + Context::Quoted(key));
                }
            }
            havePoints = true;
        } else if (key == "parameters") {
            if (r.Peek() != json::Kind::Object)
                c.Fail("\"parameters\" must be an object");
            r.BeginObject();
            while (r.NextMember(key)) {
                if (key == "flow") {
                    flow = ReadFlow(c, key);
                } else if (key == "other_flow") {
                    otherFlow = ReadFlow(c, key);
                } else {
                    // Checked against the mode once the whole process is read.
                    const ParameterInfo* info = nullptr;
                    // Any of the nine names is accepted here with its own unit and range, even one
                    // of another mode. A coil with "efficiency" gets past this point and is
                    // refused further down as taking no such parameter.
                    for (const ParameterInfo* candidate :
                         {&kLeavingTdb, &kHeatRate, &kLeavingRH, &kLeavingW, &kAdp, &kBypass, &kEfficiency,
                          &kSteamPressure, &kSteamEnthalpy})
                        if (key == candidate->name)
                            info = candidate;
                    if (!info)
                        c.Fail("\"parameters\" has an unknown member " + Context::Quoted(key));
                    given.push_back({key, ReadQuantity(c, key, info->unit, info->range), info->unit});
                }
            }
            haveParameters = true;
        } else if (key == "figures") {
            if (r.Peek() != json::Kind::Object)
                c.Fail("\"figures\" must be an object");
            r.BeginObject();
            while (r.NextMember(key)) {
                if (r.Peek() != json::Kind::Object)
                    c.Fail("figure " + Context::Quoted(key) +
                           " must be an object with \"value\" and \"unit\"");
                r.BeginObject();
                std::string member;
                // Null leaves kNoFigure in place, while a missing "value" is an error. That is why
                // haveValue is kept apart from the value itself.
                double value = kNoFigure;
                bool haveValue = false;
                while (r.NextMember(member)) {
                    if (member == "value") {
                        if (r.Peek() == json::Kind::Null)
                            r.Null();
                        else
                            value = c.Finite(key);
                        haveValue = true;
                    } else if (member == "unit") {
                        c.Text(key);
                    } else {
                        c.Fail("figure " + Context::Quoted(key) + " has an unknown member " +
                               Context::Quoted(member));
                    }
                }
                if (!haveValue)
                    c.Fail("figure " + Context::Quoted(key) + " has no \"value\"");
                // The key is not checked. Recompute looks only for the keys of the process's kind,
                // so a figure under another name has no effect and is not written back.
                p.figures.push_back({key, value});
            }
            haveFigures = true;
        } else {
            std::string& kept = rec.unknownFields;
            if (!kept.empty())
                kept += ',';
            json::AppendString(kept, key);
            kept += ':';
            r.SkipValue(&kept);
        }
    }
    // Tested before ModeFits, which would otherwise judge a kind or mode that the file never gave.
    // The first one missing, in this order, is the one named.
    for (const auto& [have, name] :
         {std::pair{haveKind, "kind"}, std::pair{haveMode, "mode"}, std::pair{haveList, "list"},
          std::pair{havePoints, "points"}, std::pair{haveParameters, "parameters"},
          std::pair{haveFigures, "figures"}})
        if (!have)
            c.Fail(std::string("has no \"") + name + "\"");
    if (!ModeFits(in.kind, in.mode))
        c.Fail(std::string("a ") + KindText(in.kind) + " process is not given " +
               Context::Quoted(ModeText(in.mode)));
    const bool twoStates = in.kind == ProcessKind::Mixing || in.kind == ProcessKind::Load;
    // The last comparison fails both for a load with a leaving point and for any other kind
    // without one. Only the presence of the member counts here: "leaving": null is a point that
    // was deleted and passes.
    if (!haveEntering || p.haveOther != twoStates || p.haveLeaving == (in.kind == ProcessKind::Load))
        c.Fail(std::string("\"points\" of a ") + KindText(in.kind) + " process must be \"entering\"" +
               (twoStates ? ", \"other\"" : "") + (in.kind == ProcessKind::Load ? "" : ", \"leaving\""));
    if (!flow)
        c.Fail("\"parameters\" has no \"flow\"");
    in.flow = *flow;
    // Two truth values that must agree, so this refuses a mix without "other_flow" as well as
    // another kind that has it.
    if ((in.kind == ProcessKind::Mixing) != otherFlow.has_value())
        c.Fail(in.kind == ProcessKind::Mixing ? "\"parameters\" of a mix has no \"other_flow\""
                                              : "only a mix has \"other_flow\"");
    if (otherFlow)
        in.otherFlow = *otherFlow;
    // Exactly the parameters of the mode (and the steam of a steam humidifier).
    std::vector<const ParameterInfo*> wanted;
    // Keeps the order of ModeParameters, so index 0 below is value1 and index 1 is value2.
    for (const ParameterInfo* info : ModeParameters(in.mode))
        if (info)
            wanted.push_back(info);
    std::optional<SteamSupply> steam;
    for (const Given& g : given) {
        // Taken out before the match against the mode, whose parameters do not include these
        // names. For another kind they fall through to that match and are refused there.
        if (in.kind == ProcessKind::Steam &&
            (g.name == kSteamPressure.name || g.name == kSteamEnthalpy.name)) {
            if (steam)
                c.Fail("a steam humidifier takes \"steam_pressure\" or \"steam_enthalpy\", not both");
            steam =
                g.name == kSteamPressure.name ? SteamSupply::SaturatedAtPressure : SteamSupply::GivenEnthalpy;
            in.steamValue = g.value;
            continue;
        }
        bool fits = false;
        // Matching by name makes the order in the file irrelevant. For adp_bf, "bypass_factor" is
        // found at index 1 and goes to value2 even when it is written before "adp".
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (g.name == wanted[i]->name) {
                (i == 0 ? in.value1 : in.value2) = g.value;
                fits = true;
            }
        if (!fits)
            c.Fail("a " + std::string(KindText(in.kind)) + " process given " +
                   Context::Quoted(ModeText(in.mode)) + " takes no " + Context::Quoted(g.name));
    }
    if (in.kind == ProcessKind::Steam) {
        if (!steam)
            c.Fail("a steam humidifier needs \"steam_pressure\" or \"steam_enthalpy\"");
        in.steam = *steam;
    }
    // Each parameter given has been matched by now, so a smaller count means one is lacking. A
    // coil by leaving_tdb_rh expects 2, and one with only "leaving_tdb" has 1 and fails. Steam by
    // to_rh expects 1 + 1 = 2.
    const std::size_t expected = wanted.size() + (in.kind == ProcessKind::Steam ? 1 : 0);
    if (given.size() != expected)
        c.Fail("\"parameters\" lacks one of " + std::string(ModeText(in.mode)));
    c.SetWhere({});
    return p;
}

bool SameFigure(double a, double b) {
    // Comparing with NaN by the rule below would give false even for two missing figures, so NaN
    // is settled first: two missing figures agree, and one missing against a number does not.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // Rounding: the same inputs through the same code agree to the last bits; a looser bound
    // lets a build on another machine differ in its last digits without a note.
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
}

std::string FigureText(double v) {
    if (std::isnan(v))
        return "none";
    char text[40];
    // Ten significant digits go about as fine as the relative bound of 1e-9 in SameFigure, so two
    // figures that earn a note normally also look different in it.
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

/// Computes a process again from its points and parameters, and compares what it gives with the
/// figures of the file. Where it cannot be computed, the file's figures stand, with a note.
void Recompute(CTavrelDoc& doc, MoistAirCalculator& calculator, ReadProcess& p) {
    CProcessRecord& rec = p.record;
    ProcessInput& in = rec.input;
    const CPointList& list = doc.Points(rec.english);
    const std::string name = "Process " + std::to_string(rec.number) + " (" + KindText(in.kind) + ")";
    // Rows count from 1, so row 3 is index 2. The row must be at least 1, as 0 would wrap to a
    // huge index, and ReadDocument has already checked that it is within the list. The state is a
    // copy, so converting an English point to SI for the calculation leaves the point itself
    // alone.
    auto stateOf = [&](int row) {
        MoistAirProperties state = list.GetAt(static_cast<std::size_t>(row - 1))->m_properties;
        if (rec.english)
            calculator.ConvertEnglishToSI(state);
        return state;
    };
    auto fromFile = [&](const std::string& why) {
        doc.m_openNotes.push_back(name + " " + why + "; its figures are those of the file.");
        // Built in layers: first everything in the leaving state is NOT_COMPUTED, then the stored
        // leaving point replaces it if there is one, and last the file's figures go on top. The
        // order matters, because four of the figures are fields of the leaving state and would be
        // lost if the point came after them.
        ProcessResult r;
        r.ok = true;
        r.leaving.Fill(NOT_COMPUTED);
        if (rec.leavingRow >= 1)
            r.leaving = stateOf(rec.leavingRow);
        for (const FigureSpec& spec : FiguresOf(in.kind))
            for (const StoredFigure& f : p.figures)
                if (f.key == spec.key)
                    FieldOf(r, spec.field) = f.value;
        rec.result = r;
    };
    const bool twoStates = in.kind == ProcessKind::Mixing || in.kind == ProcessKind::Load;
    // Only the points that go into the calculation matter here. With the leaving point deleted the
    // process can still be computed, and the comparison at the end is skipped.
    if (rec.enteringRow == 0 || (twoStates && rec.otherRow == 0)) {
        fromFile("names a deleted point and cannot be computed again");
        return;
    }
    in.entering = stateOf(rec.enteringRow);
    if (twoStates)
        in.other = stateOf(rec.otherRow);
    ProcessResult r = RunProcess(calculator, in);
    if (!r.ok) {
        fromFile("no longer computes from its points and parameters");
        return;
    }
    // From here on the computed result counts and the file's figures serve only for comparison.
    rec.result = r;
    for (const FigureSpec& f : FiguresOf(in.kind)) {
        const double value = FieldOf(r, f.field);
        // A figure the file does not have is passed over without a note. A difference reads, for
        // example: Process 2 (coil): shr is 0.75 computed again, 0.8 in the file. The unit "1" is
        // not printed.
        for (const StoredFigure& s : p.figures)
            if (s.key == f.key && !SameFigure(s.value, value))
                doc.m_openNotes.push_back(name + ": " + f.key + " is " + FigureText(value) +
                                          (std::string_view(f.unit) == "1" ? "" : std::string(" ") + f.unit) +
                                          " computed again, " + FigureText(s.value) + " in the file.");
    }
    // The leaving point of the file against the leaving state computed again.
    if (rec.leavingRow >= 1) {
        // Both sides are in SI, since stateOf has converted an English point. Only Tdb and W are
        // compared, with the same tolerance as the figures.
        const MoistAirProperties stored = stateOf(rec.leavingRow);
        if (!SameFigure(stored.Tdb, r.leaving.Tdb) || !SameFigure(stored.W, r.leaving.W))
            doc.m_openNotes.push_back(name + ": its leaving point (row " + std::to_string(rec.leavingRow) +
                                      ") is not the leaving state computed again.");
    }
}

void ReadView(Context& c, CViewSettings& view) {
    json::Reader& r = c.R();
    c.SetWhere("\"view\"");
    if (r.Peek() != json::Kind::Object)
        c.Fail("must be an object");
    r.BeginObject();
    std::string key;
    while (r.NextMember(key)) {
        if (key == "active_list") {
            const std::string list = c.Text(key);
            if (list != "si" && list != "english")
                c.Fail("\"active_list\" must be \"si\" or \"english\"");
            view.englishListActive = list == "english";
        } else if (key == "chart") {
            if (r.Peek() != json::Kind::Object)
                c.Fail("\"chart\" must be an object");
            r.BeginObject();
            bool haveT = false, haveW = false;
            // Reuses key for the members of the chart, as the nested loops in ReadOneProcess do.
            while (r.NextMember(key)) {
                if (key == "orientation") {
                    const std::string o = c.Text(key);
                    if (o != "psychrometric" && o != "mollier")
                        c.Fail("\"orientation\" must be \"psychrometric\" or \"mollier\"");
                    view.mollier = o == "mollier";
                } else if (key == "tdb" || key == "w") {
                    const bool t = key == "tdb";
                    if (r.Peek() != json::Kind::Array)
                        c.Fail(Context::Quoted(key) + " must be [low, high]");
                    r.BeginArray();
                    double v[2] = {0, 0};
                    std::size_t n = 0;
                    while (r.NextElement()) {
                        if (n >= 2)
                            c.Fail(Context::Quoted(key) + " must be [low, high]");
                        v[n++] = c.Finite(key);
                    }
                    // A range needs exactly two numbers, the low one strictly below the high one.
                    // "w" may start at 0, so [0, 0.03] passes; "tdb" is in kelvin and must start
                    // above 0, so [0, 320] does not.
                    if (n != 2 || !(v[0] < v[1]) || (t && v[0] <= 0.0) || (!t && v[0] < 0.0))
                        c.Fail(Context::Quoted(key) + " must be [low, high] with low below high");
                    (t ? view.tdbMinK : view.wMin) = v[0];
                    (t ? view.tdbMaxK : view.wMax) = v[1];
                    (t ? haveT : haveW) = true;
                } else if (key == "tdb_unit" || key == "w_unit") {
                    // The unit members may be left out. The ranges are taken as K and kg/kg either
                    // way, so another unit is refused because nothing would convert it.
                    const std::string u = c.Text(key);
                    if (u != (key == "tdb_unit" ? "K" : "kg/kg"))
                        c.Fail(Context::Quoted(key) + " must be " + (key == "tdb_unit" ? "K" : "kg/kg"));
                } else {
                    c.Fail("\"chart\" has an unknown member " + Context::Quoted(key));
                }
            }
            // "orientation" is not required; without it view.mollier keeps the value it had.
            // hasChart is set only past this check, so it implies that both ranges were read.
            if (!haveT || !haveW)
                c.Fail("\"chart\" needs \"tdb\" and \"w\"");
            view.hasChart = true;
        } else if (key == "units") {
            if (r.Peek() != json::Kind::Object)
                c.Fail("\"units\" must be an object");
            // SkipValue adds to the text it is given, so the old text is cleared first. Beyond
            // being an object, the content is not examined here, and WriteView puts it back as it
            // stands.
            view.displayUnits.clear();
            r.SkipValue(&view.displayUnits);
        } else {
            if (!view.unknownFields.empty())
                view.unknownFields += ',';
            json::AppendString(view.unknownFields, key);
            view.unknownFields += ':';
            r.SkipValue(&view.unknownFields);
        }
    }
    c.SetWhere({});
}

/// "1.0" → {1, 0}; nothing for another form.
std::optional<std::pair<int, int>> ParseVersion(const std::string& text) {
    const auto dot = text.find('.');
    // Each side of the dot needs at least one digit, so ".0" and "1." are refused, while "1.10"
    // gives {1, 10}, a later minor version than 1.9.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size() || text.size() > 12)
        return std::nullopt;
    int parts[2] = {0, 0};
    for (std::size_t i = 0, k = 0; i < text.size(); ++i) {
        // Only the first dot is skipped. A second one goes on to the digit test and fails, so
        // "1.0.1" is no version.
        if (i == dot) {
            k = 1;
            continue;
        }
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        parts[k] = parts[k] * 10 + (text[i] - '0');
    }
    return std::pair{parts[0], parts[1]};
}

// Fills doc as it reads, so after an exception doc may hold part of a project.
void ReadDocument(json::Reader& r, CTavrelDoc& doc) {
    Context c(r);
    if (r.Peek() != json::Kind::Object)
        c.Fail("a project is one JSON object");
    r.BeginObject();
    std::string key;
    // The format and its version come first, so that a later major version is named before any
    // of its content is misread.
    if (!r.NextMember(key) || key != "format")
        c.Fail("a project begins with \"format\": \"tavrel-project\"");
    if (c.Text("format") != kFormatName)
        c.Fail("\"format\" is not \"tavrel-project\"");
    if (!r.NextMember(key) || key != "version")
        c.Fail("\"version\" must follow \"format\"");
    const std::string versionText = c.Text("version");
    const auto version = ParseVersion(versionText);
    if (!version)
        c.Fail("\"version\" must be as \"1.0\", not " + Context::Quoted(versionText));
    // Only the major number can turn a project away as too new. A higher minor number is read, and
    // the members it adds are kept as unknown ones where the format allows that.
    if (version->first > kMajorVersion)
        c.Fail("the project is of format version " + versionText +
               ", made by a later Tavrel; this one reads version " + std::to_string(kMajorVersion) + ".x");
    if (version->first < 1)
        c.Fail("\"version\" " + Context::Quoted(versionText) + " is no version of the project format");

    bool haveSI = false, haveEnglish = false;
    std::vector<ReadProcess> processes;
    // From here the members may come in any order. The three name lists are checked when present
    // but not required, unlike the two point lists.
    while (r.NextMember(key)) {
        if (key == "point_values") {
            ReadNames(c, key, kValueNames);
        } else if (key == "si_units") {
            ReadNames(c, key, kSIUnits);
        } else if (key == "english_units") {
            ReadNames(c, key, kEnglishUnits);
        } else if (key == "si_points") {
            ReadPoints(c, "si_points", doc.m_siPoints);
            haveSI = true;
        } else if (key == "english_points") {
            ReadPoints(c, "english_points", doc.m_englishPoints);
            haveEnglish = true;
        } else if (key == "processes") {
            if (r.Peek() != json::Kind::Array)
                c.Fail("\"processes\" must be an array");
            r.BeginArray();
            // The size before adding is the number of processes already read, so the first gets
            // index 1.
            while (r.NextElement())
                processes.push_back(ReadOneProcess(c, processes.size() + 1));
        } else if (key == "view") {
            ReadView(c, doc.m_view);
        } else {
            // A member of a later minor version: kept as it is and written back.
            if (!doc.m_unknownFields.empty())
                doc.m_unknownFields += ",\n";
            json::AppendString(doc.m_unknownFields, key);
            doc.m_unknownFields += ": ";
            r.SkipValue(&doc.m_unknownFields);
        }
    }
    r.ExpectEnd();
    // Both lists must be present even when they are empty, as Write puts them.
    if (!haveSI || !haveEnglish)
        c.Fail(std::string("a project has no \"") + (haveSI ? "english_points" : "si_points") + "\"");

    // Each process's points must be there; then it is added and computed again.
    MoistAirCalculator calculator;
    // Done after the whole object has been read, because a process may stand before the points it
    // names.
    for (ReadProcess& p : processes) {
        const CPointList& list = doc.Points(p.record.english);
        // Row 0, for a deleted point or one the kind does not have, passes; a row equal to the
        // count is the last point. This check is what allows Recompute to use the rows as indices.
        // The error is thrown directly, not through Context, so that it can carry the saved line.
        for (const auto& [row, name] :
             {std::pair{p.record.enteringRow, "entering"}, std::pair{p.record.otherRow, "other"},
              std::pair{p.record.leavingRow, "leaving"}})
            if (row > 0 && static_cast<std::size_t>(row) > list.GetCount())
                throw json::JsonError(p.line, "process " + std::to_string(doc.m_processes.size() + 1) +
                                                  ": its " + name + " point, " +
                                                  (p.record.english ? "English" : "SI") + " point " +
                                                  std::to_string(row) + ", is not in the project");
        // The number is set first because Recompute puts it in its notes, and Recompute comes
        // before AddProcess so that the record is added with its result.
        p.record.number = static_cast<int>(doc.m_processes.size()) + 1;
        Recompute(doc, calculator, p);
        doc.AddProcess(p.record);
    }
}

} // namespace

// Each part must leave the text ready for the next: the name lists and point lists end with their
// comma, the view does not. After the lists nothing is flushed until the end, so processes and
// view are held in memory as a whole.
void Write(CArchive& ar, const CTavrelDoc& doc) {
    Output output(ar);
    std::string& out = output.Text();
    out += "{\n\"format\": ";
    json::AppendString(out, kFormatName);
    out += ",\n\"version\": \"";
    out += std::to_string(kMajorVersion) + "." + std::to_string(kMinorVersion);
    out += "\",\n";
    AppendNames(out, "point_values", kValueNames);
    AppendNames(out, "si_units", kSIUnits);
    AppendNames(out, "english_units", kEnglishUnits);
    WritePoints(output, "si_points", doc.m_siPoints, false);
    WritePoints(output, "english_points", doc.m_englishPoints, false);
    out += "\"processes\": [";
    for (std::size_t i = 0; i < doc.m_processes.size(); ++i) {
        out += i ? ",\n" : "\n";
        WriteProcess(out, doc.m_processes[i]);
    }
    out += doc.m_processes.empty() ? "],\n" : "\n],\n";
    WriteView(out, doc.m_view);
    // The stored text has commas only between its members, so the one that parts it from the view
    // is added here, and only when there is something to add.
    if (!doc.m_unknownFields.empty()) {
        out += ",\n";
        out += doc.m_unknownFields;
    }
    out += "\n}\n";
    // Sends what is still below a full block. Without it a small project would write nothing at
    // all.
    output.Flush();
}

// Gives the same text a project file holds for the process, without a line break at the end, as
// both come from WriteProcess.
std::string ProcessJson(const CProcessRecord& process) {
    std::string text;
    WriteProcess(text, process);
    return text;
}

void Read(CArchive& ar, CTavrelDoc& doc) {
    // The reader fetches its input through this function piece by piece, so the file need not be
    // in memory as a whole. The archive is captured by reference, which holds because the reader
    // does not outlive this call.
    json::Reader reader([&ar](char* buffer, std::size_t count) { return ar.ReadSome(buffer, count); });
    try {
        ReadDocument(reader, doc);
    } catch (const json::JsonError& e) {
        // Callers of an archive thus see one type of exception for bad content, with the reason in
        // parentheses. Other exceptions, such as running out of memory, pass through unchanged.
        throw CArchiveException(std::string("(") + e.what() + ")");
    }
}

} // namespace project
