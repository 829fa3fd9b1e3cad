// Printing from the two views and from the command line: real print jobs to PDF files read back
// with the poppler tools (page count, header, footer, which table), the print dialog cancelled,
// a printer that refuses the job, and the print preview's page count and remembered layout.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "platform/CViewPrinting.h"
#include "res/resource.h"
#include "support/DocPoints.h"
#include "support/MessageRecorder.h"
#include "support/PdfRead.h"
#include "ui/CMainFrame.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"
#include "ui/ChartExport.h"
#include "ui/CommandLinePrint.h"

#include <QDate>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
using testpdf::PdfPages;
using testpdf::PdfText;
using testpdf::PopplerPresent;
using testpoints::Calculated;
using testpoints::Point;

/// The shared printer, writing A4 landscape PDF files into a temporary folder.
struct PdfPrinter {
    // The folder is declared before the printer, so it is destroyed after it and the last PDF is
    // finished before the files are removed.
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};

    // Makes the member printer the one shared by the views, so a print command in a test writes a
    // PDF instead of reaching real hardware. The shared pointer is the address of this member,
    // which is why copying is deleted and why the object must stay alive while a view can print.
    PdfPrinter() {
        // TAVREL_KEEP_PRINTS=1 keeps the files for looking at them.
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("TAVREL_KEEP_PRINTS"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        // Ten millimetres on each side leave 277 x 190 mm of the 297 x 210 mm landscape sheet. The
        // page counts the tests expect depend on this area.
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        CPrintableView::SetSharedPrinter(&printer);
    }
    // Clears the shared pointer before the member printer is destroyed. It sets null and does not
    // bring back an earlier printer, so two of these objects should not be nested.
    ~PdfPrinter() { CPrintableView::SetSharedPrinter(nullptr); }
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    // Names the file for the next job and returns its full path. Call it before each print, or the
    // job goes to the file named last. It creates nothing itself, so a test can take a missing
    // file as proof that no job was written.
    QString Target(const QString& name) {
        const QString path = dir.filePath(name);
        printer.setOutputFileName(path);
        return path;
    }
    // Gives the area inside the margins in pixels at the printer's resolution, the unit
    // PlanPrintPages is given here. It is worked out from the layout at the time of the call, so
    // change the orientation first.
    QSize PaintSize() const { return printer.pageLayout().paintRectPixels(printer.resolution()).size(); }
};

/// Answers the print dialog (accept or cancel) and counts how often it came up.
struct DialogAnswer {
    int shown = 0;
    // Last page offered by the dialog that came up most recently; stays 0 until one has been
    // shown.
    int maxPage = 0;
    CPrintableView::PrintDialogHook previous;
    // Installs a hook whose return value stands for the user's answer, so no test waits for a
    // click. The hook captures this object's address to update the counters, so the object must
    // not be copied or moved.
    explicit DialogAnswer(bool accept) {
        previous = CPrintableView::SetPrintDialogHook([this, accept](QPrintDialog& dialog) {
            ++shown;
            maxPage = dialog.maxPage();
            return accept;
        });
    }
    // Puts back the hook that was active before. Nested objects must therefore go in reverse order
    // of creation, which local variables do.
    ~DialogAnswer() { CPrintableView::SetPrintDialogHook(previous); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
};

/// The output pane with `siPoints` SI and `englishPoints` English points, titled as the frame is.
struct OutputPane {
    CTavrelDoc doc;
    // The view keeps working with the document it is given here, so the document has to be
    // declared first: it is then built before the view and destroyed after it.
    CTavrelOutputView view{nullptr, &doc};
    // SI points start at 273.15 K and rise by 1 K, so 41 of them cover 0 to 40 °C; English points
    // start at 40 °F and rise by 1 °F. The English ones are calculated last, which leaves their
    // tab current when there are some. The window title is set because the tests look for it in
    // the printed header.
    OutputPane(int siPoints, int englishPoints) {
        view.setWindowTitle(QStringLiteral("points.tvr - Tavrel"));
        view.resize(900, 500);
        for (int i = 0; i < siPoints; ++i) {
            Calculated(doc, Point(273.15 + i, 0.101325), false);
        }
        for (int i = 0; i < englishPoints; ++i) {
            Calculated(doc, Point(40.0 + i, 14.7), true);
        }
    }
};
} // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void resultTableFourPages();
    void printsTheCurrentTab();
    void inputTableOnePageWide();
    void keyPOnThePagePrints();
    void cancelledDialogPrintsNothing();
    void refusedPrinterIsReported();
    void previewCountsThePages();
    void frameRoutesToTheActiveView();
    void commandLinePrintsAPointFile();
    void commandLineOutputOverItsInputIsRefused();
    void commandLineSwitches_data();
    void commandLineSwitches();
};

