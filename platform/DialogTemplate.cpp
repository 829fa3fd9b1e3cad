/*
 * Turns the items of a dialog template into placed and connected child widgets. Build settles the
 * font and base units first, since placement scales by them, then takes each item in template
 * order through CreateControl, PlaceControl and LinkControl. Links carries the open radio group
 * and the waiting label from one item to the next, so item order matters. The lookups read the
 * tables that LinkControl fills. Pointers into the template are kept, so the template must outlive
 * the use of this object.
 */
#include "platform/DialogTemplate.h"

#include "platform/CGridCtrl.h"
#include "platform/CHyperLink.h"
#include "platform/CNumericEdit.h"
#include "res/Images.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

/// A group box whose mnemonic focuses the next control in tab order, as dialog group boxes do
/// (the controls it frames are its siblings, not its children).
class DialogGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // The focus chain is a ring, so the walk ends at the first suitable sibling or on coming back
    // to this box. The shortcut counts as handled even if no sibling qualifies.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            for (QWidget* next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
                // Testing for TabFocus also skips controls that PlaceControl limited to ClickFocus
                // because their item has no TabStop.
                if (next->parentWidget() == parentWidget() && next->isEnabled() &&
                    next->isVisibleTo(parentWidget()) && (next->focusPolicy() & Qt::TabFocus)) {
                    next->setFocus(Qt::ShortcutFocusReason);
                    break;
                }
            }
            return true;
        }
        return QGroupBox::event(event);
    }
};

// PlaceControl and LinkControl share this test, so a label's mnemonic is not attached to a kind
// whose focus policy is NoFocus.
bool TakesFocus(res::ControlKind kind) {
    using K = res::ControlKind;
    return kind != K::Static && kind != K::GroupBox && kind != K::Icon;
}

// Used for widgets from the factory, whose class is known only at run time. A class with no text
// of its own keeps the text as its window title, where it can be read back.
void SetControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else {
        control->setWindowTitle(text);
    }
}

// The icon resource named by a template's icon item (its text is the resource number).
QIcon TemplateIcon(const char* text) {
    // toInt yields 0 for text that is not a number. If the lookup gives a null icon, the
    // application's window icon is shown instead.
    const int id = QByteArray(text).toInt();
    const QIcon icon = res::LoadIcon(id);
    return icon.isNull() ? QApplication::windowIcon() : icon;
}

} // namespace

QFont DialogFont(const res::DialogTemplate& dialog) {
    // "MS Sans Serif" is not on this system: take the nearest metric-compatible sans-serif.
    const QStringList families = QFontDatabase::families();
    QString family;
    // The template's own font is tried first, then the substitutes in order. If none is installed,
    // the family stays unset and the SansSerif hint leaves the choice to Qt.
    for (const char* candidate :
         {dialog.fontName, "Microsoft Sans Serif", "Liberation Sans", "Arial", "Helvetica", "DejaVu Sans"}) {
        const QString name = QString::fromUtf8(candidate);
        if (families.contains(name, Qt::CaseInsensitive)) {
            family = name;
            break;
        }
    }
    QFont font;
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(dialog.fontPointSize > 0 ? dialog.fontPointSize : 8);
    return font;
}

// Adding 26, half of 52, before the integer division does the rounding: letters spanning 338
// pixels give 364 / 52 = 7, where plain division would give 6.
QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width of the 52 letters, rounded to the nearest pixel.
    const int width = (metrics.horizontalAdvance(letters) + 26) / 52;
    // A base unit of 0 would collapse every mapped rectangle, so both are at least 1.
    return QSize(std::max(1, width), std::max(1, metrics.height()));
}

// Both edges are mapped and the size is their difference, so neighbours stay flush after rounding.
// With a base width of 7, x = 3 and width 3 give edges 5 and 11, a width of 6, and a control at x
// = 6 also starts at 11. Scaling the width alone would give 5 and leave a gap.
QRect MapDialogRect(const QRect& du, const QSize& base) {
    auto mapX = [&](int value) { return int(std::lround(value * base.width() / 4.0)); };
    auto mapY = [&](int value) { return int(std::lround(value * base.height() / 8.0)); };
    const int left = mapX(du.x());
    const int top = mapY(du.y());
    return QRect(left, top, mapX(du.x() + du.width()) - left, mapY(du.y() + du.height()) - top);
}

