// The splitter that holds the caption bar over the input view: its first row is always exactly the
// caption's 22 pixels, and the bar under the caption cannot be dragged.
#pragma once

#include "ui/CSplWnd.h"

class CCaptionSplWnd : public CSplWnd {
    Q_OBJECT
public:
    /// Height of row 0, the caption row (pixels).
    static constexpr int kCaptionHeight = 22;

    explicit CCaptionSplWnd(QWidget* parent = nullptr);

protected:
    void OnDrawSplitter(QPainter* dc, ESplitType type, const QRect& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    // The bar is fixed: no tracking and no resize cursor.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor m_clrShadow;
    QColor m_clrFace;
};
