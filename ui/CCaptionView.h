// The header of the input area: a caption bar across the view's width with the application icon and
// the program's title in bold white on dark grey.
#pragma once

#include "platform/core/CDocument.h"
#include "ui/CCaption.h"

#include <QFont>
#include <QWidget>

class CCaptionView : public QWidget, public CView {
    Q_OBJECT
public:
    /// Height of the caption bar (pixels).
    static constexpr int kCaptionHeight = 22;
    /// Control identifier of the caption.
    static constexpr int kCaptionId = 65535;
    /// Character-cell height of the title font (pixels).
    static constexpr int kTitleFontHeight = 20;

    explicit CCaptionView(QWidget* parent = nullptr);

    /// The title bar ignores the document.
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

    CCaption& Caption() { return m_caption; }
    const QFont& TitleFont() const { return m_font; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CCaption m_caption;
    QFont m_font;
};

/// Bold Arial (or the nearest sans serif) whose character cell is at most cellHeight pixels high.
QFont CaptionTitleFont(int cellHeight);