// Qt Test calls this before each test function and each data row, and a skip here skips that test.
// Only the switch parsing is exempt, since it prints nothing; tests that never read a PDF back,
// such as the cancelled dialog, are skipped too.
void PrintTest::init() {
    if (!PopplerPresent() && QByteArray(QTest::currentTestFunction()) != "commandLineSwitches") {
        QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");
    }
}

void PrintTest::resultTableFourPages() {
    PdfPrinter pdf;
    // 50 data rows of the SI table; 14 result columns are wider than landscape A4 and narrower
    // than two of its widths.
    OutputPane pane(41, 0);
    CGridCtrl& grid = pane.view.GetActiveGrid();
    // Planned with the same paint size and resolution as the job that follows. Two row groups by
    // two column groups give the four pages checked below; if fonts or column widths change, this
    // check fails first and names the counts found.
    const GridPrintPlan plan = grid.PlanPrintPages(pdf.PaintSize(), pdf.printer.resolution());
    QVERIFY2(
        plan.rowGroups == 2 && plan.colGroups == 2,
        qPrintable(QStringLiteral("fixture gives %1 x %2 pages").arg(plan.rowGroups).arg(plan.colGroups)));

    const QString path = pdf.Target(QStringLiteral("si.pdf"));
    DialogAnswer answer(true);
    // A true result says only that the view handled the command. That something was printed is
    // shown by the dialog counter and the PDF.
    QVERIFY(pane.view.OnCmdMsg(ID_FILE_PRINT, nullptr));
    QCOMPARE(answer.shown, 1);
    QCOMPARE(answer.maxPage, 4); // the dialog knows the page count
    QCOMPARE(PdfPages(path), 4);

    const QString first = PdfText(path, 1);
    QVERIFY2(first.contains(QStringLiteral("Page 1 of 4")), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("points.tvr - Tavrel")));
    // The title itself ends in "Tavrel", so finding the title does not show that the program name
    // is printed too. The pattern needs the word a second time, after white space.
    QVERIFY(first.contains(QRegularExpression(QStringLiteral("points\\.tvr - Tavrel\\s+Tavrel"))));
    QVERIFY(first.contains(QString::number(QDate::currentDate().year())));
    QVERIFY(first.contains(QStringLiteral("Tdb [°C]")));
    // Across first: page 2 holds the right-hand columns of the same rows, with the row numbers
    // and the header row repeated.
    const QString second = PdfText(path, 2);
    QVERIFY(second.contains(QStringLiteral("Page 2 of 4")));
    QVERIFY(second.contains(QStringLiteral("Sm [")));
    QVERIFY(!second.contains(QStringLiteral("Tdb [°C]")));
    // The row number has to open a line, either the first one or one after a line break, so a 1
    // inside some value does not satisfy the check.
    QVERIFY(second.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*1\\s"))));
    const QString third = PdfText(path, 3);
    // Pages 1 and 2 take the first group of rows, so page 3 starts the second group and is back at
    // the left-hand columns.
    QVERIFY(third.contains(QStringLiteral("Page 3 of 4")));
    QVERIFY(third.contains(QStringLiteral("Tdb [°C]")));
    // Row 50 is expected although only 41 points were added: the rows without a point are printed
    // as well.
    QVERIFY(third.contains(QRegularExpression(QStringLiteral("\\n\\s*50\\s"))));
    QVERIFY(PdfText(path, 4).contains(QStringLiteral("Page 4 of 4")));
}

