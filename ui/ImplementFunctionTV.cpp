/*
 * Turns the three inputs of the main page into a solver call, and writes the labels, unit lists,
 * tooltips and range messages that go with them. The solver table entry picks the two quantities
 * and the solver, so the combinations share this code and differ by their entry number. A
 * calculation reads the edits, applies the selected units, brings the values to SI, solves, and
 * converts the record back for an English page; range texts go from SI to page units. Inputs and
 * units are not cached but read from the page's controls at each call, so the lists must be filled
 * before their indexes mean anything.
 */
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

#include <cmath>

namespace {

// Units of a quantity as the page's lists show them, SI then English.
QString SIUnitOf(InputQuantity q) {
    // The default covers the temperatures, which share one unit. These texts serve both the unit
    // lists and the range messages, so a message names the unit as the list shows it.
    switch (q) {
    case InputQuantity::RH:
        return QStringLiteral("%");
    case InputQuantity::W:
        return QStringLiteral("kg/kg");
    case InputQuantity::h:
        return QStringLiteral("kJ/kg");
    case InputQuantity::s:
        return QStringLiteral("kJ/(kg·K)");
    case InputQuantity::v:
        return QStringLiteral("m³/kg");
    case InputQuantity::P:
        return QStringLiteral("bar");
    default:
        return QStringLiteral("°C");
    }
}

QString EnglishUnitOf(InputQuantity q) {
    switch (q) {
    case InputQuantity::RH:
        return QStringLiteral("%");
    case InputQuantity::W:
        return QStringLiteral("lb/lb");
    case InputQuantity::h:
        return QStringLiteral("Btu/lb");
    case InputQuantity::s:
        return QStringLiteral("Btu/(lb·°F)");
    case InputQuantity::v:
        return QStringLiteral("ft³/lb");
    case InputQuantity::P:
        return QStringLiteral("psi");
    default:
        return QStringLiteral("°F");
    }
}

// A bound as "%g" would write it with `digits` significant digits, but small pressures in plain
// decimals ("0.00001" bar rather than "1e-05").
// Negative numbers take the proper minus sign (U+2212), as the window's texts are not ASCII.
QString Number(double v, int digits = 6) {
    // With 'g', Qt switches to an exponent below 0.0001. 0.00001 first becomes "1e-05", then
    // "0.000010000" with nine decimals, and "0.00001" once the zeros are cut. The lower limit of
    // 1e-7 guarantees a nonzero digit among the nine decimals, so the cutting stops before it
    // reaches the decimal point. Smaller values, and large ones such as 1e+06, keep their
    // exponent.
    QString text = QString::number(v, 'g', digits);
    if (text.contains(QLatin1Char('e')) && std::fabs(v) >= 1e-7 && std::fabs(v) < 1e-3) {
        text = QString::number(v, 'f', 9);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    // Only a leading sign is replaced; the minus inside an exponent stays ASCII.
    if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, QChar(0x2212));
    return text;
}

} // namespace

// The labels are reloaded from the resources before the numbers are put in front. Without that
// reload a second activation would number an already numbered text, giving "&1. &1. …".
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

// Both lists are emptied first because the fill methods insert at fixed positions and would
// otherwise push the old units down. The tooltips come last, since their ranges are written in the
// units selected here.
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
    UpdateToolTips();
}

void ImplementFunctionTV::SetLabel(int labelId, int stringId) {
    if (auto* label = m_page->GetDlgItemAs<QLabel>(labelId))
        label->setText(LoadString(stringId));
}

// Meant for the first two inputs of a solver: v is the default case, and the pressure has no label
// of its own here.
int ImplementFunctionTV::LabelOf(InputQuantity q) {
    switch (q) {
    case InputQuantity::Tdb:
        return IDS_LABEL_TDB;
    case InputQuantity::Twb:
        return IDS_LABEL_TWB;
    case InputQuantity::Tdp:
        return IDS_LABEL_TDP;
    case InputQuantity::RH:
        return IDS_LABEL_RH;
    case InputQuantity::W:
        return IDS_LABEL_W;
    case InputQuantity::h:
        return IDS_LABEL_H;
    case InputQuantity::s:
        return IDS_LABEL_S;
    default:
        return IDS_LABEL_V;
    }
}

