// The program's resources as data: dialog templates, menu, accelerator table, toolbar layout and
// the string table. Texts are UTF-8. Standard C++ only; the widget side (platform/) turns these
// tables into windows.
#pragma once

#include <cstdint>
#include <span>

namespace res {

// ---------------------------------------------------------------------------------------------
// Dialog templates

/// What kind of window a template item becomes.
enum class ControlKind : std::uint8_t {
    GroupBox,    ///< frame with a title (drawn behind the controls it frames; they are siblings)
    RadioButton, ///< automatic radio button; `StartsGroup` begins a new group
    CheckBox,    ///< automatic check box
    Static,      ///< static text; a '&' in it is a mnemonic that focuses the next control
    Icon,        ///< static icon; `text` holds the icon resource number as decimal text
    Edit,        ///< single-line edit
    NumericEdit, ///< single-line edit for numbers (CNumericEdit)
    ComboBox,    ///< drop-down list (not editable); the item height is the drop-down extent
    PushButton,  ///< push button; `DefaultButton` makes it the default
    HyperLink,   ///< static text shown as a link (CHyperLink)
    Custom,      ///< custom control; `className` names it ("GridCtrl" is a CGridCtrl)
};

/// Style flags of a template item (several may be combined).
enum ControlStyle : std::uint32_t {
    StyleNone = 0,
    StartsGroup = 1u << 0,    ///< first control of a group (radio groups, tab groups)
    TabStop = 1u << 1,        ///< reachable with Tab
    DefaultButton = 1u << 2,  ///< the default push button (Enter presses it)
    Centered = 1u << 3,       ///< text centred horizontally
    RightAligned = 1u << 4,   ///< text right-aligned
    VerticalScroll = 1u << 5, ///< a vertical scroll bar (drop-down lists)
    Sorted = 1u << 6,         ///< list entries sorted (never used by the program's lists)
    Border = 1u << 7,         ///< a thin border
    Disabled = 1u << 8,       ///< created disabled
    Hidden = 1u << 9,         ///< created hidden
    CenterImage = 1u << 10,   ///< image centred in its rectangle
    AutoHScroll = 1u << 11,   ///< edit scrolls horizontally as the user types
};

/// One control of a dialog template. Rectangles are in dialog units.
struct DialogItem {
    int id; ///< control identifier (IDC_STATIC for unnamed labels)
    ControlKind kind;
    const char* text;                ///< window text, UTF-8 ("" for none)
    int x, y, cx, cy;                ///< position and size in dialog units
    std::uint32_t style = StyleNone; ///< ControlStyle flags
    const char* className = nullptr; ///< window class of a Custom control
};

/// Initial entries of a list control, in order.
struct DialogListData {
    int controlId;
    std::span<const char* const> entries;
};

/// A dialog template: caption, size in dialog units, font, controls in tab order, list data.
struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;           ///< size in dialog units
    const char* fontName; ///< the dialog font ("MS Sans Serif")
    int fontPointSize;    ///< its size in points (8)
    std::span<const DialogItem> items;
    std::span<const DialogListData> listData;
};

/// The template with that identifier, or nullptr (IDD_ABOUTBOX, IDD_MAIN_PROPERTIES).
const DialogTemplate* FindDialogTemplate(int id);

// ---------------------------------------------------------------------------------------------
// Menu 130

/// One entry of a menu: a popup (with children), a command item or a separator.
struct MenuItem {
    enum Kind : std::uint8_t { Popup, Command, Separator };
    Kind kind;
    const char* text;                   ///< "&New\tCtrl+N"; the part after '\t' is the shortcut shown
    int commandId;                      ///< 0 for popups and separators
    std::span<const MenuItem> children; ///< popup entries
};

/// The top-level popups of the menu with that identifier (IDR_MAINFRAME); empty if unknown.
std::span<const MenuItem> FindMenu(int id);

// ---------------------------------------------------------------------------------------------
// Accelerator table 130

/// Modifier flags of an accelerator.
enum AccelModifier : std::uint8_t {
    AccelNone = 0,
    AccelCtrl = 1u << 0,
    AccelShift = 1u << 1,
    AccelAlt = 1u << 2,
};

/// Virtual keys used by the accelerator table (letters and digits are their ASCII codes).
enum VirtualKey : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21, ///< Page Up
    VK_NEXT = 0x22,  ///< Page Down
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F4 = 0x73,
    VK_F6 = 0x75,
};

/// One accelerator: virtual key, modifiers, command.
struct Accelerator {
    int virtualKey;         ///< VirtualKey or an upper-case ASCII letter ('N')
    std::uint8_t modifiers; ///< AccelModifier flags
    int commandId;
};

/// The entries of the accelerator table with that identifier (IDR_MAINFRAME); empty if unknown.
std::span<const Accelerator> FindAcceleratorTable(int id);

// ---------------------------------------------------------------------------------------------
// Toolbar 130

/// The toolbar's buttons in order; 0 is a separator. Button i (not counting separators) shows
/// image i of bitmap 130 (16 x 15 pixels each).
std::span<const int> FindToolbar(int id);

/// Size of one toolbar image in pixels.
inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;

// ---------------------------------------------------------------------------------------------
// String table

/// The UTF-8 text of a string resource, or nullptr when there is none.
const char* FindString(int id);

/// The document template's string: seven fields separated by '\n'.
inline constexpr const char* kDocTemplateString = "Tavrel\n\nTavrel\n\n\nTavrel.Document\nTavrel Document";

} // namespace res
