// What the main window shows of the document's state: the modified mark in the title, the
// property table after a recall and after a process, the recalled values as short as they can be,
// the chart fitted to the points of a new or opened document, the word an import ends with, and
// Print naming what it prints, the inputs and the property table usable in a 640×480 window with the chart
// shown or not.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/CCommandBinder.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "platform/CViewPrinting.h"
#include "res/resource.h"
#include "support/MessageRecorder.h"
#include "ui/CChartView.h"
#include "ui/CMainFrame.h"
#include "ui/CProcessDialog.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"
#include "ui/TVGridDisplayHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

struct Program {
    CTavrelApp app;
    explicit Program(QSize size = QSize(1280, 800)) {
        if (!app.InitInstance({QStringLiteral("tavrel")}, false))
            qFatal("start-up failed");
        Frame()->resize(size);
        Frame()->show();
        if (!QTest::qWaitForWindowExposed(Frame()))
            qWarning("frame not exposed");
        QCoreApplication::processEvents();
    }
    CMainFrame* Frame() const { return app.MainFrame(); }
    CTavrelDoc& Doc() { return app.Document(); }
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }
    CTavrelOutputView* Output() const { return Frame()->OutputView(); }
    void Calculate(const QString& a, const QString& b, const QString& c) {
        Page().Input(1)->setText(a);
        Page().Input(2)->setText(b);
        Page().Input(3)->setText(c);
        Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    }
    // The property table's value of record index `index` as shown.
    QString Shown(int index) const {
        return Page().ResultGrid()->GetItemText(index, TVGridDisplayHandler::kValueColumn);
    }
    void Save(const QString& path) {
        CTavrelApp::FileDialogHook previous =
            CTavrelApp::SetFileDialogHook([&](bool, const QString&) { return path; });
        QVERIFY(app.DoFileSave());
        CTavrelApp::SetFileDialogHook(previous);
    }
};

} // namespace

class WindowStateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void titleMarksUnsavedChanges();
    void propertyTableShowsTheRecalledPoint();
    void recalledValuesAreTheShortestThatReadBack_data();
    void recalledValuesAreTheShortestThatReadBack();
    void propertyTableShowsTheProcessPoint();
    void newAndOpenFitTheChart();
    void importSaysHowManyPoints();
    void printNamesWhatItPrints();
    void copyWithHeadersNamesTheColumns();
    void smallWindowKeepsInputsAndTableUsable_data();
    void smallWindowKeepsInputsAndTableUsable();

private:
    QTemporaryDir m_profile;
    std::unique_ptr<QTemporaryDir> m_files;
    QString File(const QString& name) const { return m_files->filePath(name); }
};

void WindowStateTest::initTestCase() {
    QVERIFY(m_profile.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profile.path());
}

void WindowStateTest::init() {
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

// The title carries a mark while the document has unsaved changes, and loses it when they are
// saved or undone.
void WindowStateTest::titleMarksUnsavedChanges() {
    Program p;
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("Untitled - Tavrel"));
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("*Untitled - Tavrel"));
    p.Save(File(QStringLiteral("pts1.tvr")));
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("pts1.tvr - Tavrel"));
    // Deleting a point modifies; undoing the deletion goes back to what is saved.
    p.Output()->m_tabs.SetCurTab(0);
    p.Output()->m_gridSI.SetSelectedRange(1, 1, 1, 3);
    QVERIFY(p.Frame()->Execute(ID_EDIT_CLEAR));
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("*pts1.tvr - Tavrel"));
    p.Frame()->setFocus();
    QVERIFY(p.Frame()->Execute(ID_EDIT_UNDO));
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("pts1.tvr - Tavrel"));
}

// A recall puts the point's state into the table, in the point's units, without adding a point.
void WindowStateTest::propertyTableShowsTheRecalledPoint() {
    Program p;
    p.Calculate(QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("1"));
    const QString twbOfFirst = p.Shown(2);
    p.Calculate(QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("0.9"));
    QVERIFY(p.Shown(2) != twbOfFirst);
    QVERIFY(p.Output()->RecallPoint(false, 0));
    QCOMPARE(p.Shown(1), QStringLiteral("30"));
    QCOMPARE(p.Shown(2), twbOfFirst);
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2u);

    // A point read from a file keeps only its main properties; the table still shows the whole
    // state, the same as the calculation gave.
    const QString hm = p.Shown(30);
    const QString hv = p.Shown(29);
    const QString path = File(QStringLiteral("two.tvr"));
    p.Save(path);
    QVERIFY(p.app.OpenDocumentFile(path));
    QVERIFY(p.Output()->RecallPoint(false, 0));
    QCOMPARE(p.Shown(30), hm);
    QCOMPARE(p.Shown(29), hv);
}

