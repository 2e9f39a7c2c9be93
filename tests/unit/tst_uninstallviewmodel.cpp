// The Uninstall tab's state: search, selection across searches and reloads, the alert's message,
// and a removal run's summaries.
#include "moleservice.h"
#include "testsupport.h"
#include "uninstallviewmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

class tst_uninstallviewmodel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void search_data();
    void search();
    void displayPath_data();
    void displayPath();
    void confirmationMessage();
    void removalRunSummaries_data();
    void removalRunSummaries();
    void selectionSurvivesSearchAndRemovesHiddenRows();
    void reloadKeepsMarksOnTheSameBundles();
    void overlappingLoadsEndIdle();
    void manyAppsAreNamedShortly();
    void uncheckedLeftoversStay();

private:
    void addApps(const QStringList &names);
    AppInfo app(const QString &name) const;
    void load();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MoleService> m_service;
    std::unique_ptr<UninstallViewModel> m_model;
    QString m_folder;
};

void tst_uninstallviewmodel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const PlatformProfile profile = fixtureProfile(m_dir->path());
    writeScript(profile.resourcesDir + "/clean.sh", "exit 0\n");
    m_folder = profile.applicationsFolder;
    QDir().mkpath(m_folder);
    m_service = std::make_unique<MoleService>(profile);
    m_model = std::make_unique<UninstallViewModel>();
    m_model->setMoleService(m_service.get());
}

void tst_uninstallviewmodel::cleanup()
{
    m_model.reset();
    m_service.reset();
    m_dir.reset();
}

void tst_uninstallviewmodel::addApps(const QStringList &names)
{
    for (const QString &name : names)
        makeFile(m_folder + "/" + name + ".AppImage");
}

AppInfo tst_uninstallviewmodel::app(const QString &name) const
{
    for (const AppInfo &info : m_model->apps()) {
        if (info.name == name)
            return info;
    }
    qFatal("no app %s", qPrintable(name));
}

void tst_uninstallviewmodel::load()
{
    QCoro::waitFor(m_model->load());
    QVERIFY(!m_model->isLoading());
}

void tst_uninstallviewmodel::search_data()
{
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QStringList>("shown");
    const QStringList all = {"Safari", "TextEdit", "Zoom", "iTerm", "quenvale"};
    QTest::newRow("no search: everything but Quenvale itself") << "" << all;
    QTest::newRow("lower case finds capitals") << "zoom" << QStringList{"Zoom"};
    QTest::newRow("upper case finds lower") << "ITERM" << QStringList{"iTerm"};
    QTest::newRow("inside the name") << "xted" << QStringList{"TextEdit"};
    QTest::newRow("shared letter keeps list order")
        << "I" << QStringList{"Safari", "TextEdit", "iTerm"};
    // Only the exact name is the application's own entry; a lower-case namesake is another app.
    QTest::newRow("own entry stays hidden") << "Quenvale" << QStringList{"quenvale"};
    QTest::newRow("path is not searched") << "AppImage" << QStringList{};
    QTest::newRow("no match") << "Photoshop" << QStringList{};
}

