// The window with project files: Save As offers both types and proposes the one the document
// needs, saving labels or processes to a point file asks first, a project opens with its labels
// and processes, and what opening found when it computed the processes again is said.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirCalculator.h"
#include "engine/Processes.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "support/MessageRecorder.h"
#include "ui/CMainFrame.h"
#include "ui/CPointHistory.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

struct Program {
    CTavrelApp app;
    Program() {
        if (!app.InitInstance(QStringList{QStringLiteral("tavrel")}, false)) {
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
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }

    void Calculate(const QString& tdb, const QString& rh, const QString& p) {
        Page().Input(1)->setText(tdb);
        Page().Input(2)->setText(rh);
        Page().Input(3)->setText(p);
        Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    }

    /// A mix of SI points `a` and `b` (1-based), as the Processes dialog adds it.
    void Mix(int a, int b) {
        MoistAirCalculator calc;
        CProcessRecord record;
        record.input.kind = ProcessKind::Mixing;
        record.input.entering = Doc().m_siPoints.GetAt(static_cast<std::size_t>(a - 1))->m_properties;
        record.input.other = Doc().m_siPoints.GetAt(static_cast<std::size_t>(b - 1))->m_properties;
        record.input.flow = {AirFlow::DryAirMass, 1.0};
        record.input.otherFlow = {AirFlow::DryAirMass, 3.0};
        record.result = RunProcess(calc, record.input);
        QVERIFY(record.result.ok);
        record.enteringRow = a;
        record.otherRow = b;
        CPointHistory::AddProcess(Doc(), record, record.result.leaving);
    }
};

/// Answers the file dialog with the names given, one a call, and keeps what it proposed.
struct FileDialogAnswers {
    QStringList answers;
    QStringList proposed;
    CTavrelApp::FileDialogHook previous;
    explicit FileDialogAnswers(QStringList names) : answers(std::move(names)) {
        previous = CTavrelApp::SetFileDialogHook([this](bool, const QString& name) {
            proposed << QFileInfo(name).fileName();
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~FileDialogAnswers() { CTavrelApp::SetFileDialogHook(previous); }
};

} // namespace

class ProjectFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(m_files->isValid());
    }
    void savingLabelsAndProcessesToAPointFileAsksFirst();
    void aProjectOpensWithItsLabelsAndProcessesAndSaysWhatDiffers();
    void theProposedTypeFollowsTheDocument();
    void projectsAreDroppedLikePointFiles();

private:
    QTemporaryDir m_profile;
    std::unique_ptr<QTemporaryDir> m_files;
    QString File(const QString& name) const { return m_files->filePath(name); }
    /// Five labelled points and two mixes of them.
    void Work(Program& p) {
        const char* tdbs[] = {"30", "24", "18", "12", "35"};
        for (const char* tdb : tdbs) {
            p.Calculate(QString::fromLatin1(tdb), QStringLiteral("50"), QStringLiteral("1.01325"));
        }
        const char* labels[] = {"OA", "RA", "SA", "EA", "XA"};
        for (int i = 0; i < 5; ++i) {
            p.Doc().m_siPoints.GetAt(static_cast<std::size_t>(i))->m_label = labels[i];
        }
        p.Mix(1, 2);
        p.Mix(3, 4);
    }
};

void ProjectFileTest::initTestCase() {
    QVERIFY(m_profile.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profile.path());
}

void ProjectFileTest::savingLabelsAndProcessesToAPointFileAsksFirst() {
    Program p;
    Work(p);
    const QString question = QStringLiteral("A point file keeps the points only. 2 processes and 5 labels "
                                            "would be lost. Save as a Tavrel project "
                                            "instead?");

    // Yes: Save As offers the project in its place.
    {
        FileDialogAnswers dialog({File(QStringLiteral("work.tvr")), File(QStringLiteral("work.tavrel"))});
        MessageRecorder box(IDYES);
        QVERIFY(p.app.DoSaveAs());
        QCOMPARE(box.Texts(), QStringList{question});
        QCOMPARE(dialog.proposed,
                 (QStringList{QStringLiteral("Untitled.tavrel"), QStringLiteral("work.tavrel")}));
    }
    QVERIFY(!QFile::exists(File(QStringLiteral("work.tvr"))));
    QVERIFY(QFile::exists(File(QStringLiteral("work.tavrel"))));
    QCOMPARE(p.Doc().m_fileType, CFileType::Project);
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("work.tavrel - Tavrel"));

