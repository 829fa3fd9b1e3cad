// The process dialogs: entering points by row, figures live as the user types, refusals under the
// figures, OK adding the leaving point and the process in one step, the Processes tab, copy and
// the text report; New forgets the processes. With TAVREL_SCREENSHOTS set to a folder the dialogs
// are also drawn there at two sizes to look at.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirCalculator.h"
#include "platform/CViewPrinting.h"
#include "quantities/ProcessTexts.h"
#include "res/resource.h"
#include "ui/CMainFrame.h"
#include "ui/CPageMainProperties.h"
#include "ui/CPointHistory.h"
#include "ui/CProcessDialog.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"
#include "ui/ChartExport.h"
#include "ui/ChartRenderer.h"
#include "ui/ProcessTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

MoistAirProperties StateSI(double tC, double rh) {
    MoistAirCalculator c;
    MoistAirProperties r;
    int code = 0;
    c.CalcTdbRHP(tC + 273.15, rh, 0.101325, r, code, false);
    return r;
}

MoistAirProperties StateEnglish(double tF, double rh) {
    MoistAirCalculator c;
    MoistAirProperties r;
    int code = 0;
    c.CalcTdbRHP(tF, rh, 14.696, r, code, true);
    return r;
}

QString FigureValue(const CProcessDialog& d, const QString& label) {
    for (int i = 0; i < d.m_figures->rowCount(); ++i)
        if (d.m_figures->item(i, 0)->text() == label)
            return d.m_figures->item(i, 1)->text();
    return {};
}

void Shoot(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVREL_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    for (const QSize size : {QSize(1280, 800), QSize(640, 480)}) {
        // A dialog keeps its own size inside either screen; the smaller one is capped to fit.
        w.resize(w.size().boundedTo(size - QSize(40, 60)).expandedTo(w.minimumSizeHint()));
        w.grab().save(QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height()));
    }
}

} // namespace

class ProcessDialogTest : public QObject {
    Q_OBJECT
private slots:
    void mixingAddsTheMixedPointAndTheProcess();
    void figuresFollowTheTypingAndRefusalsShow();
    void englishPointsGiveEnglishFigures();
    void everyDialogComputes();
    void newDocumentForgetsProcesses();
    void processMenuOpensTheDialogWithTheSelectedRows();
    void chartDrawsEachProcessAsALabelledLine();
    void okIsOneUndoableStep();
};

