// The window as a new user meets it, driven with the mouse and the keyboard: result tables whose
// headers and values show whole (on screen and on paper) and whose dragged widths are remembered,
// the newest point in view, the panes' sizes, Tab out of the property table, the keyboard back
// after a dialog, Enter in the About box, the Open dialog's name field, and the tooltip of the
// English enthalpies and entropies.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/CGridCtrl.h"
#include "platform/CGridModel.h"
#include "platform/CHyperLink.h"
#include "platform/CNumericEdit.h"
#include "platform/CViewPrinting.h"
#include "res/resource.h"
#include "support/MessageRecorder.h"
#include "ui/CMainFrame.h"
#include "ui/CSplWnd.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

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
        Frame()->activateWindow();
        QCoreApplication::processEvents();
    }
    CMainFrame* Frame() const { return app.MainFrame(); }
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }
    CTavrelOutputView* Output() const { return Frame()->OutputView(); }
    CGridCtrl* Properties() const { return Page().ResultGrid(); }
    void Resize(QSize size) {
        Frame()->resize(size);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void Type(int which, const QString& keys) {
        CNumericEdit* edit = Page().Input(which);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
    }
    void Calculate(const QString& a, const QString& b, const QString& c) {
        Type(1, a);
        Type(2, b);
        Type(3, c);
        QTest::mouseClick(Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE), Qt::LeftButton);
    }
    void UseEnglish(bool english) {
        QTest::mouseClick(Page().GetDlgItemAs<QAbstractButton>(english ? IDC_UNITS_ENGLISH : IDC_UNITS_SI),
                          Qt::LeftButton);
    }
};

// Holds the left button on `widget` at `from`, moves to `to` and lets go, as a drag by hand.
void Drag(QWidget* widget, QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    const QPointF global = widget->mapToGlobal(QPointF(to));
    QMouseEvent move(QEvent::MouseMove, QPointF(to), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// Whether every header and every cell of rows 1 … rows of `grid` has the room its text needs, as
// the view itself measures it.
QString FirstCutCell(const CGridCtrl& grid, int rows) {
    const QHeaderView* header = grid.horizontalHeader();
    for (int col = 1; col < grid.GetColumnCount(); ++col) {
        const int width = grid.GetColumnWidth(col);
        if (header->sectionSizeHint(col - 1) > width)
            return QStringLiteral("header %1 (%2 > %3)")
                .arg(grid.GetItemText(0, col))
                .arg(header->sectionSizeHint(col - 1))
                .arg(width);
        for (int row = 1; row <= rows; ++row) {
            const QModelIndex index = grid.Model()->index(row - 1, col - 1);
            if (grid.sizeHintForIndex(index).width() > width)
                return QStringLiteral("row %1 column %2: %3")
                    .arg(row)
                    .arg(col)
                    .arg(grid.GetItemText(row, col));
        }
    }
    return {};
}

bool PopplerPresent() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs `action` once the next modal dialog is up (and keeps looking until one is).
void WhenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

} // namespace

class WindowUseTest : public QObject {
    Q_OBJECT
private slots:
    void resultColumnsShowWhole_data();
    void resultColumnsShowWhole();
    void draggedColumnWidthIsRemembered();
    void largeFileColumnsFitTheirValues();
    void printedTablesShowTheirUnits();
    void propertyTableShowsEveryUnit_data();
    void propertyTableShowsEveryUnit();
    void newestPointComesIntoView();
    void outputPaneHeightIsRemembered();
    void panesUsableAtTheSmallestWindow();
    void lastColumnGivesRoomBack();
    void tabLeavesThePropertyTable();
    void keyboardBackAfterADialog();
    void enterInTheAboutBoxPressesOk();
    void openDialogStartsWithAnEmptyName();
    void englishEnthalpiesExplainTheirReference();
};

void WindowUseTest::resultColumnsShowWhole_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("inputs"); // two states, three inputs each
    QTest::newRow("SI") << false << QStringList{"-40", "50", "1", "25.5", "95.25", "0.1"};
    QTest::newRow("English") << true << QStringList{"-40", "50", "14.696", "95.5", "95.25", "1.5"};
}