void PrintTest::printsTheCurrentTab() {
    PdfPrinter pdf;
    OutputPane pane(1, 1); // the English point came last: its tab is current
    DialogAnswer answer(true);
    const QString english = pdf.Target(QStringLiteral("english.pdf"));
    QVERIFY(pane.view.OnCmdMsg(ID_FILE_PRINT, nullptr));
    const QString englishText = PdfText(english, 1);
    QVERIFY2(englishText.contains(QStringLiteral("Tdb [°F]")), qPrintable(englishText));
    QVERIFY(!englishText.contains(QStringLiteral("Tdb [°C]")));
    QVERIFY(englishText.contains(QStringLiteral("14.7")));

    // Tab 0 holds the SI table. The same view then prints a different table, and a new target
    // keeps the first PDF from being overwritten.
    pane.view.m_tabs.SetCurTab(0);
    const QString si = pdf.Target(QStringLiteral("si.pdf"));
    QVERIFY(pane.view.OnCmdMsg(ID_FILE_PRINT_DIRECT, nullptr));
    QCOMPARE(answer.shown, 1); // direct printing asks nothing
    const QString siText = PdfText(si, 1);
    QVERIFY(siText.contains(QStringLiteral("Tdb [°C]")));
    QVERIFY(!siText.contains(QStringLiteral("Tdb [°F]")));
    QVERIFY(siText.contains(QStringLiteral("1.01325"))); // 0.101325 MPa shown in bar
}

