// The whole program: the application object and its main frame. Title, layout and size limit,
// the save question before New and on closing, files from the command line and from the
// recent-file list, malformed files, Save and Save As, the output-pane toggle, keys nobody
// handles, the Help menu's addresses, the help path and the About box.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/CCommandBinder.h"
#include "platform/CHelpViewer.h"
#include "platform/CHyperLink.h"
#include "platform/CNumericEdit.h"
#include "res/ResourceData.h"
#include "res/resource.h"
#include "support/MessageRecorder.h"
#include "ui/CCaptionSplWnd.h"
#include "ui/CCaptionView.h"
#include "ui/CFakeBar.h"
#include "ui/CMainFrame.h"
#include "ui/CSplWnd.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include <sys/stat.h>

namespace {
MoistAirProperties Point(double tdb) {
    MoistAirProperties rec;
    for (int i = 1; i <= kPropertyCount; ++i) {
        rec[i] = 0.01 * i;
    }
    rec[1] = tdb;
    return rec;
}

// A point file with `si` SI points and `english` English points.
void WritePointFile(const QString& path, int si, int english) {
    CTavrelDoc doc;
    for (int i = 0; i < si; ++i) {
        doc.AddSIPoint(Point(280.0 + i));
    }
    for (int i = 0; i < english; ++i) {
        doc.AddEnglishPoint(Point(50.0 + i));
    }
    QVERIFY(doc.SaveDocumentFile(path.toStdString()));
}

// The program, started as from the command line but not shown maximised.
struct Program {
    CTavrelApp app;
    explicit Program(const QStringList& arguments = {}) {
        const bool started = app.InitInstance(QStringList{QStringLiteral("tavrel")} + arguments, false);
        if (!started) {
            qFatal("start-up failed");
        }
        Frame()->resize(1100, 800);
        Frame()->show();
        if (!QTest::qWaitForWindowExposed(Frame())) {
            qWarning("frame not exposed");
        }
    }
    CMainFrame* Frame() const { return app.MainFrame(); }
    CTavrelDoc& Doc() { return app.Document(); }
    CTavrelOutputView* Output() const { return Frame()->OutputView(); }
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }

    // A calculation on the input page, as the user makes it.
    void Calculate(const QString& tdb, const QString& rh, const QString& p) {
        Page().Input(1)->setText(tdb);
        Page().Input(2)->setText(rh);
        Page().Input(3)->setText(p);
        Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    }
};

// Answers the file dialogs of a test.
struct FileDialogAnswer {
    QString answer;
    QList<QPair<bool, QString>> asked;
    CTavrelApp::FileDialogHook previous;
    explicit FileDialogAnswer(QString path) : answer(std::move(path)) {
        previous = CTavrelApp::SetFileDialogHook([this](bool open, const QString& proposed) {
            asked.append({open, proposed});
            return answer;
        });
    }
    ~FileDialogAnswer() { CTavrelApp::SetFileDialogHook(previous); }
};

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void titleAndLayout();
    void menuToolbarAndStatusBar();
    void newAfterCalculationsAsks_data();
    void newAfterCalculationsAsks();
    void closingAsks();
    void malformedFileLeavesEmptyUntitledDocument();
    void commandLineOpensFile();
    void commandLineWithBadFile();
    void recentFileList();
    void missingRecentFileLeavesList();
    void saveWithoutPathGoesToSaveAs();
    void failedSaveKeepsDocumentModified();
    void saveOfAFileChangedByAnotherProgramAsks();
    void openingAFifoFailsAtOnce();
    void notFiniteValuesShowAsRangeAndSaveBackBitForBit();
    void outputPaneToggleRestoresHeight();
    void keysNobodyHandlesDoNothing();
    void activeViewFollowsFocus();
    void supportCommandsOpenSameMailAddress();
    void helpPath();
    void aboutBox();

private:
    QTemporaryDir m_profile;
    std::unique_ptr<QTemporaryDir> m_files;
    QString File(const QString& name) const { return m_files->filePath(name); }
};

void MainFrameTest::initTestCase() {
    QVERIFY(m_profile.isValid());
    // The profile of the tests lives in a temporary folder, not in the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profile.path());
}

void MainFrameTest::init() {
    QSettings(QString::fromLatin1(CTavrelApp::kRegistryKey), QString::fromLatin1(CTavrelApp::kProfileApp))
        .clear();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

void MainFrameTest::titleAndLayout() {
    Program p;
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("Untitled - Tavrel"));
    QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(p.Frame()->InputView()));

    // The splitters hold the caption view over the input view, and the output pane below.
    CSplWnd& outer = p.Frame()->OuterSplitter();
    QCOMPARE(outer.GetPane(0, 0), static_cast<QWidget*>(&p.Frame()->CaptionSplitter()));
    QCOMPARE(outer.GetPane(1, 0), static_cast<QWidget*>(p.Output()));
    QCOMPARE(p.Frame()->CaptionSplitter().GetPane(0, 0), static_cast<QWidget*>(p.Frame()->CaptionView()));
    QCOMPARE(p.Frame()->CaptionSplitter().GetPane(1, 0), static_cast<QWidget*>(p.Frame()->InputView()));
    QCOMPARE(p.Frame()->CaptionView()->height(), 22);
    QVERIFY(p.Output()->isVisible());

    // The window cannot be made smaller than 640 x 480.
    QCOMPARE(p.Frame()->minimumSize(), QSize(640, 480));
    p.Frame()->resize(300, 200);
    QVERIFY(p.Frame()->width() >= 640 && p.Frame()->height() >= 480);

    // The title follows the document: its file's name, then " - Tavrel".
    const QString path = File(QStringLiteral("winter.tvr"));
    WritePointFile(path, 1, 0);
    QVERIFY(p.app.OpenDocumentFile(path));
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("winter.tvr - Tavrel"));
    p.app.OnFileNew();
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("Untitled - Tavrel"));
}