void ImplementFunctionTV::FillTemperatureUnits(QComboBox* combo) {
    if (!combo)
        return;
    // The positions carry meaning. TemperatureInput takes index 0 as °C, and the range code takes
    // index 1 as K, so reordering these items would change results without any error.
    if (m_page->m_isSI) {
        combo->insertItem(0, QStringLiteral("°C"));
        combo->insertItem(1, QStringLiteral("K"));
    } else {
        combo->insertItem(0, QStringLiteral("°F"));
    }
}

void ImplementFunctionTV::FillUnitsOf(QComboBox* combo, InputQuantity q) {
    if (!combo)
        return;
    if (IsTemperatureInput(q))
        FillTemperatureUnits(combo);
    else
        combo->insertItem(0, m_page->m_isSI ? SIUnitOf(q) : EnglishUnitOf(q));
}

bool ImplementFunctionTV::IsEnglish() const {
    return !m_page->m_isSI;
}

// `which` must be 1, 2 or 3, as it indexes the array unchecked. A control that is not on the page
// reads as 0.
double ImplementFunctionTV::InputValue(int which) const {
    static constexpr int kEdits[] = {IDC_INPUT1, IDC_INPUT2, IDC_PRESSURE};
    auto* edit = m_page->GetDlgItemAs<CNumericEdit>(kEdits[which - 1]);
    return edit ? edit->GetValue() : 0.0;
}

// In SI with °C selected, 20 becomes 293.15. Kelvin passes through, and so does °F, which
// InputInSI converts afterwards; the result is therefore in kelvin only on an SI page.
double ImplementFunctionTV::TemperatureInput(int which) const {
    double t = InputValue(which);
    auto* units = m_page->GetDlgItemAs<QComboBox>(which == 1 ? IDC_UNIT1 : IDC_UNIT2);
    if (m_page->m_isSI && units && units->currentIndex() == 0)
        t += units::kZeroCelsiusK;
    return t;
}

// The result is in MPa on an SI page and in psi on an English one, whichever way the pressure was
// given. PressureInSI relies on this when it converts psi.
double ImplementFunctionTV::PressureInput() const {
    double p = InputValue(3);
    auto* units = m_page->GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT);
    if (m_page->PressureIsAltitude()) {
        // The pressure of the standard atmosphere at that altitude; an altitude out of its range
        // becomes a negative pressure, which the solver rejects as its third input.
        const bool feet = units->currentText() == CPageMainProperties::AltitudeFeetUnit();
        const double altitudeM = feet ? atmosphere::FeetToMetres(p) : p;
        // The −1 stays negative through the later psi conversion, so it cannot turn into a valid
        // pressure on either page.
        if (!atmosphere::IsAltitudeInRange(altitudeM))
            return -1.0;
        const double mpa = atmosphere::StandardAtmospherePressureMPa(altitudeM);
        // An English page gets psi here although the atmosphere gives MPa, because PressureInSI
        // will multiply it back. Returning MPa would have it converted twice.
        return m_page->m_isSI ? mpa : mpa / ::units::kPsiToMPa;
    }
    // Index 0 is bar: 1.01325 bar becomes 0.101325 MPa. Altitudes have returned above, so their
    // unit list never reaches this test.
    if (m_page->m_isSI && units && units->currentIndex() == 0)
        p /= units::kBarPerMPa;
    return p;
}

// A temperature takes up to two steps: TemperatureInput adds the Celsius offset on an SI page, and
// an English value is converted from °F here, so 68 °F gives 293.15 K. Other quantities have a
// single unit per system, and an SI value is used as typed.
double ImplementFunctionTV::InputInSI(int which, InputQuantity q) const {
    if (IsTemperatureInput(q)) {
        double t = TemperatureInput(which);
        if (IsEnglish())
            t = units::FahrenheitToKelvin(t);
        // −100 °C and 392 °F land a unit in the last place outside the range: they are its bounds.
        const InputQuantityInfo& info = InputInfo(q);
        return units::SnapToBound(t, info.lo, info.hi);
    }
    const double x = InputValue(which);
    return IsEnglish() ? EnglishInputToSI(q, x) : x;
}

double ImplementFunctionTV::PressureInSI() const {
    double p = PressureInput();
    if (IsEnglish())
        p = units::PsiToMPa(p);
    const InputQuantityInfo& info = InputInfo(InputQuantity::P);
    return units::SnapToBound(p, info.lo, info.hi);
}

