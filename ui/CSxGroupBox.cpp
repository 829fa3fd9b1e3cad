#include "ui/CSxGroupBox.h"

#include "platform/PlatformTypes.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

bool IsDefaultRequest(const QColor& c) {
    return !c.isValid() || (c.rgb() & 0xFFFFFFu) == 0u;
}

// The dialog font: 8-point "MS Sans Serif", normal weight; where it is not installed
// Qt picks the closest sans-serif face.
QFont DefaultTitleFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.0);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace

CSxGroupBox::CSxGroupBox(QWidget* parent) : CSxGroupBox(QString(), parent) {}

CSxGroupBox::CSxGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    // The etched frame of a 3D control: button shadow above/left, button highlight below/right,
    // the same system colours every other drawn control of the program uses.
    m_defaultDark = GetSysColor(COLOR_BTNSHADOW);
    m_defaultLight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_dark = m_defaultDark;
    m_light = m_defaultLight;
    m_font = DefaultTitleFont();
    // The controls inside are siblings drawn over the box; it must not hide their mouse input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    ReadTitle();
    m_frameRect = rect();
}

void CSxGroupBox::ReadTitle() {
    m_title = title();
    m_align = AlignFromQt(alignment());
}

CSxGroupBox::Align CSxGroupBox::AlignFromQt(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        return Align::Right;
    if (horizontal & Qt::AlignHCenter)
        return Align::Centre;
    return Align::Left;
}

void CSxGroupBox::SetFrameColors(QColor dark, QColor light, bool redraw) {
    m_dark = IsDefaultRequest(dark) ? m_defaultDark : dark;
    m_light = IsDefaultRequest(light) ? m_defaultLight : light;
    if (redraw)
        update();
}

void CSxGroupBox::SetTextColor(QColor color, bool redraw) {
    m_textColor = color;
    if (redraw)
        update();
}

void CSxGroupBox::SetTitleFont(const QString& face, int heightTenthsOfPoint, int weight, bool italic) {
    QFont font(face);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(heightTenthsOfPoint / 10.0);
    // Font weights here and in Qt 6 share the 100…900 scale.
    font.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    font.setItalic(italic);
    m_font = font;
}

int CSxGroupBox::TopLineY() const {
    return m_frameRect.top() + QFontMetrics(font()).height() / 2 - 1;
}

void CSxGroupBox::MakeRoomForTitle() {
    const int h0 = QFontMetrics(font()).height();
    const int th = QFontMetrics(m_font).height();
    const int wanted = std::max(0, th / 2 - (h0 / 2 - 1));
    const QRect g = geometry();
    const int frameTopInParent = g.top() + m_frameTop;
    const int offset = std::min(wanted, std::max(0, frameTopInParent));
    if (offset == m_frameTop)
        return;
    m_frameTop = offset;
    const int newTop = frameTopInParent - offset;
    setGeometry(g.x(), newTop, g.width(), g.height() + (g.top() - newTop));
    m_frameRect = rect().adjusted(0, m_frameTop, 0, 0);
    update();
}

void CSxGroupBox::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    m_frameRect = rect().adjusted(0, m_frameTop, 0, 0);
}

bool CSxGroupBox::event(QEvent* event) {
    // The title's mnemonic moves the focus to the first control after the box, as a dialog does.
    if (event->type() == QEvent::Shortcut) {
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (w->isVisibleTo(window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::ShortcutFocusReason);
                break;
            }
        }
        return true;
    }
    return QGroupBox::event(event);
}

void CSxGroupBox::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}

void CSxGroupBox::paintEvent(QPaintEvent*) {
    ReadTitle(); // title and alignment as the box holds them now
    QPainter painter(this);
    painter.save();
    const QString text = QStringLiteral(" %1 ").arg(m_title);

    // The top line sits at half the height of the box's own font; the title is measured in the
    // title font.
    const int h0 = QFontMetrics(font()).height();
    const QFontMetrics titleMetrics(m_font);
    const int tw = titleMetrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, text).width();
    const int th = titleMetrics.height();

    // L, T, R, B are the outermost pixels of the frame, so that the outer light lines at R and B
    // stay inside the box.
    const int L = m_frameRect.left();
    const int T = m_frameRect.top();
    const int R = m_frameRect.right();
    const int B = m_frameRect.bottom();
    int x1 = 0;
    int x2 = 0;
    switch (m_align) {
    case Align::Left:
        x1 = L + m_margin;
        x2 = x1 + tw;
        break;
    case Align::Right:
        x2 = R - m_margin;
        x1 = x2 - tw;
        break;
    case Align::Centre:
        x1 = (R - tw - L) / 2;
        x2 = x1 + tw;
        break;
    }
    m_titleX1 = x1;
    m_titleX2 = x2;

    const bool enabled = isEnabled();
    const int w = m_penWidth;
    const int y = T + h0 / 2 - 1;
    auto pen = [w](const QColor& c) {
        QPen p(c, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setCosmetic(false);
        return p;
    };

    // A GDI line omits its end point; drawing to one pixel short keeps the same pixels.
    auto lineTo = [&painter](QPoint& from, QPoint to) {
        if (from == to)
            return;
        QPoint end = to;
        if (to.x() > from.x())
            end.rx() -= 1;
        else if (to.x() < from.x())
            end.rx() += 1;
        if (to.y() > from.y())
            end.ry() -= 1;
        else if (to.y() < from.y())
            end.ry() += 1;
        painter.drawLine(from, end);
        from = to;
    };

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen(enabled ? m_dark : m_defaultDark));
    {
        QPoint p(x1, y);
        lineTo(p, {L, y});
        lineTo(p, {L, B - w});
        lineTo(p, {R - w, B - w});
        lineTo(p, {R - w, y});
        lineTo(p, {x2, y});
    }
    painter.setPen(pen(enabled ? m_light : m_defaultLight));
    {
        QPoint p(x1, y + w);
        lineTo(p, {L + w, y + w});
        lineTo(p, {L + w, B - 2 * w});
        p = QPoint(L + w, B);
        lineTo(p, {R, B});
        lineTo(p, {R, y + w});
        p = QPoint(R - 2 * w, y + w);
        lineTo(p, {x2, y + w});
    }

    painter.setFont(m_font);
    const QRect titleRect(x1, y - th / 2, tw, th);
    if (enabled) {
        painter.setPen(m_textColor);
        painter.drawText(titleRect,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip |
                             Qt::TextShowMnemonic,
                         text);
    } else {
        // The disabled (embossed) look: a highlight copy one pixel down and right under the
        // shadow-coloured text.
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Light));
        painter.drawText(titleRect.translated(1, 1),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(titleRect,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
    }
    painter.restore();
}
