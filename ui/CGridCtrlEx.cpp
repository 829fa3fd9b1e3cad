/*
 * Keeps the horizontal scroll bar hidden and lets an owner's callback write rows just before they
 * are painted. Each paint works out the grid rows in view, passes them to the filler if one is
 * set, and then lets the base class draw.
 */
#include "ui/CGridCtrlEx.h"

#include <QScrollBar>

CGridCtrlEx::CGridCtrlEx(QWidget* parent) : CGridCtrl(parent, 0, 0, 0, 0) {
    ShowHorzScrollBar(false);
}

// Whatever the base does when the size changes, the horizontal bar stays hidden.
void CGridCtrlEx::resizeEvent(QResizeEvent* event) {
    CGridCtrl::resizeEvent(event);
    ShowHorzScrollBar(false);
}

void CGridCtrlEx::VisibleRows(int& first, int& last) const {
    const int fixed = GetFixedRowCount();
    const int modelRows = GetRowCount() - fixed;
    first = 1;
    last = 0;
    if (modelRows <= 0) {
        return;
    }
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1);
    // rowAt() counts without the fixed rows and gives -1 where no row lies. With one fixed row and
    // five others that end above the viewport's bottom, the result is 1 to 5.
    first = (top < 0 ? 0 : top) + fixed;
    last = (bottom < 0 ? modelRows - 1 : bottom) + fixed;
}

void CGridCtrlEx::paintEvent(QPaintEvent* event) {
    if (m_filler) {
        int first = 0;
        int last = 0;
        VisibleRows(first, last);
        if (first <= last) {
            m_filler(first, last);
        }
    }
    CGridCtrl::paintEvent(event);
}
