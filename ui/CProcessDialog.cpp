/*
 * Shows one air-conditioning process as a form and recomputes its figures live from the fields.
 * The constructor builds only the rows its kind needs, so a null field pointer means that the kind
 * lacks that input, and the other methods test for it. Each change of a field leads to
 * Recompute(), which reads the fields into a ProcessInput in SI units, runs the process and fills
 * either the table or the message. Which list the rows refer to, and which units the typed numbers
 * are in, is read from the system combo box each time. OK goes through Apply(), which recomputes
 * once more and hands the process and its leaving state to the undo history.
 */
#include "ui/CProcessDialog.h"

#include "doc/CTavrelDoc.h"
#include "engine/UnitConversion.h"
#include "quantities/ProcessTexts.h"
#include "ui/CPointHistory.h"
#include "ui/ProcessTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The flow units offered, per system: dry-air mass flows and volume flows at the entering state.
struct FlowUnitChoice {
    const char* text;
    AirFlow::Kind kind;
    // Multiplier from the typed number to SI: 500 L/s times 0.001 gives 0.5 m³/s.
    double toSI; // kg/s or m³/s per unit
};
// The order matters: FillFlowUnits() lists these in the combo box as they stand, and Flow() finds
// the entry again by the combo box's index. Flow() also clamps that index to 3, the last entry
// here, so a new unit needs that limit raised too.
const FlowUnitChoice kSIFlowUnits[] = {
    {"kg/s (dry air)", AirFlow::DryAirMass, 1.0},
    {"m³/s", AirFlow::Volume, 1.0},
    {"m³/h", AirFlow::Volume, 1.0 / process_units::kSecondsPerHour},
    {"L/s", AirFlow::Volume, 0.001},
};
// Same rule as for the SI table: the combo box index picks the entry, and Flow() clamps it to 1,
// the last one here.
const FlowUnitChoice kEnglishFlowUnits[] = {
    {"lb/h (dry air)", AirFlow::DryAirMass, process_units::kKgPerLb / process_units::kSecondsPerHour},
    {"cfm", AirFlow::Volume, process_units::kM3PerFt3 / process_units::kSecondsPerMinute},
};

// A number typed by the user: '.' or ',' as the decimal separator, blanks around allowed.
std::optional<double> ParseUserNumber(const QString& text) {
    // Only the decimal sign is normalised, so "0,5" and "0.5" both give 0.5. A number with both
    // signs, such as "1,234.5", becomes "1.234.5" and is refused.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale makes the result independent of the user's system settings, since the text has
    // '.' as its separator by now.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

const char* UnitOf(FigureUnit unit, bool english) {
    return process_units::UnitText(unit, english);
}

} // namespace