void MainFrameTest::menuToolbarAndStatusBar() {
    Program p;
    // Every item of menu 130 with its text, in order; the recent-file entry stands as its placeholder.
    const auto popups = res::FindMenu(IDR_MAINFRAME);
    const QList<QAction*> menus = p.Frame()->menuBar()->actions();
    QCOMPARE(menus.size(), qsizetype(popups.size()));
    for (std::size_t m = 0; m < popups.size(); ++m) {
        QMenu* menu = menus[qsizetype(m)]->menu();
        QVERIFY(menu != nullptr);
        QCOMPARE(menus[qsizetype(m)]->text(), QString::fromUtf8(popups[m].text));
        QList<QAction*> items;
        for (QAction* a : menu->actions()) {
            if (a->isVisible()) {
                items.append(a);
            }
        }
        QCOMPARE(items.size(), qsizetype(popups[m].children.size()));
        for (std::size_t i = 0; i < popups[m].children.size(); ++i) {
            const res::MenuItem& item = popups[m].children[i];
            QCOMPARE(items[qsizetype(i)]->isSeparator(), item.kind == res::MenuItem::Separator);
            if (item.commandId == ID_FILE_PRINT || item.commandId == ID_FILE_PRINT_PREVIEW) {
                // Print and Print Preview name what they print: the input view's property table now.
                QString text = QString::fromUtf8(item.text);
                text.replace(item.commandId == ID_FILE_PRINT ? QStringLiteral("&Print")
                                                             : QStringLiteral("Pre&view"),
                             item.commandId == ID_FILE_PRINT ? QStringLiteral("&Print Property Table")
                                                             : QStringLiteral("Pre&view Property Table"));
                QCOMPARE(items[qsizetype(i)]->text(), text);
                QCOMPARE(p.Frame()->Commands()->CommandOf(items[qsizetype(i)]), item.commandId);
            } else if (item.kind == res::MenuItem::Command) {
                QCOMPARE(items[qsizetype(i)]->text(), QString::fromUtf8(item.text));
                QCOMPARE(p.Frame()->Commands()->CommandOf(items[qsizetype(i)]), item.commandId);
            }
        }
    }
    // No recent file yet: the placeholder is disabled.
    QVERIFY(!p.Frame()->MenuAction(ID_FILE_MRU_FILE1)->isEnabled());

    // Toolbar: New, Open, Save | Copy | Print, Print Preview | Output pane, Chart | About, with
    // tooltips.
    const QList<QAction*> buttons = p.Frame()->ToolBar()->actions();
    QStringList layout;
    for (QAction* b : buttons) {
        layout << (b->isSeparator() ? QStringLiteral("|") : b->toolTip());
        if (!b->isSeparator()) {
            QVERIFY(!b->icon().isNull());
        }
    }
    QCOMPARE(layout, QStringList({"New", "Open", "Save", "|", "Copy", "|", "Print", "Print Preview", "|",
                                  "Show/Hide Output Pane", "Show/Hide Chart", "|", "About"}));
    QCOMPARE(p.Frame()->ToolbarAction(ID_FILE_NEW)->statusTip(), QStringLiteral("Create a new document"));
    // The output-pane button is always enabled and never shows a pressed state.
    QVERIFY(p.Frame()->ToolbarAction(ID_VIEW_OUTPUT_PANE)->isEnabled());
    QVERIFY(!p.Frame()->ToolbarAction(ID_VIEW_OUTPUT_PANE)->isChecked());

    // Status bar: "Ready", then CAP, NUM, SCRL.
    QCOMPARE(p.Frame()->StatusMessage(), QStringLiteral("Ready"));
    QCOMPARE(p.Frame()->Indicator(ID_INDICATOR_CAPS)->text(), QStringLiteral("CAP"));
    QCOMPARE(p.Frame()->Indicator(ID_INDICATOR_NUM)->text(), QStringLiteral("NUM"));
    QCOMPARE(p.Frame()->Indicator(ID_INDICATOR_SCRL)->text(), QStringLiteral("SCRL"));
    // The lock states cannot be asked for: the panes are grey until typing tells. An upper-case
    // letter without Shift means Caps Lock is on; a lower-case one that it is off.
    QLabel* caps = p.Frame()->Indicator(ID_INDICATOR_CAPS);
    QVERIFY(!caps->isEnabled());
    QWidget* input = p.Page().Input(1);
    input->setFocus();
    QTest::sendKeyEvent(QTest::Press, input, Qt::Key_A, QStringLiteral("A"), Qt::NoModifier);
    QVERIFY(caps->isEnabled());
    QTest::sendKeyEvent(QTest::Press, input, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    QVERIFY(!caps->isEnabled());
    QTest::sendKeyEvent(QTest::Press, input, Qt::Key_1, QStringLiteral("1"), Qt::KeypadModifier);
    QVERIFY(p.Frame()->Indicator(ID_INDICATOR_NUM)->isEnabled());
    QVERIFY(!p.Frame()->Indicator(ID_INDICATOR_SCRL)->isEnabled());

    // View > Status Bar hides the status bar alone; the spacer bar under the toolbar stays.
    QVERIFY(p.Frame()->MenuAction(ID_VIEW_STATUS_BAR)->isChecked());
    QVERIFY(p.Frame()->Execute(ID_VIEW_STATUS_BAR));
    QVERIFY(!p.Frame()->statusBar()->isVisible());
    QVERIFY(p.Frame()->FakeBar()->isVisible());
    p.Frame()->Commands()->UpdateAll();
    QVERIFY(!p.Frame()->MenuAction(ID_VIEW_STATUS_BAR)->isChecked());
    QVERIFY(p.Frame()->Execute(ID_VIEW_TOOLBAR));
    QVERIFY(!p.Frame()->ToolBar()->isVisible());
    QVERIFY(p.Frame()->FakeBar()->isVisible());
}

void MainFrameTest::newAfterCalculationsAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No discards") << IDNO;
    QTest::newRow("Cancel keeps everything") << IDCANCEL;
    QTest::newRow("Yes saves first") << IDYES;
}

