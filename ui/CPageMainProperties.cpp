#include "ui/CPageMainProperties.h"

#include "doc/CTavrelDoc.h"
#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"
#include "platform/CCommandBinder.h"
#include "platform/CGridCtrl.h"
#include "platform/CHyperLink.h"
#include "platform/CNumericEdit.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTypes.h"
#include "quantities/Solve.h"
#include "res/resource.h"
#include "ui/CPointHistory.h"
#include "ui/CPropertyView.h"
#include "ui/CSxGroupBox.h"
#include "ui/UnitLists.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStatusBar>
#include <cmath>
#include <functional>
#include <new>

#ifndef TAVREL_HOME_PAGE
#define TAVREL_HOME_PAGE "https://tavrel.example.org/"
#endif

namespace {

// Inputs: five whole digits are enough for any temperature or pressure of the formulation's
// range; fifteen decimal places keep whatever precision is typed.
constexpr int kInitialWholeDigits = 9;
constexpr int kInitialDecimalPlaces = 4;
constexpr int kWholeDigits = 5;
constexpr int kDecimalPlaces = 15;

constexpr int kInputIds[] = {IDC_INPUT1, IDC_INPUT2, IDC_PRESSURE};

// How long a status-bar note stays (ms): long enough to be read, short enough not to linger.
constexpr int kStatusNoteMs = 8000;

} // namespace

CPageMainProperties::CPageMainProperties() : CPropertyViewPage(IDD_MAIN_PROPERTIES, 0) {}

CPageMainProperties::~CPageMainProperties() {
    // The function objects go first: they point at the page.
    m_currentFunction = nullptr;
    m_functions.clear();
}

QWidget* CPageMainProperties::CreateControl(const res::DialogItem& item, QWidget* parent) {
    if (item.kind == res::ControlKind::GroupBox)
        return new CSxGroupBox(QString::fromUtf8(item.text), parent);
    if (item.kind == res::ControlKind::NumericEdit)
        return new CNumericEdit(parent, kInitialWholeDigits, kInitialDecimalPlaces);
    return nullptr;
}

CGridCtrl* CPageMainProperties::ResultGrid() const {
    return GetDlgItemAs<CGridCtrl>(IDC_RESULT_GRID);
}

CNumericEdit* CPageMainProperties::Input(int which) const {
    if (which < 1 || which > 3)
        return nullptr;
    return GetDlgItemAs<CNumericEdit>(kInputIds[which - 1]);
}

CTavrelDoc* CPageMainProperties::Document() const {
    return dynamic_cast<CTavrelDoc*>(GetDocument());
}