    // No: the points alone go to the point file, which the document is then.
    {
        FileDialogAnswers dialog({File(QStringLiteral("points.tvr"))});
        MessageRecorder box(IDNO);
        QVERIFY(p.app.DoSaveAs());
        QCOMPARE(dialog.proposed, QStringList{QStringLiteral("work.tavrel")}); // the type it has
        QCOMPARE(box.Texts(), QStringList{question});
    }
    // 7 points (5 and the 2 leaving states): two lists' counts, the class record and six references.
    QCOMPARE(QFileInfo(File(QStringLiteral("points.tvr"))).size(), 4 + 137 + 6 * 114);
    QCOMPARE(p.Doc().m_fileType, CFileType::PointFile);

    // Save to that point file asks again; Cancel writes nothing.
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    {
        MessageRecorder box(IDCANCEL);
        QVERIFY(!p.app.DoFileSave());
        QCOMPARE(box.Texts(), QStringList{question});
    }
    QCOMPARE(QFileInfo(File(QStringLiteral("points.tvr"))).size(), 4 + 137 + 6 * 114);
    QVERIFY(p.Doc().IsModified());
}

void ProjectFileTest::aProjectOpensWithItsLabelsAndProcessesAndSaysWhatDiffers() {
    const QString path = File(QStringLiteral("plant.tavrel"));
    {
        Program p;
        Work(p);
        FileDialogAnswers dialog({path});
        MessageRecorder box;
        QVERIFY(p.app.DoSaveAs());
        QCOMPARE(box.Count(), 0);
    }
    Program p;
    {
        MessageRecorder box;
        QVERIFY(p.app.OpenDocumentFile(path));
        QCOMPARE(box.Count(), 0); // the processes agree with their figures
    }
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 7u);
    QCOMPARE(p.Doc().LabelCount(), 5u);
    QCOMPARE(p.Doc().m_siPoints.GetAt(1)->m_label, std::string("RA"));
    QCOMPARE(p.Doc().m_processes.size(), 2u);
    QCOMPARE(p.Doc().m_processes[1].leavingRow, 7);
    QCOMPARE(p.app.RecentFiles().value(0), path);

    // A figure edited by hand is named after opening, and the figures shown are those computed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray figure = "\"fraction_a\": {\"value\": ";
    const qsizetype at = text.indexOf(figure) + figure.size();
    text.replace(at, text.indexOf(',', at) - at, "0.5");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    MessageRecorder box;
    QVERIFY(p.app.OpenDocumentFile(path));
    QCOMPARE(box.Count(), 1);
    QVERIFY2(
        box.LastText().contains(QStringLiteral("Process 1 (mix): fraction_a is 0.25 computed again, 0.5 in "
                                               "the file.")),
        qPrintable(box.LastText()));
    QCOMPARE(p.Doc().m_processes[0].result.fractionA, 0.25);
}

void ProjectFileTest::theProposedTypeFollowsTheDocument() {
    Program p;
    // Points read from a point file have no inputs: the point file is proposed.
    const QString tvr = File(QStringLiteral("plain.tvr"));
    {
        CTavrelDoc doc;
        MoistAirProperties r;
        r.Fill(300.0);
        doc.AddSIPoint(r);
        QVERIFY(doc.SaveDocumentFile(tvr.toStdString()));
    }
    QVERIFY(p.app.OpenDocumentFile(tvr));
    p.Doc().ClearPathName();
    {
        FileDialogAnswers dialog({});
        QVERIFY(!p.app.DoSaveAs());
        QCOMPARE(dialog.proposed, QStringList{QStringLiteral("Untitled.tvr")});
    }
    p.Doc().m_siPoints.GetAt(0)->m_label = "OA";
    FileDialogAnswers dialog({});
    QVERIFY(!p.app.DoSaveAs());
    QCOMPARE(dialog.proposed, QStringList{QStringLiteral("Untitled.tavrel")});
}

void ProjectFileTest::projectsAreDroppedLikePointFiles() {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(File(QStringLiteral("a.tavrel")))});
    QCOMPARE(CMainFrame::DroppedFile(&mime), File(QStringLiteral("a.tavrel")));
    mime.setUrls({QUrl::fromLocalFile(File(QStringLiteral("a.json")))});
    QCOMPARE(CMainFrame::DroppedFile(&mime), QString());
}

QTEST_MAIN(ProjectFileTest)
#include "projectfile_test.moc"