void MainFrameTest::newAfterCalculationsAsks() {
    QFETCH(int, answer);
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    p.Calculate(QStringLiteral("25"), QStringLiteral("40"), QStringLiteral("1"));
    // An English point as the page hands it over.
    p.Doc().AddEnglishPoint(Point(70.0));
    p.Doc().m_currentPoint = Point(70.0);
    p.Doc().UpdateAllViews(nullptr, HINT_ENGLISH_POINT_ADDED);
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2);
    QCOMPARE(p.Output()->m_siRowCount, 2);
    QCOMPARE(p.Output()->m_englishRowCount, 1);
    QVERIFY(p.Doc().IsModified());

    const QString saved = File(QStringLiteral("kept.tvr"));
    FileDialogAnswer dialog(saved);
    MessageRecorder box(answer);
    QVERIFY(p.Frame()->Execute(ID_FILE_NEW));
    QCOMPARE(box.Texts(), QStringList{QStringLiteral("Save changes to Untitled?")});

    if (answer == IDCANCEL) {
        QCOMPARE(p.Doc().m_siPoints.GetCount(), 2);
        QCOMPARE(p.Doc().m_englishPoints.GetCount(), 1);
        QCOMPARE(p.Output()->m_siRowCount, 2);
        QCOMPARE(p.Output()->m_englishRowCount, 1);
        QVERIFY(p.Doc().IsModified());
        QVERIFY(dialog.asked.isEmpty());
        return;
    }
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 0);
    QCOMPARE(p.Doc().m_englishPoints.GetCount(), 0);
    QCOMPARE(p.Output()->m_siRowCount, 0);
    QCOMPARE(p.Output()->m_englishRowCount, 0);
    QCOMPARE(p.Output()->m_gridSI.GetItemText(1, 1), QString());
    QCOMPARE(p.Output()->m_gridEnglish.GetItemText(1, 1), QString());
    QVERIFY(!p.Doc().IsModified());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("Untitled - Tavrel"));
    if (answer == IDYES) {
        // Saved under the name given in Save As before the document was emptied.
        QCOMPARE(dialog.asked.size(), 1);
        QVERIFY(QFile::exists(saved));
        CTavrelDoc back;
        QVERIFY(back.OpenDocumentFile(saved.toStdString()));
        QCOMPARE(back.m_siPoints.GetCount(), 2);
        QCOMPARE(back.m_englishPoints.GetCount(), 1);
    } else {
        QVERIFY(dialog.asked.isEmpty());
    }
}

void MainFrameTest::closingAsks() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    {
        MessageRecorder box(IDCANCEL);
        QVERIFY(!p.Frame()->close());
        QCOMPARE(box.Count(), 1);
        QVERIFY(p.Frame()->isVisible());
        // Exit asks the same question.
        QVERIFY(p.Frame()->Execute(ID_APP_EXIT));
        QCOMPARE(box.Count(), 2);
        QVERIFY(p.Frame()->isVisible());
    }
    MessageRecorder box(IDNO);
    QVERIFY(p.Frame()->close());
    QCOMPARE(box.LastText(), QStringLiteral("Save changes to Untitled?"));
}