void ProcessDialogTest::mixingAddsTheMixedPointAndTheProcess() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    doc.AddSIPoint(StateSI(35, 40));
    doc.AddSIPoint(StateSI(24, 50));
    view.ReloadPoints();
    CProcessDialog d(doc, ProcessKind::Mixing, false, 1, 2);
    d.m_flowA->setText(QStringLiteral("0.3"));
    d.m_flowB->setText(QStringLiteral("1.2"));
    QVERIFY(d.Message().isEmpty());
    QCOMPARE(FigureValue(d, QStringLiteral("Fraction of A (dry air)")), QStringLiteral("0.2"));
    QCOMPARE(FigureValue(d, QStringLiteral("Mixed dry-air flow")), QStringLiteral("1.5"));
    QVERIFY(d.m_buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QVERIFY(d.m_stateA->text().startsWith(QStringLiteral("Tdb 35 °C, RH 40 %")));
    Shoot(d, QStringLiteral("mixing"));

    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // One step: the mixed point in the SI list and the process that names it.
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(3));
    QCOMPARE(doc.m_processes.size(), std::size_t(1));
    const CProcessRecord& p = doc.m_processes.front();
    QCOMPARE(p.number, 1);
    QCOMPARE(p.leavingRow, 3);
    QVERIFY(doc.IsModified());
    QCOMPARE(doc.m_siPoints.GetAt(2)->m_properties.W, p.result.leaving.W);
    QCOMPARE(view.m_siRowCount, 3);

    // The Processes tab is in front, with the title and the figures.
    QCOMPARE(view.m_tabs.GetCurTab(), CTavrelOutputView::kProcessesTab);
    const int row = view.ProcessRow(1);
    QCOMPARE(row, 1);
    QCOMPARE(view.m_gridProcesses.GetItemText(row, 1),
             QStringLiteral("Mixing: A = SI point 1, B = SI point 2, leaving = SI point 3"));
    QCOMPARE(view.ProcessAtRow(row + 3), 1);
    bool found = false;
    for (int r = row + 1; r < view.m_gridProcesses.GetRowCount(); ++r)
        if (view.m_gridProcesses.GetItemText(r, 1).trimmed() == QStringLiteral("Fraction of A (dry air)")) {
            QCOMPARE(view.m_gridProcesses.GetItemText(r, 2), QStringLiteral("0.2"));
            found = true;
        }
    QVERIFY(found);

    // Copy: the selected rows of the tab as text; the report holds the states and the figures.
    QVERIFY(view.m_gridProcesses.GetItemText(row + 1, 1).contains(QStringLiteral("A: Tdb 35 °C, RH 40 %")));
    QVERIFY(view.m_gridProcesses.GetItemText(row + 3, 1).contains(QStringLiteral("Leaving: Tdb 26.2159 °C")));
    view.m_gridProcesses.SetSelectedRange(row, 1, row + 12, 3);
    view.OnEditCopy();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.contains(QStringLiteral("Mixing: A = SI point 1")), qPrintable(copied));
    QVERIFY2(copied.contains(QStringLiteral("Fraction of A (dry air)\t0.2")), qPrintable(copied));
    const QString report = ProcessReport(p);
    QVERIFY(report.startsWith(QStringLiteral("Process 1. Mixing")));
    QVERIFY2(report.contains(QStringLiteral("A\tTdb 35 °C, RH 40 %")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("Leaving\tTdb 26.2159 °C")), qPrintable(report));
    // Printing takes the table of the current tab: a report with the states and the figures.
    QCOMPARE(view.GetPrintGrid(), static_cast<CGridCtrl*>(&view.m_gridProcesses));
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("TAVREL_KEEP_PRINTS"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = dir.filePath(QStringLiteral("processes.pdf"));
    printer.setOutputFileName(pdf);
    CPrintableView::SetSharedPrinter(&printer);
    const auto previousHook = CPrintableView::SetPrintDialogHook([](QPrintDialog&) { return true; });
    view.OnFilePrint();
    CPrintableView::SetPrintDialogHook(previousHook);
    CPrintableView::SetSharedPrinter(nullptr);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (text.waitForFinished(20000) && text.exitCode() == 0) {
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("Mixing: A = SI point 1, B = SI point 2")),
                 qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("A: Tdb 35 °C, RH 40 %")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Fraction of A (dry air)")), qPrintable(printed));
    } else {
        qWarning("pdftotext is not available: the printed report is not read back");
    }

    // Point A deleted: the tab names the points as they are now (B is point 1, the mix point 2).
    const std::size_t first[] = {0};
    CTavrelDoc::OwnedPoints taken = doc.TakePoints(false, first);
    doc.UpdateAllViews(nullptr, HINT_POINTS_CHANGED);
    QCOMPARE(view.m_gridProcesses.GetItemText(view.ProcessRow(1), 1),
             QStringLiteral("Mixing: A = a deleted SI point, B = SI point 1, leaving = SI point 2"));
}

