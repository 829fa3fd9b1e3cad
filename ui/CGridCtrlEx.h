// A result table of the output pane: a grid that never shows a horizontal scroll bar of its own,
// because the work tab around it scrolls it horizontally. Its owner may leave rows unwritten and
// have them written just before they are first painted (a table opened with a million points).
#pragma once

#include "platform/CGridCtrl.h"

#include <functional>

class CGridCtrlEx : public CGridCtrl {
    Q_OBJECT
public:
    /// Writes the texts of grid rows first … last if they are still unwritten.
    using RowFiller = std::function<void(int firstRow, int lastRow)>;

    explicit CGridCtrlEx(QWidget* parent = nullptr);

    /// Called before every paint with the grid rows in view.
    void SetRowFiller(RowFiller filler) { m_filler = std::move(filler); }
    /// Grid rows currently in view (first > last when none).
    void VisibleRows(int& first, int& last) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RowFiller m_filler;
};