void MainFrameTest::malformedFileLeavesEmptyUntitledDocument() {
    Program p;
    const QString good = File(QStringLiteral("good.tvr"));
    WritePointFile(good, 3, 2);
    QVERIFY(p.app.OpenDocumentFile(good));
    QCOMPARE(p.Output()->m_siRowCount, 3);

    const QString bad = File(QStringLiteral("bad.tvr"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a point file at all");
    file.close();
    MessageRecorder box;
    QVERIFY(!p.app.OpenDocumentFile(bad));
    QCOMPARE(box.Texts(), QStringList{QStringLiteral("Unexpected file format.")});
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 0);
    QCOMPARE(p.Doc().m_englishPoints.GetCount(), 0);
    QVERIFY(!p.Doc().IsModified());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("Untitled - Tavrel"));
    QCOMPARE(p.Output()->m_siRowCount, 0);
    QCOMPARE(p.Output()->m_englishRowCount, 0);
    QCOMPARE(p.Output()->m_gridSI.GetItemText(1, 1), QString());
    // Only files that opened join the list.
    QCOMPARE(p.app.RecentFiles(), QStringList{QFileInfo(good).absoluteFilePath()});

    // Two point files joined: not a file the program wrote, though it starts as one. Refused
    // whole, so that no save drops the second file's points; the file stays as it was.
    const QString joined = File(QStringLiteral("joined.tvr"));
    QFile goodFile(good);
    QVERIFY(goodFile.open(QIODevice::ReadOnly));
    const QByteArray once = goodFile.readAll();
    QFile joinedFile(joined);
    QVERIFY(joinedFile.open(QIODevice::WriteOnly));
    joinedFile.write(once + once);
    joinedFile.close();
    MessageRecorder joinedBox;
    QVERIFY(!p.app.OpenDocumentFile(joined));
    QCOMPARE(joinedBox.Texts(), QStringList{QStringLiteral("Unexpected file format.")});
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 0);
    QVERIFY(joinedFile.open(QIODevice::ReadOnly));
    QCOMPARE(joinedFile.readAll(), once + once);
}

void MainFrameTest::commandLineOpensFile() {
    const QString path = File(QStringLiteral("summer.tvr"));
    WritePointFile(path, 25, 2);
    Program p({path});
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("summer.tvr - Tavrel"));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 25);
    QCOMPARE(p.Output()->m_siRowCount, 25);
    QCOMPARE(p.Output()->m_englishRowCount, 2);
    QCOMPARE(p.Output()->m_gridSI.GetRowCount(), 31);
    QVERIFY(!p.Doc().IsModified());
    QCOMPARE(p.app.RecentFiles(), QStringList{QFileInfo(path).absoluteFilePath()});
    // Opening does not reset the input page, which still shows its SI constants.
    QCOMPARE(p.Page().ResultGrid()->GetItemText(1, 4),
             QStringLiteral("Molar mass of dry air: M = 28.9645 g/mol"));
}

void MainFrameTest::commandLineWithBadFile() {
    MessageRecorder box;
    Program p({File(QStringLiteral("not there.tvr"))});
    QCOMPARE(box.Texts(), QStringList{QStringLiteral("Failed to open document.")});
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("Untitled - Tavrel"));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 0);
    QVERIFY(p.Frame()->isVisible());
    QVERIFY(p.app.RecentFiles().isEmpty());
}

void MainFrameTest::recentFileList() {
    QStringList paths;
    {
        Program p;
        for (const char* name : {"a.tvr", "b.tvr", "c.tvr", "d.tvr", "e.tvr"}) {
            paths << QFileInfo(File(QString::fromLatin1(name))).absoluteFilePath();
            WritePointFile(paths.back(), 1, 0);
            QVERIFY(p.app.OpenDocumentFile(paths.back()));
        }
        // Four entries, most recent first.
        QCOMPARE(p.app.RecentFiles(), QStringList({paths[4], paths[3], paths[2], paths[1]}));
        p.Frame()->UpdateRecentFileMenu();
        QCOMPARE(p.Frame()->MenuAction(ID_FILE_MRU_FILE1)->text(), QStringLiteral("&1 e.tvr"));
        QCOMPARE(p.Frame()->MenuAction(ID_FILE_MRU_FILE4)->text(), QStringLiteral("&4 b.tvr"));
        // Opening an entry again moves it to the top.
        QVERIFY(p.Frame()->Execute(ID_FILE_MRU_FILE3));
        QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("c.tvr - Tavrel"));
        QCOMPARE(p.app.RecentFiles(), QStringList({paths[2], paths[4], paths[3], paths[1]}));
        p.app.ExitInstance();
    }
    // The profile keeps the list for the next start, under "Recent File List"/File1…File4.
    QSettings profile(QString::fromLatin1(CTavrelApp::kRegistryKey),
                      QString::fromLatin1(CTavrelApp::kProfileApp));
    QCOMPARE(profile.value(QStringLiteral("Recent File List/File1")).toString(), paths[2]);
    QCOMPARE(profile.value(QStringLiteral("Recent File List/File4")).toString(), paths[1]);
    Program again;
    QCOMPARE(again.app.RecentFiles(), QStringList({paths[2], paths[4], paths[3], paths[1]}));
    again.Frame()->UpdateRecentFileMenu();
    QVERIFY(again.Frame()->MenuAction(ID_FILE_MRU_FILE2)->isVisible());
    QCOMPARE(again.Frame()->MenuAction(ID_FILE_MRU_FILE2)->text(), QStringLiteral("&2 e.tvr"));
}

