// The state of one print job of a CGridCtrl, from OnBeginPrinting to OnEndPrinting. Only the
// grid's own sources include this (the constructor and destructor own it, the printing fills it).
#pragma once

#include "platform/CGridCtrl.h"

#include <QFont>
#include <QRect>

/// Heights of the header and footer bands in device pixels (text line, gap and rule).
struct GridPrintBands {
    int header;
    int footer;
    int lineHeight;
    int boldLineHeight;
};

struct CGridCtrl::PrintState {
    QFont font; ///< header and footer
    QFont boldFont;
    QFont cellFont; ///< the cells: the printer font, scaled with the table when it is fitted to the width
    GridPrintPlan plan;
    GridPrintBands bands{};
    QRect pageRect;
};