// Builds the fields first, then fills them, and connects the signals last, so that setting the
// start values does not run Recompute() on a half-built form. A single Recompute() at the end then
// shows the first result or message.
CProcessDialog::CProcessDialog(CTavrelDoc& doc, ProcessKind kind, bool english, int rowA, int rowB,
                               QWidget* parent)
    : QDialog(parent), m_doc(doc), m_kind(kind) {
    setWindowTitle(QString::fromUtf8(ProcessName(kind)));
    setObjectName(QStringLiteral("processDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);

    // Mixing and load work between two listed points and so have no target to type: m_mode stays
    // null and Mode() gives None. The other kinds have one point and a target, and their m_rowB
    // stays null.
    const bool twoPoints = kind == ProcessKind::Mixing || kind == ProcessKind::Load;
    m_system = new QComboBox(this);
    m_system->addItems({QStringLiteral("SI points"), QStringLiteral("English points")});
    m_system->setCurrentIndex(english ? 1 : 0);
    form->addRow(QStringLiteral("Points of:"), m_system);

    m_rowA = new QSpinBox(this);
    m_stateA = new QLabel(this);
    m_stateA->setWordWrap(true);
    form->addRow(kind == ProcessKind::Mixing ? QStringLiteral("Stream A, point:")
                 : kind == ProcessKind::Load ? QStringLiteral("From point:")
                                             : QStringLiteral("Entering point:"),
                 m_rowA);
    form->addRow(QString(), m_stateA);
    // Makes an edit and its unit box side by side in one form row. The pointers come in by
    // reference, so the call sets the member fields themselves.
    auto flowRow = [&](QLineEdit*& edit, QComboBox*& unit, const QString& label) {
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(row);
        unit = new QComboBox(row);
        h->addWidget(edit, 1);
        h->addWidget(unit);
        form->addRow(label, row);
    };
    flowRow(m_flowA, m_flowUnitA,
            kind == ProcessKind::Mixing ? QStringLiteral("Flow of A:") : QStringLiteral("Air flow:"));
    if (twoPoints) {
        m_rowB = new QSpinBox(this);
        m_stateB = new QLabel(this);
        m_stateB->setWordWrap(true);
        form->addRow(kind == ProcessKind::Mixing ? QStringLiteral("Stream B, point:")
                                                 : QStringLiteral("To point:"),
                     m_rowB);
        form->addRow(QString(), m_stateB);
        // A load has two points but a single air flow; only mixing needs a second flow.
        if (kind == ProcessKind::Mixing)
            flowRow(m_flowB, m_flowUnitB, QStringLiteral("Flow of B:"));
    }

    if (!twoPoints) {
        m_mode = new QComboBox(this);
        switch (kind) {
        case ProcessKind::Sensible:
            // The mode is stored as the item's data because the same position means different
            // modes for different kinds: index 0 is ToTdb here but ToRH for the evaporative kind.
            // Mode() reads the data back, so items can be reordered freely.
            m_mode->addItem(QStringLiteral("To a leaving Tdb"), int(ProcessMode::ToTdb));
            m_mode->addItem(QStringLiteral("By a heat rate"), int(ProcessMode::ByHeatRate));
            break;
        case ProcessKind::Coil:
            m_mode->addItem(QStringLiteral("Leaving Tdb and RH"), int(ProcessMode::LeavingTdbRH));
            m_mode->addItem(QStringLiteral("Leaving Tdb and W"), int(ProcessMode::LeavingTdbW));
            m_mode->addItem(QStringLiteral("Apparatus dew point and bypass factor"), int(ProcessMode::AdpBf));
            break;
        case ProcessKind::Evaporative:
            m_mode->addItem(QStringLiteral("To a leaving RH"), int(ProcessMode::ToRH));
            m_mode->addItem(QStringLiteral("By a saturation efficiency"), int(ProcessMode::ByEfficiency));
            break;
        // Takes the one-point kinds not named above, steam among them.
        default:
            m_mode->addItem(QStringLiteral("To a leaving RH"), int(ProcessMode::ToRH));
            m_mode->addItem(QStringLiteral("To a leaving W"), int(ProcessMode::ToW));
            break;
        }
        form->addRow(QStringLiteral("Given by:"), m_mode);
        // Makes a row whose label is a widget of its own, so that UpdateMode() can rename or hide
        // label, edit and unit together.
        auto valueRow = [&](QLabel*& label, QLineEdit*& edit, QLabel*& unit) {
            auto* row = new QWidget(this);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            edit = new QLineEdit(row);
            unit = new QLabel(row);
            // Reserves the width of a long unit, so the edit keeps its size when a shorter unit
            // such as "%" takes its place.
            unit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Btu/lb")) + 4);
            h->addWidget(edit, 1);
            h->addWidget(unit);
            label = new QLabel(this);
            form->addRow(label, row);
        };
        valueRow(m_label1, m_value1, m_unit1);
        valueRow(m_label2, m_value2, m_unit2);
        if (kind == ProcessKind::Steam) {
            m_steamSupply = new QComboBox(this);
            // UpdateMode() and Recompute() test for index 0 to mean a pressure, so these two items
            // must keep their order.
            m_steamSupply->addItem(QStringLiteral("Saturated at a pressure"));
            m_steamSupply->addItem(QStringLiteral("Of a given enthalpy"));
            form->addRow(QStringLiteral("Steam:"), m_steamSupply);
            valueRow(m_steamLabel, m_steamValue, m_steamUnit);
        }
    }

    m_figures = new QTableWidget(0, 3, this);
    m_figures->setHorizontalHeaderLabels(
        {QStringLiteral("Figure"), QStringLiteral("Value"), QStringLiteral("Unit")});
    m_figures->verticalHeader()->setVisible(false);
    m_figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_figures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_figures->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_figures->setMinimumHeight(6 * (fontMetrics().height() + 4));
    layout->addWidget(m_figures, 1);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_message);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CProcessDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Must come before the rows are set: a new spin box ends at 99, so row 150 would be cut to 99
    // if it were set before UpdateSystem() gives the real range. A row beyond the list is held at
    // the last point.
    UpdateSystem();
    if (rowA > 0)
        m_rowA->setValue(rowA);
    if (m_rowB && rowB > 0)
        m_rowB->setValue(rowB);
    UpdateMode();

    auto recompute = [this] { Recompute(); };
    // UpdateSystem() comes first, as it sets the row ranges and flow units of the newly chosen
    // list; UpdateMode() then renames the units, and only after both does Recompute() read the
    // fields. Numbers already typed keep their digits and are read in the new units.
    connect(m_system, &QComboBox::currentIndexChanged, this, [this] {
        UpdateSystem();
        UpdateMode();
        Recompute();
    });
    connect(m_rowA, &QSpinBox::valueChanged, this, recompute);
    connect(m_flowA, &QLineEdit::textChanged, this, recompute);
    connect(m_flowUnitA, &QComboBox::currentIndexChanged, this, recompute);
    if (m_rowB)
        connect(m_rowB, &QSpinBox::valueChanged, this, recompute);
    if (m_flowB) {
        connect(m_flowB, &QLineEdit::textChanged, this, recompute);
        connect(m_flowUnitB, &QComboBox::currentIndexChanged, this, recompute);
    }
    if (m_mode) {
        // UpdateMode() runs before Recompute() because an error text quotes the label of the
        // field, which must already be that of the new mode.
        connect(m_mode, &QComboBox::currentIndexChanged, this, [this] {
            UpdateMode();
            Recompute();
        });
        connect(m_value1, &QLineEdit::textChanged, this, recompute);
        connect(m_value2, &QLineEdit::textChanged, this, recompute);
    }
    if (m_steamSupply) {
        connect(m_steamSupply, &QComboBox::currentIndexChanged, this, [this] {
            UpdateMode();
            Recompute();
        });
        connect(m_steamValue, &QLineEdit::textChanged, this, recompute);
    }
    Recompute();
    // Room for the figures without scrolling where the screen has it.
    const int rowHeight = fontMetrics().height() + 4;
    // Asks for eight table rows beyond the layout's own hint and at least 440 pixels of width. The
    // bound below keeps 40 by 60 pixels of the screen free, so the size can end up smaller than
    // this.
    QSize size(std::max(sizeHint().width(), 440), sizeHint().height() + 8 * rowHeight);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
}

bool CProcessDialog::IsEnglish() const {
    // Index 1 is "English points" in the constructor's item list. No copy of the choice is kept
    // elsewhere, so the combo box can't disagree with it.
    return m_system->currentIndex() == 1;
}

int CProcessDialog::RowA() const {
    return m_rowA->value();
}

int CProcessDialog::RowB() const {
    // 0 stands for no second point; rows count from 1, so it can't be mistaken for a real one.
    return m_rowB ? m_rowB->value() : 0;
}

QString CProcessDialog::Message() const {
    return m_messageText;
}

int CProcessDialog::PointCount() const {
    return static_cast<int>(IsEnglish() ? m_doc.m_englishPoints.GetCount() : m_doc.m_siPoints.GetCount());
}

// Gives a point of the chosen list in SI units, whichever list it is from, so the process is
// always computed in SI. Rows are 1-based, and row 0, the spin box's value for an empty list,
// yields nullopt.
std::optional<MoistAirProperties> CProcessDialog::PointSI(int row) const {
    const CPointList& list = IsEnglish() ? m_doc.m_englishPoints : m_doc.m_siPoints;
    if (row < 1 || row > static_cast<int>(list.GetCount()))
        return std::nullopt;
    // A copy, so the conversion below leaves the document's own point in its units. Row 1 is
    // element 0.
    MoistAirProperties r = list.GetAt(static_cast<std::size_t>(row - 1))->m_properties;
    if (IsEnglish())
        m_calculator.ConvertEnglishToSI(r);
    return r;
}

void CProcessDialog::FillFlowUnits(QComboBox* combo) {
    if (!combo)
        return;
    // Clearing and refilling changes the current index; without the blocker each change would
    // start Recompute() on a half-filled list. The first unit of the system ends up selected.
    const QSignalBlocker quiet(combo);
    combo->clear();
    if (IsEnglish())
        for (const FlowUnitChoice& u : kEnglishFlowUnits)
            combo->addItem(QString::fromUtf8(u.text));
    else
        for (const FlowUnitChoice& u : kSIFlowUnits)
            combo->addItem(QString::fromUtf8(u.text));
}

// Fits the row and flow fields to the chosen list. It leaves the target fields to UpdateMode(), so
// the two are called as a pair, this one first.
void CProcessDialog::UpdateSystem() {
    const int count = PointCount();
    // m_rowB is null for the kinds with one entering point and is skipped.
    for (QSpinBox* spin : {m_rowA, m_rowB}) {
        if (!spin)
            continue;
        const QSignalBlocker quiet(spin);
        // An empty list gives the range 0 to 0, and row 0 makes PointSI() report no point.
        // Otherwise a row too large for the new list is pulled back: row 7 becomes 3 in a list of
        // three.
        spin->setRange(count > 0 ? 1 : 0, count);
        spin->setSuffix(QStringLiteral(" of %1").arg(count));
    }
    FillFlowUnits(m_flowUnitA);
    FillFlowUnits(m_flowUnitB);
    // Only an empty field gets the default, so a flow the user has typed survives a change of
    // system.
    if (m_flowA->text().isEmpty())
        m_flowA->setText(QStringLiteral("1"));
    if (m_flowB && m_flowB->text().isEmpty())
        m_flowB->setText(QStringLiteral("1"));
}

ProcessMode CProcessDialog::Mode() const {
    return m_mode ? static_cast<ProcessMode>(m_mode->currentData().toInt()) : ProcessMode::None;
}

// Names the target fields and their units for the chosen mode and system. It never touches the
// typed values, so it can be called again at any time.
void CProcessDialog::UpdateMode() {
    if (!m_mode)
        return;
    const bool en = IsEnglish();
    // An empty text means the mode has no use for the row, and hides all three of its widgets.
    auto set = [&](QLabel* label, QLabel* unit, QLineEdit* edit, const QString& text,
                   const QString& unitText) {
        const bool used = !text.isEmpty();
        label->setVisible(used);
        unit->setVisible(used);
        edit->setVisible(used);
        label->setText(text);
        unit->setText(unitText);
    };
    const QString temp = QString::fromUtf8(UnitOf(FigureUnit::Temperature, en));
    const QString ratio = QString::fromUtf8(UnitOf(FigureUnit::HumidityRatio, en));
    switch (Mode()) {
    case ProcessMode::ToTdb:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Leaving Tdb:"), temp);
        set(m_label2, m_unit2, m_value2, QString(), QString());
        break;
    case ProcessMode::ByHeatRate:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Heat rate to the air:"),
            QString::fromUtf8(UnitOf(FigureUnit::HeatRate, en)));
        set(m_label2, m_unit2, m_value2, QString(), QString());
        break;
    case ProcessMode::LeavingTdbRH:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Leaving Tdb:"), temp);
        set(m_label2, m_unit2, m_value2, QStringLiteral("Leaving RH:"), QStringLiteral("%"));
        break;
    case ProcessMode::LeavingTdbW:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Leaving Tdb:"), temp);
        set(m_label2, m_unit2, m_value2, QStringLiteral("Leaving W:"), ratio);
        break;
    case ProcessMode::AdpBf:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Apparatus dew point:"), temp);
        set(m_label2, m_unit2, m_value2, QStringLiteral("Bypass factor:"), QStringLiteral("(0 to 1)"));
        break;
    case ProcessMode::ToRH:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Leaving RH:"), QStringLiteral("%"));
        set(m_label2, m_unit2, m_value2, QString(), QString());
        break;
    case ProcessMode::ByEfficiency:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Saturation efficiency:"), QStringLiteral("%"));
        set(m_label2, m_unit2, m_value2, QString(), QString());
        break;
    case ProcessMode::ToW:
        set(m_label1, m_unit1, m_value1, QStringLiteral("Leaving W:"), ratio);
        set(m_label2, m_unit2, m_value2, QString(), QString());
        break;
    default:
        break;
    }
    if (m_steamSupply) {
        const bool pressure = m_steamSupply->currentIndex() == 0;
        m_steamLabel->setText(pressure ? QStringLiteral("Steam pressure:")
                                       : QStringLiteral("Steam enthalpy:"));
        m_steamUnit->setText(pressure ? (en ? QStringLiteral("psi") : QStringLiteral("bar"))
                                      : QString::fromUtf8(UnitOf(FigureUnit::SpecificEnthalpy, en)));
    }
}

