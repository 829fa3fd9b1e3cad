// The input combinations of the main page. Each object knows how its two inputs are labelled,
// which units each offers, and how to turn the page's three inputs into a solver call. What the
// inputs are, their ranges and the solver come from the solver table, by the object's entry of
// the function list.
#pragma once

#include "engine/MoistAirProperties.h"
#include "engine/SolverTable.h"

#include <QString>

class CPageMainProperties;
class QComboBox;

class ImplementFunctionTV {
public:
    /// entry: the object's entry of the function list and of the solver table (1…27).
    ImplementFunctionTV(CPageMainProperties* page, int entry) : m_page(page), m_entry(entry) {}
    virtual ~ImplementFunctionTV() = default;
    ImplementFunctionTV(const ImplementFunctionTV&) = delete;
    ImplementFunctionTV& operator=(const ImplementFunctionTV&) = delete;

    /// The function becomes current: labels "&1. …" and "&2. …", unit lists refilled.
    virtual void Activate();
    /// Refills both unit lists for the page's unit system and selects their first entries.
    virtual void FillUnitCombos();
    /// Reads the page's inputs, converts them to the solver's SI units (K, MPa, kJ/kg, kJ/(kg·K),
    /// m³/kg; a converted value within a few units in the last place of a range bound taken as
    /// that bound) and solves into `record`, in the page's unit system. Returns 0 on success
    /// (also for a state out of range), else the number (1, 2, 3) of the offending input.
    virtual int Calculate(MoistAirProperties& record) = 0;

    int LastResult() const { return m_lastResult; }
    /// The solver of this combination in the solver table.
    const SolverInfo& Solver() const { return *SolverOfEntry(m_entry); }

    /// The second line of an out-of-range message for input 1, 2 or 3: its name and valid range
    /// in the units currently selected ("Dry-bulb temperature: -100 to 200 °C"); for h, s and v
    /// the range at the pressure typed. When the value lies within that range, a third line says
    /// that no state has the inputs together.
    QString RangeNote(int which) const;
    /// The three inputs as typed, with their units: "Tdb = 20 °C and Twb = 5 °C at P = 1.01325 bar".
    QString InputsText() const;
    /// Sets the tooltips of the two inputs (and the pressure) to their names and ranges.
    void UpdateToolTips();

protected:
    virtual void SetFirstLabel() = 0;
    virtual void SetSecondLabel() = 0;
    virtual void FillFirstUnitCombo() = 0;
    virtual void FillSecondUnitCombo() = 0;

    // Helpers for the subclasses.
    void SetLabel(int labelId, int stringId);
    /// The label resource of an input quantity ("Temperature [Tdb]", "Enthalpy [h]:", ...).
    static int LabelOf(InputQuantity q);
    /// SI: "°C" and "K"; English: "°F".
    void FillTemperatureUnits(QComboBox* combo);
    /// The units of an input quantity in the page's unit system.
    void FillUnitsOf(QComboBox* combo, InputQuantity q);
    /// First or second input (1 or 2) as a temperature for the solver: °C to K in SI when the
    /// unit list shows °C; K and °F as typed.
    double TemperatureInput(int which) const;
    double InputValue(int which) const; ///< 1, 2 or 3 as typed
    /// The pressure for the solver: bar to MPa in SI when the list shows bar; MPa and psi as typed;
    /// an altitude (m or ft) as the standard atmosphere's pressure there, in MPa or psi.
    double PressureInput() const;
    bool IsEnglish() const;
    /// Input 1 or 2 of quantity q in the solver's SI unit, from the page's units.
    double InputInSI(int which, InputQuantity q) const;
    /// The pressure in MPa, from bar, MPa or psi.
    double PressureInSI() const;
    /// The calculation of the table's solver on the page's inputs (see Calculate).
    int CalculateInSI(MoistAirProperties& record);

    CPageMainProperties* m_page; ///< owner (not owned)
    int m_lastResult = 0;        ///< result code of the last solver call

private:
    /// A value of input 1 or 2 (quantity q) in the solver's SI unit, in the unit selected.
    double InPageUnits(int which, InputQuantity q, double si) const;
    /// The range of input 1, 2 or 3 in the units selected on the page; false for h, s, v when
    /// the pressure typed gives none.
    bool RangeInPageUnits(int which, double& lo, double& hi, QString& unit) const;
    QString QuantityName(int which) const;

    int m_entry;
};

/// A combination of the solver table: labels and unit lists of its two quantities, its solver.
template <int Entry>
class ImplementFuncOfTable : public ImplementFunctionTV {
public:
    explicit ImplementFuncOfTable(CPageMainProperties* page) : ImplementFunctionTV(page, Entry) {}
    int Calculate(MoistAirProperties& record) override { return CalculateInSI(record); }

protected:
    void SetFirstLabel() override;
    void SetSecondLabel() override;
    void FillFirstUnitCombo() override;
    void FillSecondUnitCombo() override;
};

// One class per entry of the function list, named after its inputs.
class ImplementFuncTdbRHP : public ImplementFuncOfTable<1> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdbTwbP : public ImplementFuncOfTable<2> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdbTdpP : public ImplementFuncOfTable<3> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdbWP : public ImplementFuncOfTable<4> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdbHP : public ImplementFuncOfTable<5> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdbSP : public ImplementFuncOfTable<6> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdbVP : public ImplementFuncOfTable<7> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTwbTdpP : public ImplementFuncOfTable<8> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTwbRHP : public ImplementFuncOfTable<9> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTwbWP : public ImplementFuncOfTable<10> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTwbHP : public ImplementFuncOfTable<11> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTwbSP : public ImplementFuncOfTable<12> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTwbVP : public ImplementFuncOfTable<13> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdpRHP : public ImplementFuncOfTable<14> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncRHWP : public ImplementFuncOfTable<15> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncRHHP : public ImplementFuncOfTable<16> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncRHSP : public ImplementFuncOfTable<17> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncRHVP : public ImplementFuncOfTable<18> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncWHP : public ImplementFuncOfTable<19> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncWSP : public ImplementFuncOfTable<20> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncWVP : public ImplementFuncOfTable<21> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdpHP : public ImplementFuncOfTable<22> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdpSP : public ImplementFuncOfTable<23> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncTdpVP : public ImplementFuncOfTable<24> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncHSP : public ImplementFuncOfTable<25> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncHVP : public ImplementFuncOfTable<26> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
class ImplementFuncSVP : public ImplementFuncOfTable<27> {
public:
    using ImplementFuncOfTable::ImplementFuncOfTable;
};