void tst_uninstallviewmodel::search()
{
    QFETCH(QString, searchText);
    QFETCH(QStringList, shown);
    addApps({"Safari", "Zoom", "iTerm", "TextEdit", "Quenvale", "quenvale"});
    load();
    m_model->setSearchText(searchText);
    QCOMPARE(namesOf(m_model->filteredApps()), shown);
    // The rows the view draws are the same.
    AppListModel *rows = m_model->filteredAppsModel();
    QCOMPARE(rows->rowCount(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(rows->data(rows->index(i), AppListModel::NameRole).toString(), shown.at(i));
    // The empty state follows the loaded list, not the rows a search leaves.
    QCOMPARE(m_model->appCount(), 6);
}

void tst_uninstallviewmodel::displayPath_data()
{
    QTest::addColumn<bool>("mac");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("top level") << true << "/Applications/Foo.app"
                               << "Foo";
    QTest::newRow("sub-folder") << true << "/Applications/Utilities/Terminal.app"
                                << "Utilities/Terminal";
    QTest::newRow("suffix only at the end") << true << "/Applications/Foo.app.app"
                                            << "Foo.app";
    QTest::newRow("elsewhere keeps its folders") << true << "/Volumes/Disk/Foo.app"
                                                 << "/Volumes/Disk/Foo";
    QTest::newRow("AppImage") << false << "%1/Editor.AppImage"
                              << "Editor";
}

void tst_uninstallviewmodel::displayPath()
{
    QFETCH(bool, mac);
    QFETCH(QString, path);
    PlatformProfile profile = mac ? PlatformProfile::forMacOS() : PlatformProfile::forLinux();
    QTEST(UninstallViewModel::displayPath(path.replace("%1", profile.applicationsFolder), profile),
          "shown");
}

void tst_uninstallviewmodel::confirmationMessage()
{
    addApps({"Safari", "Zoom", "iTerm"});
    load();
    QCOMPARE(m_model->confirmationMessage(), QString());
    m_model->toggleSelection(app("Zoom"));
    QCOMPARE(m_model->confirmationMessage(),
             "Are you sure you want to completely uninstall Zoom? The app and the associated files "
             "checked below will be moved to the Trash.");
    m_model->toggleSelection(app("Safari"));
    m_model->toggleSelection(app("iTerm"));
    QCOMPARE(m_model->confirmationMessage(),
             "Are you sure you want to completely uninstall 3 apps (Safari, Zoom and iTerm)? The "
             "apps and the associated files checked below will be moved to the Trash.");
    // Clicking a marked row unmarks it.
    m_model->toggleSelection(app("Safari"));
    m_model->toggleSelection(app("iTerm"));
    QCOMPARE(m_model->selectedCount(), 1);
    // Cancelling the alert changes nothing.
    m_model->setShowingConfirmation(true);
    m_model->setShowingConfirmation(false);
    QCOMPARE(m_model->selectedApps(), QSet<QUuid>{app("Zoom").id});
}

void tst_uninstallviewmodel::removalRunSummaries_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("vanished"); // removed behind the screen's back
    QTest::addColumn<QString>("success");
    QTest::addColumn<QStringList>("failed");

    QTest::newRow("three, one fails")
        << QStringList{"Alpha", "Beta", "Gamma"} << QStringList{"Beta"}
        << "2 apps moved to the Trash" << QStringList{"Beta"};
    QTest::newRow("one succeeds") << QStringList{"Gamma"} << QStringList{}
                                  << "1 app moved to the Trash" << QStringList{};
    QTest::newRow("all fail") << QStringList{"Alpha", "Gamma"} << QStringList{"Alpha", "Gamma"}
                              << "" << QStringList{"Alpha", "Gamma"};
}

void tst_uninstallviewmodel::removalRunSummaries()
{
    QFETCH(QStringList, selected);
    QFETCH(QStringList, vanished);
    QFETCH(QString, success);
    QFETCH(QStringList, failed);
    addApps({"Alpha", "Beta", "Gamma", "Delta"});
    load();
    for (const QString &name : selected)
        m_model->toggleSelection(app(name));
    for (const QString &name : vanished)
        QFile::remove(m_folder + "/" + name + ".AppImage");

    QSignalSpy busy(m_model.get(), &UninstallViewModel::isLoadingChanged);
    CapturedLog log;
    QCoro::waitFor(m_model->removeSelected());

    QStringList entries;
    for (const QString &name : failed) {
        const QString description =
            "Command failed: App not found at " + m_folder + "/" + name + ".AppImage";
        entries << name + " (" + description + ")";
        QVERIFY(log.lines().contains("❌ Failed to uninstall " + name + ": " + description));
    }
    QCOMPARE(m_model->successMessage(), success);
    QCOMPARE(m_model->errorMessage(),
             failed.isEmpty() ? QString() : "Failed to uninstall: " + entries.join(", "));
    QCOMPARE(m_model->selectedCount(), 0);
    // Busy from start to end, once; the list is reloaded without what went.
    QCOMPARE(busy.count(), 2);
    QVERIFY(!m_model->isLoading());
    QStringList remaining = {"Alpha", "Beta", "Delta", "Gamma"};
    for (const QString &name : selected + vanished)
        remaining.removeAll(name);
    QCOMPARE(namesOf(m_model->apps()), remaining);
}

void tst_uninstallviewmodel::selectionSurvivesSearchAndRemovesHiddenRows()
{
    addApps({"Safari", "Zoom", "iTerm"});
    load();
    m_model->toggleSelection(app("Safari").id.toString());
    m_model->toggleSelection(app("Zoom").id.toString());
    m_model->setSearchText("zo");
    QCOMPARE(namesOf(m_model->filteredApps()), QStringList{"Zoom"});
    QCOMPARE(m_model->selectedCount(), 2);

    QCoro::waitFor(m_model->removeSelected());
    QCOMPARE(m_model->successMessage(), "2 apps moved to the Trash");
    QVERIFY(!QFile::exists(m_folder + "/Safari.AppImage"));
    QVERIFY(!QFile::exists(m_folder + "/Zoom.AppImage"));
    QVERIFY(QFile::exists(m_dir->path() + "/.local/share/Trash/files/Safari.AppImage"));
    QVERIFY(QFile::exists(m_dir->path() + "/.local/share/Trash/info/Zoom.AppImage.trashinfo"));
    QVERIFY(QFile::exists(m_folder + "/iTerm.AppImage"));
    // The search is the user's and stays.
    QCOMPARE(m_model->searchText(), "zo");
    QCOMPARE(namesOf(m_model->apps()), QStringList{"iTerm"});
}

void tst_uninstallviewmodel::reloadKeepsMarksOnTheSameBundles()
{
    addApps({"Safari", "Zoom", "iTerm"});
    load();
    m_model->toggleSelection(app("Safari"));
    m_model->toggleSelection(app("Zoom"));
    const QUuid oldSafari = app("Safari").id;
    QFile::remove(m_folder + "/Zoom.AppImage");
    addApps({"Notes"});

    load();
    // New identifiers, the same bundles marked; the one that went takes its mark with it.
    QVERIFY(app("Safari").id != oldSafari);
    QCOMPARE(m_model->selectedApps(), QSet<QUuid>{app("Safari").id});
    AppListModel *rows = m_model->filteredAppsModel();
    for (int i = 0; i < rows->rowCount(); ++i) {
        const QModelIndex index = rows->index(i);
        QCOMPARE(rows->data(index, AppListModel::IsSelectedRole).toBool(),
                 rows->data(index, AppListModel::NameRole).toString() == "Safari");
    }
    QCOMPARE(m_model->confirmationMessage(),
             "Are you sure you want to completely uninstall Safari? The app and the associated "
             "files checked below will be moved to the Trash.");
}

void tst_uninstallviewmodel::manyAppsAreNamedShortly()
{
    addApps({"A1", "B2", "C3", "D4", "E5", "F6", "G7"});
    load();
    for (const AppInfo &info : m_model->apps())
        m_model->toggleSelection(info);
    QVERIFY(m_model->confirmationMessage().startsWith(
        "Are you sure you want to completely uninstall 7 apps (A1, B2, C3, D4 and 3 more)?"));
    QCOMPARE(m_model->confirmationApps().size(), 7);
}

void tst_uninstallviewmodel::uncheckedLeftoversStay()
{
    // Krita left its settings, its cache and a desktop entry; the person unchecks the cache.
    const QString home = m_dir->path();
    makeFile(m_folder + "/Krita.AppImage", 40'000);
    makeFile(home + "/.config/krita/kritarc", 8'000);
    makeFile(home + "/.cache/krita/thumbs/big.png", 120'000);
    makeFile(home + "/.config/kritaplugin-unrelated/keep", 10);
    load();
    m_model->toggleSelection(app("Krita"));
    const QVariantList chosen = m_model->confirmationApps();
    QCOMPARE(chosen.size(), 1);
    QStringList shown;
    for (const QVariant &leftover : chosen.first().toMap().value("leftovers").toList())
        shown << leftover.toMap().value("shownPath").toString();
    QCOMPARE(shown, QStringList({"~/.cache/krita", "~/.config/krita"}));
    const QString before = m_model->confirmationTotal();
    m_model->setLeftoverChosen(home + "/.cache/krita", false);
    QVERIFY(m_model->confirmationTotal() != before);

    // A folder with the app's name that appears after the list was shown was never shown, so it
    // stays.
    makeFile(home + "/.local/state/krita/appeared-later", 500);
    // A canary beside the sandbox's home, where nothing may reach.
    QTemporaryDir outside;
    makeFile(outside.path() + "/krita/canary", 10);

    QCoro::waitFor(m_model->removeSelected());
    QCOMPARE(m_model->successMessage(), "1 app moved to the Trash");
    QCOMPARE(m_model->errorMessage(), QString());
    QVERIFY(QFile::exists(home + "/.local/state/krita/appeared-later"));
    QVERIFY(QFile::exists(outside.path() + "/krita/canary"));
    const QString trash = home + "/.local/share/Trash";
    QVERIFY(QFile::exists(trash + "/files/Krita.AppImage"));
    QVERIFY(QFile::exists(trash + "/files/krita/kritarc"));
    QVERIFY(QFile::exists(trash + "/info/krita.trashinfo"));
    QVERIFY(QFile::exists(home + "/.cache/krita/thumbs/big.png"));
    QVERIFY(QFile::exists(home + "/.config/kritaplugin-unrelated/keep"));
}

void tst_uninstallviewmodel::overlappingLoadsEndIdle()
{
    addApps({"Safari"});
    m_model->loadApps();
    m_model->loadApps();
    QVERIFY(m_model->isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QCOMPARE(namesOf(m_model->apps()), QStringList{"Safari"});
}

QTEST_GUILESS_MAIN(tst_uninstallviewmodel)
#include "tst_uninstallviewmodel.moc"
