// Turns a dialog template of res/ into child widgets: dialog units become pixels through the
// dialog font's average character size, controls are found by identifier, auto radio buttons
// form one button group per template group, and a label's mnemonic focuses the next control.
#pragma once

#include "res/ResourceData.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <functional>
#include <map>
#include <vector>

class QButtonGroup;
class QLabel;
class QWidget;

/// The font the dialogs are drawn in: the nearest sans-serif of the system to the dialog font,
/// "MS Sans Serif" 8 pt.
QFont DialogFont(const res::DialogTemplate& dialog);

/// The dialog base units of a font in pixels: the average character width (of the 52 letters)
/// and the character height.
QSize DialogBaseUnits(const QFont& font);

/// Converts dialog units to pixels: x = du * baseX / 4, y = du * baseY / 8 (rounded).
QRect MapDialogRect(const QRect& dialogUnits, const QSize& baseUnits);

/// Makes the widget of one template item; return nullptr to let the builder make the standard one.
/// The program uses it for controls of its own classes (the drawn group boxes, for instance).
using ControlFactory = std::function<QWidget*(const res::DialogItem& item, QWidget* parent)>;

/// The controls built from one template inside a parent widget.
class CDialogControls {
public:
    /// Creates every control of `dialog` as a child of `parent`, placed in pixels, in the
    /// template's tab order, with the template's texts and list entries. The parent gets the
    /// dialog font and, unless it is larger already, the template's size.
    void Build(const res::DialogTemplate& dialog, QWidget* parent, const ControlFactory& factory = {});

    /// The control with that identifier, or nullptr (IDC_STATIC items are not addressable).
    QWidget* GetDlgItem(int id) const;
    /// The same, cast to a widget class; nullptr if the control is of another class.
    template <class T>
    T* GetDlgItemAs(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    /// The button group of a radio button's group, or nullptr.
    QButtonGroup* RadioGroup(int radioId) const;
    /// Every control, in template order (statics too).
    const std::vector<QWidget*>& Controls() const { return m_controls; }
    /// The template item a control was made from, or nullptr.
    const res::DialogItem* ItemOf(const QWidget* control) const;

    QFont Font() const { return m_font; }
    QSize BaseUnits() const { return m_baseUnits; }
    /// The template's client size in pixels.
    QSize TemplateSize() const;
    QRect MapDialogRect(const QRect& dialogUnits) const { return ::MapDialogRect(dialogUnits, m_baseUnits); }
    /// The default push button, or nullptr.
    QWidget* DefaultButton() const { return m_defaultButton; }

private:
    /// What links one control to those before it: the open radio group, and a label waiting for
    /// the next control that takes the focus.
    struct Links {
        QButtonGroup* radioGroup = nullptr;
        QLabel* pendingLabel = nullptr;
    };
    /// The widget of one item, from the factory or the standard one of its kind, with its text.
    QWidget* CreateControl(const res::DialogItem& item, QWidget* parent, const ControlFactory& factory);
    /// Geometry in pixels, object name, focus policy, enabled and visible state from the template.
    void PlaceControl(const res::DialogItem& item, QWidget* control) const;
    /// The radio group, the label buddy, and the lookup of the control by identifier.
    void LinkControl(const res::DialogItem& item, QWidget* control, QWidget* parent, Links& links);

    const res::DialogTemplate* m_template = nullptr;
    QFont m_font;
    QSize m_baseUnits;
    std::vector<QWidget*> m_controls;
    std::vector<const res::DialogItem*> m_items;
    std::map<int, QWidget*> m_byId;
    std::map<int, QButtonGroup*> m_radioGroups;
    QWidget* m_defaultButton = nullptr;
};