void ProcessDialogTest::figuresFollowTheTypingAndRefusalsShow() {
    CTavrelDoc doc;
    doc.AddSIPoint(StateSI(30, 50));
    CProcessDialog d(doc, ProcessKind::Coil, false, 1, 0);
    d.m_flowA->setText(QStringLiteral("5"));
    d.m_flowUnitA->setCurrentIndex(1); // m³/s at the entering state
    QCOMPARE(d.Message(), QStringLiteral("Enter a value for Leaving Tdb."));
    QVERIFY(!d.m_buttons->button(QDialogButtonBox::Ok)->isEnabled());
    d.m_value1->setText(QStringLiteral("10"));
    QCOMPARE(d.Message(), QStringLiteral("Enter a value for Leaving RH."));
    d.m_value2->setText(QStringLiteral("100"));
    QVERIFY(d.Message().isEmpty());
    // The Handbook's coil: 5 m³/s of 30 °C, 50 % air leaving saturated at 10 °C.
    const double total = FigureValue(d, QStringLiteral("Total cooling rate")).toDouble();
    QVERIFY(std::fabs(total - 197.7) < 197.7 * 0.005);
    QCOMPARE(FigureValue(d, QStringLiteral("Apparatus dew point")), QStringLiteral("10"));
    // A comma is read as the decimal point.
    d.m_value1->setText(QStringLiteral("10,5"));
    QVERIFY(d.Message().isEmpty());
    // Wetter than the entering air: the refusal stands under the figures and OK is off.
    d.m_value1->setText(QStringLiteral("29"));
    QVERIFY2(d.Message().contains(QStringLiteral("wetter than the entering air")), qPrintable(d.Message()));
    QVERIFY(!d.m_buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QCOMPARE(d.m_figures->rowCount(), 0);
    // A leaving state whose line from the entering air never meets saturation is no coil.
    d.m_value1->setText(QStringLiteral("12"));
    d.m_value2->setText(QStringLiteral("80"));
    QVERIFY2(d.Message().contains(QStringLiteral("never meets saturation")), qPrintable(d.Message()));
    QVERIFY(!d.m_buttons->button(QDialogButtonBox::Ok)->isEnabled());
    d.m_value1->setText(QStringLiteral("10"));
    d.m_value2->setText(QStringLiteral("100"));
    // By ADP and bypass factor.
    d.m_mode->setCurrentIndex(2);
    QCOMPARE(d.m_label1->text(), QStringLiteral("Apparatus dew point:"));
    d.m_value1->setText(QStringLiteral("25"));
    d.m_value2->setText(QStringLiteral("0.1"));
    QVERIFY2(d.Message().contains(QStringLiteral("above the entering dew point")), qPrintable(d.Message()));
    // An ADP below 0 °C frosts the coil.
    d.m_value1->setText(QStringLiteral("-2"));
    QVERIFY2(d.Message().contains(QStringLiteral("The apparatus dew point -2 °C is below 0 °C")),
             qPrintable(d.Message()));
    d.m_value1->setText(QStringLiteral("12"));
    QVERIFY2(d.Message().isEmpty(), qPrintable(d.Message()));
    QCOMPARE(FigureValue(d, QStringLiteral("Bypass factor")), QStringLiteral("0.1"));
    Shoot(d, QStringLiteral("coil"));
    // A flow that is not a number.
    d.m_flowA->setText(QStringLiteral("fast"));
    QCOMPARE(d.Message(), QStringLiteral("Enter the air flow as a number."));
    // Cancel leaves the document as it was.
    d.reject();
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(1));
    QVERIFY(doc.m_processes.empty());
}

void ProcessDialogTest::englishPointsGiveEnglishFigures() {
    CTavrelDoc doc;
    doc.AddEnglishPoint(StateEnglish(86, 50));
    CProcessDialog d(doc, ProcessKind::Sensible, true, 1, 0);
    QCOMPARE(d.m_flowUnitA->currentText(), QStringLiteral("lb/h (dry air)"));
    d.m_flowA->setText(QStringLiteral("10000"));
    QCOMPARE(d.m_unit1->text(), QStringLiteral("°F"));
    d.m_value1->setText(QStringLiteral("100"));
    QVERIFY2(d.Message().isEmpty(), qPrintable(d.Message()));
    const double btuh = FigureValue(d, QStringLiteral("Heat rate to the air")).toDouble();
    // About 0.245 Btu/(lb·°F) for moist air: 10000 lb/h · 14 °F · 0.245 ≈ 34 000 Btu/h.
    QVERIFY2(btuh > 33000 && btuh < 36000, qPrintable(QString::number(btuh)));
    QVERIFY(d.Apply());
    QCOMPARE(doc.m_englishPoints.GetCount(), std::size_t(2));
    QVERIFY(std::fabs(doc.m_englishPoints.GetAt(1)->m_properties.Tdb - 100.0) < 1e-6);
    QVERIFY(doc.m_processes.front().english);
    QVERIFY(ProcessTitle(doc.m_processes.front()).contains(QStringLiteral("leaving = English point 2")));
    // Deleting the entering point: the process names the points as they are now, not others.
    const std::size_t first[] = {0};
    CTavrelDoc::OwnedPoints taken = doc.TakePoints(true, first);
    const QString title = ProcessTitle(doc.m_processes.front());
    QVERIFY2(title.contains(QStringLiteral("entering = a deleted English point, leaving = English point 1")),
             qPrintable(title));
    doc.PutPoints(true, first, taken);
    QVERIFY(ProcessTitle(doc.m_processes.front()).contains(QStringLiteral("entering = English point 1")));
}

