// A caption bar: a flat, raised strip with an optional small icon and a single line of text.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>

class CCaption : public QWidget {
    Q_OBJECT
public:
    explicit CCaption(QWidget* parent = nullptr);

    /// Makes the caption a visible child of parent at rect, with the control identifier id.
    bool Create(QWidget* parent, const QRect& rect, int id);

    /// Sets the text and the icon (a null icon draws none), and repaints the whole bar.
    void SetCaption(const QString& text, const QIcon& icon = QIcon());
    // Stored only; the next paint uses them.
    void SetBackColor(const QColor& colour) { m_clrBack = colour; }
    void SetTextColor(const QColor& colour) { m_clrText = colour; }
    void SetFillColor(const QColor& colour) { m_clrFill = colour; }
    void SetFillMode(bool on) { m_fillOn = on; }
    /// The font of the text (not owned; it must outlive the caption). nullptr selects the own font.
    void SetCaptionFont(const QFont* font) { m_font = font; }

    QString GetWindowText() const { return m_text; }
    void SetWindowText(const QString& text);
    int GetDlgCtrlID() const { return m_id; }

    QColor BackColor() const { return m_clrBack; }
    QColor TextColor() const { return m_clrText; }
    QColor FillColor() const { return m_clrFill; }
    const QIcon& Icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnSysColorChange();

    QColor m_clrHighlight;
    QColor m_clrShadow;
    QColor m_clrBack;
    QColor m_clrFill;
    bool m_fillOn = false;
    QColor m_clrText;
    const QFont* m_font = nullptr;
    QFont m_ownFont;
    QIcon m_icon;
    QString m_text;
    int m_id = 0;
};
