/*
 * Turns the engine's SI figures and failure codes into what a user reads. Conversions between SI
 * and English units live in process_units; the small helpers above them join a converted number to
 * its unit text, and ProcessMessage builds its sentences from those helpers. ProcessFigures takes
 * the other path: it converts nothing, but lists SI values tagged with a FigureUnit, so that
 * process_units::Shown and UnitText can be applied to each one later with the same english flag.
 * No state is kept between calls.
 */
#include "quantities/ProcessTexts.h"

#include "engine/UnitConversion.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kPercent = 100.0;

// Numbers in messages: six significant digits, '.' whatever the locale.
std::string Num(double v, int digits = 6) {
    // Without this test to_chars would write "inf" or "nan" into the sentence. Callers that want
    // no figure at all for such a value have to test it themselves, as ProcessMessage does for a
    // flow that is too large.
    if (!std::isfinite(v))
        return "none";
    // Six or ten digits fit easily: the longest text at ten is of the form -1.234567891e-308, 17
    // characters. That is why res.ec is not looked at; a call asking for dozens of digits would
    // need a larger buffer.
    char buf[64];
    // The general format drops trailing zeros and changes to an exponent for very large or small
    // values: 50.0 gives "50", 1234567.0 gives "1.23457e+06" at six digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return std::string(buf, res.ptr);
}

// Takes the SI value and returns text, unlike process_units::Shown, which returns the number. The
// qualified name in the body is needed to reach that one. Number and unit text must get the same
// english flag, or the unit would not match the value.
std::string Shown(FigureUnit unit, double si, bool english) {
    return Num(process_units::Shown(unit, si, english)) + " " + process_units::UnitText(unit, english);
}

// Takes kelvin, as the engine gives it: 300 K becomes "26.85 °C" or "80.33 °F". A temperature
// difference must not go through here, because the zero offset would be applied to it.
std::string Temp(double k, bool english) {
    return Shown(FigureUnit::Temperature, k, english);
}

std::string Pressure(double mpa, bool english) {
    return english ? Num(mpa * units::kMPaToPsi) + " psi" : Num(mpa * units::kBarPerMPa) + " bar";
}

// Expects a fraction, not a percentage: 0.5 is written "50 %".
std::string Percent(double fraction) {
    return Num(fraction * kPercent) + " %";
}

} // namespace