void ProcessDialogTest::everyDialogComputes() {
    CTavrelDoc doc;
    doc.AddSIPoint(StateSI(20, 30));
    doc.AddSIPoint(StateSI(26, 50));
    struct Case {
        ProcessKind kind;
        const char* value1;
        const char* steam;
        const char* figure;
    };
    const Case cases[] = {
        {ProcessKind::Sensible, "35", nullptr, "Heat rate to the air"},
        {ProcessKind::Evaporative, "60", nullptr, "Water added"},
        {ProcessKind::Steam, "50", "2", "Steam flow"},
        {ProcessKind::Load, nullptr, nullptr, "Sensible heat ratio"},
    };
    for (const Case& c : cases) {
        CProcessDialog d(doc, c.kind, false, 1, 2);
        if (c.value1)
            d.m_value1->setText(QString::fromLatin1(c.value1));
        if (c.steam)
            d.m_steamValue->setText(QString::fromLatin1(c.steam));
        QVERIFY2(d.Message().isEmpty(), qPrintable(d.Message()));
        QVERIFY(!FigureValue(d, QString::fromLatin1(c.figure)).isEmpty());
        Shoot(d, QString::fromUtf8(ProcessKeyword(c.kind)));
        QVERIFY(d.Apply());
    }
    // A load adds no point; the others one each.
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(5));
    QCOMPARE(doc.m_processes.size(), std::size_t(4));
    QCOMPARE(doc.m_processes.back().leavingRow, 0);
    // No point in the chosen list: the dialog says so.
    CProcessDialog none(doc, ProcessKind::Sensible, true, 0, 0);
    QVERIFY2(none.Message().contains(QStringLiteral("no English points")), qPrintable(none.Message()));
}

void ProcessDialogTest::newDocumentForgetsProcesses() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    doc.AddSIPoint(StateSI(20, 30));
    CProcessDialog d(doc, ProcessKind::Sensible, false, 1, 0);
    d.m_value1->setText(QStringLiteral("30"));
    QVERIFY(d.Apply());
    QCOMPARE(view.ProcessRow(1), 1);
    QVERIFY(doc.OnNewDocument());
    QVERIFY(doc.m_processes.empty());
    QCOMPARE(view.ProcessRow(1), 0);
    QVERIFY(view.m_gridProcesses.GetItemText(1, 1).isEmpty());
}