void MainFrameTest::missingRecentFileLeavesList() {
    Program p;
    const QString kept = QFileInfo(File(QStringLiteral("kept.tvr"))).absoluteFilePath();
    const QString gone = QFileInfo(File(QStringLiteral("gone.tvr"))).absoluteFilePath();
    WritePointFile(kept, 1, 0);
    WritePointFile(gone, 2, 0);
    QVERIFY(p.app.OpenDocumentFile(kept));
    QVERIFY(p.app.OpenDocumentFile(gone));
    QVERIFY(QFile::remove(gone));
    MessageRecorder box;
    QVERIFY(p.Frame()->Execute(ID_FILE_MRU_FILE1));
    QCOMPARE(box.Texts(), QStringList{QStringLiteral("Failed to open document.")});
    QCOMPARE(p.app.RecentFiles(), QStringList{kept});
    // The document that was open stays as it was.
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2);
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("gone.tvr - Tavrel"));
    p.Frame()->UpdateRecentFileMenu();
    QVERIFY(!p.Frame()->MenuAction(ID_FILE_MRU_FILE2)->isVisible());
}

void MainFrameTest::saveWithoutPathGoesToSaveAs() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    const QString path = File(QStringLiteral("first.tvr"));
    FileDialogAnswer dialog(path);
    QVERIFY(p.Frame()->Execute(ID_FILE_SAVE));
    QCOMPARE(dialog.asked.size(), 1);
    QCOMPARE(dialog.asked[0].first, false);
    // A calculated point keeps its inputs, which only a project saves: the project is proposed.
    QCOMPARE(dialog.asked[0].second, QStringLiteral("Untitled.tavrel"));
    QVERIFY(QFile::exists(path));
    QVERIFY(!p.Doc().IsModified());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("first.tvr - Tavrel"));

    // With a path, Save writes there without asking.
    p.Calculate(QStringLiteral("21"), QStringLiteral("50"), QStringLiteral("1"));
    QVERIFY(p.Frame()->Execute(ID_FILE_SAVE));
    QCOMPARE(dialog.asked.size(), 1);
    CTavrelDoc back;
    QVERIFY(back.OpenDocumentFile(path.toStdString()));
    QCOMPARE(back.m_siPoints.GetCount(), 2);

    // A read-only file goes to Save As, which proposes the current file.
    p.Calculate(QStringLiteral("22"), QStringLiteral("50"), QStringLiteral("1"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    dialog.answer = File(QStringLiteral("second.tvr"));
    QVERIFY(p.Frame()->Execute(ID_FILE_SAVE));
    QCOMPARE(dialog.asked.size(), 2);
    QCOMPARE(dialog.asked[1].second, QFileInfo(path).absoluteFilePath());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("second.tvr - Tavrel"));

    // A cancelled Save As saves nothing and keeps the document modified.
    p.Calculate(QStringLiteral("23"), QStringLiteral("50"), QStringLiteral("1"));
    dialog.answer.clear();
    QVERIFY(p.Frame()->Execute(ID_FILE_SAVE_AS));
    QVERIFY(p.Doc().IsModified());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("*second.tvr - Tavrel"));
}

void MainFrameTest::failedSaveKeepsDocumentModified() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    FileDialogAnswer dialog(File(QStringLiteral("no such folder/x.tvr")));
    MessageRecorder box;
    QVERIFY(p.Frame()->Execute(ID_FILE_SAVE_AS));
    QCOMPARE(box.Count(), 1);
    // The box names the system's reason below the program's message.
    QCOMPARE(box.LastText(),
             QStringLiteral("Failed to save document.\n\n") + QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(p.Doc().IsModified());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("*Untitled - Tavrel"));
    QVERIFY(p.app.RecentFiles().isEmpty());

    // Yes to the save question, then a failing save: New does not go on.
    box.Clear();
    MessageRecorder yes(IDYES);
    QVERIFY(p.Frame()->Execute(ID_FILE_NEW));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1);
    QVERIFY(p.Doc().IsModified());
}