int ImplementFunctionTV::CalculateInSI(MoistAirProperties& record) {
    // The inputs are converted here, where a bound can be recognised, and solved in SI; an
    // English result is the SI record converted, exactly as the solver converts its own.
    const SolverInfo& solver = Solver();
    const double x1 = InputInSI(1, solver.first);
    const double x2 = InputInSI(2, solver.second);
    const double p = PressureInSI();
    MoistAirCalculator& calculator = m_page->m_calculator;
    m_lastResult = 0; // the solvers write the code only when there is something to report
    // The solver is a member pointer from the table, called on the page's calculator. On failure
    // the record is left unconverted and the code tells which input was refused; if the solver
    // wrote none, the reset above makes it 0.
    if (!(calculator.*solver.solve)(x1, x2, p, record, m_lastResult, false))
        return m_lastResult;
    // The conversion changes the record in place, so it must run exactly once and only on a solved
    // SI record.
    if (IsEnglish())
        calculator.ConvertSIToEnglish(record);
    return 0;
}

QString ImplementFunctionTV::QuantityName(int which) const {
    const InputQuantity q = which == 1 ? Solver().first : which == 2 ? Solver().second : InputQuantity::P;
    return QString::fromUtf8(InputInfo(q).name);
}

double ImplementFunctionTV::InPageUnits(int which, InputQuantity q, double si) const {
    if (IsTemperatureInput(q)) {
        auto* units = m_page->GetDlgItemAs<QComboBox>(which == 1 ? IDC_UNIT1 : IDC_UNIT2);
        const bool kelvin = !IsEnglish() && units && units->currentIndex() == 1;
        return IsEnglish() ? units::KelvinToFahrenheit(si) : kelvin ? si : si - units::kZeroCelsiusK;
    }
    return IsEnglish() ? SIInputToEnglish(q, si) : si;
}

// Temperatures have fixed bounds moved to the selected unit, the pressure has fixed bounds scaled
// to it, RH and W have fixed bounds used as they are, and h, s and v have bounds that depend on
// the pressure. On false, lo and hi are not set.
bool ImplementFunctionTV::RangeInPageUnits(int which, double& lo, double& hi, QString& unit) const {
    const InputQuantity q = which == 1 ? Solver().first : which == 2 ? Solver().second : InputQuantity::P;
    const bool english = IsEnglish();
    if (IsTemperatureInput(q)) {
        auto* units = m_page->GetDlgItemAs<QComboBox>(which == 1 ? IDC_UNIT1 : IDC_UNIT2);
        const bool kelvin = !english && units && units->currentIndex() == 1;
        const InputQuantityInfo& info = InputInfo(q);
        const auto shown = [&](double k) {
            return english ? units::KelvinToFahrenheit(k) : kelvin ? k : k - units::kZeroCelsiusK;
        };
        // The bounds 173.15 and 473.15 K become −100 and 200 °C, or −148 and 392 °F.
        lo = shown(info.lo);
        hi = shown(info.hi);
        unit = english ? QStringLiteral("°F") : kelvin ? QStringLiteral("K") : QStringLiteral("°C");
        return true;
    }
    if (q == InputQuantity::P) {
        auto* units = m_page->GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT);
        const bool mpa = !english && units && units->currentIndex() == 1;
        const double factor = english ? units::kMPaToPsi : mpa ? 1.0 : units::kBarPerMPa;
        // In MPa, then scaled: with bar selected the range reads 0.00001 to 50. These limits are
        // literals, while PressureInSI snaps to those of InputInfo, so a change of the pressure
        // range concerns both.
        lo = 0.000001 * factor;
        hi = 5.0 * factor;
        unit = english ? QStringLiteral("psi") : mpa ? QStringLiteral("MPa") : QStringLiteral("bar");
        return true;
    }
    unit = english ? EnglishUnitOf(q) : SIUnitOf(q);
    // No conversion is needed: a percentage and a mass ratio have the same number in both systems,
    // as kg/kg equals lb/lb.
    if (!IsPropertyInput(q)) {
        lo = InputInfo(q).lo;
        hi = InputInfo(q).hi;
        return true;
    }
    double p = PressureInSI();
    if (!IsPressureInRange(p))
        p = atmosphere::kStandardPressureMPa; // where a range needs a pressure and none is typed
    double siLo = 0.0, siHi = 0.0;
    if (!InputRangeAt(m_page->m_calculator, q, p, siLo, siHi))
        return false;
    lo = english ? SIInputToEnglish(q, siLo) : siLo;
    hi = english ? SIInputToEnglish(q, siHi) : siHi;
    return true;
}

