#include "ui/ImplementFunctionTV.h"

#include "engine/MoistAirCalculator.h"
#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"
#include "platform/CNumericEdit.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui/CPageMainProperties.h"

#include <QComboBox>
#include <QLabel>

namespace {

constexpr double kZeroCelsiusK = 273.15; // K
constexpr double kBarPerMPa = 10.0;

// Solver member of the calculator for one input combination.
using Solver = bool (MoistAirCalculator::*)(double, double, double, MoistAirProperties&, int&, bool);

} // namespace

void ImplementFunctionTV::Activate() {
    m_lastResult = 0;
    SetFirstLabel();
    SetSecondLabel();
    // The resources hold the plain texts; the numbers are the labels' mnemonics.
    if (auto* label = m_page->GetDlgItemAs<QLabel>(IDC_LABEL1))
        label->setText(QStringLiteral("&1. ") + label->text());
    if (auto* label = m_page->GetDlgItemAs<QLabel>(IDC_LABEL2))
        label->setText(QStringLiteral("&2. ") + label->text());
    FillUnitCombos();
}

void ImplementFunctionTV::FillUnitCombos() {
    auto* first = m_page->GetDlgItemAs<QComboBox>(IDC_UNIT1);
    auto* second = m_page->GetDlgItemAs<QComboBox>(IDC_UNIT2);
    if (first)
        first->clear();
    if (second)
        second->clear();
    FillFirstUnitCombo();
    FillSecondUnitCombo();
    if (first)
        first->setCurrentIndex(0);
    if (second)
        second->setCurrentIndex(0);
}

void ImplementFunctionTV::SetLabel(int labelId, int stringId) {
    if (auto* label = m_page->GetDlgItemAs<QLabel>(labelId))
        label->setText(LoadString(stringId));
}

void ImplementFunctionTV::FillTemperatureUnits(QComboBox* combo) {
    if (!combo)
        return;
    if (m_page->m_isSI) {
        combo->insertItem(0, QStringLiteral("°C"));
        combo->insertItem(1, QStringLiteral("K"));
    } else {
        combo->insertItem(0, QStringLiteral("°F"));
    }
}

bool ImplementFunctionTV::IsEnglish() const {
    return !m_page->m_isSI;
}

double ImplementFunctionTV::InputValue(int which) const {
    static constexpr int kEdits[] = {IDC_INPUT1, IDC_INPUT2, IDC_PRESSURE};
    auto* edit = m_page->GetDlgItemAs<CNumericEdit>(kEdits[which - 1]);
    return edit ? edit->GetValue() : 0.0;
}

double ImplementFunctionTV::TemperatureInput(int which) const {
    double t = InputValue(which);
    auto* units = m_page->GetDlgItemAs<QComboBox>(which == 1 ? IDC_UNIT1 : IDC_UNIT2);
    if (m_page->m_isSI && units && units->currentIndex() == 0)
        t += kZeroCelsiusK;
    return t;
}

double ImplementFunctionTV::PressureInput() const {
    double p = InputValue(3);
    auto* units = m_page->GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT);
    if (m_page->PressureIsAltitude()) {
        // The pressure of the standard atmosphere at that altitude; an altitude out of its range
        // becomes a negative pressure, which the solver rejects as its third input.
        const bool feet = units->currentText() == CPageMainProperties::AltitudeFeetUnit();
        const double altitudeM = feet ? atmosphere::FeetToMetres(p) : p;
        if (!atmosphere::IsAltitudeInRange(altitudeM))
            return -1.0;
        const double mpa = atmosphere::StandardAtmospherePressureMPa(altitudeM);
        return m_page->m_isSI ? mpa : mpa / ::units::kPsiToMPa;
    }
    if (m_page->m_isSI && units && units->currentIndex() == 0)
        p /= kBarPerMPa;
    return p;
}