void ProcessDialogTest::processMenuOpensTheDialogWithTheSelectedRows() {
    CTavrelDoc doc;
    CMainFrame frame(doc, nullptr);
    frame.resize(1280, 800);
    frame.show();
    for (double t : {20.0, 25.0, 30.0})
        doc.AddSIPoint(StateSI(t, 40));
    frame.OutputView()->ReloadPoints();
    // The menu holds the six processes.
    for (int id : {ID_PROCESS_MIX, ID_PROCESS_SENSIBLE, ID_PROCESS_COIL, ID_PROCESS_EVAPORATIVE,
                   ID_PROCESS_STEAM, ID_PROCESS_LOAD}) {
        QVERIFY(frame.MenuAction(id) != nullptr);
        QVERIFY(frame.IsCommandEnabled(id));
    }
    QCOMPARE(frame.MenuAction(ID_PROCESS_COIL)->text(), QStringLiteral("&Cooling Coil..."));
    // Nothing selected: the newest points.
    bool english = true;
    int a = 0;
    int b = 0;
    frame.ProcessStartRows(true, english, a, b);
    QVERIFY(!english);
    QCOMPARE(a, 2);
    QCOMPARE(b, 3);
    frame.ProcessStartRows(false, english, a, b);
    QCOMPARE(a, 3);
    // Rows 1 and 3 selected: they are A and B.
    CGridCtrlEx& grid = frame.OutputView()->m_gridSI;
    grid.SetSelectedRange(1, 1, 1, 14);
    grid.selectionModel()->select(grid.model()->index(2, 1), QItemSelectionModel::Select);
    frame.ProcessStartRows(true, english, a, b);
    QCOMPARE(a, 1);
    QCOMPARE(b, 3);
    // The command opens the dialog; it is closed again here, which leaves the document alone.
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            if (qEnvironmentVariableIsSet("TAVREL_SCREENSHOTS"))
                frame.grab().save(qEnvironmentVariable("TAVREL_SCREENSHOTS") +
                                  QStringLiteral("/frame-dialog.png"));
            static_cast<QDialog*>(modal)->reject();
        }
    });
    QVERIFY(frame.Execute(ID_PROCESS_MIX));
    QCOMPARE(title, QStringLiteral("Mixing"));
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(3));

    // Through the frame's document: the point and the Processes tab in front.
    CProcessDialog d(doc, ProcessKind::Mixing, false, 1, 3, &frame);
    QVERIFY(d.Apply());
    QCOMPARE(frame.OutputView()->m_tabs.GetCurTab(), CTavrelOutputView::kProcessesTab);
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(4));
    // The tab's figures are in the program's current unit system: English once the page is.
    CTavrelOutputView& out = *frame.OutputView();
    auto unitOf = [&](const QString& label) {
        for (int r = 1; r < out.m_gridProcesses.GetRowCount(); ++r)
            if (out.m_gridProcesses.GetItemText(r, 1).trimmed() == label)
                return out.m_gridProcesses.GetItemText(r, 3);
        return QString();
    };
    QCOMPARE(unitOf(QStringLiteral("Mixed dry-air flow")), QStringLiteral("kg/s"));
    frame.InputView()->MainPage().m_isSI = false;
    out.m_tabs.SetCurTab(0);
    out.m_tabs.SetCurTab(CTavrelOutputView::kProcessesTab);
    QCOMPARE(unitOf(QStringLiteral("Mixed dry-air flow")), QStringLiteral("lb/h"));
    frame.InputView()->MainPage().m_isSI = true;
    out.ReloadProcesses();
    if (qEnvironmentVariableIsSet("TAVREL_SCREENSHOTS")) {
        for (const QSize size : {QSize(1280, 800), QSize(640, 480)}) {
            frame.resize(size);
            QTest::qWait(50);
            frame.grab().save(QStringLiteral("%1/frame-processes-%2x%3.png")
                                  .arg(qEnvironmentVariable("TAVREL_SCREENSHOTS"))
                                  .arg(size.width())
                                  .arg(size.height()));
        }
    }
}