void MainFrameTest::saveOfAFileChangedByAnotherProgramAsks() {
    const QString path = File(QStringLiteral("shared.tvr"));
    WritePointFile(path, 1, 0);
    Program p({path});
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    QVERIFY(p.Doc().IsModified());

    // Unchanged on disk: Save asks nothing.
    {
        MessageRecorder box(IDNO);
        QVERIFY(p.Frame()->Execute(ID_FILE_SAVE));
        QCOMPARE(box.Count(), 0);
        QVERIFY(!p.Doc().IsModified());
    }

    // Another program replaces the file: Save asks first, No keeps its file and our changes.
    p.Calculate(QStringLiteral("21"), QStringLiteral("50"), QStringLiteral("1"));
    WritePointFile(path, 5, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray theirs = file.readAll();
    file.close();
    {
        MessageRecorder box(IDNO);
        QVERIFY(p.Frame()->Execute(ID_FILE_SAVE));
        QCOMPARE(box.Count(), 1);
        QVERIFY2(box.LastText().startsWith(QStringLiteral("The file ")), qPrintable(box.LastText()));
        QVERIFY(box.LastText().contains(QStringLiteral("shared.tvr")));
        QVERIFY(box.LastText().contains(QStringLiteral("has been changed by another program.")));
        QVERIFY(box.LastText().contains(QStringLiteral("Overwrite it?")));
        QVERIFY(p.Doc().IsModified());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), theirs);
        file.close();
    }
    // Yes overwrites it; the next Save asks no more.
    {
        MessageRecorder box(IDYES);
        QVERIFY(p.Frame()->Execute(ID_FILE_SAVE));
        QCOMPARE(box.Count(), 1);
        QVERIFY(!p.Doc().IsModified());
        CTavrelDoc check;
        QVERIFY(check.OpenDocumentFile(path.toStdString()));
        QCOMPARE(check.m_siPoints.GetCount(), 3);
        p.Calculate(QStringLiteral("22"), QStringLiteral("50"), QStringLiteral("1"));
        QVERIFY(p.Frame()->Execute(ID_FILE_SAVE));
        QCOMPARE(box.Count(), 1);
    }
}