// With the widths the program chooses, no header and no value is cut (W read "0.0007576…").
void WindowUseTest::resultColumnsShowWhole() {
    QFETCH(bool, english);
    QFETCH(QStringList, inputs);
    MessageRecorder messages;
    Program program;
    program.UseEnglish(english);
    program.Calculate(inputs[0], inputs[1], inputs[2]);
    program.Calculate(inputs[3], inputs[4], inputs[5]);
    QCOMPARE(messages.Count(), 0);
    CGridCtrl& grid = english ? program.Output()->m_gridEnglish : program.Output()->m_gridSI;
    QCOMPARE(grid.GetItemText(2, 0), QStringLiteral("2"));
    const QString cut = FirstCutCell(grid, 2);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

// A file large enough to have its rows written as they are needed: once they are written, the
// columns fit the widest value among them, found as the rows were written, not by a pass.
void WindowUseTest::largeFileColumnsFitTheirValues() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.tvr"));
    {
        CTavrelDoc doc;
        MoistAirProperties rec;
        for (int i = 1; i <= kPropertyCount; ++i)
            rec[i] = 0.5;
        rec[1] = 293.15;
        rec[4] = 0.1;
        for (int i = 0; i < CTavrelOutputView::kEagerReloadRows + 10; ++i)
            doc.AddSIPoint(rec);
        rec[12] = -1.23456789e-15; // W: the widest text "%g" writes
        rec[35] = -123456.789;
        doc.AddSIPoint(rec);
        QVERIFY(doc.SaveDocumentFile(path.toStdString()));
    }
    Program program;
    QVERIFY(program.app.OpenDocumentFile(path));
    CTavrelOutputView* output = program.Output();
    QVERIFY(output->PendingRows(false) > 0);
    output->CompleteRows();
    QCoreApplication::processEvents();
    CGridCtrl& grid = output->m_gridSI;
    const int last = output->m_siRowCount;
    QCOMPARE(grid.GetItemText(last, 5), QStringLiteral("-1.23457e-15"));
    for (int col : {5, 14}) {
        const QModelIndex index = grid.Model()->index(last - 1, col - 1);
        QVERIFY2(grid.sizeHintForIndex(index).width() <= grid.GetColumnWidth(col),
                 qPrintable(grid.GetItemText(last, col)));
    }
    // The row numbers need more than the 30 pixels of a small table.
    QVERIFY(grid.GetColumnWidth(0) >=
            grid.verticalHeader()->fontMetrics().horizontalAdvance(QString::number(last)));
}

// A column the user widens keeps that width in the next session.
void WindowUseTest::draggedColumnWidthIsRemembered() {
    int dragged = 0;
    {
        Program program;
        CGridCtrl& grid = program.Output()->m_gridSI;
        QHeaderView* header = grid.horizontalHeader();
        const int before = grid.GetColumnWidth(5);
        const int border = header->sectionViewportPosition(4) + header->sectionSize(4) - 1;
        const int y = header->height() / 2;
        Drag(header->viewport(), QPoint(border, y), QPoint(border + 60, y));
        dragged = grid.GetColumnWidth(5);
        QVERIFY2(dragged > before + 40, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(dragged)));
    }
    Program again;
    QCOMPARE(again.Output()->m_gridSI.GetColumnWidth(5), dragged);
    // A calculation does not take the user's width away.
    again.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    QCOMPARE(again.Output()->m_gridSI.GetColumnWidth(5), dragged);
}

// On paper every column shows its unit: a header too wide for its column wraps, nothing is cut.
void WindowUseTest::printedTablesShowTheirUnits() {
    if (!PopplerPresent())
        QSKIP("poppler-utils are not installed");
    MessageRecorder messages;
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    CPrintableView::SetSharedPrinter(&printer);
    const auto previous = CPrintableView::SetPrintDialogHook([](QPrintDialog&) { return true; });
    Program program;
    program.Calculate(QStringLiteral("-40"), QStringLiteral("50"), QStringLiteral("1"));
    program.UseEnglish(true);
    program.Calculate(QStringLiteral("-40"), QStringLiteral("50"), QStringLiteral("14.696"));

    const QString english = dir.filePath(QStringLiteral("english.pdf"));
    printer.setOutputFileName(english);
    QVERIFY(program.Output()->OnCmdMsg(ID_FILE_PRINT, nullptr));
    program.Output()->m_tabs.SetCurTab(0);
    const QString si = dir.filePath(QStringLiteral("si.pdf"));
    printer.setOutputFileName(si);
    QVERIFY(program.Output()->OnCmdMsg(ID_FILE_PRINT, nullptr));
    const QString properties = dir.filePath(QStringLiteral("properties.pdf"));
    printer.setOutputFileName(properties);
    QVERIFY(program.Frame()->InputView()->OnCmdMsg(ID_FILE_PRINT, nullptr));
    CPrintableView::SetPrintDialogHook(previous);
    CPrintableView::SetSharedPrinter(nullptr);

    for (const QString& path : {properties, english, si}) {
        const QString text = PdfText(path);
        QVERIFY2(!text.isEmpty(), qPrintable(path));
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text)); // no ellipsis anywhere
    }
    const QString siText = PdfText(si);
    QVERIFY2(siText.contains(QStringLiteral("moisture)/(kg")), qPrintable(siText));
    QVERIFY(siText.contains(QStringLiteral("Sm [kJ/(kg")));
    const QString propertyText = PdfText(properties);
    QVERIFY(propertyText.contains(QStringLiteral("(lb moisture)/(lb dry air)")));
    QVERIFY(propertyText.contains(QStringLiteral("Molar mass of dry air: M = 28.9645 lbm/lbmol")));
}

