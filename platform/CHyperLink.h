// A static text shown as a link: its address underlined in the link colour, a pointing-hand
// cursor, and a click opens the address with the desktop's handler.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

class CHyperLink : public QLabel {
    Q_OBJECT
public:
    explicit CHyperLink(QWidget* parent = nullptr);
    CHyperLink(const QString& text, QWidget* parent);

    /// The address opened on a click; when the label has no text yet, it also becomes the text.
    void SetURL(const QString& url);
    QString GetURL() const { return m_url; }
    /// Underline always (true, the default) or only while hovered (false).
    void SetUnderline(bool always = true);
    /// The window text shown (the address when not set otherwise).
    void SetWindowText(const QString& text);
    QString GetWindowText() const { return text(); }
    /// Centres the text horizontally.
    void SetCentered(bool centered);
    /// Whether the link was clicked at least once (drawn in the visited colour afterwards).
    bool IsVisited() const { return m_visited; }

    /// Opens `url` with the desktop's handler (web and mailto: addresses). Returns whether the
    /// handler accepted it. `showCmd` is the show state (SW_SHOW...), kept for the callers' sake.
    static bool GotoURL(const QString& url, int showCmd = 5);

    /// The function that opens addresses (tests install one that records instead of opening);
    /// an empty function restores QDesktopServices::openUrl. Returns the previous one.
    using UrlOpener = std::function<bool(const QString& url)>;
    static UrlOpener SetUrlOpener(UrlOpener opener);

signals:
    /// After a click opened (or tried to open) the address.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateLook();

    QString m_url;
    bool m_alwaysUnderline = true;
    bool m_hovered = false;
    bool m_visited = false;
};
