// Printing of CGridCtrl: the page plan, and per page a header, a footer and the cells of the
// page's rows and columns with the fixed row and column repeated.
#include "platform/CGridCtrl.h"

#include "platform/CGridCtrlPrintState.h"
#include "platform/CGridModel.h"
#include "res/Strings.h"
#include "res/resource.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

/// Screen pixels per inch the on-screen sizes are measured in.
constexpr double kScreenDpi = 96.0;

/// The printer font: Arial 10, or the nearest sans-serif of the system.
QFont PrinterFont() {
    // The first family in the list that the system has is used, compared without regard to case.
    // If it has none of them, the request stays at Arial and the style hint steers Qt's substitute
    // towards a sans-serif face.
    QFont font(QStringLiteral("Arial"));
    const QStringList families = QFontDatabase::families();
    for (const char* candidate : {"Arial", "Liberation Sans", "Helvetica", "DejaVu Sans"}) {
        if (families.contains(QString::fromLatin1(candidate), Qt::CaseInsensitive)) {
            font.setFamily(QString::fromLatin1(candidate));
            break;
        }
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    font.setWeight(QFont::Normal);
    return font;
}

// Derives all band heights from one text line, so the page plan and the drawing agree as long as
// both pass the same dpi. At 600 dpi the line is 104.17 rounded up to 105 pixels and each band
// 210, which leaves about half a band for the rule and the gap to the cells.
GridPrintBands BandsFor(int dpi) {
    // A 10-point line with its leading, in device pixels.
    const int line = int(std::ceil(10.0 * 1.25 * dpi / 72.0));
    return {line * 2, line * 2, line, line};
}

} // namespace

// Finds the text that decides how wide a column must be on paper. Fixed rows are left out of the
// scan, because a header that is too wide is wrapped onto more lines instead of widening its
// column.
QString CGridCtrl::WidestPrintText(int col, const QFontMetrics& metrics) const {
    if (m_autoWidths) {
        return WidestText(col);
    }
    // Only small tables are looked through (the property table); big ones keep auto widths on.
    constexpr int kScanRows = 2000;
    QString widest;
    // An empty result tells PlanPrintPages to leave the column as it is, so a table above the
    // limit is neither widened nor shrunk for its texts.
    if (GetRowCount() > kScanRows) {
        return widest;
    }
    int widestWidth = 0;
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
        const QString text = m_model->Text(r, col);
        if (text.isEmpty()) {
            continue;
        }
        // Widths are compared in the printer font, not by character count, since a short text of
        // wide letters can need more room than a longer one. On a tie the first row found stays.
        const int w = metrics.horizontalAdvance(text);
        if (w > widestWidth) {
            widestWidth = w;
            widest = text;
        }
    }
    return widest;
}

namespace {
/// `font` at `points` with its size in pixels of a `dpi` device, so that metrics need no device.
QFont FontForDevice(QFont font, double points, int dpi) {
    // Points become pixels at 72 points to the inch: 10 points at 600 dpi give 83 pixels. The
    // lower bound of 1 is there because Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
    return font;
}
} // namespace

