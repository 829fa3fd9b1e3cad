/*
 * Translates Windows-style numeric codes into Qt values: system colour indices into colours of the
 * application palette, and DT_ flags into alignments. Nothing is cached, so a palette change shows
 * at the next GetSysColor call.
 */
#include "platform/PlatformTypes.h"

#include <QApplication>
#include <QPalette>

QColor GetSysColor(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW:
        return palette.color(QPalette::Base);
    case COLOR_WINDOWTEXT:
        return palette.color(QPalette::Text);
    case COLOR_HIGHLIGHT:
        return palette.color(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT:
        return palette.color(QPalette::HighlightedText);
    case COLOR_BTNFACE:
        return palette.color(QPalette::Button);
    case COLOR_BTNSHADOW:
        // The classic button shadow; the palette's Mid is often lighter than a shadow reads.
        return QColor(128, 128, 128);
    case COLOR_GRAYTEXT:
        // The Disabled group is named explicitly, because the plain lookup would return the normal
        // text colour.
        return palette.color(QPalette::Disabled, QPalette::Text);
    case COLOR_BTNTEXT:
        return palette.color(QPalette::ButtonText);
    case COLOR_BTNHIGHLIGHT:
        return palette.color(QPalette::Light);
    case COLOR_3DDKSHADOW:
        return palette.color(QPalette::Shadow);
    case COLOR_3DLIGHT:
        return palette.color(QPalette::Midlight);
    default:
        return palette.color(QPalette::Window);
    }
}

// DT_LEFT and top are the absence of other flags, so they are the fallbacks. DT_RIGHT |
// DT_VCENTER, 0x0006, gives right and vertically centred; if DT_CENTER is set too, it wins over
// DT_RIGHT.
Qt::Alignment AlignmentFromFormat(unsigned format) {
    Qt::Alignment alignment;
    if (format & DT_CENTER) {
        alignment |= Qt::AlignHCenter;
    } else if (format & DT_RIGHT) {
        alignment |= Qt::AlignRight;
    } else {
        alignment |= Qt::AlignLeft;
    }
    if (format & DT_VCENTER) {
        alignment |= Qt::AlignVCenter;
    } else if (format & DT_BOTTOM) {
        alignment |= Qt::AlignBottom;
    } else {
        alignment |= Qt::AlignTop;
    }
    return alignment;
}