// Builds the message in growing detail: the range, the pressure it holds at, the limit set by Tdb,
// and, for a value inside its range, the reason it still failed together with the range that would
// fit.
QString ImplementFunctionTV::RangeNote(int which) const {
    double lo = 0.0, hi = 0.0;
    QString unit;
    const QString name = QuantityName(which);
    if (!RangeInPageUnits(which, lo, hi, unit))
        return name + QStringLiteral(": what states reach at the pressure entered");
    const InputQuantity q = which == 1 ? Solver().first : which == 2 ? Solver().second : InputQuantity::P;
    const int digits = 6; // as "%g" writes the table
    QString note = name + QStringLiteral(": ") + Number(lo, digits) + QStringLiteral(" to ") +
                   Number(hi, digits) + QStringLiteral(" ") + unit;
    // The same pressure test as in RangeInPageUnits, so the text names the pressure the range was
    // really computed at. The two must change together.
    if (IsPropertyInput(q)) {
        const double p = PressureInSI();
        note +=
            IsPressureInRange(p) ? QStringLiteral(" at this pressure") : QStringLiteral(" at 1.01325 bar");
    }
    if (which == 2 && (q == InputQuantity::Twb || q == InputQuantity::Tdp) &&
        Solver().first == InputQuantity::Tdb)
        note += QStringLiteral(", and at most Tdb");
    // A value inside its range that still failed: no state has it at P, or with the other input.
    const double value = InputValue(which);
    // The typed value and the bounds are both in the selected unit, so they compare directly: 25
    // °C lies within −100 to 200.
    if (which != 3 && value >= lo && value <= hi) {
        note += which == 1 ? QStringLiteral("\nNo state of moist air has this input at this pressure.")
                           : QStringLiteral("\nNo state of moist air has both ") + InputsText() +
                                 QStringLiteral(".");
        // The range that fits: what the second input takes along the line the first one fixes.
        double fitLo = 0.0, fitHi = 0.0;
        const double p = PressureInSI();
        // Only the second input gets this hint, as the first one is taken as fixed. The pressure
        // is tested before RangeAlong is called, and fitLo and fitHi are used only when it
        // succeeds.
        if (which == 2 && IsPressureInRange(p) &&
            m_page->m_calculator.RangeAlong(Solver().first, InputInSI(1, Solver().first), q, p, fitLo,
                                            fitHi)) {
            auto* edit1 = m_page->GetDlgItemAs<CNumericEdit>(IDC_INPUT1);
            auto* unit1 = m_page->GetDlgItemAs<QComboBox>(IDC_UNIT1);
            // Quotes the first input exactly as typed, not rounded by Number. A percent sign
            // follows its number directly, as in "50%", while other units get a space, as in "20
            // °C".
            const QString first =
                QString::fromUtf8(InputInfo(Solver().first).symbol) + QStringLiteral(" = ") +
                (edit1 ? edit1->text() : QString()) +
                (unit1 && unit1->currentText() != QStringLiteral("%") ? QStringLiteral(" ") : QString()) +
                (unit1 ? unit1->currentText() : QString());
            // RangeAlong works in SI, so its bounds are brought to the unit the rest of the
            // message uses.
            note += QStringLiteral("\nWith ") + first + QStringLiteral(" it can be ") +
                    Number(InPageUnits(2, q, fitLo), digits) + QStringLiteral(" to ") +
                    Number(InPageUnits(2, q, fitHi), digits) + QStringLiteral(" ") + unit +
                    QStringLiteral(".");
        }
    }
    return note;
}

// Numbers are rounded to six significant digits here, and a missing or empty unit list leaves the
// number bare.
QString ImplementFunctionTV::InputsText() const {
    static constexpr int kUnits[] = {IDC_UNIT1, IDC_UNIT2, IDC_PRESSURE_UNIT};
    const auto given = [&](int which) {
        const InputQuantity q = which == 1 ? Solver().first : which == 2 ? Solver().second : InputQuantity::P;
        auto* unit = m_page->GetDlgItemAs<QComboBox>(kUnits[which - 1]);
        QString text =
            QString::fromUtf8(InputInfo(q).symbol) + QStringLiteral(" = ") + Number(InputValue(which), 6);
        if (unit && !unit->currentText().isEmpty() && unit->currentText() != QStringLiteral("%"))
            text += QLatin1Char(' ');
        return unit ? text + unit->currentText() : text;
    };
    return given(1) + QStringLiteral(" and ") + given(2) + QStringLiteral(" at ") + given(3);
}