// Works out scale, font size, column widths, header height and page ranges in that order, because
// each step uses the ones before it. It needs only a page size in device pixels and a dpi, no
// painter, and changes nothing in the grid. For an empty grid or page it returns a plan without
// pages.
GridPrintPlan CGridCtrl::PlanPrintPages(const QSize& pageSize, int dpi) const {
    GridPrintPlan plan;
    const int rows = GetRowCount();
    const int cols = GetColumnCount();
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    if (rows <= 0 || cols <= 0 || pageSize.isEmpty() || dpi <= 0) {
        return plan;
    }
    int screenFixedWidth = 0;
    for (int c = 0; c < fixedCols; ++c) {
        screenFixedWidth += GetColumnWidth(c);
    }
    // The scale is device pixels per screen pixel. WYSIWYG keeps the physical size, so 600 dpi
    // gives 6.25 and a 100-pixel column prints 625 wide. Otherwise the whole table is stretched or
    // squeezed to the paper: 800 screen pixels on a page 4800 wide give 6.
    if (m_wysiwygPrinting) {
        plan.scale = dpi / kScreenDpi;
    } else {
        int total = screenFixedWidth;
        for (int c = fixedCols; c < cols; ++c) {
            total += GetColumnWidth(c);
        }
        plan.scale = total > 0 ? double(pageSize.width()) / total : dpi / kScreenDpi;
    }
    if (!m_wysiwygPrinting) {
        // Compares the fitted scale with the true-size one. A scale of 6 at 600 dpi is 0.96 of
        // true size, so cells print at 9.6 points. A table that is stretched keeps 10 points, and
        // none goes below 4.
        const double fit = plan.scale * kScreenDpi / dpi;
        plan.cellPointSize = std::max(4.0, 10.0 * std::min(1.0, fit));
    }

    // Widths on paper. A WYSIWYG table widens a column whose widest text would not fit; a table
    // fitted to the paper keeps its widths and prints smaller instead, until every text fits.
    const int margin = std::max(1, int(std::lround(3 * plan.scale)));
    plan.colWidths.assign(std::size_t(cols), 0);
    for (int c = 0; c < cols; ++c) {
        plan.colWidths[std::size_t(c)] = int(std::lround(GetColumnWidth(c) * plan.scale));
    }
    {
        const QFont base = PrinterFont();
        const QFontMetrics metrics(FontForDevice(base, plan.cellPointSize, dpi));
        int fixedPrintWidth = 0;
        for (int c = 0; c < fixedCols; ++c) {
            fixedPrintWidth += plan.colWidths[std::size_t(c)];
        }
        double shrink = 1.0;
        for (int c = 0; c < cols; ++c) {
            int& width = plan.colWidths[std::size_t(c)];
            // A column without width is hidden. It keeps width 0 in the plan and is skipped again
            // when the cells are drawn.
            if (width <= 0) {
                continue;
            }
            const QString widest = WidestPrintText(c, metrics);
            if (widest.isEmpty()) {
                continue;
            }
            // Both margins and two spare pixels are added to the text. With a margin of 19, a text
            // of 700 pixels needs 740.
            const int need = metrics.horizontalAdvance(widest) + 2 * margin + 2;
            if (need <= width) {
                continue;
            }
            if (m_wysiwygPrinting) {
                // Never wider than the paper leaves beside the fixed column.
                width = std::max(width, std::min(need, pageSize.width() - fixedPrintWidth));
            } else {
                // The ratio compares the room for text with the text itself, without the padding,
                // because only the text shrinks with the font. A width of 600 with margins of 18
                // leaves 562; a text of 703 then gives about 0.8. The smallest ratio of all
                // columns is kept, so that the cells share one font size.
                shrink = std::min(shrink, double(width - 2 * margin - 2) / (need - 2 * margin - 2));
            }
        }
        if (shrink < 1.0) {
            // At a ratio of 0.8 the 9.6 points from above become 7.68. The floor of 4 points also
            // covers a column narrower than its own padding, whose ratio is zero or negative.
            plan.cellPointSize = std::max(4.0, plan.cellPointSize * shrink);
        }
    }
    // The fixed row: one line as on screen, or as many as the widest-wrapping header needs.
    plan.headerHeight = 0;
    for (int r = 0; r < fixedRows; ++r) {
        plan.headerHeight += int(std::lround(GetRowHeight(r) * plan.scale));
    }
    if (fixedRows > 0) {
        // Measured with the final cell size and the final column widths, so this has to stay after
        // the widening and shrinking above.
        const QFontMetrics metrics(FontForDevice(PrinterFont(), plan.cellPointSize, dpi));
        int lines = 1;
        for (int c = fixedCols; c < cols; ++c) {
            const int inner = plan.colWidths[std::size_t(c)] - 2 * margin;
            const QString text = m_model->Text(0, c);
            if (inner <= 0 || text.isEmpty() || metrics.horizontalAdvance(text) <= inner) {
                continue;
            }
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, inner, 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
            // Rounds up to whole lines: a wrapped height of 250 with a line spacing of 120 counts
            // as 3 lines. The tallest header sets the height for the entire row.
            lines = std::max(lines, (wrapped.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
        }
        if (lines > 1) {
            plan.headerHeight = std::max(plan.headerHeight, lines * metrics.lineSpacing() + 2 * margin);
        }
    }

    // Summed afresh from the planned widths, since the fixed column may itself have been widened
    // since the first sum.
    int fixedWidth = 0;
    for (int c = 0; c < fixedCols; ++c) {
        fixedWidth += plan.colWidths[std::size_t(c)];
    }
    const GridPrintBands bands = BandsFor(dpi);
    const double bodyHeight = pageSize.height() - bands.header - bands.footer - plan.headerHeight;
    const double bodyWidth = pageSize.width() - fixedWidth;

    // Column groups: as many visible columns as fit across (at least one per page).
    std::vector<std::pair<int, int>> colGroups;
    if (!m_wysiwygPrinting) {
        if (fixedCols < cols) {
            colGroups.emplace_back(fixedCols, cols - 1);
        }
    } else {
        // Columns are added until the next one would overflow. With 1000 pixels of body, widths of
        // 400, 400 and 300 give one group of two columns and one with the third. The test c >
        // first lets a column wider than the body still have a group, so no column is dropped.
        int first = fixedCols;
        double used = 0;
        for (int c = fixedCols; c < cols; ++c) {
            const double width = plan.colWidths[std::size_t(c)];
            if (c > first && used + width > bodyWidth) {
                colGroups.emplace_back(first, c - 1);
                first = c;
                used = 0;
            }
            used += width;
        }
        if (first < cols) {
            colGroups.emplace_back(first, cols - 1);
        }
    }
    // Row groups, the same way down the page.
    std::vector<std::pair<int, int>> rowGroups;
    {
        int first = fixedRows;
        double used = 0;
        for (int r = fixedRows; r < rows; ++r) {
            // Heights stay unrounded here because PrintPageCells also advances by the unrounded
            // product. Rounding in only one of the two places would let the rows drift away from
            // the planned page end.
            const double height = GetRowHeight(r) * plan.scale;
            if (r > first && used + height > bodyHeight) {
                rowGroups.emplace_back(first, r - 1);
                first = r;
                used = 0;
            }
            used += height;
        }
        if (first < rows) {
            rowGroups.emplace_back(first, rows - 1);
        }
    }
    // A table of fixed cells only still prints one page.
    if (rowGroups.empty()) {
        // The range ends before it starts, for example 1 to 0 with one fixed row, so the loops
        // over body rows in PrintPageCells run zero times and just the fixed cells are drawn.
        rowGroups.emplace_back(fixedRows, fixedRows - 1);
    }
    if (colGroups.empty()) {
        colGroups.emplace_back(fixedCols, fixedCols - 1);
    }
    plan.rowGroups = int(rowGroups.size());
    plan.colGroups = int(colGroups.size());
    // Pages go across first, then down: with 2 row groups and 3 column groups, pages 1 to 3 show
    // the first rows and page 4 starts the second group at its first columns.
    for (const auto& [firstRow, lastRow] : rowGroups) {
        for (const auto& [firstCol, lastCol] : colGroups) {
            plan.pages.push_back({firstRow, lastRow, firstCol, lastCol});
        }
    }
    return plan;
}

// Builds the state that OnPrint and its helpers read, so it must run before the first page. The
// page area comes from pInfo when that holds a valid rectangle, otherwise from the device. Without
// a painter the resolution falls back to 96 dpi.
void CGridCtrl::OnBeginPrinting(QPainter* dc, CPrintInfo* pInfo) {
    m_print = std::make_unique<PrintState>();
    m_print->font = PrinterFont();
    m_print->boldFont = m_print->font;
    m_print->boldFont.setBold(true);
    QPaintDevice* device = dc ? dc->device() : nullptr;
    const int dpi = device ? device->logicalDpiY() : int(kScreenDpi);
    QRect page = pInfo && pInfo->m_rectDraw.isValid()
                     ? pInfo->m_rectDraw
                     : QRect(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    m_print->pageRect = page;
    m_print->bands = BandsFor(dpi);
    m_print->plan = PlanPrintPages(page.size(), dpi);
    m_print->cellFont = m_print->font;
    // Must follow the planning, which decides the size. Header and footer keep the unscaled font.
    m_print->cellFont.setPointSizeF(m_print->plan.cellPointSize);
    if (pInfo) {
        // At least one page is reported even for an empty plan, so an empty grid still yields a
        // sheet with header and footer.
        pInfo->SetMaxPage(std::max<int>(1, int(m_print->plan.pages.size())));
    }
}

// Draws one page, and does nothing outside the span between OnBeginPrinting and OnEndPrinting,
// when m_print is null. The cells come last because they change the pen that the header and footer
// rules rely on; save and restore keep these changes from the caller's painter.
void CGridCtrl::OnPrint(QPainter* dc, CPrintInfo* pInfo) {
    if (!dc || !pInfo || !m_print) {
        return;
    }
    dc->save();
    // Rules and grid lines one screen pixel wide: a printer's own hairline (1/1200 inch) is hardly
    // visible on paper.
    const double screenPixel = std::max(1.0, dc->device()->logicalDpiY() / kScreenDpi);
    dc->setPen(QPen(Qt::black, screenPixel));
    PrintPageHeader(dc);
    PrintPageFooter(dc, pInfo->m_nCurPage);
    // Page numbers count from 1 in CPrintInfo, but the plan's pages are indexed from 0.
    PrintPageCells(dc, pInfo->m_nCurPage - 1);
    dc->restore();
}

void CGridCtrl::PrintPageHeader(QPainter* dc) const {
    // The enclosing window's text centred and the program's name on the right, in bold, above a
    // rule drawn with the current pen.
    const QRect page = m_print->pageRect;
    const GridPrintBands& bands = m_print->bands;
    dc->setFont(m_print->boldFont);
    const QRect headerText(page.left(), page.top(), page.width(), bands.boldLineHeight);
    dc->drawText(headerText, Qt::AlignHCenter | Qt::AlignVCenter, PrintHeaderText());
    dc->drawText(headerText, Qt::AlignRight | Qt::AlignVCenter, LoadString(AFX_IDS_APP_TITLE));
    // The rule lies a quarter line below the text: at 600 dpi 105 + 26 = 131 pixels down in a band
    // of 210, clear of the cells.
    const int headerRule = page.top() + bands.boldLineHeight + bands.boldLineHeight / 4;
    dc->drawLine(page.left(), headerRule, page.right(), headerRule);
}

void CGridCtrl::PrintPageFooter(QPainter* dc, int pageNumber) const {
    // "Page n of m" on the left, the date and time on the right, under a rule drawn with the
    // current pen.
    const QRect page = m_print->pageRect;
    const GridPrintBands& bands = m_print->bands;
    const int pageCount = std::max<int>(1, int(m_print->plan.pages.size()));
    dc->setFont(m_print->font);
    // Laid out upwards from the page bottom, so the footer keeps its place however few rows the
    // page has.
    const int footerTop = page.bottom() - bands.lineHeight;
    const int footerRule = footerTop - bands.lineHeight / 4;
    dc->drawLine(page.left(), footerRule, page.right(), footerRule);
    const QRect footerText(page.left(), footerTop, page.width(), bands.lineHeight);
    dc->drawText(footerText, Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount));
    char stamp[128] = {};
    // The clock is read as each page is drawn, not once per job, so the pages of a long job can
    // show different times.
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%c", std::localtime(&now));
    dc->drawText(footerText, Qt::AlignRight | Qt::AlignVCenter, QString::fromLocal8Bit(stamp));
}

// Draws the cells of one planned page, with the fixed ones listed first so that they land at the
// top and left. An index outside the plan draws nothing, which leaves the lone page of an empty
// plan with header and footer only.
void CGridCtrl::PrintPageCells(QPainter* dc, int pageIndex) const {
    const GridPrintPlan& plan = m_print->plan;
    if (pageIndex < 0 || pageIndex >= int(plan.pages.size())) {
        return;
    }
    const QRect page = m_print->pageRect;
    const GridPrintBands& bands = m_print->bands;
    const double scale = plan.scale;
    const GridPrintPlan::Page& part = plan.pages[std::size_t(pageIndex)];
    // The fixed row and column are repeated on every page.
    std::vector<int> rows;
    for (int r = 0; r < GetFixedRowCount(); ++r) {
        rows.push_back(r);
    }
    for (int r = part.firstRow; r <= part.lastRow; ++r) {
        rows.push_back(r);
    }
    std::vector<int> cols;
    for (int c = 0; c < GetFixedColumnCount(); ++c) {
        cols.push_back(c);
    }
    for (int c = part.firstCol; c <= part.lastCol; ++c) {
        cols.push_back(c);
    }
    dc->setFont(m_print->cellFont);
    const QFontMetrics metrics(m_print->cellFont, dc->device());
    const int margin = std::max(1, int(std::lround(3 * scale)));
    const QPen gridPen(m_gridLineColor.isValid() ? m_gridLineColor : QColor(192, 192, 192),
                       std::max(1.0, scale));
    double y = page.top() + bands.header;
    for (int r : rows) {
        // A single fixed row takes the planned height, which may have grown for wrapped headers;
        // PlanPrintPages subtracted that same height from the body.
        const double height = r < GetFixedRowCount() && GetFixedRowCount() == 1 ? double(plan.headerHeight)
                                                                                : GetRowHeight(r) * scale;
        if (height <= 0) {
            continue;
        }
        double x = page.left();
        for (int c : cols) {
            const double width = plan.colWidths[std::size_t(c)];
            if (width <= 0) {
                continue;
            }
            const QRectF cellF(x, y, width, height);
            // Rounds outwards to whole pixels: a cell from 10.4 to 30.6 is filled from 10 to 31.
            // Neighbouring fills therefore meet or overlap, with no unpainted strip between them.
            const QRect cell = cellF.toAlignedRect();
            const bool fixed = IsCellFixed(r, c);
            QColor back = m_model->BackColor(r, c);
            if (!back.isValid()) {
                back = fixed ? QColor(224, 224, 224) : QColor(Qt::white);
            }
            dc->fillRect(cell, back);
            QColor text = m_model->TextColor(r, c);
            if (!text.isValid()) {
                text = Qt::black;
            }
            dc->setPen(text);
            const QRect inner = cell.adjusted(margin, 0, -margin, 0);
            const QString cellText = GetItemText(r, c);
            if (r < GetFixedRowCount() && metrics.horizontalAdvance(cellText) > inner.width()) {
                // A header too wide for its column on this paper goes onto two lines.
                dc->drawText(inner.adjusted(0, margin, 0, -margin),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, cellText);
            } else {
                const QString elided = metrics.elidedText(cellText, Qt::ElideRight, inner.width());
                dc->drawText(inner, int(AlignmentFromFormat(GetItemFormat(r, c))) | Qt::TextSingleLine,
                             elided);
            }
            // The outline is drawn after the fill and the text so that neither covers it. The pen
            // has to be switched because drawText takes its colour from the pen too.
            dc->setPen(gridPen);
            dc->drawRect(cellF);
            x += width;
        }
        y += height;
    }
}

void CGridCtrl::OnEndPrinting(QPainter*, CPrintInfo*) {
    m_print.reset();
}

// Takes the nearest ancestor with a title, so an untitled panel between the grid and its window is
// passed over. The grid's own title is not looked at.
QString CGridCtrl::PrintHeaderText() const {
    for (const QWidget* window = parentWidget(); window; window = window->parentWidget()) {
        if (!window->windowTitle().isEmpty()) {
            return window->windowTitle();
        }
    }
    return {};
}

// Runs a whole job in the order the handlers need: begin, each page, end. A caller may pass its
// own CPrintInfo, which is filled in and remains readable afterwards. False means that the painter
// could not start or finish.
bool PrintGrid(CGridCtrl& grid, QPrinter& printer, CPrintInfo* info) {
    CPrintInfo local;
    CPrintInfo* pInfo = info ? info : &local;
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // Only the size of the printable area is used, as the painter's origin is by default already
    // at its corner.
    pInfo->m_rectDraw =
        QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    grid.OnBeginPrinting(&painter, pInfo);
    int first = 1;
    // Read after OnBeginPrinting, since the page plan sets the maximum.
    int last = pInfo->GetMaxPage();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The requested range is cut to the existing pages: 2 to 9 of a 5-page plan prints 2 to 5.
        // A missing end page means up to the last.
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    for (int page = first; page <= last; ++page) {
        // Starting the painter has already opened the first sheet, so a new one is requested only
        // between pages.
        if (page > first) {
            printer.newPage();
        }
        pInfo->m_nCurPage = page;
        grid.OnPrint(&painter, pInfo);
    }
    grid.OnEndPrinting(&painter, pInfo);
    return painter.end();
}