void CDialogControls::Build(const res::DialogTemplate& dialog, QWidget* parent,
                            const ControlFactory& factory) {
    // Build adds to the tables without clearing them, so it is meant to run once per object.
    m_template = &dialog;
    m_font = DialogFont(dialog);
    parent->setFont(m_font);
    m_baseUnits = DialogBaseUnits(m_font);
    parent->setWindowTitle(QString::fromUtf8(dialog.caption));

    Links links;
    for (const res::DialogItem& item : dialog.items) {
        QWidget* control = CreateControl(item, parent, factory);
        PlaceControl(item, control);
        LinkControl(item, control, parent, links);
    }

    // List data from the template.
    for (const res::DialogListData& list : dialog.listData) {
        // Lists refer to controls by identifier, so they are filled once all controls exist. An
        // identifier that does not lead to a combo box is passed over.
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(list.controlId))) {
            for (const char* entry : list.entries) {
                combo->addItem(QString::fromUtf8(entry));
            }
        }
    }

    const QSize size = TemplateSize();
    if (parent->width() < size.width() || parent->height() < size.height()) {
        // Each dimension grows on its own: a 300 x 500 parent with a 400 x 200 template becomes
        // 400 x 500.
        parent->resize(parent->size().expandedTo(size));
    }
}

QWidget* CDialogControls::CreateControl(const res::DialogItem& item, QWidget* parent,
                                        const ControlFactory& factory) {
    using K = res::ControlKind;
    const QString text = QString::fromUtf8(item.text ? item.text : "");
    // An empty factory and one that returns nullptr both lead to the standard widget below.
    QWidget* control = factory ? factory(item, parent) : nullptr;
    if (!control) {
        switch (item.kind) {
        case K::GroupBox:
            control = new DialogGroupBox(text, parent);
            break;
        case K::RadioButton:
            control = new QRadioButton(text, parent);
            break;
        case K::CheckBox:
            control = new QCheckBox(text, parent);
            break;
        case K::Static: {
            auto* label = new QLabel(text, parent);
            // Without this, QLabel would guess the format and could render text that looks like
            // markup as rich text.
            label->setTextFormat(Qt::PlainText);
            Qt::Alignment horizontal = Qt::AlignLeft;
            if (item.style & res::Centered) {
                horizontal = Qt::AlignHCenter;
            } else if (item.style & res::RightAligned) {
                horizontal = Qt::AlignRight;
            }
            label->setAlignment(horizontal | Qt::AlignVCenter);
            control = label;
            break;
        }
        case K::Icon: {
            auto* label = new QLabel(parent);
            label->setPixmap(TemplateIcon(item.text).pixmap(32, 32));
            control = label;
            break;
        }
        case K::Edit:
            control = new QLineEdit(text, parent);
            break;
        case K::NumericEdit: {
            auto* edit = new CNumericEdit(parent);
            edit->setText(text);
            control = edit;
            break;
        }
        case K::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            control = combo;
            break;
        }
        case K::PushButton: {
            auto* button = new QPushButton(text, parent);
            // Inside a QDialog, a focused auto-default button takes over the Enter key. Turning
            // that off on both branches keeps Enter with the button the template marks as default.
            if (item.style & res::DefaultButton) {
                button->setDefault(true);
                button->setAutoDefault(false);
                m_defaultButton = button;
            } else {
                button->setAutoDefault(false);
            }
            control = button;
            break;
        }
        case K::HyperLink: {
            auto* link = new CHyperLink(text, parent);
            link->SetCentered((item.style & res::Centered) != 0);
            control = link;
            break;
        }
        case K::Custom: {
            // A custom item of another class, or with no class name, becomes a plain QWidget that
            // holds the place and identifier.
            if (item.className && QByteArray(item.className) == "GridCtrl") {
                control = new CGridCtrl(parent);
            } else {
                control = new QWidget(parent);
            }
            break;
        }
        }
    } else {
        // The geometry set later is relative to the parent, so a widget the factory created
        // elsewhere is moved under it first.
        if (control->parentWidget() != parent) {
            control->setParent(parent);
        }
        SetControlText(control, text);
        // Only the pointer is recorded here; the widget's own default state is left as the factory
        // set it.
        if (item.kind == K::PushButton && (item.style & res::DefaultButton)) {
            m_defaultButton = control;
        }
    }
    return control;
}