bool CPageMainProperties::OnInitDialog() {
    CPropertyViewPage::OnInitDialog();

    // The table takes all the room the page gains; the link keeps to the right edge.
    AddSzControl(IDC_RESULT_GRID, 0, 0, 100, 100);
    AddSzControl(IDC_HOMEPAGE_LINK, 100, 0, 100, 0);

    for (int which = 1; which <= 3; ++which) {
        if (CNumericEdit* edit = Input(which)) {
            edit->SetMaxWholeDigits(kWholeDigits);
            edit->SetMaxDecimalPlaces(kDecimalPlaces);
            edit->SetNegativeAllowed(which != 3); // no negative pressure
            // A refused key or paste beeps and says why, so nothing typed is lost unnoticed.
            connect(edit, &CNumericEdit::inputRefused, this, &CPageMainProperties::ShowStatusNote);
        }
    }

    for (int id : {IDC_FUNCTION, IDC_UNIT1, IDC_UNIT2})
        if (auto* combo = GetDlgItemAs<QComboBox>(id))
            combo->setCurrentIndex(0);

    if (auto* link = GetDlgItemAs<CHyperLink>(IDC_HOMEPAGE_LINK)) {
        link->SetURL(QStringLiteral(TAVREL_HOME_PAGE));
        link->SetWindowText(QStringLiteral(TAVREL_HOME_PAGE));
    }

    if (CGridCtrl* grid = ResultGrid()) {
        grid->SetEditable(false);
        m_gridHandler.InitPropertyTable(grid);
        // The page starts in SI, so the SI constants belong beside the table from the start. The
        // unit switch rewrites them; without this a program started with a point file, which does
        // not reset the page, showed an empty constants block until the units were switched.
        m_gridHandler.FillConstantsSI(grid, TVGridDisplayHandler::kConstantsColumn);
    }

    for (int id : {IDC_UNITS_GROUP, IDC_INPUT_GROUP}) {
        if (auto* box = GetDlgItemAs<CSxGroupBox>(id)) {
            box->SetTitleFont(QStringLiteral("Times New Roman"), 140, 700, true);
            box->SetTextColor(RGB(0, 0, 200), false);
            box->SetFrameColors(RGB(0, 0, 200), RGB(220, 240, 240), false);
            box->MakeRoomForTitle();
        }
    }

    if (auto* si = GetDlgItemAs<QAbstractButton>(IDC_UNITS_SI))
        si->setChecked(true);
    FillPressureUnits();

    // One function object per entry of the list, in its order.
    m_functions.push_back(std::make_unique<ImplementFuncTdbRHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdbTwbP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdbTdpP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdbWP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdbHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdbSP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdbVP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTwbTdpP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTwbRHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTwbWP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTwbHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTwbSP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTwbVP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdpRHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncRHWP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncRHHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncRHSP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncRHVP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncWHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncWSP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncWVP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdpHP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdpSP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncTdpVP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncHSP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncHVP>(this));
    m_functions.push_back(std::make_unique<ImplementFuncSVP>(this));
    m_currentFunction = m_functions.front().get();
    m_currentIndex = 0;
    // Not Activate: the labels keep the template's texts until a function is picked.
    m_currentFunction->FillUnitCombos();

    if (auto* si = GetDlgItemAs<QAbstractButton>(IDC_UNITS_SI))
        connect(si, &QAbstractButton::clicked, this, &CPageMainProperties::OnUnitsSI);
    if (auto* english = GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH))
        connect(english, &QAbstractButton::clicked, this, &CPageMainProperties::OnUnitsEnglish);
    if (auto* functions = GetDlgItemAs<QComboBox>(IDC_FUNCTION))
        connect(functions, &QComboBox::currentIndexChanged, this, &CPageMainProperties::OnSelchangeFunction);
    if (auto* calculate = GetDlgItemAs<QAbstractButton>(IDC_CALCULATE))
        connect(calculate, &QAbstractButton::clicked, this, &CPageMainProperties::OnCalculate);
    if (auto* pressureUnits = GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT)) {
        pressureUnits->setToolTip(AltitudeToolTip());
        // An altitude may be below sea level; a pressure is never negative.
        connect(pressureUnits, &QComboBox::currentIndexChanged, this, [this] {
            if (CNumericEdit* edit = Input(3))
                edit->SetNegativeAllowed(PressureIsAltitude());
            UpdatePressureLabel();
        });
    }
    // The inputs' tooltips give their ranges in the units selected, those of h, s and v at the
    // pressure typed.
    const auto updateToolTips = [this] {
        if (m_currentFunction)
            m_currentFunction->UpdateToolTips();
    };
    if (CNumericEdit* pressure = Input(3))
        connect(pressure, &QLineEdit::textChanged, this, updateToolTips);
    for (int id : {IDC_UNIT1, IDC_UNIT2, IDC_PRESSURE_UNIT})
        if (auto* combo = GetDlgItemAs<QComboBox>(id))
            connect(combo, &QComboBox::currentIndexChanged, this, updateToolTips);
    return true;
}

QString CPageMainProperties::AltitudeRangeText(bool feet) {
    // The bounds of the standard atmosphere's formula, in the unit asked for and in metres.
    const auto shown = [](double x) {
        QString text = QLocale(QLocale::English).toString(std::round(x), 'f', 0);
        return text.startsWith(u'-') ? QStringLiteral("\u2212") + text.mid(1) : text;
    };
    const double lo = atmosphere::kMinAltitudeM;
    const double hi = atmosphere::kMaxAltitudeM;
    const QString metres = shown(lo) + QStringLiteral(" m to ") + shown(hi) + QStringLiteral(" m");
    if (!feet)
        return metres;
    const double perFoot = atmosphere::kMetresPerFoot;
    return shown(lo / perFoot) + QStringLiteral(" ft to ") + shown(hi / perFoot) + QStringLiteral(" ft (") +
           metres + QLatin1Char(')');
}

QString CPageMainProperties::AltitudeToolTip() {
    QString metres = AltitudeRangeText(false);
    QString feet = AltitudeRangeText(true);
    feet = feet.left(feet.indexOf(QStringLiteral(" (")));
    return QStringLiteral(
               "With \"m (altitude)\" or \"ft (altitude)\" the third input is the altitude above sea "
               "level,\nand the pressure is that of the standard atmosphere there (ASHRAE Handbook):\n"
               "p = 101.325 (1 \u2212 2.25577e-5 Z)^5.2559 kPa, Z in m, valid from ") +
           metres + QStringLiteral("\n(") + feet + QStringLiteral(").");
}

