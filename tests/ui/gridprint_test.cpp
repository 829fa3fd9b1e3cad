// The grid's print routine: the page plan down and across, and a real print job to PDF read
// back with the poppler tools.
#include "platform/CGridCtrl.h"
#include "support/PdfRead.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QVBoxLayout>
#include <cmath>

namespace {
using testpdf::Run;

/// A result-table-like grid: `rows` data rows, `cols` data columns, given sizes in pixels.
void FillGrid(CGridCtrl& grid, int rows, int cols, int rowHeight, int colWidth) {
    // One row and one column more than the data: row 0 and column 0 hold the headers, so data
    // indices start at 1, as the page plan's firstRow and firstCol do.
    grid.SetRowCount(rows + 1);
    grid.SetColumnCount(cols + 1);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    // The fixed column and row are 30 pixels each. The plan tests subtract these 30 pixels from
    // every page, so a change here changes the expected page breaks.
    grid.SetColumnWidth(0, 30);
    grid.SetRowHeight(0, 30);
    for (int c = 1; c <= cols; ++c) {
        grid.SetColumnWidth(c, colWidth);
        grid.SetItemText(0, c, QStringLiteral("Col %1").arg(c));
    }
    for (int r = 1; r <= rows; ++r) {
        grid.SetRowHeight(r, rowHeight);
        grid.SetItemText(r, 0, QString::number(r));
        for (int c = 1; c <= cols; ++c) {
            // The text names its own cell, row then column, so text read back from a PDF page
            // tells which part of the grid was printed there.
            grid.SetItemText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
    }
}
} // namespace

// Two tests check the numbers from PlanPrintPages without printing anything; the other two send a
// grid through PrintGrid to a PDF and read its text, and are skipped where the poppler tools are
// missing.
class GridPrintTest : public QObject {
    Q_OBJECT
private slots:
    void planGoesAcrossThenDown();
    void planWithoutWysiwygScalesToTheWidth();
    void printsFourPagesToPdf();
    void narrowColumnsWrapHeadersAndWidenForValues();
};

void GridPrintTest::planGoesAcrossThenDown() {
    CGridCtrl grid;
    FillGrid(grid, 80, 10, 20, 100);
    grid.EnableWysiwygPrinting(true);
    // 960 x 1200 device pixels at screen resolution: 17-pixel lines, header and footer 34 each,
    // so 1200 - 68 - 30 = 1102 pixels of rows (55 rows) and 960 - 30 = 930 of columns (9).
    const GridPrintPlan plan = grid.PlanPrintPages(QSize(960, 1200), 96);
    // 1102 / 20 gives 55 whole rows, which leaves 25 of the 80 for a second group; 930 / 100 gives
    // 9 whole columns, which leaves one. A row or column is not split between pages.
    QCOMPARE(plan.rowGroups, 2);
    QCOMPARE(plan.colGroups, 2);
    QCOMPARE(int(plan.pages.size()), 4);
    QCOMPARE(plan.scale, 1.0);
    const auto& pages = plan.pages;
    QCOMPARE(pages[0].firstRow, 1);
    QCOMPARE(pages[0].lastRow, 55);
    QCOMPARE(pages[0].firstCol, 1);
    QCOMPARE(pages[0].lastCol, 9);
    QCOMPARE(pages[1].firstRow, 1); // across first
    QCOMPARE(pages[1].firstCol, 10);
    QCOMPARE(pages[1].lastCol, 10);
    // The third page is the first to move down: rows 56 to 80, starting again at column 1. The
    // page order is row group 1 with both column groups, then row group 2 with both.
    QCOMPARE(pages[2].firstRow, 56);
    QCOMPARE(pages[2].lastRow, 80);
    QCOMPARE(pages[3].firstCol, 10);
    // Twice the resolution, the same plan.
    const GridPrintPlan fine = grid.PlanPrintPages(QSize(1920, 2400), 192);
    QCOMPARE(int(fine.pages.size()), 4);
    // The scale is the printer's resolution over the 96 of the screen, 192 / 96. Paper and cells
    // both double in pixels, so the breaks stay where they were.
    QCOMPARE(fine.scale, 2.0);
    // Hidden rows take no room.
    for (int r = 1; r <= 30; ++r) {
        // Height 0 is how a row is hidden. With 30 rows gone the other 50 need 50 x 20 = 1000
        // pixels, which fit into the 1102 of one page.
        grid.SetRowHeight(r, 0);
    }
    QCOMPARE(grid.PlanPrintPages(QSize(960, 1200), 96).rowGroups, 1);
}

void GridPrintTest::planWithoutWysiwygScalesToTheWidth() {
    CGridCtrl grid;
    FillGrid(grid, 80, 10, 20, 100);
    grid.EnableWysiwygPrinting(false);
    const GridPrintPlan plan = grid.PlanPrintPages(QSize(515, 1200), 96);
    QCOMPARE(plan.colGroups, 1);
    // The fixed column counts towards the width: 30 + 10 x 100 = 1030. The scale applies to the
    // heights too, which is why a row takes 10 pixels below.
    QCOMPARE(plan.scale, 0.5);   // 1030 screen pixels onto 515
    QCOMPARE(plan.rowGroups, 1); // 80 rows of 10 pixels fit
    QCOMPARE(int(plan.pages.size()), 1);
    CGridCtrl empty;
    // A grid that was never given rows or columns plans no page at all, not one blank page.
    QVERIFY(empty.PlanPrintPages(QSize(515, 1200), 96).pages.empty());
}

void GridPrintTest::printsFourPagesToPdf() {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfinfo.isEmpty() || pdftotext.isEmpty()) {
        // QSKIP leaves the test function, so the code below can rely on both paths being set.
        QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");
    }
    // The folder is deleted with its contents when this object goes out of scope, so it has to
    // outlive the last reading of the PDF.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);