void CDialogControls::PlaceControl(const res::DialogItem& item, QWidget* control) const {
    using K = res::ControlKind;
    // Geometry. A drop-down list's template height is the extent of its open list: the
    // closed box takes the height of an edit line and the rest sets the visible entries.
    QRect pixels = MapDialogRect(QRect(item.x, item.y, item.cx, item.cy));
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // 13 dialog units is the closed height. With a base height of 13 that is 21 pixels, and a
        // template height of 60 units at y = 0 is 98 pixels. Rows are 13 + 2 = 15 pixels, so (98 -
        // 21) / 15 shows 5 entries.
        const int closedHeight = MapDialogRect(QRect(0, 0, 0, 13)).height();
        const int itemHeight = QFontMetrics(m_font).height() + 2;
        combo->setMaxVisibleItems(std::max(1, (pixels.height() - closedHeight) / itemHeight));
        pixels.setHeight(closedHeight);
    }
    if (item.kind == K::Icon) {
        pixels.setSize(QSize(32, 32)); // an icon shows at its own size, as in a dialog
    }
    control->setGeometry(pixels);
    // Items with identifier -1 all get the same object name, so the name is unique only for
    // addressable controls.
    control->setObjectName(QStringLiteral("idc_%1").arg(item.id));
    if (!TakesFocus(item.kind)) {
        control->setFocusPolicy(Qt::NoFocus);
    } else if (!(item.style & res::TabStop) && item.kind != K::RadioButton) {
        // Without TabStop a control still takes the focus by mouse but leaves the Tab order. Radio
        // buttons are exempt and keep their Qt policy.
        control->setFocusPolicy(Qt::ClickFocus);
    }
    if (item.style & res::Disabled) {
        control->setEnabled(false);
    }
    // The explicit call is needed for showing too: Qt hides a widget on setParent, and a child
    // added to a parent already on screen starts hidden.
    control->setVisible(!(item.style & res::Hidden));
}

void CDialogControls::LinkControl(const res::DialogItem& item, QWidget* control, QWidget* parent,
                                  Links& links) {
    using K = res::ControlKind;
    // A group is an unbroken run of radio buttons. For the sequence radio, radio, edit, radio, the
    // edit closes the first group and the last button opens a second one, even without
    // StartsGroup.
    if (item.style & res::StartsGroup || item.kind != K::RadioButton) {
        links.radioGroup = nullptr;
    }
    if (item.kind == K::RadioButton) {
        if (auto* radio = qobject_cast<QAbstractButton*>(control)) {
            if (!links.radioGroup) {
                // Qt makes radio buttons under one parent mutually exclusive by default, so
                // without separate groups a choice in one would clear the others. The parent owns
                // the group object.
                links.radioGroup = new QButtonGroup(parent);
                links.radioGroup->setExclusive(true);
            }
            links.radioGroup->addButton(radio, item.id);
            m_radioGroups[item.id] = links.radioGroup;
        }
    }

    // A label's mnemonic focuses the next control that takes the focus.
    if (links.pendingLabel && TakesFocus(item.kind)) {
        links.pendingLabel->setBuddy(control);
        links.pendingLabel = nullptr;
    }
    if (item.kind == K::Static) {
        const QString text = QString::fromUtf8(item.text ? item.text : "");
        // The label waits past items that take no focus, such as icons. If another label with a
        // mnemonic comes first, it replaces this one, which then gets no buddy.
        if (auto* label = qobject_cast<QLabel*>(control); label && text.contains(u'&')) {
            links.pendingLabel = label;
        }
    }

    // Both vectors grow together, one entry per item; ItemOf relies on equal indices.
    m_controls.push_back(control);
    m_items.push_back(&item);
    if (item.id != -1) {
        // emplace keeps the first entry, so if two items share an identifier, GetDlgItem returns
        // the earlier one.
        m_byId.emplace(item.id, control);
    }
}

QWidget* CDialogControls::GetDlgItem(int id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

QButtonGroup* CDialogControls::RadioGroup(int radioId) const {
    const auto it = m_radioGroups.find(radioId);
    return it == m_radioGroups.end() ? nullptr : it->second;
}

const res::DialogItem* CDialogControls::ItemOf(const QWidget* control) const {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] == control) {
            return m_items[i];
        }
    }
    return nullptr;
}

QSize CDialogControls::TemplateSize() const {
    if (!m_template) {
        // Before Build there is no template, and the result is an invalid QSize.
        return {};
    }
    return MapDialogRect(QRect(0, 0, m_template->cx, m_template->cy)).size();
}