namespace process_units {

// The SI side of a temperature is kelvin, not the °C that is shown. FromEnglish is the inverse,
// case by case, so a change to one of them has to be made in the other too.
double ToEnglish(FigureUnit unit, double si) {
    switch (unit) {
    case FigureUnit::Temperature:
        return units::KelvinToFahrenheit(si);
    case FigureUnit::TemperatureDifference:
        // A difference is only scaled, with no offset: 10 K is 18 °F, whereas a temperature of 10
        // K would come out far below zero.
        return si * units::kKelvinToFahrenheit;
    case FigureUnit::HeatRate:
        // The constant is the kW in one Btu/h, hence the division: 1 kW is about 3412.14 Btu/h.
        return si / kKWPerBtuPerHour;
    case FigureUnit::MassFlow:
        // Mass and time are converted separately: 1 kg/s is about 2.20462 lb/s, and times 3600
        // that is about 7936.64 lb/h.
        return si / kKgPerLb * kSecondsPerHour;
    case FigureUnit::VolumeFlow:
        // The time base is the minute here, not the hour as for mass flow: 1 m³/s is about 35.3147
        // ft³/s, or 2118.88 cfm.
        return si / kM3PerFt3 * kSecondsPerMinute;
    case FigureUnit::SpecificEnthalpy:
        return si * units::kKJPerKgToBtuPerLb;
    // Fraction and HumidityRatio end here. Both are ratios of like quantities, so the number is
    // the same in either system.
    default:
        return si;
    }
}

// Returns engine units, so a temperature comes back in kelvin. It therefore undoes ToEnglish, but
// not process_units::Shown with english false, which gives °C.
double FromEnglish(FigureUnit unit, double english) {
    switch (unit) {
    case FigureUnit::Temperature:
        return units::FahrenheitToKelvin(english);
    case FigureUnit::TemperatureDifference:
        return english / units::kKelvinToFahrenheit;
    case FigureUnit::HeatRate:
        return english * kKWPerBtuPerHour;
    case FigureUnit::MassFlow:
        return english * kKgPerLb / kSecondsPerHour;
    case FigureUnit::VolumeFlow:
        return english * kM3PerFt3 / kSecondsPerMinute;
    case FigureUnit::SpecificEnthalpy:
        return english * units::kBtuPerLbToKJPerKg;
    default:
        return english;
    }
}

// The SI texts belong to the values process_units::Shown returns. A raw SI temperature is in
// kelvin and must not be printed beside the "°C" from here.
const char* UnitText(FigureUnit unit, bool english) {
    switch (unit) {
    case FigureUnit::Temperature:
        return english ? "°F" : "°C";
    case FigureUnit::TemperatureDifference:
        return english ? "°F" : "K";
    case FigureUnit::HeatRate:
        return english ? "Btu/h" : "kW";
    case FigureUnit::MassFlow:
        return english ? "lb/h" : "kg/s";
    case FigureUnit::VolumeFlow:
        return english ? "cfm" : "m³/s";
    case FigureUnit::HumidityRatio:
        return english ? "lb/lb" : "kg/kg";
    case FigureUnit::SpecificEnthalpy:
        return english ? "Btu/lb" : "kJ/kg";
    // Fraction has no unit and gets an empty string rather than null, so the result can be
    // appended to a std::string directly.
    default:
        return "";
    }
}

double Shown(FigureUnit unit, double si, bool english) {
    if (english)
        return ToEnglish(unit, si);
    // Only an absolute temperature needs the shift from kelvin to °C. A TemperatureDifference
    // stays in K, which is also what UnitText writes for it.
    return unit == FigureUnit::Temperature ? si - units::kZeroCelsiusK : si;
}

} // namespace process_units

const char* ProcessName(ProcessKind kind) {
    switch (kind) {
    case ProcessKind::Mixing:
        return "Mixing";
    case ProcessKind::Sensible:
        return "Sensible heating/cooling";
    case ProcessKind::Coil:
        return "Cooling coil";
    case ProcessKind::Evaporative:
        return "Evaporative humidification";
    case ProcessKind::Steam:
        return "Steam humidification";
    // Load has no case of its own; it is reached through the default, here and in ProcessKeyword.
    // A new ProcessKind would be called a load until it is given a case in both.
    default:
        return "Load";
    }
}

const char* ProcessKeyword(ProcessKind kind) {
    switch (kind) {
    case ProcessKind::Mixing:
        return "mix";
    case ProcessKind::Sensible:
        return "sensible";
    case ProcessKind::Coil:
        return "coil";
    case ProcessKind::Evaporative:
        return "evap";
    case ProcessKind::Steam:
        return "steam";
    default:
        return "load";
    }
}

