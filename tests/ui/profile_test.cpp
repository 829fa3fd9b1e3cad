// The profile lives in ~/.config/Tavrel/Tavrel.conf. A profile that an earlier version left under
// its old organisation key is moved there on the first start, once, with its recent files and
// layout; a profile that is already in its place is never replaced by an old one.
#include "ui/CChartView.h"
#include "ui/CMainFrame.h"
#include "ui/CTavrelApp.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where versions before this one kept the profile, below the configuration folder.
const QString kOldFolder = QStringLiteral("Local AppWizard-Generated Applications");

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ProfileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void theOldProfileMovesOnceWithRecentFilesAndLayout();
    void withoutAnOldProfileNothingIsMadeAtTheOldPlace();

private:
    /// Writes a profile at the old place as an earlier version did, with these recent files.
    void WriteOldProfile(const QStringList& recent);
    QString OldProfile() const { return m_config.filePath(kOldFolder + QStringLiteral("/Tavrel.conf")); }
    QString NewProfile() const { return m_config.filePath(QStringLiteral("Tavrel/Tavrel.conf")); }

    QTemporaryDir m_home;
    QDir m_config;
};

void ProfileTest::initTestCase() {
    QVERIFY(m_home.isValid());
    // A home of its own: nothing of the developer's profile is read or changed. This runs before
    // the first QSettings of the process, which reads the folders once.
    m_config = QDir(m_home.filePath(QStringLiteral(".config")));
    QVERIFY(QDir().mkpath(m_config.path()));
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCOMPARE(
        QSettings(QString::fromLatin1(CTavrelApp::kRegistryKey), QString::fromLatin1(CTavrelApp::kProfileApp))
            .fileName(),
        NewProfile());
}

void ProfileTest::init() {
    QDir(m_config.filePath(QStringLiteral("Tavrel"))).removeRecursively();
    QDir(m_config.filePath(kOldFolder)).removeRecursively();
}

void ProfileTest::WriteOldProfile(const QStringList& recent) {
    QSettings old(kOldFolder, QStringLiteral("Tavrel"));
    for (int i = 0; i < recent.size(); ++i)
        old.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1), recent[i]);
    old.setValue(QStringLiteral("Settings/PreviewPages"), 2);
    old.setValue(QStringLiteral("Settings/ChartShown"), true);
    old.setValue(QStringLiteral("Settings/ChartOrientation"), QStringLiteral("Mollier"));
    old.setValue(QStringLiteral("Settings/OutputPaneHeight"), 230);
    old.sync();
    QCOMPARE(old.status(), QSettings::NoError);
    QCOMPARE(old.fileName(), OldProfile());
}

void ProfileTest::theOldProfileMovesOnceWithRecentFilesAndLayout() {
    const QStringList recent{m_home.filePath(QStringLiteral("b.tvr")),
                             m_home.filePath(QStringLiteral("a.tvr"))};
    WriteOldProfile(recent);
    const QByteArray oldBytes = Bytes(OldProfile());
    QVERIFY(!oldBytes.isEmpty());
    {
        CTavrelApp app;
        QVERIFY(app.InitInstance({QStringLiteral("tavrel")}, false));
        // The settings of the old profile are the program's now.
        QCOMPARE(app.RecentFiles(), recent);
        QCOMPARE(app.m_nNumPreviewPages, 2);
        QVERIFY(app.MainFrame()->ChartView()->IsMollier());
        QVERIFY(app.MainFrame()->ChartDock()->isVisibleTo(app.MainFrame()));
        // The file itself moved, as it was; the old folder is gone with it.
        QCOMPARE(Bytes(NewProfile()), oldBytes);
        QVERIFY(!QFile::exists(OldProfile()));
        QVERIFY(!QDir(m_config.filePath(kOldFolder)).exists());
        app.ExitInstance();
    }
    const QSettings moved(QString::fromLatin1(CTavrelApp::kRegistryKey),
                          QString::fromLatin1(CTavrelApp::kProfileApp));
    QCOMPARE(moved.value(QStringLiteral("Settings/OutputPaneHeight")).toInt(), 230);
    QCOMPARE(moved.value(QStringLiteral("Recent File List/File1")).toString(), recent[0]);

    // An earlier version run again writes its old profile anew: the program keeps its own.
    WriteOldProfile({m_home.filePath(QStringLiteral("old.tvr"))});
    const QByteArray again = Bytes(OldProfile());
    {
        CTavrelApp app;
        QVERIFY(app.InitInstance({QStringLiteral("tavrel")}, false));
        QCOMPARE(app.RecentFiles(), recent);
        app.ExitInstance();
    }
    QCOMPARE(Bytes(OldProfile()), again);
    QVERIFY(!CTavrelApp::MoveOldProfile());
}

void ProfileTest::withoutAnOldProfileNothingIsMadeAtTheOldPlace() {
    QVERIFY(!CTavrelApp::MoveOldProfile());
    {
        CTavrelApp app;
        QVERIFY(app.InitInstance({QStringLiteral("tavrel")}, false));
        QVERIFY(app.RecentFiles().isEmpty());
        app.AddToRecentFileList(m_home.filePath(QStringLiteral("c.tvr")));
        app.ExitInstance();
    }
    QVERIFY(QFile::exists(NewProfile()));
    QVERIFY(!QDir(m_config.filePath(kOldFolder)).exists());
}

QTEST_MAIN(ProfileTest)
#include "profile_test.moc"
