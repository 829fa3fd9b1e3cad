#include "ui/CGridCtrlEx.h"

CGridCtrlEx::CGridCtrlEx(QWidget* parent) : CGridCtrl(parent, 0, 0, 0, 0) {
    ShowHorzScrollBar(false);
}

// Whatever the base does when the size changes, the horizontal bar stays hidden.
void CGridCtrlEx::resizeEvent(QResizeEvent* event) {
    CGridCtrl::resizeEvent(event);
    ShowHorzScrollBar(false);
}