void MainFrameTest::openingAFifoFailsAtOnce() {
    const QString fifo = File(QStringLiteral("pipe.tvr"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // On the command line, with File Open and from the recent-file list.
    {
        MessageRecorder box;
        Program p({fifo});
        QCOMPARE(box.LastText(), QStringLiteral("Failed to open document."));
        QVERIFY(p.Doc().GetTitle() == "Untitled");
        box.Clear();
        FileDialogAnswer dialog(fifo);
        QVERIFY(p.Frame()->Execute(ID_FILE_OPEN));
        QCOMPARE(box.LastText(), QStringLiteral("Failed to open document."));
        const QString good = File(QStringLiteral("good.tvr"));
        WritePointFile(good, 1, 0);
        QVERIFY(p.app.OpenDocumentFile(good));
        p.app.AddToRecentFileList(fifo);
        box.Clear();
        p.app.OnOpenRecentFile(0);
        QCOMPARE(box.LastText(), QStringLiteral("Failed to open document."));
    }
}

void MainFrameTest::notFiniteValuesShowAsRangeAndSaveBackBitForBit() {
    const QString path = File(QStringLiteral("nan.tvr"));
    {
        CTavrelDoc doc;
        MoistAirProperties r = Point(290.0);
        const std::uint64_t bits = 0x7FF8000000012345ull; // a NaN with a payload
        std::memcpy(&r[2], &bits, sizeof bits);
        r[3] = std::numeric_limits<double>::infinity();
        r[30] = -std::numeric_limits<double>::infinity();
        doc.AddSIPoint(r);
        QVERIFY(doc.SaveDocumentFile(path.toStdString()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    Program p({path});
    const CGridCtrlEx& grid = p.Output()->m_gridSI;
    QCOMPARE(grid.GetItemText(1, 2), QStringLiteral("RANGE"));  // Twb
    QCOMPARE(grid.GetItemText(1, 3), QStringLiteral("RANGE"));  // Tdp
    QCOMPARE(grid.GetItemText(1, 12), QStringLiteral("RANGE")); // Hm
    QCOMPARE(grid.GetItemText(1, 1), QStringLiteral("16.85"));
    // Saved again, the bytes are those of the file.
    const QString copy = File(QStringLiteral("copy.tvr"));
    QVERIFY(p.Doc().SaveDocumentFile(copy.toStdString()));
    QFile saved(copy);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), before);
}

void MainFrameTest::outputPaneToggleRestoresHeight() {
    Program p;
    CSplWnd& outer = p.Frame()->OuterSplitter();
    // Give the pane a height of its own, as a user dragging the bar does.
    outer.SetRowInfo(0, 400, 10);
    outer.RecalcLayout();
    const int height = p.Output()->height();
    QVERIFY(height > 10);
    const int inputArea = p.Frame()->CaptionSplitter().height();

    QVERIFY(p.Frame()->Execute(ID_VIEW_OUTPUT_PANE));
    QCOMPARE(outer.m_nHiddenRow, 1);
    QVERIFY(!p.Output()->isVisible());
    QVERIFY(p.Frame()->CaptionSplitter().height() > inputArea);

    QVERIFY(p.Frame()->Execute(ID_VIEW_OUTPUT_PANE));
    QCOMPARE(outer.m_nHiddenRow, -1);
    QVERIFY(p.Output()->isVisible());
    QCOMPARE(p.Output()->height(), height);
    QCOMPARE(p.Frame()->CaptionSplitter().height(), inputArea);
    QVERIFY(!p.Frame()->ToolbarAction(ID_VIEW_OUTPUT_PANE)->isChecked());

    // The pane's own close button hides it; the command brings it back.
    p.Output()->OnClosePane();
    QVERIFY(!p.Output()->isVisible());
    QVERIFY(p.Frame()->Execute(ID_VIEW_OUTPUT_PANE));
    QVERIFY(p.Output()->isVisible());
    QCOMPARE(p.Output()->height(), height);

    // Hiding the active output pane, by either way, leaves the input view active: File > Print and
    // Edit > Copy do not work on a table that cannot be seen. A click on the close button makes the
    // pane active first, even with the focus in an input field (the button takes no focus).
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    const auto byCommand = [&] { QVERIFY(p.Frame()->Execute(ID_VIEW_OUTPUT_PANE)); };
    const auto byCloseButton = [&] {
        p.Page().Input(1)->setFocus();
        QTest::mouseClick(&p.Output()->m_closeButton, Qt::LeftButton);
    };
    const QList<std::function<void()>> hideWays = {byCommand, byCloseButton};
    for (const auto& hide : hideWays) {
        if (!p.Output()->isVisible()) {
            QVERIFY(p.Frame()->Execute(ID_VIEW_OUTPUT_PANE));
        }
        p.Frame()->SetActiveView(p.Output());
        p.Output()->m_gridSI.SetSelectedRange(1, 1, 1, 2);
        QVERIFY(p.Frame()->IsCommandEnabled(ID_EDIT_COPY));
        hide();
        QVERIFY(!p.Output()->isVisible());
        QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(p.Frame()->InputView()));
        p.Frame()->Commands()->UpdateAll();
        QVERIFY(!p.Frame()->IsCommandEnabled(ID_EDIT_COPY)); // nothing selected on the input page
    }
}

void MainFrameTest::keysNobodyHandlesDoNothing() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    // Cut and Paste have no handler (Undo has: the points' history, tested with it).
    for (int id : {ID_EDIT_CUT, ID_EDIT_PASTE}) {
        QVERIFY2(!p.Frame()->IsCommandEnabled(id), qPrintable(QString::number(id)));
        QVERIFY(!p.Frame()->Execute(id));
    }
    const QString before = p.Output()->m_gridSI.GetItemText(1, 1);
    QVERIFY(!before.isEmpty());
    QWidget* grid = &p.Output()->m_gridSI;
    grid->setFocus();
    QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(p.Output()));
    p.Output()->m_gridSI.SetSelectedRange(1, 1, 1, 3);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Key& key : {Key{Qt::Key_X, Qt::ControlModifier}, Key{Qt::Key_V, Qt::ControlModifier},
                           Key{Qt::Key_Delete, Qt::ShiftModifier}, Key{Qt::Key_Insert, Qt::ShiftModifier}}) {
        QTest::keyClick(grid, key.key, key.modifiers);
    }
    QCOMPARE(p.Output()->m_gridSI.GetItemText(1, 1), before);
    QCOMPARE(p.Output()->m_siRowCount, 1);
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1);
    QVERIFY(p.Doc().IsModified());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("*Untitled - Tavrel"));

    // Ctrl+Insert copies like Ctrl+C, from the active view's grid.
    QApplication::clipboard()->clear();
    QVERIFY(p.Frame()->IsCommandEnabled(ID_EDIT_COPY));
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), p.Output()->m_gridSI.GetItemText(1, 1) + QLatin1Char('\t') +
                                                    p.Output()->m_gridSI.GetItemText(1, 2) +
                                                    QLatin1Char('\t') +
                                                    p.Output()->m_gridSI.GetItemText(1, 3));
    // Printing goes to the active view; Print Setup is the application's.
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) {
        QVERIFY(p.Frame()->IsCommandEnabled(id));
    }

    // A key whose command is handled runs it from anywhere in the window: Ctrl+N asks first.
    MessageRecorder box(IDNO);
    QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(box.Count(), 1);
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 0);
}

void MainFrameTest::activeViewFollowsFocus() {
    Program p;
    CTavrelOutputView* output = p.Output();
    const QColor inactiveBack = output->m_caption.BackColor();
    output->m_gridSI.setFocus();
    QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(output));
    QVERIFY(output->m_caption.BackColor() != inactiveBack);
    p.Page().Input(1)->setFocus();
    QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(p.Frame()->InputView()));
    QCOMPARE(output->m_caption.BackColor(), inactiveBack);
    // A click into a pane makes it active even where the click moves no focus.
    QTest::mouseClick(output->m_gridSI.viewport(), Qt::LeftButton, {}, QPoint(60, 30));
    QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(output));
    p.Page().Input(1)->setFocus();
    QTest::mouseClick(p.Page().Input(1), Qt::LeftButton);
    QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(p.Frame()->InputView()));
    // F6 moves to the other pane.
    QTest::keyClick(p.Page().Input(1), Qt::Key_F6);
    QCOMPARE(p.Frame()->GetActiveView(), static_cast<CView*>(output));
}

