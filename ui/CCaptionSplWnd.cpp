/*
 * Draws the splitter flat in system colours, fixes row 0 before the base class handles a resize,
 * and accepts mouse presses and moves itself so that they start no drag.
 */
#include "ui/CCaptionSplWnd.h"

#include "platform/PlatformTypes.h"
#include "ui/FlatDraw.h"

#include <QMouseEvent>
#include <QPainter>

CCaptionSplWnd::CCaptionSplWnd(QWidget* parent)
    : CSplWnd(parent), m_clrShadow(GetSysColor(COLOR_BTNSHADOW)), m_clrFace(GetSysColor(COLOR_BTNFACE)) {}

void CCaptionSplWnd::OnDrawSplitter(QPainter* dc, ESplitType type, const QRect& rect) {
    // Without a painter there is nothing to draw on, so the area is only marked for repainting.
    if (dc == nullptr) {
        update(rect);
        return;
    }
    if (type == splitBorder) {
        Draw3dRect(*dc, rect, m_clrFace, m_clrFace);
        Draw3dRect(*dc, rect.adjusted(1, 1, -1, -1), m_clrShadow, m_clrShadow);
        return;
    }
    dc->fillRect(rect, m_clrFace);
}

void CCaptionSplWnd::resizeEvent(QResizeEvent* event) {
    if (GetRowCount() > 0) {
        SetRowInfo(0, kCaptionHeight, kCaptionHeight);
    }
    CSplWnd::resizeEvent(event);
}

void CCaptionSplWnd::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CCaptionSplWnd::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