// The tips are a snapshot of the units and pressure at the time of the call, so they need this
// call again after either changes.
void ImplementFunctionTV::UpdateToolTips() {
    static constexpr int kEdits[] = {IDC_INPUT1, IDC_INPUT2, IDC_PRESSURE};
    for (int which = 1; which <= 3; ++which) {
        auto* edit = m_page->GetDlgItemAs<CNumericEdit>(kEdits[which - 1]);
        if (!edit)
            continue;
        double lo = 0.0, hi = 0.0;
        QString unit;
        const InputQuantity q = which == 1 ? Solver().first : which == 2 ? Solver().second : InputQuantity::P;
        QString tip = QuantityName(which) + QStringLiteral(" [") + QString::fromUtf8(InputInfo(q).symbol) +
                      QStringLiteral("]");
        // When no range can be given, the tip keeps just the name and symbol.
        if (RangeInPageUnits(which, lo, hi, unit)) {
            const int digits = 6;
            tip += QStringLiteral(": ") + Number(lo, digits) + QStringLiteral(" to ") + Number(hi, digits) +
                   QStringLiteral(" ") + unit;
        }
        if (IsPropertyInput(q))
            tip += QStringLiteral(", what states reach at the pressure entered (per kg dry air)");
        // Added on an SI page whichever unit is selected, since the list offers both °C and K.
        if (IsTemperatureInput(q) && !IsEnglish())
            tip += QStringLiteral(" (173.15 to 473.15 K)");
        if (which == 2 && (q == InputQuantity::Twb || q == InputQuantity::Tdp) &&
            Solver().first == InputQuantity::Tdb)
            tip += QStringLiteral(", not above Tdb");
        edit->setToolTip(tip);
    }
}

// ---- The combinations of the table ----------------------------------------------------------

template <int Entry>
void ImplementFuncOfTable<Entry>::SetFirstLabel() {
    // Solver() looks up the entry that the constructor passed on from the template argument, so
    // label, units and solver come from the same table row.
    SetLabel(IDC_LABEL1, LabelOf(Solver().first));
}
template <int Entry>
void ImplementFuncOfTable<Entry>::SetSecondLabel() {
    SetLabel(IDC_LABEL2, LabelOf(Solver().second));
}
template <int Entry>
void ImplementFuncOfTable<Entry>::FillFirstUnitCombo() {
    // Adds to the list without clearing it; FillUnitCombos does that beforehand. A missing list is
    // skipped in FillUnitsOf.
    FillUnitsOf(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT1), Solver().first);
}
template <int Entry>
void ImplementFuncOfTable<Entry>::FillSecondUnitCombo() {
    FillUnitsOf(m_page->GetDlgItemAs<QComboBox>(IDC_UNIT2), Solver().second);
}

// The template's member definitions are visible only in this source file, so each entry used
// elsewhere needs its instantiation here or the program does not link. A further combination takes
// a table row, a class in the header and a line in this list.
template class ImplementFuncOfTable<1>;
template class ImplementFuncOfTable<2>;
template class ImplementFuncOfTable<3>;
template class ImplementFuncOfTable<4>;
template class ImplementFuncOfTable<5>;
template class ImplementFuncOfTable<6>;
template class ImplementFuncOfTable<7>;
template class ImplementFuncOfTable<8>;
template class ImplementFuncOfTable<9>;
template class ImplementFuncOfTable<10>;
template class ImplementFuncOfTable<11>;
template class ImplementFuncOfTable<12>;
template class ImplementFuncOfTable<13>;
template class ImplementFuncOfTable<14>;
template class ImplementFuncOfTable<15>;
template class ImplementFuncOfTable<16>;
template class ImplementFuncOfTable<17>;
template class ImplementFuncOfTable<18>;
template class ImplementFuncOfTable<19>;
template class ImplementFuncOfTable<20>;
template class ImplementFuncOfTable<21>;
template class ImplementFuncOfTable<22>;
template class ImplementFuncOfTable<23>;
template class ImplementFuncOfTable<24>;
template class ImplementFuncOfTable<25>;
template class ImplementFuncOfTable<26>;
template class ImplementFuncOfTable<27>;
