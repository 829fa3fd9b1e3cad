// What a print job tells the object that prints: the page range, the page being printed and
// the rectangle to draw in.
#pragma once

#include <QRect>

struct CPrintInfo {
    bool m_bPreview = false; ///< drawing a preview rather than printing
    bool m_bDirect = false;  ///< printing without the print dialog
    int m_nCurPage = 1;      ///< page being printed, from 1
    QRect m_rectDraw;        ///< printable area of the page, in device pixels (set by the printer)

    void SetMaxPage(int page) { m_maxPage = page; }
    int GetMinPage() const { return m_minPage; }
    /// The number of pages the printing object reported (0 while unknown).
    int GetMaxPage() const { return m_maxPage; }

private:
    int m_minPage = 1;
    int m_maxPage = 0;
};
