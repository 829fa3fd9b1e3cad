// The platform layer's small value types, on Qt: colours as RGB
// triples, system colours, text format flags and show states.
#pragma once

#include <QColor>

/// A colour given as red, green, blue (0..255 each).
inline QColor RGB(int r, int g, int b) {
    return QColor(r, g, b);
}

/// System colour indices; GetSysColor maps them onto the application palette.
enum SysColorIndex : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};

/// The colour of a system colour index from the application palette (the classic desktop values
/// where the palette has no equivalent, e.g. the button-shadow grey RGB(128, 128, 128)).
QColor GetSysColor(int index);

/// Text format flags of cells and drawn text.
enum DrawTextFormat : unsigned {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};

/// Qt alignment of a DT_ format (horizontal and vertical parts).
Qt::Alignment AlignmentFromFormat(unsigned format);

/// Show states for opening addresses.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