void CProcessDialog::ShowState(QLabel* label, int row) {
    if (!label)
        return;
    // The state comes in SI units and is turned back for display, so the text has one source for
    // both systems.
    const auto p = PointSI(row);
    if (!p) {
        label->setText(QStringLiteral("(no point)"));
        return;
    }
    const bool en = IsEnglish();
    // RH is held as a fraction and shown in percent, 0.5 as 50. P is held in MPa and shown as psi
    // or bar. All six texts go into a single arg() call, which replaces the markers in one pass
    // and so can't take a '%' within a text for a marker.
    label->setText(QStringLiteral("Tdb %1 %2, RH %3 %, W %4, P %5 %6")
                       .arg(FigureText(process_units::Shown(FigureUnit::Temperature, p->Tdb, en)),
                            QString::fromUtf8(UnitOf(FigureUnit::Temperature, en)), FigureText(p->RH * 100.0),
                            FigureText(p->W),
                            FigureText(en ? p->P * units::kMPaToPsi : p->P * units::kBarPerMPa),
                            en ? QStringLiteral("psi") : QStringLiteral("bar")));
}

// Reads a flow and converts it to kg/s of dry air or m³/s, as the unit's kind says. On failure it
// sets error to a full sentence with its period, which Recompute() shows unchanged.
std::optional<AirFlow> CProcessDialog::Flow(QLineEdit* edit, QComboBox* unit, QString& error) const {
    const auto v = ParseUserNumber(edit->text());
    if (!v) {
        error = QStringLiteral("Enter the air flow as a number.");
        return std::nullopt;
    }
    // A combo box without a selection gives -1, which the clamp turns into the first unit. The
    // limits 1 and 3 are the last indexes of the two tables.
    const int i = unit->currentIndex();
    const FlowUnitChoice& u = IsEnglish() ? kEnglishFlowUnits[std::max(0, std::min(i, 1))]
                                          : kSIFlowUnits[std::max(0, std::min(i, 3))];
    return AirFlow{u.kind, *v * u.toSI};
}

