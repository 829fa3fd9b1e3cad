// An icon-only push button that stays flat until the pointer is over it: a raised edge while hovered,
// a sunken edge with the icon one pixel lower right while pressed, an embossed icon while disabled.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QTimer>

class CFlatButton : public QAbstractButton {
    Q_OBJECT
public:
    /// Period of the pointer check while the pointer may be over the button (milliseconds).
    static constexpr int kHoverPeriodMs = 10;

    explicit CFlatButton(QWidget* parent = nullptr);

    /// Size of the icon (pixels), set by the owner; the icon is centred with it.
    int m_cxImage = 0;
    int m_cyImage = 0;

    bool IsHovering() const { return m_hovering; }
    bool IsPressed() const { return m_pressed; }
    bool IsHoverTimerActive() const { return m_hoverTimer.isActive(); }

protected:
    /// Face, edge and icon for the item rectangle; selected = held down.
    virtual void DrawItem(QPainter& p, const QRect& r, bool selected, bool disabled);
    /// Draws the icon with its top left at (x, y), embossed when disabled.
    virtual void DrawIcon(QPainter& p, int x, int y, bool disabled);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CheckHover();

    bool m_pressed = false;
    bool m_hovering = false;
    QColor m_clrHighlight;
    QColor m_clrShadow;
    QColor m_clrFace;
    QTimer m_hoverTimer;
};