void CPageMainProperties::UpdatePressureLabel() {
    if (auto* label = GetDlgItemAs<QLabel>(IDC_LABEL3))
        label->setText(PressureIsAltitude() ? QStringLiteral("&3. Altitude [Z]:")
                                            : QStringLiteral("&3. Pressure [P]:"));
}

bool CPageMainProperties::PressureIsAltitude() const {
    const auto unit = SelectedUnit(GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT), quantities::InputUnit::Bar);
    return unit == quantities::InputUnit::AltitudeM || unit == quantities::InputUnit::AltitudeFt;
}

void CPageMainProperties::FillPressureUnits() {
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT);
    if (!combo)
        return;
    combo->clear();
    const quantities::QuantityUnits& pressure = quantities::UnitsOfQuantity(InputQuantity::P);
    FillUnitList(combo, quantities::UnitKind::Pressure, !m_isSI,
                 m_isSI ? pressure.siDefault : pressure.englishDefault);
    const QByteArray metres = AltitudeMetresUnit().toUtf8();
    const QByteArray feet = AltitudeFeetUnit().toUtf8();
    AddUnitEntry(combo, quantities::InputUnit::AltitudeM, metres.constData());
    combo->setItemData(combo->count() - 1, AltitudeToolTip(), Qt::ToolTipRole);
    AddUnitEntry(combo, quantities::InputUnit::AltitudeFt, feet.constData());
    combo->setItemData(combo->count() - 1, AltitudeToolTip(), Qt::ToolTipRole);
    combo->setCurrentIndex(0);
}

void CPageMainProperties::ShowRecordInSystem() {
    CGridCtrl* grid = ResultGrid();
    if (!grid || !m_hasResult)
        return;
    // The record of the system the result was computed in is shown as computed; the other one is
    // its conversion, so switching back and forth never drifts.
    if (m_isSI) {
        if (!m_resultIsSI) {
            m_siRecord = m_englishRecord;
            m_calculator.ConvertEnglishToSI(m_siRecord);
        }
        m_gridHandler.FillValuesSI(grid, m_siRecord, TVGridDisplayHandler::kValueColumn);
    } else {
        if (m_resultIsSI) {
            m_englishRecord = m_siRecord;
            m_calculator.ConvertSIToEnglish(m_englishRecord);
        }
        m_gridHandler.FillValuesEnglish(grid, m_englishRecord, TVGridDisplayHandler::kValueColumn);
    }
}

void CPageMainProperties::OnUnitsSI() {
    m_isSI = true;
    if (m_currentFunction)
        m_currentFunction->FillUnitCombos();
    if (CGridCtrl* grid = ResultGrid()) {
        grid->SetItemText(0, TVGridDisplayHandler::kUnitColumn, QStringLiteral("Units (SI)"));
        m_gridHandler.FillUnitsSI(grid, TVGridDisplayHandler::kUnitColumn);
        m_gridHandler.FillConstantsSI(grid, TVGridDisplayHandler::kConstantsColumn);
    }
    ShowRecordInSystem();
    FillPressureUnits();
    if (CGridCtrl* grid = ResultGrid())
        grid->Redraw();
}

void CPageMainProperties::OnUnitsEnglish() {
    auto* english = GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH);
    if (english && !english->isChecked())
        return;
    m_isSI = false;
    if (m_currentFunction)
        m_currentFunction->FillUnitCombos();
    if (CGridCtrl* grid = ResultGrid()) {
        grid->SetItemText(0, TVGridDisplayHandler::kUnitColumn, QStringLiteral("Units (E)"));
        m_gridHandler.FillUnitsEnglish(grid, TVGridDisplayHandler::kUnitColumn);
        m_gridHandler.FillConstantsEnglish(grid, TVGridDisplayHandler::kConstantsColumn);
    }
    ShowRecordInSystem();
    FillPressureUnits();
    if (CGridCtrl* grid = ResultGrid())
        grid->Redraw();
}

