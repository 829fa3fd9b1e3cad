// A result table of the output pane: a grid that never shows a horizontal scroll bar of its own,
// because the work tab around it scrolls it horizontally.
#pragma once

#include "platform/CGridCtrl.h"

class CGridCtrlEx : public CGridCtrl {
    Q_OBJECT
public:
    explicit CGridCtrlEx(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
