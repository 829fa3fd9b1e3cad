#include "ui/CFakeBar.h"

#include "platform/PlatformTypes.h"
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

// Word-wrapped text takes as many lines as it needs; an empty text takes none, so the bar is just
// its two borders high: a thin strip with the etched line.
QSize CFakeBar::CalcFixedLayout() const {
    int textHeight = 0;
    if (!m_text.isEmpty()) {
        const int wrapWidth = std::max(width(), 1);
        textHeight =
            QFontMetrics(m_font).boundingRect(QRect(0, 0, wrapWidth, 0), Qt::TextWordWrap, m_text).height();
    }
    return QSize(32767, textHeight + kBorderTop + kBorderBottom);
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
