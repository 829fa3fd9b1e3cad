#include "platform/CHyperLink.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace {

CHyperLink::UrlOpener& Opener() {
    static CHyperLink::UrlOpener opener;
    return opener;
}

// The link colours of the classic desktop: blue, purple once visited.
const QColor kLinkColor(0, 0, 238);
const QColor kVisitedColor(85, 26, 139);

} // namespace

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setTextFormat(Qt::PlainText);
    UpdateLook();
}

CHyperLink::CHyperLink(const QString& text, QWidget* parent) : CHyperLink(parent) {
    setText(text);
}

void CHyperLink::SetURL(const QString& url) {
    m_url = url;
    if (text().isEmpty()) {
        setText(url);
    }
    setToolTip(url);
}

void CHyperLink::SetUnderline(bool always) {
    m_alwaysUnderline = always;
    UpdateLook();
}

void CHyperLink::SetWindowText(const QString& value) {
    setText(value);
}

void CHyperLink::SetCentered(bool centered) {
    setAlignment(centered ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

bool CHyperLink::GotoURL(const QString& url, int showCmd) {
    (void)showCmd; // the desktop decides how the handler shows itself
    if (url.isEmpty()) {
        return false;
    }
    const UrlOpener& opener = Opener();
    if (opener) {
        return opener(url);
    }
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

CHyperLink::UrlOpener CHyperLink::SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        GotoURL(m_url.isEmpty() ? text() : m_url);
        m_visited = true;
        UpdateLook();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

// Space opens the link that has the focus. Enter stays with the dialog, which presses its default
// button: a link the user has just opened is not opened again by the key that closes the box.
void CHyperLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        GotoURL(m_url.isEmpty() ? text() : m_url);
        m_visited = true;
        UpdateLook();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CHyperLink::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    UpdateLook();
    QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent* event) {
    m_hovered = false;
    UpdateLook();
    QLabel::leaveEvent(event);
}

void CHyperLink::UpdateLook() {
    // Only the underline and the text colour are set here; everything else stays inherited
    // from the dialog (its font and palette).
    QFont linkFont;
    linkFont.setUnderline(m_alwaysUnderline || m_hovered);
    setFont(linkFont);
    QPalette linkPalette;
    linkPalette.setColor(QPalette::WindowText, m_visited ? kVisitedColor : kLinkColor);
    setPalette(linkPalette);
}
