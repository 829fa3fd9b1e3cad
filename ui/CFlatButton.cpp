/*
 * Draws a flat icon button whose edge depends on two flags, m_hovering and m_pressed. A mouse move
 * starts a timer and CheckHover() then polls the pointer until it has left the button or the left
 * button is held, which stops the timer. Painting goes through the virtual DrawItem() and
 * DrawIcon(), and the raised hover edge is added last, over their result.
 */
#include "ui/CFlatButton.h"

#include "platform/PlatformTypes.h"
#include "ui/FlatDraw.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

CFlatButton::CFlatButton(QWidget* parent)
    : QAbstractButton(parent), m_clrHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_clrShadow(GetSysColor(COLOR_BTNSHADOW)), m_clrFace(GetSysColor(COLOR_BTNFACE)) {
    // Without tracking, move events would come only while a mouse button is held, and hovering
    // would never start the timer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_hoverTimer.setInterval(kHoverPeriodMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CFlatButton::CheckHover);
}

void CFlatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawItem(p, rect(), isDown(), !isEnabled());
    if (m_hovering && !m_pressed) {
        Draw3dRect(p, rect(), m_clrHighlight, m_clrShadow);
    }
}

void CFlatButton::DrawItem(QPainter& p, const QRect& r, bool selected, bool disabled) {
    p.fillRect(r, m_clrFace);
    if (selected) {
        Draw3dRect(p, r, m_clrShadow, m_clrHighlight);
    } else {
        // An edge in the face colour is invisible: this is the flat state. paintEvent() draws the
        // raised edge over it when hovering.
        Draw3dRect(p, r, m_clrFace, m_clrFace);
    }
    if (icon().isNull()) {
        return;
    }
    // Centred in the whole widget rather than in r: a 24-pixel width with a 16-pixel icon gives x
    // = 4, or 5 while held down.
    int x = (width() - m_cxImage) / 2;
    int y = (height() - m_cyImage) / 2;
    if (selected) {
        ++x;
        ++y;
    }
    DrawIcon(p, x, y, disabled);
}

namespace {
// The icon's shape (its opaque pixels) in one colour.
QPixmap Silhouette(const QPixmap& pixmap, const QColor& colour) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // SourceIn keeps the alpha of the pixels already there and replaces their colour, so
    // transparent parts stay transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), colour);
    p.end();
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}
} // namespace

void CFlatButton::DrawIcon(QPainter& p, int x, int y, bool disabled) {
    const QPixmap pixmap = icon().pixmap(QSize(m_cxImage, m_cyImage));
    const QRect target(x, y, m_cxImage, m_cyImage);
    if (!disabled) {
        p.drawPixmap(target, pixmap);
        return;
    }
    // Embossed: the shape in the highlight colour one pixel lower right, under it in the shadow colour.
    p.drawPixmap(target.translated(1, 1), Silhouette(pixmap, m_clrHighlight));
    p.drawPixmap(target, Silhouette(pixmap, m_clrShadow));
}

void CFlatButton::mouseMoveEvent(QMouseEvent* event) {
    m_hoverTimer.start();
    CheckHover();
    QAbstractButton::mouseMoveEvent(event);
}

void CFlatButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
    }
    QAbstractButton::mousePressEvent(event);
}

void CFlatButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// Raised edge while the pointer is over the button and it is not held down; otherwise stop polling.
void CFlatButton::CheckHover() {
    // Both sides are in global coordinates, since QCursor::pos() is. While the button is held this
    // test fails, so polling stops; after the release the next mouse move starts it again.
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    if (window.contains(QCursor::pos()) && !m_pressed) {
        if (!m_hovering) {
            m_hovering = true;
            update();
        }
        return;
    }
    m_hoverTimer.stop();
    if (m_hovering) {
        // update() only queues the repaint, so the paint event already sees m_hovering cleared
        // below.
        update();
    }
    m_hovering = false;
}

void CFlatButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        // The edges follow the new scheme; the face keeps its colour.
        m_clrHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        m_clrShadow = GetSysColor(COLOR_BTNSHADOW);
        update();
    }
}
