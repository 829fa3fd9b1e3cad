// A spacer strip under the toolbar: an etched line along its top edge and nothing else. Its height
// comes from one line of text in twice the status-bar font, plus 3-pixel borders above and below.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class CFakeBar : public QWidget {
    Q_OBJECT
public:
    /// Border above and below the measured text (pixels).
    static constexpr int kBorderTop = 3;
    static constexpr int kBorderBottom = 3;
    /// Child identifier given by the main frame.
    static constexpr int kBarId = 59393;

    explicit CFakeBar(QWidget* parent = nullptr);

    /// The bar's size when docked: as wide as anything (it stretches across the frame) and as high as
    /// its text measured word-wrapped at the bar's width plus the two borders.
    QSize CalcFixedLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QString m_text;
    QColor m_clrBackground;
};