void WindowStateTest::recalledValuesAreTheShortestThatReadBack_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("tdb");
    QTest::addColumn<QString>("rh");
    QTest::addColumn<QString>("p");
    QTest::newRow("SI") << false << QStringLiteral("21.3") << QStringLiteral("47.1")
                        << QStringLiteral("1.01325");
    QTest::newRow("SI, below zero") << false << QStringLiteral("-19.8") << QStringLiteral("60")
                                    << QStringLiteral("0.95");
    QTest::newRow("English") << true << QStringLiteral("80") << QStringLiteral("60")
                             << QStringLiteral("14.696");
    QTest::newRow("English, fractions")
        << true << QStringLiteral("71.7") << QStringLiteral("33.3") << QStringLiteral("14.2");
}

// The values typed come back as typed: the shortest text that the input reads as the stored
// number, not fifteen digits cut off on screen.
void WindowStateTest::recalledValuesAreTheShortestThatReadBack() {
    QFETCH(bool, english);
    QFETCH(QString, tdb);
    QFETCH(QString, rh);
    QFETCH(QString, p);
    Program program;
    if (english)
        program.Page().GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH)->click();
    program.Calculate(tdb, rh, p);
    QCOMPARE(program.Doc().Points(english).GetCount(), 1u);
    const MoistAirProperties stored = program.Doc().Points(english).GetAt(0)->m_properties;
    program.Page().ResetInputs();
    QVERIFY(program.Output()->RecallPoint(english, 0));
    QCOMPARE(program.Page().Input(1)->text(), tdb);
    QCOMPARE(program.Page().Input(2)->text(), rh);
    QCOMPARE(program.Page().Input(3)->text(), p);
    // Calculated again, the inputs give the same point.
    program.Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    const MoistAirProperties again = program.Doc().Points(english).GetAt(1)->m_properties;
    QCOMPARE(again.Tdb, stored.Tdb);
    QCOMPARE(again.P, stored.P);
}

// After a process's OK the table shows the leaving state, the point the process added.
void WindowStateTest::propertyTableShowsTheProcessPoint() {
    Program p;
    p.Calculate(QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("1.01325"));
    const QString entering = p.Shown(1);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CProcessDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->m_value1->setText(QStringLiteral("12"));
        dialog->m_value2->setText(QStringLiteral("95"));
        dialog->accept();
    });
    QVERIFY(p.Frame()->Execute(ID_PROCESS_COIL));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2u);
    const MoistAirProperties& leaving = p.Doc().m_siPoints.GetAt(1)->m_properties;
    QVERIFY(p.Shown(1) != entering);
    QCOMPARE(p.Shown(1), QString::number(leaving.Tdb - 273.15, 'g', 6));
}

// File > New goes back to the default range; Open shows the file's points, however the chart was
// zoomed before.
void WindowStateTest::newAndOpenFitTheChart() {
    Program p;
    p.Frame()->ShowChart(false);
    CChartView* chart = p.Frame()->ChartView();
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    const ChartRange standard = chart->Range();
    chart->SetRange(ChartRange{60.0, 70.0, 0.05, 0.06}); // far from every point
    MessageRecorder no(IDNO);
    QVERIFY(p.Frame()->Execute(ID_FILE_NEW));
    QCOMPARE(chart->Range().tMin, standard.tMin);
    QCOMPARE(chart->Range().tMax, standard.tMax);

    p.Calculate(QStringLiteral("-19.8"), QStringLiteral("60"), QStringLiteral("1.01325"));
    p.Calculate(QStringLiteral("-5"), QStringLiteral("60"), QStringLiteral("1.01325"));
    const QString path = File(QStringLiteral("cold.tvr"));
    p.Save(path);
    chart->SetRange(ChartRange{60.0, 70.0, 0.05, 0.06});
    QVERIFY(p.app.OpenDocumentFile(path));
    for (const ChartPoint& point : chart->Scene().points)
        QVERIFY2(chart->Range().Contains(point.t, point.w),
                 qPrintable(QStringLiteral("(%1, %2) outside").arg(point.t).arg(point.w)));
}

// An import ends with a word in the status bar: how many points it added.
void WindowStateTest::importSaysHowManyPoints() {
    Program p;
    const QString path = File(QStringLiteral("many.csv"));
    QByteArray csv = "Tdb[C],RH[%],P[bar]\n";
    for (int i = 0; i < 1000; ++i)
        csv += QByteArray::number(10 + i % 20) + "," + QByteArray::number(20 + i % 60) + ",1\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    QVERIFY(p.Frame()->ImportStatesFile(path));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1000u);
    QCOMPARE(p.Frame()->StatusMessage(), QStringLiteral("1,000 points imported"));
}

// Copy gives the values alone; Copy with Headers puts the columns' names and units first.
void WindowStateTest::copyWithHeadersNamesTheColumns() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    p.Calculate(QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("1"));
    p.Frame()->SetActiveView(p.Output());
    p.Output()->m_tabs.SetCurTab(0);
    p.Output()->m_gridSI.SetSelectedRange(1, 1, 2, 2);
    QVERIFY(p.Frame()->Execute(ID_EDIT_COPY));
    const QString bare = QApplication::clipboard()->text();
    QCOMPARE(bare.split(u'\n').size(), 2);
    QVERIFY(bare.startsWith(QStringLiteral("20\t")));
    QVERIFY(p.Frame()->IsCommandEnabled(ID_EDIT_COPY_WITH_HEADERS));
    QVERIFY(p.Frame()->Execute(ID_EDIT_COPY_WITH_HEADERS));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Tdb [°C]\tTwb [°C]\n") + bare);
}

