/*
 * Fills the width of the view with a title bar whose font is measured to fit, and resizes the bar
 * along with the view.
 */
#include "ui/CCaptionView.h"

#include "platform/PlatformTypes.h"
#include "res/Images.h"
#include "ui/FlatDraw.h"

#include <QFontMetrics>

QFont CaptionTitleFont(int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // The height is that of the whole character cell (ascent + descent), not the em size.
    for (int px = cellHeight; px > 1; --px) {
        font.setPixelSize(px);
        // Ascent plus descent can exceed the pixel size, so a size of 20 may not fit 20 pixels;
        // the loop then steps down, to 2 at the least.
        if (QFontMetrics(font).height() <= cellHeight) {
            break;
        }
    }
    return font;
}

CCaptionView::CCaptionView(QWidget* parent) : QWidget(parent), m_font(CaptionTitleFont(kTitleFontHeight)) {
    m_caption.Create(this, QRect(), kCaptionId);
    m_caption.SetCaptionFont(&m_font);
    m_caption.SetTextColor(GetSysColor(COLOR_WINDOW));
    m_caption.SetCaption(QStringLiteral("Psychrometrics - Properties of Tavrel"), res::LoadIcon(IDI_APPICON));
    m_caption.SetFillColor(GetSysColor(COLOR_BTNSHADOW));
    // The fill is painted after the raised edge and covers it, leaving a flat bar.
    m_caption.SetFillMode(true);
}

void CCaptionView::OnUpdate(CView*, long, CObject*) {}

void CCaptionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_caption.setGeometry(0, 0, width(), kCaptionHeight);
    m_caption.update();
    update();
}