void WindowUseTest::propertyTableShowsEveryUnit_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("SI") << false;
    QTest::newRow("English") << true;
}

// Rows 12 and 13 hold the longest units; the table shows them whole in both unit systems.
void WindowUseTest::propertyTableShowsEveryUnit() {
    QFETCH(bool, english);
    // A desktop with larger fonts than the one the fixed widths were chosen for.
    const QFont previous = QApplication::font();
    QFont larger = previous;
    larger.setPointSizeF(previous.pointSizeF() * 1.25);
    QApplication::setFont(larger);
    const auto restore = qScopeGuard([previous] { QApplication::setFont(previous); });
    Program program;
    program.UseEnglish(english);
    program.Calculate(QStringLiteral("20"), QStringLiteral("50"),
                      english ? QStringLiteral("14.696") : QStringLiteral("1"));
    const QString cut = FirstCutCell(*program.Properties(), 35);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

// At 1280 × 800 the output pane has room for eight rows, and each new point comes into view,
// selected, unless the user has just scrolled the table away.
void WindowUseTest::newestPointComesIntoView() {
    MessageRecorder messages;
    Program program;
    CGridCtrl& grid = program.Output()->m_gridSI;
    const int rowHeight = grid.verticalHeader()->defaultSectionSize();
    QVERIFY2(
        grid.viewport()->height() >= 8 * rowHeight,
        qPrintable(QStringLiteral("%1 px for rows of %2").arg(grid.viewport()->height()).arg(rowHeight)));
    for (int i = 0; i < 30; ++i)
        program.Calculate(QString::number(i), QStringLiteral("50"), QStringLiteral("1"));
    QCOMPARE(messages.Count(), 0);
    auto rowInView = [&grid](int row) {
        const QRect cell = grid.visualRect(grid.Model()->index(row - 1, 0));
        return grid.viewport()->rect().contains(cell);
    };
    QVERIFY(rowInView(30));
    QVERIFY(grid.IsCellSelected(30, 1));
    QVERIFY(!grid.IsCellSelected(29, 1));

    // The user scrolls back with the wheel to look at the first rows: the next point leaves them.
    QScrollBar* bar = grid.verticalScrollBar();
    for (int notch = 0; notch < 20 && bar->value() > 0; ++notch) {
        QWheelEvent up(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &up);
    }
    QCOMPARE(bar->value(), 0);
    program.Calculate(QStringLiteral("31"), QStringLiteral("50"), QStringLiteral("1"));
    QCOMPARE(bar->value(), 0);
    QVERIFY(rowInView(1));
    // Some seconds later the newest point is shown again.
    program.Output()->SetFollowHold(0);
    program.Calculate(QStringLiteral("32"), QStringLiteral("50"), QStringLiteral("1"));
    QVERIFY(rowInView(32));
    QVERIFY(grid.IsCellSelected(32, 1));
}

// The bar between the panes stays where the user dragged it, also in the next session.
void WindowUseTest::outputPaneHeightIsRemembered() {
    int height = 0;
    {
        Program program;
        CTavrelOutputView* output = program.Output();
        const int before = output->height();
        const QPoint bar(200, output->y() - CSplWnd::kBorder - 1);
        Drag(&program.Frame()->OuterSplitter(), bar, bar - QPoint(0, 120));
        height = output->height();
        QVERIFY2(height >= before + 100, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(height)));
        program.Resize(QSize(1200, 760)); // the pane keeps its height while the window changes
        QCOMPARE(output->height(), height);
    }
    Program again;
    QCOMPARE(again.Output()->height(), height);
}

// An input area dragged large and then the smallest window: both panes still usable.
void WindowUseTest::panesUsableAtTheSmallestWindow() {
    Program program;
    CTavrelOutputView* output = program.Output();
    const QPoint bar(200, output->y() - CSplWnd::kBorder - 1);
    Drag(&program.Frame()->OuterSplitter(), bar, QPoint(200, program.Frame()->OuterSplitter().height() - 2));
    program.Resize(QSize(CMainFrame::kMinTrackWidth, CMainFrame::kMinTrackHeight));
    const CGridCtrl& grid = output->m_gridSI;
    QVERIFY2(grid.viewport()->height() >= 2 * grid.verticalHeader()->defaultSectionSize(),
             qPrintable(QStringLiteral("output pane %1 px, its table %2 px")
                            .arg(output->height())
                            .arg(grid.viewport()->height())));
    QVERIFY2(program.Frame()->InputView()->height() >= 100,
             qPrintable(QStringLiteral("input view %1 px").arg(program.Frame()->InputView()->height())));
}