void MainFrameTest::supportCommandsOpenSameMailAddress() {
    Program p;
    QStringList opened;
    const auto previous = CHyperLink::SetUrlOpener([&opened](const QString& url) {
        opened << url;
        return true;
    });
    for (int id : {ID_HELP_REPORT_BUG, ID_HELP_REQUEST_FEATURE, ID_HELP_NEWS}) {
        QVERIFY(p.Frame()->IsCommandEnabled(id));
        QVERIFY(p.Frame()->Execute(id));
    }
    CHyperLink::SetUrlOpener(previous);
    QCOMPARE(opened.size(), 3);
    QVERIFY(opened[0].startsWith(QStringLiteral("mailto:")));
    QVERIFY(opened[0].contains(QLatin1Char('@')));
    QCOMPARE(opened[1], opened[0]);
    QCOMPARE(opened[2], CMainFrame::NewsPageUrl());
    QVERIFY(opened[2].startsWith(QStringLiteral("http")));
}

void MainFrameTest::helpPath() {
    // The installed program, <prefix>/bin/tavrel: its folder and "Tavrel.HLP", which stands for
    // the HTML help in the prefix's share folder.
    const QString prefix = m_files->path();
    QVERIFY(QDir(prefix).mkpath(QStringLiteral("bin")));
    const QString folder = prefix + QStringLiteral("/bin");
    const QString hlp = CTavrelApp::HelpFilePathFor(folder + QStringLiteral("/tavrel"));
    QCOMPARE(hlp, folder + QStringLiteral("/Tavrel.HLP"));
    QCOMPARE(CTavrelApp::CompiledHelpPath(hlp), folder + QStringLiteral("/tavrel.chm"));
    QCOMPARE(CTavrelApp::HtmlHelpPath(CTavrelApp::CompiledHelpPath(hlp)),
             prefix + QStringLiteral("/share/tavrel/help/index.html"));
    // This build's own program finds the copy beside it.
    const QString built = CTavrelApp::HelpFilePathFor(QStringLiteral(TAVREL_EXE));
    QCOMPARE(CTavrelApp::HtmlHelpPath(CTavrelApp::CompiledHelpPath(built)),
             QFileInfo(QStringLiteral(TAVREL_EXE)).absolutePath() + QStringLiteral("/help/index.html"));
    QVERIFY(QFile::exists(CTavrelApp::HtmlHelpPath(CTavrelApp::CompiledHelpPath(built))));
    // Under another name the path is passed on unchanged, still ending in ".HLP".
    const QString other = CTavrelApp::HelpFilePathFor(folder + QStringLiteral("/psychro"));
    QCOMPARE(other, folder + QStringLiteral("/psychro.HLP"));
    QCOMPARE(CTavrelApp::HtmlHelpPath(CTavrelApp::CompiledHelpPath(other)), other);

    // Help Contents shows the file in the help window; a missing file is the viewer's message.
    Program p;
    QDir(prefix).mkpath(QStringLiteral("share/tavrel/help"));
    QFile page(prefix + QStringLiteral("/share/tavrel/help/index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Tavrel Help</h1></body></html>");
    page.close();
    p.app.m_helpFilePath = hlp;
    QVERIFY(p.Frame()->Execute(ID_HELP));
    QCOMPARE(CHelpViewer::WindowCount(), 1);
    p.app.ExitInstance();
    QCOMPARE(CHelpViewer::WindowCount(), 0);
    MessageRecorder box;
    p.app.m_helpFilePath = other;
    QVERIFY(p.Frame()->Execute(ID_HELP));
    QCOMPARE(box.Count(), 1);
    QCOMPARE(CHelpViewer::WindowCount(), 0);
}

void MainFrameTest::aboutBox() {
    Program p;
    bool shown = false;
    const auto previous = CTavrelApp::SetModalHook([&shown](QWidget* dialog) {
        shown = true;
        auto* about = qobject_cast<CAboutDlg*>(dialog);
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowTitle(), QStringLiteral("About Tavrel"));
        QVERIFY(about->ProductLink() != nullptr && about->HomePageLink() != nullptr);
        QCOMPARE(about->ProductLink()->text(), QStringLiteral("Tavrel"));
        QCOMPARE(about->ProductLink()->GetURL(), CAboutDlg::ProductPageUrl());
        QCOMPARE(about->HomePageLink()->GetURL(), CAboutDlg::HomePageUrl());
        QCOMPARE(about->HomePageLink()->text(), CAboutDlg::HomePageUrl());
        QVERIFY(about->ProductLink()->font().underline());
        QVERIFY(about->HomePageLink()->font().underline());
        QStringList texts;
        for (QLabel* label : about->findChildren<QLabel*>()) {
            texts << label->text();
        }
        QVERIFY(texts.contains(QStringLiteral("Tavrel Version 1.2")));
        QVERIFY(texts.contains(QStringLiteral("All rights reserved")));
    });
    QVERIFY(p.Frame()->Execute(ID_APP_ABOUT));
    CTavrelApp::SetModalHook(previous);
    QVERIFY(shown);
}

QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