void PrintTest::inputTableOnePageWide() {
    PdfPrinter pdf;
    // Turned to portrait before the plan is made and before the job starts, so both see the
    // narrower sheet: 210 mm less two margins of 10 mm leaves 190 mm for the columns.
    pdf.printer.setPageOrientation(QPageLayout::Portrait);
    CTavrelView view;
    view.resize(1200, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    CGridCtrl* grid = view.GetPrintGrid();
    QVERIFY(grid != nullptr);
    grid->SetItemText(1, 2, QStringLiteral("20"));
    const GridPrintPlan plan = grid->PlanPrintPages(pdf.PaintSize(), pdf.printer.resolution());
    QCOMPARE(plan.colGroups, 1);

    const QString path = pdf.Target(QStringLiteral("input.pdf"));
    DialogAnswer answer(true);
    QVERIFY(view.OnCmdMsg(ID_FILE_PRINT, nullptr));
    const int pages = PdfPages(path);
    // With one column group, the page count is just the number of row groups. It is taken from the
    // plan because the number of rows per page depends on the scaling.
    QCOMPARE(pages, plan.rowGroups);
    const QString first = PdfText(path, 1);
    QVERIFY2(first.contains(QStringLiteral("Tavrel Properties")), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    // Scaled to the paper: the last column's header is there in full, not cut off.
    QVERIFY(first.contains(QStringLiteral("Constants used in calculation")));
    QVERIFY(first.contains(QStringLiteral("Dry bulb temperature [Tdb]")));
    // The last property has to be on the last page, which shows that the rows run on to the end of
    // the table.
    QVERIFY(PdfText(path, pages).contains(QStringLiteral("Specific entropy of moist air [Sm]")));
}

void PrintTest::keyPOnThePagePrints() {
    PdfPrinter pdf;
    CTavrelView view;
    view.resize(1000, 600);
    view.show();
    const QString path = pdf.Target(QStringLiteral("key.pdf"));
    DialogAnswer answer(true);
    CNumericEdit* edit = view.MainPage().Input(2);
    edit->setFocus();
    // Only the release of the key is sent, with the focus in a child edit box of the page. One
    // release must bring up the dialog exactly once.
    QTest::keyRelease(edit, Qt::Key_P);
    QCOMPARE(answer.shown, 1);
    QVERIFY(PdfText(path, 1).contains(QStringLiteral("Tavrel Properties")));
}

void PrintTest::cancelledDialogPrintsNothing() {
    PdfPrinter pdf;
    OutputPane pane(3, 0);
    CGridCtrl& grid = pane.view.GetActiveGrid();
    // Rows 1 to 2 by columns 1 to 3 make 2 x 3 = 6 selected cells, the count expected after the
    // cancel. Comparing the copied text as well shows that the same cells are still selected with
    // the same contents.
    grid.SetSelectedRange(1, 1, 2, 3);
    const QString before = grid.CopyTextFromGrid();
    const QString path = pdf.Target(QStringLiteral("cancelled.pdf"));
    MessageRecorder messages;
    DialogAnswer answer(false);
    // The command counts as handled even when the user cancels; the missing file and the empty
    // message list show that cancelling neither prints nor reports an error.
    QVERIFY(pane.view.OnCmdMsg(ID_FILE_PRINT, nullptr));
    QCOMPARE(answer.shown, 1);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(grid.GetSelectedCount(), 6);
    QCOMPARE(grid.CopyTextFromGrid(), before);
}

void PrintTest::refusedPrinterIsReported() {
    PdfPrinter pdf;
    OutputPane pane(2, 0);
    CTavrelView input;
    // The list type is written out because the two pointers have different types, and a plain
    // braced list could not deduce their common base.
    for (CPrintableView* view : std::initializer_list<CPrintableView*>{&pane.view, &input}) {
        // A PDF file in a folder that does not exist: the printer cannot start the job.
        const QString path = pdf.Target(QStringLiteral("no such folder/out.pdf"));
        MessageRecorder messages;
        // The dialog is accepted, so the failure can only come from starting the job. A new
        // recorder for each view means that each must report exactly one message.
        DialogAnswer answer(true);
        view->OnFilePrint();
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Could not start print job.")});
        QVERIFY(!QFile::exists(path));
    }
}

void PrintTest::previewCountsThePages() {
    PdfPrinter pdf;
    pdf.Target(QStringLiteral("unused.pdf"));
    OutputPane pane(41, 0);
    int previewPages = 2; // the profile says: two pages side by side
    // The store is a plain pointer to a local variable: the preview takes its opening layout from
    // it and writes the last layout back. It must be reset before this function ends.
    CPrintableView::SetPreviewPagesStore(&previewPages);
    // Neither -1 nor the all-pages mode is an expected result, so the comparisons at the end fail
    // if the hook is never called.
    int previewCount = -1;
    QPrintPreviewWidget::ViewMode shownMode = QPrintPreviewWidget::AllPagesView;
    const auto previous = CPrintableView::SetPreviewHook([&](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        // A failure inside the hook leaves only the hook, not the test. The start values above
        // then make the later comparisons fail as well.
        QVERIFY(preview != nullptr);
        // Read before the hook changes anything, so it is the layout the view chose from the
        // stored 2.
        shownMode = preview->viewMode();
        dialog.resize(1000, 760);
        dialog.show();
        // Asks for the pages to be painted now, so that the page count below is that of this
        // table. It matches the four pages of the printed table, which has the same 41 points and
        // paper.
        preview->updatePreview();
        previewCount = preview->pageCount();
        const QString shot = qEnvironmentVariable("TAVREL_PREVIEW_SHOT");
        if (!shot.isEmpty()) {
            preview->setSinglePageViewMode();
            preview->fitInView();
            QTest::qWait(100);
            dialog.grab().save(shot);
        }
        preview->setSinglePageViewMode(); // the user switches to one page
        dialog.close();
    });
    QVERIFY(pane.view.OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
    // Hook and store are reset ahead of the comparisons because a failing comparison returns at
    // once, and the store would be left pointing at a variable that no longer exists.
    CPrintableView::SetPreviewHook(previous);
    CPrintableView::SetPreviewPagesStore(nullptr);
    QCOMPARE(previewCount, 4);
    QCOMPARE(shownMode, QPrintPreviewWidget::FacingPagesView);
    QCOMPARE(previewPages, 1);
    QVERIFY(!QFile::exists(pdf.dir.filePath(QStringLiteral("unused.pdf")))); // a preview prints nothing
}

void PrintTest::frameRoutesToTheActiveView() {
    QTemporaryDir profile;
    // Both settings formats are sent to the temporary folder before the application object exists,
    // so that it reads and writes its profile there and not in the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.path());
    const QString file = profile.filePath(QStringLiteral("frame.tvr"));
    {
        CTavrelDoc doc;
        doc.AddSIPoint(Point(293.15, 0.101325));
        QVERIFY(doc.SaveDocumentFile(file.toStdString()));
    }
    PdfPrinter pdf;
    DialogAnswer answer(true);
    {
        CTavrelApp app;
        QVERIFY(app.InitInstance({QStringLiteral("tavrel"), file}, false));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(frame != nullptr);
        QCOMPARE(&app.Printer(), &pdf.printer); // Print Setup works on the printer the views print on

        frame->SetActiveView(frame->OutputView());
        QVERIFY(!frame->IsCommandEnabled(ID_EDIT_COPY));
        // Copy depends on the selection: one selected cell, row 1 column 1, is enough to enable
        // it.
        frame->OutputView()->GetActiveGrid().SetSelectedRange(1, 1, 1, 1);
        QVERIFY(frame->IsCommandEnabled(ID_EDIT_COPY));
        const QString output = pdf.Target(QStringLiteral("output.pdf"));
        QVERIFY(frame->Execute(ID_FILE_PRINT));
        const QString outputText = PdfText(output, 1);
        QVERIFY2(outputText.contains(QStringLiteral("Tdb [°C]")), qPrintable(outputText));
        QVERIFY(outputText.contains(QStringLiteral("frame.tvr - Tavrel")));

        frame->SetActiveView(frame->InputView());
        // The cell in the output view is still selected, yet copy is off again: the command state
        // follows the view that is active now.
        QVERIFY(!frame->IsCommandEnabled(ID_EDIT_COPY));
        const QString input = pdf.Target(QStringLiteral("input.pdf"));
        QVERIFY(frame->Execute(ID_FILE_PRINT));
        QVERIFY(PdfText(input, 1).contains(QStringLiteral("Property Name")));
        QCOMPARE(answer.shown, 2);

        // The preview's layout is kept for the next run.
        const auto previous = CPrintableView::SetPreviewHook([](QPrintPreviewDialog& dialog) {
            dialog.findChild<QPrintPreviewWidget*>()->setFacingPagesViewMode();
        });
        QVERIFY(frame->Execute(ID_FILE_PRINT_PREVIEW));
        CPrintableView::SetPreviewHook(previous);
        QCOMPARE(app.m_nNumPreviewPages, 2);
        app.ExitInstance(0);
    }
    // Opened with the application's own key names, and only after ExitInstance has run and the
    // application object is gone, so the value read is the saved one and not a live member.
    QSettings settings(QString::fromLatin1(CTavrelApp::kRegistryKey),
                       QString::fromLatin1(CTavrelApp::kProfileApp));
    QCOMPARE(settings.value(QStringLiteral("Settings/PreviewPages")).toInt(), 2);
}

// Prints without a PdfPrinter or a dialog hook, since the request itself names the output. Both
// points are the same air, 293.15 K being 20 °C and 20 x 1.8 + 32 = 68 °F, so the unit in the
// column header tells which table was printed.
void PrintTest::commandLinePrintsAPointFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("batch.tvr"));
    {
        CTavrelDoc doc;
        doc.AddSIPoint(Point(293.15, 0.101325));
        doc.AddEnglishPoint(Point(68.0, 14.7));
        QVERIFY(doc.SaveDocumentFile(file.toStdString()));
    }
    struct Case {
        bool english;
        const char* header;
        const char* absent;
    };
    for (const Case& c : {Case{false, "Tdb [°C]", "Tdb [°F]"}, Case{true, "Tdb [°F]", "Tdb [°C]"}}) {
        const QString pdfPath = dir.filePath(c.english ? QStringLiteral("e.pdf") : QStringLiteral("si.pdf"));
        QCOMPARE(RunCommandLinePrint({file, QString(), pdfPath, c.english}), 0);
        // The number of pages is not fixed here; the footer's total only has to agree with the
        // count read from the PDF.
        const int pages = PdfPages(pdfPath);
        QVERIFY(pages >= 1);
        const QString text = PdfText(pdfPath, 1);
        QVERIFY2(text.contains(QString::fromUtf8(c.header)), qPrintable(text));
        QVERIFY(!text.contains(QString::fromUtf8(c.absent)));
        QVERIFY(text.contains(QStringLiteral("batch.tvr - Tavrel")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    }
    // A file that is not a point file, and a PDF that cannot be written: exit status 1.
    const QString bad = dir.filePath(QStringLiteral("bad.tvr"));
    QFile junk(bad);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a point file");
    junk.close();
    QCOMPARE(RunCommandLinePrint({bad, QString(), dir.filePath(QStringLiteral("bad.pdf")), false}), 1);
    // The failed load must also leave no output behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad.pdf"))));
    QCOMPARE(RunCommandLinePrint({file, QString(), dir.filePath(QStringLiteral("missing/x.pdf")), false}), 1);
}

// tavrel FILE --print --pdf FILE (or a link to FILE) and --chart FILE replaced the point file
// with the PDF or the picture, exit 0. Refused with exit 2 and the file as it was.
void PrintTest::commandLineOutputOverItsInputIsRefused() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pts.tvr"));
    {
        CTavrelDoc doc;
        doc.AddSIPoint(Point(293.15, 0.101325));
        QVERIFY(doc.SaveDocumentFile(file.toStdString()));
    }
    // The one file object is opened again in each pass of the loop, so it has to be closed after
    // each read: opening an object that is already open fails.
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray saved = in.readAll();
    in.close();
    const QString link = dir.filePath(QStringLiteral("out.pdf"));
    // The link has a different name from the point file, so comparing the two path strings would
    // not reveal that writing to it overwrites the input.
    QVERIFY(QFile::link(file, link));
    for (const QString& out : {file, link}) {
        QCOMPARE(RunCommandLinePrint({file, QString(), out, false}), 2);
        QCOMPARE(RunCommandLineChart(file, out, ChartExportOptions{}), 2);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), saved);
        in.close();
    }
    // The contents could be unchanged although the link itself had been replaced by an ordinary
    // file; this rules that out.
    QVERIFY(QFileInfo(link).isSymLink());
}