// Fills the list from the front: first the leaving state and flows, then the figures of the
// process kind. The longest list is the coil's, with 5 + 1 + 8 = 14 of the 16 places. Entries from
// count onwards have null key and label, so readers must stop at count. The keys and labels are
// string literals and stay valid after the return.
std::array<ProcessFigure, 16> ProcessFigures(const ProcessInput& in, const ProcessResult& r, int& count) {
    std::array<ProcessFigure, 16> f{};
    // The caller's variable serves as the write position in add, so it has to be reset before the
    // first figure.
    count = 0;
    // Appends one figure without checking the array's size. Adding more than two figures to the
    // coil's list means enlarging the array, in the header as well.
    auto add = [&](const char* key, const char* label, FigureUnit unit, double v) {
        f[static_cast<std::size_t>(count++)] = {key, label, unit, v};
    };
    using U = FigureUnit;
    // A load compares two given states, so "leaving" would mislead in its labels. The keys stay
    // the same, and programs can read the state figures of every kind alike.
    const bool isLoad = in.kind == ProcessKind::Load;
    add("leaving_tdb", isLoad ? "Tdb of the second state" : "Leaving Tdb", U::Temperature, r.leaving.Tdb);
    add("leaving_rh", isLoad ? "RH of the second state" : "Leaving RH", U::Fraction, r.leaving.RH);
    add("leaving_w", isLoad ? "W of the second state" : "Leaving W", U::HumidityRatio, r.leaving.W);
    add("leaving_h", isLoad ? "h of the second state" : "Leaving h", U::SpecificEnthalpy, r.leaving.Hm);
    add("dry_air_flow", in.kind == ProcessKind::Mixing ? "Mixed dry-air flow" : "Dry-air flow", U::MassFlow,
        r.dryAirFlow);
    // The leaving volume flow is left out of a load's list altogether, so its count is one lower
    // at this point.
    if (!isLoad)
        add("leaving_volume_flow", "Leaving volume flow", U::VolumeFlow, r.leavingVolumeFlow);
    // The result's fields are shared between kinds and get their meaning here: waterFlow is
    // condensate for the coil, added water for the evaporative process, steam for the steam
    // process and the water rate for a load.
    switch (in.kind) {
    case ProcessKind::Mixing:
        add("fraction_a", "Fraction of A (dry air)", U::Fraction, r.fractionA);
        break;
    case ProcessKind::Sensible:
        add("heat_rate", "Heat rate to the air", U::HeatRate, r.totalHeat);
        add("temperature_change", "Temperature change", U::TemperatureDifference, r.temperatureChange);
        break;
    case ProcessKind::Coil:
        add("total_heat", "Total cooling rate", U::HeatRate, r.totalHeat);
        add("sensible_heat", "Sensible cooling rate", U::HeatRate, r.sensibleHeat);
        add("latent_heat", "Latent cooling rate", U::HeatRate, r.latentHeat);
        add("shr", "Sensible heat ratio", U::Fraction, r.shr);
        add("condensate_flow", "Condensate flow", U::MassFlow, r.waterFlow);
        add("condensate_h", "Condensate enthalpy", U::SpecificEnthalpy, r.waterEnthalpy);
        add("adp", "Apparatus dew point", U::Temperature, r.adpK);
        add("bypass_factor", "Bypass factor", U::Fraction, r.bypassFactor);
        break;
    case ProcessKind::Evaporative:
        add("water_added", "Water added", U::MassFlow, r.waterFlow);
        add("water_h", "Water enthalpy (at Twb)", U::SpecificEnthalpy, r.waterEnthalpy);
        add("temperature_change", "Temperature change", U::TemperatureDifference, r.temperatureChange);
        break;
    case ProcessKind::Steam:
        add("steam_flow", "Steam flow", U::MassFlow, r.waterFlow);
        add("steam_h", "Steam enthalpy", U::SpecificEnthalpy, r.waterEnthalpy);
        add("temperature_rise", "Temperature rise", U::TemperatureDifference, r.temperatureChange);
        break;
    case ProcessKind::Load:
        add("total_heat", "Total heat rate", U::HeatRate, r.totalHeat);
        add("sensible_heat", "Sensible heat rate", U::HeatRate, r.sensibleHeat);
        add("latent_heat", "Latent heat rate", U::HeatRate, r.latentHeat);
        add("shr", "Sensible heat ratio", U::Fraction, r.shr);
        add("water_rate", "Water rate", U::MassFlow, r.waterFlow);
        break;
    }
    return f;
}