    // Size the table to one and a half pages each way, measured in screen pixels.
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const double toScreen = 96.0 / printer.resolution();
    const int rowHeight = 20;
    const int colWidth = 100;
    // One and a half pages is more than one and, even with the repeated headers, less than two, so
    // each direction gives two groups and the job 2 x 2 = 4 pages. If the paper held 1000 screen
    // pixels of height, this would give 1500 / 20 = 75 rows.
    const int rows = int(paint.height() * toScreen * 1.5 / rowHeight);
    const int cols = int(paint.width() * toScreen * 1.5 / colWidth);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Points - Tavrel"));
    // The window is the grid's parent and deletes it.
    auto* grid = new CGridCtrl(&window);
    FillGrid(*grid, rows, cols, rowHeight, colWidth);
    grid->EnableWysiwygPrinting(true);
    // The header text is the title of the window that holds the grid, so the title has to be set
    // for this and for the page header checked below.
    QCOMPARE(grid->PrintHeaderText(), QStringLiteral("Points - Tavrel"));

    CPrintInfo info;
    QVERIFY(PrintGrid(*grid, printer, &info));
    QCOMPARE(info.GetMaxPage(), 4);

    const QString pdfInfo = Run(pdfinfo, {path});
    // The word boundary keeps a count such as 40 from passing as 4.
    QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")).match(pdfInfo).hasMatch(),
             qPrintable(pdfInfo));
    // The -f and -l options limit the text to one page, without which a match could come from any
    // page; the final dash sends it to standard output.
    const QString first =
        Run(pdftotext, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                        QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY2(first.contains(QStringLiteral("Page 1 of 4")), qPrintable(first.left(2000)));
    QVERIFY(first.contains(QStringLiteral("Points - Tavrel")));
    QVERIFY(first.contains(QStringLiteral("Col 1")));
    QVERIFY(first.contains(QStringLiteral("1.1")));
    // The second page carries the next columns, with the fixed column and row repeated.
    const QString second =
        Run(pdftotext, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                        QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(second.contains(QStringLiteral("Page 2 of 4")));
    QVERIFY(second.contains(QStringLiteral("Col %1").arg(cols)));
    QVERIFY(second.contains(QStringLiteral("1.%1").arg(cols)));
    // The trailing space keeps headers such as "Col 10" from counting as column 1.
    QVERIFY(!second.contains(QStringLiteral("Col 1 ")));
    const QString last =
        Run(pdftotext, {QStringLiteral("-f"), QStringLiteral("4"), QStringLiteral("-l"), QStringLiteral("4"),
                        QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(last.contains(QStringLiteral("Page 4 of 4")));
    QVERIFY(last.contains(QStringLiteral("%1.%2").arg(rows).arg(cols)));
}

// A column narrower on paper than its header: the header goes onto two lines, the header row grows
// to hold them, and nothing is cut. A value wider than its column widens the column on paper.
void GridPrintTest::narrowColumnsWrapHeadersAndWidenForValues() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        QSKIP("poppler-utils are not installed");
    }
    CGridCtrl grid;
    grid.SetAutoColumnWidths(true);
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.EnableWysiwygPrinting(true);
    grid.SetItemText(0, 1, QStringLiteral("W [(kg moisture)/(kg dry air)]"));
    grid.SetItemText(0, 2, QStringLiteral("RH"));
    grid.SetItemText(1, 1, QStringLiteral("0.00729202"));
    grid.SetItemText(2, 2, QStringLiteral("-1.23457e-15"));
    // The user dragged both columns narrow.
    grid.SetUserColumnWidth(1, 60);
    grid.SetUserColumnWidth(2, 30);
    const GridPrintPlan plan = grid.PlanPrintPages(QSize(2000, 2800), 300);
    // The height the header row would have on paper if it kept its screen height. The plan has to
    // exceed it, which shows that the row grew for the wrapped header.
    const int oneLine = int(std::lround(grid.GetRowHeight(0) * plan.scale));
    QVERIFY2(plan.headerHeight > oneLine,
             qPrintable(QStringLiteral("%1 <= %2").arg(plan.headerHeight).arg(oneLine)));
    // Widths are indexed by grid column, the fixed one being 0, so 2 is the RH column. At 300 / 96
    // = 3.125 its 30 pixels come to 94, too few for the value in row 2.
    QVERIFY(plan.colWidths[2] > int(std::lround(30 * plan.scale)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("narrow.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(PrintGrid(grid, printer));
    const QString text = Run(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // U+2026 is the ellipsis, the sign of a text cut short.
    QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
    // The wrapped header is spread over lines of the extracted text, so its beginning and its end
    // are looked for separately. The values below must be found in one piece.
    QVERIFY2(text.contains(QStringLiteral("W [(kg")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("air)]")));
    QVERIFY(text.contains(QStringLiteral("-1.23457e-15")));
    QVERIFY(text.contains(QStringLiteral("0.00729202")));
}

QTEST_MAIN(GridPrintTest)
#include "gridprint_test.moc"