// Maximised and back: the property table's last column gives the room back, so no scroll bar
// appears where the columns fit.
void WindowUseTest::lastColumnGivesRoomBack() {
    Program program(QSize(1700, 800));
    program.Resize(QSize(1600, 800));
    CGridCtrl* grid = program.Properties();
    const int fitted = grid->GetColumnWidth(4);
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    program.Resize(QSize(2400, 1000));
    QVERIFY(grid->GetColumnWidth(4) > fitted);
    program.Resize(QSize(1600, 800));
    QCOMPARE(grid->GetColumnWidth(4), fitted);
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
}

// Tab and Shift+Tab leave the grid; the arrow keys move inside it.
void WindowUseTest::tabLeavesThePropertyTable() {
    Program program;
    CGridCtrl* grid = program.Properties();
    const QRect cell = grid->visualRect(grid->Model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != grid);
}

// After a dialog closes, the keys reach the window again, in the input that had them.
void WindowUseTest::keyboardBackAfterADialog() {
    Program program;
    CNumericEdit* input = program.Page().Input(1);
    program.Type(1, QStringLiteral("2"));
    QCOMPARE(QApplication::focusWidget(), input);
    WhenModal([](QWidget* about) { QTest::keyClick(about, Qt::Key_Escape); });
    QVERIFY(program.Frame()->Execute(ID_APP_ABOUT));
    QTRY_COMPARE(QApplication::activeWindow(), program.Frame());
    QTRY_COMPARE(QApplication::focusWidget(), input);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QCOMPARE(input->text(), QStringLiteral("25"));
}

// In the About box Enter presses OK, also after a link was opened with the mouse or the keyboard.
void WindowUseTest::enterInTheAboutBoxPressesOk() {
    QStringList opened;
    const auto previous = CHyperLink::SetUrlOpener([&opened](const QString& url) {
        opened << url;
        return true;
    });
    for (const bool byKeyboard : {false, true}) {
        opened.clear();
        CAboutDlg about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        about.activateWindow();
        CHyperLink* link = about.HomePageLink();
        if (byKeyboard) {
            link->setFocus(Qt::TabFocusReason);
            QTest::keyClick(link, Qt::Key_Space);
        } else {
            QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        }
        QCOMPARE(opened.size(), 1);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QVERIFY(!about.isVisible());
    }
    CHyperLink::SetUrlOpener(previous);
}

// The Open dialog's name field starts empty: the filter already offers the files.
void WindowUseTest::openDialogStartsWithAnEmptyName() {
    Program program;
    QString name = QStringLiteral("(no dialog)");
    QString filter;
    WhenModal([&name, &filter](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name = field->text();
            filter = dialog->selectedNameFilter();
        }
        modal->close();
    });
    program.app.OnFileOpen();
    QCOMPARE(name, QString());
    // Projects and point files alike, then each type on its own.
    QCOMPARE(filter, QStringLiteral("Tavrel Files (*.tavrel *.tvr)"));
}

// English Ha … Sm keep the SI reference state; their tooltip says so. SI rows have no such note.
void WindowUseTest::englishEnthalpiesExplainTheirReference() {
    Program program;
    CGridCtrl* grid = program.Properties();
    auto tipAt = [grid](int row, int col) {
        const QRect cell = grid->visualRect(grid->Model()->index(row - 1, col - 1));
        grid->scrollTo(grid->Model()->index(row - 1, col - 1));
        const QRect shown = grid->visualRect(grid->Model()->index(row - 1, col - 1));
        (void)cell;
        QHelpEvent help(QEvent::ToolTip, shown.center(), grid->viewport()->mapToGlobal(shown.center()));
        QApplication::sendEvent(grid->viewport(), &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    };
    program.UseEnglish(true);
    program.Calculate(QStringLiteral("68"), QStringLiteral("50"), QStringLiteral("14.696"));
    QCOMPARE(grid->GetItemText(30, 2).left(4), QStringLiteral("16.6"));
    const QString tip = tipAt(30, 2);
    QVERIFY2(tip.contains(QStringLiteral("SI reference state")), qPrintable(tip));
    QVERIFY(tip.contains(QStringLiteral("24.3")));
    QVERIFY(tipAt(35, 1).contains(QStringLiteral("SI reference state")));
    QVERIFY(!tipAt(20, 1).contains(QStringLiteral("reference state")));
    program.UseEnglish(false);
    QVERIFY(!tipAt(30, 2).contains(QStringLiteral("reference state")));
}

QTEST_MAIN(WindowUseTest)
#include "windowuse_test.moc"