// The fields of ProcessFailure change their meaning with the error: given and limit may be
// temperatures in K, pressures in MPa, fractions or heat rates, and detail picks a wording. Each
// case must therefore use the helper that fits what the engine stored for that code.
std::string ProcessMessage(const ProcessFailure& f, bool en) {
    using U = FigureUnit;
    const std::string which = f.detail == 1 ? "second" : "entering";
    switch (f.error) {
    case ProcessError::None:
        return "";
    case ProcessError::StateNotComputed:
        return "The " + which +
               " state is not fully computed (its humidity ratio, enthalpy, volume or wet bulb read RANGE): "
               "a "
               "process needs a state within range.";
    case ProcessError::DifferentPressures: {
        // Two pressures that read the same at six digits are written with ten.
        std::string a = Pressure(f.given, en);
        std::string b = Pressure(f.limit, en);
        // The texts are compared, not the numbers, since the reader sees the texts. For 0.101325
        // and 0.1013251 MPa both read "1.01325 bar"; with ten digits they become 1.01325 and
        // 1.013251 bar.
        if (a == b) {
            const double k = en ? units::kMPaToPsi : units::kBarPerMPa;
            a = Num(f.given * k, 10) + (en ? " psi" : " bar");
            b = Num(f.limit * k, 10) + (en ? " psi" : " bar");
        }
        return "The two states are at different pressures (" + a + " and " + b +
               "): a process works at one pressure.";
    }
    case ProcessError::FlowNotPositive:
        return "The air flow of the " + std::string(f.detail == 1 ? "second stream" : "entering air") +
               " must be greater than 0 (given " + Num(f.given) + ").";
    case ProcessError::FlowTooLarge:
        return "The air flow of the " + std::string(f.detail == 1 ? "second stream" : "entering air") +
               " is too large" +
               (std::isfinite(process_units::Shown(U::MassFlow, f.given, en))
                    ? " (" + Shown(U::MassFlow, f.given, en) + " of dry air)"
                    : std::string()) +
               ": at most " + Shown(U::MassFlow, f.limit, en) + ".";
    // Here limit is no limit: given holds the mixture's humidity ratio and limit its enthalpy.
    case ProcessError::MixtureFog:
        return "The mixed air would be supersaturated (fog): no unsaturated state has W = " +
               Shown(U::HumidityRatio, f.given, en) + " and h = " + Shown(U::SpecificEnthalpy, f.limit, en) +
               " at this pressure.";
    // Again limit carries a second value, the bypass factor, which is a plain number and so goes
    // through Num without a unit.
    case ProcessError::AdpLineInFog:
        return "With the apparatus dew point " + Temp(f.given, en) + " and the bypass factor " +
               Num(f.limit) +
               " the leaving air would be supersaturated (fog): the line from the entering air to the ADP "
               "crosses saturation above the ADP. Choose a higher ADP or bypass factor.";
    case ProcessError::TdbOutOfRange:
        return "The temperature " + Temp(f.given, en) + " is out of range: it must be from " +
               Temp(f.lo, en) + " to " + Temp(f.hi, en) + ".";
    case ProcessError::BelowDewPoint:
        return "Cooling at constant humidity ratio stops at the dew point, Tdp = " + Temp(f.limit, en) +
               "; " + Temp(f.given, en) + " is below it: use the cooling coil process.";
    case ProcessError::HeatRateBelowDewPoint:
        return "A heat rate of " + Shown(U::HeatRate, f.given, en) +
               " cools the air below its dew point; cooling at constant humidity ratio ends at " +
               Shown(U::HeatRate, f.limit, en) + ": beyond it, use the cooling coil process.";
    case ProcessError::HeatRateOutOfRange:
        return "A heat rate of " + Shown(U::HeatRate, f.given, en) +
               " takes the air out of the range of the formulation (above 200 °C or beyond boiling).";
    case ProcessError::CoilNotColder:
        return "The coil's leaving Tdb (" + Temp(f.given, en) + ") must be below the entering Tdb (" +
               Temp(f.limit, en) + ").";
    case ProcessError::CoilWetter:
        return "The leaving air is wetter than the entering air (W = " +
               Shown(U::HumidityRatio, f.given, en) + " above " + Shown(U::HumidityRatio, f.limit, en) +
               "): a cooling coil only removes water.";
    case ProcessError::LeavingSupersaturated:
        return "The leaving W (" + Shown(U::HumidityRatio, f.given, en) +
               ") is above saturation at the leaving Tdb (Ws = " + Shown(U::HumidityRatio, f.limit, en) +
               ").";
    case ProcessError::CondensateFreezes:
        // With detail 1 the temperature given is the apparatus dew point, otherwise the coil
        // temperature. Both are compared with the same kind of limit.
        if (f.detail == 1)
            return "The apparatus dew point " + Temp(f.given, en) + " is below " + Temp(f.limit, en) +
                   ": the coil surface would frost and the condensate would freeze.";
        return "The coil temperature " + Temp(f.given, en) + " is below " + Temp(f.limit, en) +
               ": the condensate would freeze.";
    case ProcessError::CoilHasNoAdp:
        return "The line through the entering and leaving states never meets saturation: no apparatus dew "
               "point exists, so no coil leaves the air in that state. For the heat and water between two "
               "states, use the load process.";
    case ProcessError::AdpAboveDewPoint:
        // A limit that is not finite stands for dry air, which has no dew point. It must be caught
        // before the general text, where Temp would write "none" as the dew point.
        if (!std::isfinite(f.limit))
            return "The entering air has no dew point (it is dry): a coil cannot dehumidify it.";
        return "The apparatus dew point (" + Temp(f.given, en) +
               ") is above the entering dew point (Tdp = " + Temp(f.limit, en) +
               "): the coil would not dehumidify.";
    case ProcessError::BypassOutOfRange:
        return "The bypass factor must be from 0 up to (not including) 1 (given " + Num(f.given) + ").";
    case ProcessError::RHOutOfRange:
        return "The relative humidity must be from 0 to 100 % (given " + Percent(f.given) + ").";
    case ProcessError::RHBelowEntering:
        return "The leaving RH (" + Percent(f.given) + ") is below the entering RH (" + Percent(f.limit) +
               "): humidifying only raises the humidity.";
    case ProcessError::EfficiencyOutOfRange:
        return "The saturation efficiency must be from 0 to 100 % (given " + Percent(f.given) + ").";
    case ProcessError::WetBulbFreezes:
        return "The entering wet bulb (" + Temp(f.given, en) + ") is below " + Temp(f.limit, en) +
               ": the spray water would freeze.";
    // No unit is needed: the number is the same in kg/kg and lb/lb.
    case ProcessError::WOutOfRange:
        return "The humidity ratio must be from 0 to 1 (given " + Num(f.given) + ").";
    case ProcessError::WBelowEntering:
        return "The leaving W (" + Shown(U::HumidityRatio, f.given, en) + ") is below the entering W (" +
               Shown(U::HumidityRatio, f.limit, en) + "): humidifying only adds water.";
    // The allowed range comes from lo and hi in MPa, but the temperatures in parentheses are fixed
    // text, in °C even for English units.
    case ProcessError::SteamPressureOutOfRange:
        return "The steam pressure " + Pressure(f.given, en) + " is out of range: saturated steam is from " +
               Pressure(f.lo, en) + " to " + Pressure(f.hi, en) + " (0.01 to 200 °C).";
    case ProcessError::SteamEnthalpyOutOfRange:
        return "The steam enthalpy " + Shown(U::SpecificEnthalpy, f.given, en) + " is out of range: from " +
               Shown(U::SpecificEnthalpy, f.lo, en) + " to " + Shown(U::SpecificEnthalpy, f.hi, en) + ".";
    case ProcessError::SteamBelowAirPressure:
        return "The steam pressure " + Pressure(f.given, en) + " is below the air's pressure (" +
               Pressure(f.limit, en) + "): the steam cannot flow into the air.";
    // Here limit is the relative humidity at which the air leaves the range, again as a fraction.
    case ProcessError::RHNotReachable:
        return "RH " + Percent(f.given) +
               " cannot be reached: the air leaves the range of the formulation at RH " + Percent(f.limit) +
               ".";
    case ProcessError::NoLeavingState:
        return "No leaving state: it lies outside the range of the formulation.";
    }
    // The switch has no default, so a code without a case ends here and gives an empty text, the
    // same as None.
    return "";
}
