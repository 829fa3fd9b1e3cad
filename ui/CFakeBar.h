// A thin spacer strip under the toolbar: an etched line along its top edge and nothing else. Its
// height is that of its (empty) text in twice the status-bar font plus 3-pixel borders above and
// below.
#pragma once

#include "platform/core/CCmdTarget.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

/// Command state of a bar that shows no text: setting the text does nothing.
class CNmxStaticCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    void SetText(const std::string&) override {}
};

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

    /// Idle update of the bar's command state: offered to the frame's handlers for the bar's
    /// identifier (commands without a handler are not disabled). Nothing of it shows on the bar.
    void OnUpdateCmdUI(CCmdTarget* frame);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QString m_text;
    QColor m_clrBackground;
};
