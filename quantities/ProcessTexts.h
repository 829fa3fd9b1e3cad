// How a process is written for people and programs: its name and keyword, its figures with their
// keys, labels and units (SI or English), and the message of a refusal. The engine's processes give
// codes and SI figures; tavrel-calc, the window and Python word them here.
#pragma once

#include "engine/Processes.h"

#include <array>
#include <string>

/// Units a figure is shown in.
enum class FigureUnit {
    Temperature,           ///< K | °F (shown °C in SI)
    TemperatureDifference, ///< K | °F
    HeatRate,              ///< kW | Btu/h
    MassFlow,              ///< kg/s | lb/h
    VolumeFlow,            ///< m³/s | cfm
    Fraction,              ///< plain number
    HumidityRatio,         ///< kg/kg | lb/lb
    SpecificEnthalpy,      ///< kJ/kg | Btu/lb
};

/// One figure of a process as listed: key for programs, label for people, unit, SI value.
struct ProcessFigure {
    const char* key;   ///< "total_heat", ... (CSV and JSON)
    const char* label; ///< "Total heat rate", ...
    FigureUnit unit;
    double value; ///< SI
};

/// Conversions of figures to English units (exact definitions of the pound, foot and Btu_IT
/// where possible, the program's own 2.326 kJ/kg per Btu/lb for enthalpy).
namespace process_units {
inline constexpr double kKgPerLb = 0.45359237;
inline constexpr double kSecondsPerHour = 3600.0;
inline constexpr double kKWPerBtuPerHour = 1.05505585262 / kSecondsPerHour; // Btu_IT/h in kW
inline constexpr double kM3PerFt3 = 0.028316846592;
inline constexpr double kSecondsPerMinute = 60.0;
/// The figure in English units (temperature in °F, difference in °F, ...).
double ToEnglish(FigureUnit unit, double si);
/// The figure from English units to SI.
double FromEnglish(FigureUnit unit, double english);
/// The unit's text in a system ("kW", "Btu/h", "°C", ...). SI temperatures are shown in °C.
const char* UnitText(FigureUnit unit, bool english);
/// The figure as shown in a system: SI temperatures in °C, everything else SI as it is.
double Shown(FigureUnit unit, double si, bool english);
} // namespace process_units

/// The process's name as shown ("Mixing", "Sensible heating/cooling", ...).
const char* ProcessName(ProcessKind kind);
/// Lower-case keyword of the process on the command line ("mix", "sensible", "coil", "evap",
/// "steam", "load").
const char* ProcessKeyword(ProcessKind kind);

/// The figures of a computed process, in the order they are listed; only those that belong to it.
std::array<ProcessFigure, 16> ProcessFigures(const ProcessInput& input, const ProcessResult& result,
                                             int& count);

/// The user's message for a failure, with values in SI (°C, bar) or English units.
std::string ProcessMessage(const ProcessFailure& failure, bool english);