namespace {

int Solve(MoistAirCalculator& calculator, Solver solver, double x1, double x2, double x3,
          MoistAirProperties& record, int& lastResult, bool english) {
    lastResult = 0; // the solvers write the code only when there is something to report
    return (calculator.*solver)(x1, x2, x3, record, lastResult, english) ? 0 : lastResult;
}

} // namespace

// (Tdb, RH, P)
void ImplementFuncTdbRHP::SetFirstLabel() {
    SetLabel(IDC_LABEL1, IDS_LABEL_TDB);
}
void ImplementFuncTdbRHP::SetSecondLabel() {
    SetLabel(IDC_LABEL2, IDS_LABEL_RH);
}
void ImplementFuncTdbRHP::FillFirstUnitCombo() {
    FillTemperatureUnits(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT1));
}
void ImplementFuncTdbRHP::FillSecondUnitCombo() {
    if (auto* combo = m_page->GetDlgItemAs<QComboBox>(IDC_UNIT2))
        combo->insertItem(0, QStringLiteral("%"));
}
int ImplementFuncTdbRHP::Calculate(MoistAirProperties& record) {
    return Solve(m_page->m_calculator, &MoistAirCalculator::CalcTdbRHP, TemperatureInput(1), InputValue(2),
                 PressureInput(), record, m_lastResult, IsEnglish());
}

// (Tdb, Twb, P)
void ImplementFuncTdbTwbP::SetFirstLabel() {
    SetLabel(IDC_LABEL1, IDS_LABEL_TDB);
}
void ImplementFuncTdbTwbP::SetSecondLabel() {
    SetLabel(IDC_LABEL2, IDS_LABEL_TWB);
}
void ImplementFuncTdbTwbP::FillFirstUnitCombo() {
    FillTemperatureUnits(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT1));
}
void ImplementFuncTdbTwbP::FillSecondUnitCombo() {
    FillTemperatureUnits(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT2));
}
int ImplementFuncTdbTwbP::Calculate(MoistAirProperties& record) {
    return Solve(m_page->m_calculator, &MoistAirCalculator::CalcTdbTwbP, TemperatureInput(1),
                 TemperatureInput(2), PressureInput(), record, m_lastResult, IsEnglish());
}

// (Tdb, Tdp, P)
void ImplementFuncTdbTdpP::SetFirstLabel() {
    SetLabel(IDC_LABEL1, IDS_LABEL_TDB);
}
void ImplementFuncTdbTdpP::SetSecondLabel() {
    SetLabel(IDC_LABEL2, IDS_LABEL_TDP);
}
void ImplementFuncTdbTdpP::FillFirstUnitCombo() {
    FillTemperatureUnits(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT1));
}
void ImplementFuncTdbTdpP::FillSecondUnitCombo() {
    FillTemperatureUnits(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT2));
}
int ImplementFuncTdbTdpP::Calculate(MoistAirProperties& record) {
    return Solve(m_page->m_calculator, &MoistAirCalculator::CalcTdbTdpP, TemperatureInput(1),
                 TemperatureInput(2), PressureInput(), record, m_lastResult, IsEnglish());
}

// (Tdb, W, P)
void ImplementFuncTdbWP::SetFirstLabel() {
    SetLabel(IDC_LABEL1, IDS_LABEL_TDB);
}
void ImplementFuncTdbWP::SetSecondLabel() {
    SetLabel(IDC_LABEL2, IDS_LABEL_W);
}
void ImplementFuncTdbWP::FillFirstUnitCombo() {
    FillTemperatureUnits(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT1));
}
void ImplementFuncTdbWP::FillSecondUnitCombo() {
    if (auto* combo = m_page->GetDlgItemAs<QComboBox>(IDC_UNIT2))
        combo->insertItem(0, m_page->m_isSI ? QStringLiteral("kg/kg") : QStringLiteral("lb/lb"));
}
int ImplementFuncTdbWP::Calculate(MoistAirProperties& record) {
    return Solve(m_page->m_calculator, &MoistAirCalculator::CalcTdbWP, TemperatureInput(1), InputValue(2),
                 PressureInput(), record, m_lastResult, IsEnglish());
}