// The column names must match those fetched in commandLineSwitches, and each row gives its values
// in column order. For rows that expect an error the pdf and english values are only fillers, as
// they are not compared.
void PrintTest::commandLineSwitches_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<bool>("english");
    using R = CommandLineRequest;
    QTest::newRow("window") << QStringList{"tavrel", "a.tvr"} << int(R::Window) << "" << false;
    QTest::newRow("help") << QStringList{"tavrel", "a.tvr", "--help"} << int(R::Help) << "" << false;
    QTest::newRow("print") << QStringList{"tavrel", "a.tvr", "--print"} << int(R::Print) << "" << false;
    // Options may stand on either side of the file name, and the word after --pdf is its value,
    // not a second file.
    QTest::newRow("pdf english") << QStringList{"tavrel", "--print", "--pdf", "o.pdf", "a.tvr", "--english"}
                                 << int(R::Print) << "o.pdf" << true;
    QTest::newRow("no file") << QStringList{"tavrel", "--print"} << int(R::Error) << "" << false;
    QTest::newRow("two files") << QStringList{"tavrel", "--print", "a.tvr", "b.tvr"} << int(R::Error) << ""
                               << false;
    QTest::newRow("pdf without name")
        << QStringList{"tavrel", "a.tvr", "--print", "--pdf"} << int(R::Error) << "" << false;
    QTest::newRow("printer and pdf") << QStringList{"tavrel", "a.tvr",     "--print", "--pdf",
                                                    "o.pdf",  "--printer", "lp"}
                                     << int(R::Error) << "" << false;
    QTest::newRow("pdf without print")
        << QStringList{"tavrel", "a.tvr", "--pdf", "o.pdf"} << int(R::Error) << "" << false;
    QTest::newRow("pdf=out") << QStringList{"tavrel", "a.tvr", "--print", "--pdf=o.pdf"} << int(R::Print)
                             << "o.pdf" << false;
    QTest::newRow("pdf= empty") << QStringList{"tavrel", "a.tvr", "--print", "--pdf="} << int(R::Error) << ""
                                << false;
    QTest::newRow("pdf=out without print")
        << QStringList{"tavrel", "a.tvr", "--pdf=o.pdf"} << int(R::Error) << "" << false;
    // The two spellings of the option count as the same one, so giving both is an error and
    // neither name silently wins.
    QTest::newRow("pdf twice") << QStringList{"tavrel", "a.tvr", "--print", "--pdf", "a.pdf", "--pdf=b.pdf"}
                               << int(R::Error) << "" << false;
    // A misspelt option is refused even without --print, so a typing error does not just open the
    // window.
    QTest::newRow("unknown option") << QStringList{"tavrel", "a.tvr", "--prnit"} << int(R::Error) << ""
                                    << false;
    QTest::newRow("unknown option with print")
        << QStringList{"tavrel", "a.tvr", "--print", "--pdf", "o.pdf", "--landscape"} << int(R::Error) << ""
        << false;
    QTest::newRow("english without print")
        << QStringList{"tavrel", "a.tvr", "--english"} << int(R::Error) << "" << false;
    QTest::newRow("two files for the window")
        << QStringList{"tavrel", "a.tvr", "b.tvr"} << int(R::Error) << "" << false;
    // The toolkit's option and its value must not be taken for file names. If "offscreen" counted
    // as one, this would be the two-file error above.
    QTest::newRow("toolkit option") << QStringList{"tavrel", "-platform", "offscreen", "a.tvr"}
                                    << int(R::Window) << "" << false;
    QTest::newRow("file after --") << QStringList{"tavrel", "--print", "--", "a.tvr"} << int(R::Print) << ""
                                   << false;
}

void PrintTest::commandLineSwitches() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, pdf);
    QFETCH(bool, english);
    const CommandLineRequest request = ParseCommandLine(arguments);
    // The kind is checked first, with the parser's own message shown on failure, because it
    // decides which fields of the request are compared below. A help request has nothing more to
    // compare.
    QVERIFY2(int(request.kind) == kind, qPrintable(request.error));
    if (kind == CommandLineRequest::Window) {
        QCOMPARE(request.file, QStringLiteral("a.tvr"));
    }
    if (kind == CommandLineRequest::Print) {
        QCOMPARE(request.print.file, QStringLiteral("a.tvr"));
        QCOMPARE(request.print.pdf, pdf);
        QCOMPARE(request.print.english, english);
    }
    if (kind == CommandLineRequest::Error) {
        QVERIFY(!request.error.isEmpty());
    }
}

// Supplies main with the application object the widgets need, then runs the slots. The moc output
// is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