// Reads the fields from top to bottom and stops at the first one that gives no value, so the
// message names one problem at a time. Success needs each of them plus a process that RunProcess()
// accepts.
bool CProcessDialog::Recompute() {
    m_ok = false;
    // The old figures go first, so a failure never leaves figures on show that don't belong to the
    // fields.
    m_figures->setRowCount(0);
    ShowState(m_stateA, RowA());
    ShowState(m_stateB, RowB());
    const bool en = IsEnglish();
    // Each failure leaves through here: the reason is shown, OK is disabled, and the false it
    // returns becomes Recompute()'s own result.
    auto fail = [&](const QString& text) {
        m_messageText = text;
        m_message->setText(text);
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        return false;
    };
    const auto a = PointSI(RowA());
    // An empty list and a bad row need different advice: calculate a state first, or choose
    // another row.
    if (!a)
        return fail(PointCount() == 0 ? QStringLiteral("There are no %1 points yet: calculate a state first.")
                                            .arg(en ? QStringLiteral("English") : QStringLiteral("SI"))
                                      : QStringLiteral("Choose the entering point by its row number."));
    ProcessInput in;
    in.kind = m_kind;
    in.mode = Mode();
    in.entering = *a;
    QString error;
    const auto flow = Flow(m_flowA, m_flowUnitA, error);
    if (!flow)
        return fail(error);
    in.flow = *flow;
    if (m_rowB) {
        const auto b = PointSI(RowB());
        if (!b)
            return fail(QStringLiteral("Choose the second point by its row number."));
        in.other = *b;
    }
    if (m_flowB) {
        const auto fb = Flow(m_flowB, m_flowUnitB, error);
        if (!fb)
            return fail(error);
        in.otherFlow = *fb;
    }
    // On failure it leaves a text without its period, and the callers add it. chopped(1) drops the
    // label's colon, so "Leaving RH:" gives "Enter a value for Leaving RH".
    auto value = [&](QLineEdit* edit, QLabel* label, double& out) {
        const auto v = ParseUserNumber(edit->text());
        if (!v) {
            error = QStringLiteral("Enter a value for %1").arg(label->text().chopped(1));
            return false;
        }
        out = *v;
        return true;
    };
    auto temperature = [&](double v) {
        return en ? units::FahrenheitToKelvin(v) : units::CelsiusToKelvin(v);
    };
    if (m_mode) {
        double v1 = 0.0;
        double v2 = 0.0;
        if (!value(m_value1, m_label1, v1))
            return fail(error + QStringLiteral("."));
        // isVisible() is false for any child until the dialog itself is shown, as in the
        // constructor's first Recompute(). The modes with two values are therefore also named
        // here, or their second field would go unread and count as 0.
        const bool second = m_value2->isVisible() || in.mode == ProcessMode::LeavingTdbRH ||
                            in.mode == ProcessMode::LeavingTdbW || in.mode == ProcessMode::AdpBf;
        if (second && !value(m_value2, m_label2, v2))
            return fail(error + QStringLiteral("."));
        // Brings the typed values to what the process takes: temperatures in kelvin and
        // percentages as fractions, so 50 % becomes 0.5. W and the bypass factor are ratios and
        // pass unchanged in both systems.
        switch (in.mode) {
        case ProcessMode::ToTdb:
            in.value1 = temperature(v1);
            break;
        case ProcessMode::ByHeatRate:
            // In SI the heat rate is passed on as typed, in the unit shown beside the field; only
            // the English one is converted.
            in.value1 = en ? process_units::FromEnglish(FigureUnit::HeatRate, v1) : v1;
            break;
        case ProcessMode::LeavingTdbRH:
            in.value1 = temperature(v1);
            in.value2 = v2 / 100.0;
            break;
        case ProcessMode::LeavingTdbW:
            in.value1 = temperature(v1);
            in.value2 = v2;
            break;
        case ProcessMode::AdpBf:
            in.value1 = temperature(v1);
            in.value2 = v2;
            break;
        case ProcessMode::ToRH:
        case ProcessMode::ByEfficiency:
            in.value1 = v1 / 100.0;
            break;
        case ProcessMode::ToW:
            in.value1 = v1;
            break;
        default:
            break;
        }
    }
    if (m_steamSupply) {
        const auto sv = ParseUserNumber(m_steamValue->text());
        if (!sv)
            return fail(QStringLiteral("Enter the steam's %1.")
                            .arg(m_steamSupply->currentIndex() == 0 ? QStringLiteral("pressure")
                                                                    : QStringLiteral("enthalpy")));
        if (m_steamSupply->currentIndex() == 0) {
            in.steam = SteamSupply::SaturatedAtPressure;
            // The pressure is typed in psi or bar, as UpdateMode() labels it, and is passed on in
            // MPa.
            in.steamValue = en ? units::PsiToMPa(*sv) : units::BarToMPa(*sv);
        } else {
            in.steam = SteamSupply::GivenEnthalpy;
            in.steamValue = en ? process_units::FromEnglish(FigureUnit::SpecificEnthalpy, *sv) : *sv;
        }
    }
    // Up to here a field has only been checked for being a finite number. Whether the values make
    // a possible process is decided by this call, and its failure is put into words for the units
    // in use.
    const ProcessResult r = RunProcess(m_calculator, in);
    if (!r.ok)
        return fail(QString::fromStdString(ProcessMessage(r.failure, en)));
    // Stored only on success, so after a failed run these still hold the last good process. That
    // is why callers must look at the returned value before using them.
    m_input = in;
    m_result = r;
    m_ok = true;
    const auto rows = ProcessFigureRows(in, r, en);
    m_figures->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        for (int c = 0; c < 3; ++c) {
            // The table owns its items once they are set, and the setRowCount(0) at the start of
            // the next run deletes them.
            auto* item = new QTableWidgetItem(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)]);
            if (c == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_figures->setItem(i, c, item);
        }
    m_messageText.clear();
    m_message->clear();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
    return true;
}

bool CProcessDialog::Apply() {
    // Computes again from the fields, so that what is stored matches what they hold now, even if
    // Apply() is called without the OK button.
    if (!Recompute())
        return false;
    CProcessRecord record;
    record.english = IsEnglish();
    record.enteringRow = RowA();
    record.otherRow = RowB();
    record.input = m_input;
    record.result = m_result;
    // The leaving state becomes a point of the same list, and the process is kept: one step of
    // the undo history.
    MoistAirProperties leaving = m_result.leaving;
    // The result is in SI, but a point of the English list is kept in English units. Only this
    // copy is converted; record.result was copied before and stays in SI.
    if (record.english)
        m_calculator.ConvertSIToEnglish(leaving);
    CPointHistory::AddProcess(m_doc, record, leaving);
    return true;
}

void CProcessDialog::accept() {
    // Without a result the dialog stays open, with the reason in its message.
    if (Apply())
        QDialog::accept();
}
