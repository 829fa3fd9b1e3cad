#include "ui/CCaption.h"

#include "platform/PlatformTypes.h"
#include "ui/FlatDraw.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>

CCaption::CCaption(QWidget* parent)
    : QWidget(parent), m_clrHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_clrShadow(GetSysColor(COLOR_BTNSHADOW)), m_clrBack(GetSysColor(COLOR_BTNFACE)),
      m_clrFill(GetSysColor(COLOR_BTNFACE)), m_clrText(Qt::black),
      m_ownFont(QApplication::font("QMessageBox")) {}

bool CCaption::Create(QWidget* parent, const QRect& rect, int id) {
    setParent(parent);
    setGeometry(rect);
    m_id = id;
    show();
    return true;
}

void CCaption::SetWindowText(const QString& text) {
    m_text = text;
    update();
}

void CCaption::SetCaption(const QString& text, const QIcon& icon) {
    m_text = text;
    m_icon = icon;
    update();
}

void CCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, m_clrBack);
    Draw3dRect(p, r, m_clrHighlight, m_clrShadow);
    p.setPen(m_clrText);
    if (m_fillOn) {
        p.fillRect(r, m_clrFill);
    }
    const QString text = QStringLiteral("    ") + m_text;
    // Inset by 2 pixels on every side, and 8 more on the left, where the icon sits.
    r.adjust(2 + 8, 2, -2, -2);
    p.setFont(m_font != nullptr ? *m_font : m_ownFont);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (!m_icon.isNull()) {
        const int cx = style()->pixelMetric(QStyle::PM_SmallIconSize);
        const int cy = cx;
        // The layout of the bar is in edge coordinates (bottom exclusive).
        const int left = r.left();
        const int top = r.top();
        const int bottom = r.top() + r.height();
        const int x = left - 5;
        const int y = (bottom - top - cy) / 2 + 2;
        p.drawPixmap(x, y, m_icon.pixmap(QSize(cx, cy)));
    }
}

void CCaption::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        OnSysColorChange();
    }
}

// The edge follows the new scheme; a back colour chosen by the owner gives way to the button face.
void CCaption::OnSysColorChange() {
    m_clrHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrShadow = GetSysColor(COLOR_BTNSHADOW);
    m_clrBack = GetSysColor(COLOR_BTNFACE);
    update();
}