// Print and Print Preview work on the pane used last: the menu item and the dialog's title say
// which.
void WindowStateTest::printNamesWhatItPrints() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    QStringList titles;
    const auto previousPrint = CPrintableView::SetPrintDialogHook([&](QPrintDialog& dialog) {
        titles << dialog.windowTitle();
        return false;
    });
    const auto previousPreview =
        CPrintableView::SetPreviewHook([&](QPrintPreviewDialog& dialog) { titles << dialog.windowTitle(); });
    const auto texts = [&] {
        p.Frame()->Commands()->UpdateAll();
        return p.Frame()->MenuAction(ID_FILE_PRINT)->text() + QLatin1Char('|') +
               p.Frame()->MenuAction(ID_FILE_PRINT_PREVIEW)->text();
    };
    p.Frame()->SetActiveView(p.Frame()->InputView());
    QCOMPARE(texts(), QStringLiteral("&Print Property Table...\tCtrl+P|Print Pre&view Property Table"));
    p.Frame()->SetActiveView(p.Output());
    p.Output()->m_tabs.SetCurTab(1);
    QCOMPARE(texts(),
             QStringLiteral("&Print English Unit results...\tCtrl+P|Print Pre&view English Unit results"));
    QVERIFY(p.Frame()->Execute(ID_FILE_PRINT));
    p.Frame()->ShowChart(true);
    QCOMPARE(texts(), QStringLiteral("&Print Chart...\tCtrl+P|Print Pre&view Chart"));
    QVERIFY(p.Frame()->Execute(ID_FILE_PRINT));
    QVERIFY(p.Frame()->Execute(ID_FILE_PRINT_PREVIEW));
    CPrintableView::SetPrintDialogHook(previousPrint);
    CPrintableView::SetPreviewHook(previousPreview);
    QCOMPARE(titles, (QStringList{QStringLiteral("Print English Unit results"), QStringLiteral("Print Chart"),
                                  QStringLiteral("Print Preview: Chart")}));
}

void WindowStateTest::smallWindowKeepsInputsAndTableUsable_data() {
    QTest::addColumn<bool>("chart");
    QTest::newRow("without the chart") << false;
    QTest::newRow("with the chart") << true;
}

// At 640×480 the inputs keep their width and the property table shows rows without scrolling the
// input page; the output pane keeps two rows; a chart shown goes below the panes.
void WindowStateTest::smallWindowKeepsInputsAndTableUsable() {
    QFETCH(bool, chart);
    Program p(QSize(CMainFrame::kMinTrackWidth, CMainFrame::kMinTrackHeight));
    if (chart)
        p.Frame()->ShowChart(true);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    CTavrelView* input = p.Frame()->InputView();
    QWidget* area = input->viewport();
    const CGridCtrl* grid = p.Page().ResultGrid();
    const int row = grid->verticalHeader()->defaultSectionSize();
    const QPoint tableTop = grid->viewport()->mapTo(area, QPoint(0, 0));
    QVERIFY2(tableTop.y() + 2 * row <= area->height(),
             qPrintable(QStringLiteral("table rows start at %1, the input area is %2 px high")
                            .arg(tableTop.y())
                            .arg(area->height())));
    auto* unit = p.Page().GetDlgItemAs<QWidget>(IDC_PRESSURE_UNIT);
    const QPoint unitRight = unit->mapTo(area, QPoint(unit->width(), 0));
    QVERIFY2(unitRight.x() <= area->width(),
             qPrintable(
                 QStringLiteral("the unit lists end at %1 of %2 px").arg(unitRight.x()).arg(area->width())));
    const CGridCtrl& output = p.Output()->m_gridSI;
    if (!chart) {
        QVERIFY(output.viewport()->height() >= 2 * output.verticalHeader()->defaultSectionSize());
        return;
    }
    // The chart below the inputs, in the output pane's place, large enough to read.
    QCOMPARE(p.Frame()->dockWidgetArea(p.Frame()->ChartDock()), Qt::BottomDockWidgetArea);
    QVERIFY2(p.Frame()->ChartView()->height() >= 100,
             qPrintable(QStringLiteral("chart %1 px").arg(p.Frame()->ChartView()->height())));
    // Hiding the chart brings the output pane back; a wide window takes the chart beside the panes.
    QVERIFY(p.Frame()->Execute(ID_VIEW_CHART));
    QTRY_VERIFY(output.isVisible());
    QVERIFY(output.viewport()->height() >= 2 * output.verticalHeader()->defaultSectionSize());
    p.Frame()->resize(1400, 800);
    p.Frame()->ShowChart(false);
    QTRY_COMPARE(p.Frame()->dockWidgetArea(p.Frame()->ChartDock()), Qt::RightDockWidgetArea);
}

QTEST_MAIN(WindowStateTest)
#include "windowstate_test.moc"
