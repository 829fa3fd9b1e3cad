#include "ui/CFakeBar.h"

#include "platform/Win32Types.h"
#include "ui/FlatDraw.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
QFont DoubledStatusBarFont() {
    QFont font = QApplication::font("QStatusBar");
    if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize() * 2);
    } else {
        font.setPointSizeF(font.pointSizeF() * 2);
    }
    return font;
}
} // namespace

CFakeBar::CFakeBar(QWidget* parent)
    : QWidget(parent), m_font(DoubledStatusBarFont()), m_clrBackground(GetSysColor(COLOR_BTNFACE)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The text is empty; its measurement still gives one line of the font, so the bar is that line high
// plus its borders.
QSize CFakeBar::CalcFixedLayout() const {
    const int wrapWidth = std::max(width(), 1);
    const QRect text = QFontMetrics(m_font).boundingRect(QRect(0, 0, wrapWidth, 0), Qt::TextWordWrap, m_text);
    return QSize(32767, text.height() + kBorderTop + kBorderBottom);
}

void CFakeBar::OnUpdateCmdUI(CCmdTarget* frame) {
    CNmxStaticCmdUI state(kBarId);
    if (frame != nullptr) {
        frame->OnCmdMsg(kBarId, &state);
    }
}

QSize CFakeBar::sizeHint() const {
    return QSize(0, CalcFixedLayout().height());
}

QSize CFakeBar::minimumSizeHint() const {
    return sizeHint();
}

void CFakeBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_clrBackground);
    // Etched line: shadow, then highlight one pixel lower.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), GetSysColor(COLOR_BTNSHADOW));
    p.fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}