void CPageMainProperties::OnSelchangeFunction() {
    auto* functions = GetDlgItemAs<QComboBox>(IDC_FUNCTION);
    if (!functions)
        return;
    const int index = functions->currentIndex();
    if (index >= 0 && index < static_cast<int>(m_functions.size())) {
        m_currentIndex = index;
        m_currentFunction = m_functions[static_cast<std::size_t>(index)].get();
        m_currentFunction->Activate();
    }
}

bool CPageMainProperties::CheckInputs() {
    for (int which = 1; which <= 3; ++which) {
        CNumericEdit* edit = Input(which);
        // A lone sign or point is no number: it would be read as 0.
        if (edit && !edit->HasNumber()) {
            AfxMessageBox(QStringLiteral("Enter input data!"), MB_OK | MB_ICONSTOP);
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

QString CPageMainProperties::AboveSaturation() {
    return QString::fromUtf8(quantities::AboveSaturationNote());
}

QString CPageMainProperties::SaturationAboveP() {
    return QStringLiteral("The vapour pressure of this state would reach P or the saturation pressure at "
                          "Tdb: the humidity-dependent properties are not computed.");
}

void CPageMainProperties::ShowStatusNote(const QString& text) {
    if (text.isEmpty())
        return;
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        if (auto* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->showMessage(text, kStatusNoteMs);
}

void CPageMainProperties::OnCalculate() {
    if (!CheckInputs() || !m_currentFunction)
        return;
    MoistAirProperties work; // zero-filled
    const int result = m_currentFunction->Calculate(work);
    if (result == 0) {
        if (m_isSI)
            m_siRecord = work;
        else
            m_englishRecord = work;
        ShowResult();
        // The state is stored, but its humidity-dependent properties read RANGE: say why.
        if (m_currentFunction->LastResult() == CALC_POINT_OUT_OF_RANGE)
            ShowStatusNote(SaturationAboveP());
        else if (quantities::IsAboveSaturation(m_siRecord))
            ShowStatusNote(AboveSaturation()); // Ws and DS read N/A: say why
        else if (auto* frame = qobject_cast<QMainWindow*>(window()))
            if (auto* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
                if (bar->currentMessage() == SaturationAboveP() || bar->currentMessage() == AboveSaturation())
                    bar->clearMessage(); // the note belonged to the previous state
        return;
    }
    static const char* const kMessages[] = {
        "The first argument is out of the range!",
        "The second argument is out of the range!",
        "The third argument is out of the range!",
    };
    if (result >= 1 && result <= 3) {
        // The page's text, then the input's name and valid range in the units selected (for an
        // altitude, its range in metres or feet).
        QString message = QString::fromLatin1(kMessages[result - 1]) + QLatin1Char('\n');
        if (result == 3 && PressureIsAltitude()) {
            const bool feet = SelectedUnit(GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT),
                                           quantities::InputUnit::Bar) == quantities::InputUnit::AltitudeFt;
            QString range = AltitudeRangeText(feet);
            if (!feet)
                range.replace(QStringLiteral(" m to "), QStringLiteral(" m and "));
            else
                range.replace(QStringLiteral(" ft to "), QStringLiteral(" ft and "));
            message += QStringLiteral("The altitude must lie between ") + range + QLatin1Char('.');
        } else {
            message += m_currentFunction->RangeNote(result);
        }
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        if (CNumericEdit* edit = Input(result)) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->SetSel(0, -1);
        }
        return;
    }
    if (result == CALC_NOT_CONVERGED) {
        AfxMessageBox(QStringLiteral("The calculation did not converge!\nNo state was found for ") +
                          m_currentFunction->InputsText() +
                          QStringLiteral(", although one should exist; nothing is stored."),
                      MB_OK | MB_ICONEXCLAMATION);
        if (CNumericEdit* edit = Input(1))
            edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    AfxMessageBox(QStringLiteral("The point is out of the range!"), MB_OK | MB_ICONEXCLAMATION);
    if (CNumericEdit* edit = Input(1))
        edit->setFocus(Qt::OtherFocusReason);
}

void CPageMainProperties::ShowResult() {
    m_hasResult = true;
    m_resultIsSI = m_isSI;
    CGridCtrl* grid = ResultGrid();
    CTavrelDoc* doc = Document();
    if (m_isSI) {
        m_englishRecord = m_siRecord;
        m_calculator.ConvertSIToEnglish(m_englishRecord);
        if (grid)
            m_gridHandler.FillValuesSI(grid, m_siRecord, TVGridDisplayHandler::kValueColumn);
    } else {
        m_siRecord = m_englishRecord;
        m_calculator.ConvertEnglishToSI(m_siRecord);
        if (grid)
            m_gridHandler.FillValuesEnglish(grid, m_englishRecord, TVGridDisplayHandler::kValueColumn);
    }
    if (doc) {
        // Appended, handed over and listed as one step of the undo history.
        const MoistAirProperties& point = m_isSI ? m_siRecord : m_englishRecord;
        try {
            CPointHistory::AddPoint(*doc, !m_isSI, point, InputsText().toStdString());
        } catch (const std::bad_alloc&) {
            AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_OK | MB_ICONSTOP);
        }
    }
    // The typing is now a point: Undo takes the point back, not the inputs' keystrokes (setting a
    // text clears its undo history and leaves what is shown as it is).
    for (int which = 1; which <= 3; ++which)
        if (CNumericEdit* edit = Input(which))
            edit->setText(edit->text());
    if (grid)
        grid->Redraw();
}

void CPageMainProperties::ResetInputs() {
    m_hasResult = false;
    m_isSI = true;
    m_resultIsSI = true;
    if (!m_functions.empty()) {
        m_currentFunction = m_functions.front().get();
        m_currentIndex = 0;
    }
    OnUnitsSI();
    for (int id : {IDC_FUNCTION, IDC_UNIT1, IDC_UNIT2, IDC_PRESSURE_UNIT}) {
        if (auto* combo = GetDlgItemAs<QComboBox>(id)) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(0);
        }
    }
    UpdatePressureLabel();
    OnSelchangeFunction();
    for (int which = 1; which <= 3; ++which)
        if (CNumericEdit* edit = Input(which))
            edit->clear();
    if (auto* si = GetDlgItemAs<QAbstractButton>(IDC_UNITS_SI))
        si->setChecked(true);
    if (auto* english = GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH))
        english->setChecked(false);
    if (CGridCtrl* grid = ResultGrid()) {
        for (int row = 1; row <= kPropertyCount; ++row)
            grid->SetItemText(row, TVGridDisplayHandler::kValueColumn, QString());
        grid->Redraw();
    }
}

QString CPageMainProperties::InputsText() const {
    const auto* functions = GetDlgItemAs<QComboBox>(IDC_FUNCTION);
    QString text = functions ? functions->currentText().trimmed() : QString();
    static constexpr int kUnitIds[] = {IDC_UNIT1, IDC_UNIT2, IDC_PRESSURE_UNIT};
    for (int which = 1; which <= 3; ++which) {
        const CNumericEdit* edit = Input(which);
        const auto* unit = GetDlgItemAs<QComboBox>(kUnitIds[which - 1]);
        text += which == 1 ? QStringLiteral(": ") : QStringLiteral(", ");
        text += edit ? edit->text() : QString();
        if (unit && !unit->currentText().isEmpty()) {
            const QString u = unit->currentText();
            text += (u == QStringLiteral("%") ? QString() : QStringLiteral(" ")) + u;
        }
    }
    return text;
}

namespace {
// A value as the inputs take it: plain decimals, no exponent, no trailing zeros.
QString DecimalText(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

// A recalled value, `shown` in the input's unit, as the shortest text that the input reads back
// (through `toStored`, the input's own conversion) as exactly the value stored: 20 for 293.15 K,
// not 20.000000000000057. Where no text of at most the input's decimals does, the nearest one.
QString RecallText(double shown, double stored, const std::function<double(double)>& toStored,
                   int maxDecimals) {
    for (int decimals = 0; decimals <= maxDecimals; ++decimals) {
        const QString text = DecimalText(shown, decimals);
        if (toStored(text.toDouble()) == stored)
            return text;
    }
    return DecimalText(shown, maxDecimals);
}
} // namespace

void CPageMainProperties::ShowState(const MoistAirProperties& record, bool english) {
    m_hasResult = true;
    m_resultIsSI = !english;
    (english ? m_englishRecord : m_siRecord) = record;
    ShowRecordInSystem();
    if (CGridCtrl* grid = ResultGrid())
        grid->Redraw();
}

bool CPageMainProperties::RecallPoint(const MoistAirProperties& record, bool english) {
    // NOT_COMPUTED, or a value read from a file that is no finite number (it shows as RANGE).
    const auto usable = [](double value) { return IsComputed(value) && std::isfinite(value); };
    if (!usable(record.Tdb) || !usable(record.RH) || !usable(record.P)) {
        AfxMessageBox(
            QStringLiteral("This point cannot be recalled as (Tdb, RH, P): one of the three was not "
                           "computed."),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    auto* si = GetDlgItemAs<QAbstractButton>(IDC_UNITS_SI);
    auto* englishButton = GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH);
    if (english) {
        if (englishButton)
            englishButton->setChecked(true);
        OnUnitsEnglish();
    } else {
        if (si)
            si->setChecked(true);
        OnUnitsSI();
    }
    if (auto* functions = GetDlgItemAs<QComboBox>(IDC_FUNCTION)) {
        const QSignalBlocker blocker(functions);
        functions->setCurrentIndex(0);
    }
    OnSelchangeFunction(); // function (Tdb, RH, P): its labels, °C or °F and %
    if (auto* pressureUnits = GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT))
        pressureUnits->setCurrentIndex(0); // bar or psi
    // Each value in the input's unit, read back as Calculate reads what is typed (an English
    // value goes to SI and its result back to English units).
    const auto englishTdb = [this](double x) {
        MoistAirProperties r;
        r.Tdb = units::FahrenheitToKelvin(x);
        m_calculator.ConvertSIToEnglish(r);
        return r.Tdb;
    };
    const auto englishP = [this](double x) {
        MoistAirProperties r;
        r.P = units::PsiToMPa(x);
        m_calculator.ConvertSIToEnglish(r);
        return r.P;
    };
    const QString texts[] = {
        english ? RecallText(record.Tdb, record.Tdb, englishTdb, kDecimalPlaces)
                : RecallText(
                      record.Tdb - units::kZeroCelsiusK, record.Tdb,
                      [](double x) { return units::CelsiusToKelvin(x); }, kDecimalPlaces),
        RecallText(
            record.RH * 100.0, record.RH, [](double x) { return x * units::kPercentToFraction; },
            kDecimalPlaces),
        english ? RecallText(record.P, record.P, englishP, kDecimalPlaces)
                : RecallText(
                      record.P * units::kBarPerMPa, record.P, [](double x) { return units::BarToMPa(x); },
                      kDecimalPlaces),
    };
    for (int which = 1; which <= 3; ++which)
        if (CNumericEdit* edit = Input(which))
            edit->setText(texts[which - 1]);
    // The table shows the recalled state (computed afresh from the inputs: a point read from a
    // file keeps only its main properties), and no point is added.
    MoistAirProperties work;
    if (m_currentFunction && m_currentFunction->Calculate(work) == 0)
        ShowState(work, english);
    if (CNumericEdit* first = Input(1)) {
        first->setFocus(Qt::OtherFocusReason);
        first->SetSel(0, -1);
    }
    return true;
}

void CPageMainProperties::FitResultGrid() {
    if (CGridCtrl* grid = ResultGrid()) {
        grid->ExpandLastColumn();
        grid->Redraw();
    }
}

bool CPageMainProperties::IssueCommand(int commandId) {
    // The window's command binder routes along the active view, the document, the frame and the
    // application.
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (auto* binder = w->findChild<CCommandBinder*>(QString(), Qt::FindDirectChildrenOnly))
            return binder->Execute(commandId);
    }
    // Without a frame: the host view, then its document.
    std::vector<CCmdTarget*> chain;
    if (auto* view = dynamic_cast<CCmdTarget*>(m_pView))
        chain.push_back(view);
    if (auto* doc = dynamic_cast<CCmdTarget*>(GetDocument()))
        chain.push_back(doc);
    return CCmdRouter::Route(chain, commandId, nullptr);
}

bool CPageMainProperties::PreTranslateKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The main window's shortcuts work from the page too; a key whose command nobody handles
        // stays with the control (so an input still gets, say, its paste key).
        if (const int command = TranslateAccelerator(event, IDR_MAINFRAME);
            command != 0 && IssueCommand(command))
            return true;
    } else if (event->type() == QEvent::KeyRelease && !(event->modifiers() & Qt::AltModifier)) {
        int command = 0;
        switch (event->key()) {
        case Qt::Key_P:
            command = ID_FILE_PRINT;
            break;
        case Qt::Key_S:
            command = ID_FILE_SAVE;
            break;
        case Qt::Key_C:
            command = ID_EDIT_COPY;
            break;
        default:
            break;
        }
        if (command != 0) {
            // A held key repeats its release; the command runs once, at the real release.
            if (!event->isAutoRepeat())
                IssueCommand(command);
            return true;
        }
    }
    return CPropertyViewPage::PreTranslateKey(event);
}