void ProcessDialogTest::chartDrawsEachProcessAsALabelledLine() {
    CTavrelDoc doc;
    doc.AddSIPoint(StateSI(32, 50));
    doc.AddSIPoint(StateSI(24, 50));
    const auto run = [&](ProcessKind kind, int a, int b, int mode, const char* v1, const char* v2) {
        CProcessDialog d(doc, kind, false, a, b);
        if (d.m_mode)
            d.m_mode->setCurrentIndex(mode);
        if (v1)
            d.m_value1->setText(QString::fromLatin1(v1));
        if (v2)
            d.m_value2->setText(QString::fromLatin1(v2));
        QVERIFY2(d.Apply(), qPrintable(d.Message()));
    };
    run(ProcessKind::Mixing, 1, 2, 0, nullptr, nullptr);
    run(ProcessKind::Coil, 1, 0, 0, "14", "90");           // by its leaving state: the ADP is found
    run(ProcessKind::Evaporative, 1, 0, 1, "70", nullptr); // 70 % saturation efficiency
    const auto lines = ChartProcessLinesOf(doc.m_processes, false, false);
    QCOMPARE(lines.size(), std::size_t(3));
    // Mixing: from A to the mix and from B to the mix, straight.
    QCOMPARE(lines[0].path.size(), std::size_t(2));
    QCOMPARE(lines[0].feed.size(), std::size_t(2));
    QCOMPARE(lines[0].feed.back(), lines[0].path.back());
    // Coil: entering, leaving, then on to the ADP on the saturation curve.
    const CProcessRecord& coil = doc.m_processes[1];
    QVERIFY(std::isfinite(coil.result.adpK));
    QCOMPARE(lines[1].path.size(), std::size_t(3));
    QVERIFY(std::fabs(lines[1].path[2].first - (coil.result.adpK - 273.15)) < 1e-9);
    // Evaporative: every state drawn has the entering wet bulb.
    const CProcessRecord& evap = doc.m_processes[2];
    QVERIFY(lines[2].path.size() > 6);
    MoistAirCalculator c;
    for (const auto& [t, w] : lines[2].path) {
        MoistAirProperties s;
        int code = 0;
        QVERIFY(c.CalcTdbWP(t + 273.15, w / 1000.0, 0.101325, s, code, false));
        QVERIFY2(std::fabs(s.Twb - evap.input.entering.Twb) < 1e-4, qPrintable(QString::number(s.Twb)));
    }
    // In a drawing each line is a group of its own, labelled with the process's number.
    CChartCurveCache cache;
    const ChartScene scene = DocumentChartScene(doc, ChartExportOptions{}, cache);
    QCOMPARE(scene.processes.size(), std::size_t(3));
    const QString svg = QString::fromUtf8(ChartSvg(scene, QSize(900, 600)));
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(svg.contains(QStringLiteral("id=\"process-%1\"").arg(n)));
        QVERIFY(svg.contains(QStringLiteral(">P%1<").arg(n)));
    }
    if (qEnvironmentVariableIsSet("TAVREL_SCREENSHOTS")) {
        QString error;
        QVERIFY(WriteChartFile(scene,
                               qEnvironmentVariable("TAVREL_SCREENSHOTS") + QStringLiteral("/chart.png"),
                               ChartFileSize{}, &error));
    }
}

void ProcessDialogTest::okIsOneUndoableStep() {
    CTavrelDoc doc;
    CPointHistory history(doc);
    CTavrelOutputView view(nullptr, &doc);
    doc.AddSIPoint(StateSI(30, 50));
    doc.AddSIPoint(StateSI(22, 50));
    view.ReloadPoints();
    CProcessDialog d(doc, ProcessKind::Coil, false, 1, 0);
    d.m_value1->setText(QStringLiteral("12"));
    d.m_value2->setText(QStringLiteral("95"));
    QVERIFY(d.Apply());
    QCOMPARE(history.Stack().count(), 1);
    QCOMPARE(history.Stack().undoText(), QStringLiteral("Cooling coil"));
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(3));
    QCOMPARE(doc.m_processes.size(), std::size_t(1));
    QCOMPARE(doc.m_processes.front().leavingRow, 3);
    // Undo takes the leaving point and the process back together; redo brings both.
    history.Stack().undo();
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(2));
    QVERIFY(doc.m_processes.empty());
    QCOMPARE(view.ProcessRow(1), 0);
    QCOMPARE(view.m_siRowCount, 2);
    history.Stack().redo();
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(3));
    QCOMPARE(doc.m_processes.size(), std::size_t(1));
    QCOMPARE(view.ProcessRow(1), 1);
    QCOMPARE(doc.m_siPoints.GetAt(2)->m_properties.W, doc.m_processes.front().result.leaving.W);
    // A load adds no point: its undo takes only the process.
    CProcessDialog load(doc, ProcessKind::Load, false, 1, 2);
    QVERIFY(load.Apply());
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(3));
    history.Stack().undo();
    QCOMPARE(doc.m_processes.size(), std::size_t(1));
    QCOMPARE(doc.m_siPoints.GetCount(), std::size_t(3));
}

QTEST_MAIN(ProcessDialogTest)
#include "processdialog_test.moc"
