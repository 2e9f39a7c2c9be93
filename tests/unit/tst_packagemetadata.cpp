// What the package source reads before it asks PackageKit anything, and what it believes of the
// answers: which desktop entries are apps people are shown, which package ids may name a
// removal, and the words for a backend's packages.
#include "desktopentry.h"
#include "packageid.h"
#include "packagesource.h"

#include <QTemporaryDir>
#include <QTest>

class tst_packagemetadata : public QObject {
    Q_OBJECT

private slots:
    void shownApplications_data();
    void shownApplications();
    void packageIds_data();
    void packageIds();
    void kindWords_data();
    void kindWords();
};

// Each row holds the whole text of a desktop entry and whether isShownApplication must hold for
// it. Most rows add one key to a base app entry, so a failing row points at that key.
void tst_packagemetadata::shownApplications_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("shown");

    const QByteArray app = "[Desktop Entry]\nType=Application\nName=Krita\nExec=krita %F\n";
    QTest::newRow("an app") << app << true;
    // Keys are appended after the base: NoDisplay=true hides the entry, and NoDisplay=false leaves
    // it shown exactly as if the key were absent.
    QTest::newRow("NoDisplay") << app + "NoDisplay=true\n" << false;
    QTest::newRow("NoDisplay=false") << app + "NoDisplay=false\n" << true;
    QTest::newRow("Hidden") << app + "Hidden=true\n" << false;
    // Type=Application is not enough on its own: an entry with no Name is never shown.
    QTest::newRow("no name") << QByteArray("[Desktop Entry]\nType=Application\nExec=x\n") << false;
    QTest::newRow("a link, not an app")
        << QByteArray("[Desktop Entry]\nType=Link\nName=Docs\nURL=https://example.org\n") << false;
    QTest::newRow("GNOME settings panel")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Network\nExec=gnome-control-center "
                      "network\nX-GNOME-Settings-Panel=network\n")
        << false;
    // A settings panel is still hidden when only its Exec marks it and the panel key is missing.
    // The next row runs the same program with --overview and stays shown, so the program name
    // alone does not decide.
    QTest::newRow("GNOME panel by its Exec alone")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Sound\nExec=gnome-control-center "
                      "sound\n")
        << false;
    QTest::newRow("the GNOME settings app itself")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Settings\nExec=gnome-control-center "
                      "--overview\n")
        << true;
    QTest::newRow("KDE module")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Mouse\nExec=systemsettings "
                      "kcm_mouse\n")
        << false;
    // The service type alone is enough to hide a module, even when it is started through a
    // launcher other than the one in the row above.
    QTest::newRow("KDE module by its service type")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Fonts\nExec=kcmshell6 "
                      "kcm_fonts\nX-KDE-ServiceTypes=KCModule\n")
        << false;
    QTest::newRow("Xfce settings dialog")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Display\nExec=xfce4-display-settings"
                      "\nCategories=XFCE;GTK;Settings;X-XFCE-SettingsDialog;\n")
        << false;
    // The Settings category by itself does not hide an app. Only the settings-dialog category in
    // the row above does.
    QTest::newRow("an app filed under Settings")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Tweaks\nExec=gnome-tweaks\n"
                      "Categories=GNOME;GTK;Settings;DesktopSettings;\n")
        << true;
}

// The row is written to a real file in a temporary folder because DesktopEntry::read takes a path.
// QTemporaryDir removes the folder when the slot returns. Every row must parse, so these rows test
// only the shown judgement, never a read failure.
void tst_packagemetadata::shownApplications()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    QFile file(dir.filePath("entry.desktop"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(entry);
    // Closing flushes QFile's buffer. Without it, read could find the file empty or cut short.
    file.close();
    const std::optional<DesktopEntry> read = DesktopEntry::read(file.fileName());
    QVERIFY(read);
    QCOMPARE(read->isShownApplication(), shown);
}

// An empty name column means parse must refuse the text. Any other name is the first field that
// parse must return.
void tst_packagemetadata::packageIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    QTest::newRow("Debian") << "gimp;2.10.34-1;amd64;installed:debian-bookworm-main"
                            << "gimp";
    QTest::newRow("epoch and tilde") << "libreoffice-writer;4:7.4.7-1~deb12u1;amd64;auto"
                                     << "libreoffice-writer";
    QTest::newRow("plus in the name") << "g++-12;12.2.0-14;amd64;installed"
                                      << "g++-12";
    QTest::newRow("RPM") << "firefox;115.0-1.fc38;x86_64;@System"
                         << "firefox";
    // Only the architecture field may be empty. The row further down with an empty version is
    // refused.
    QTest::newRow("no arch") << "fonts-noto;20201225-1;;installed"
                             << "fonts-noto";
    // An id has exactly four semicolon-separated fields: three or five are both refused.
    QTest::newRow("three fields") << "gimp;2.10;amd64"
                                  << "";
    QTest::newRow("five fields") << "gimp;2.10;amd64;installed;extra"
                                 << "";
    QTest::newRow("no name") << ";2.10;amd64;installed"
                             << "";
    QTest::newRow("no version") << "gimp;;amd64;installed"
                                << "";
    // A name with a space, slash or line break, or one starting with a dash, is refused even
    // though it has four fields and a version.
    QTest::newRow("a space in the name") << "Bad Name;1.0;amd64;installed"
                                         << "";
    QTest::newRow("a slash in the name") << "../gimp;1.0;amd64;installed"
                                         << "";
    QTest::newRow("a line break") << "gimp\nrm;1.0;amd64;installed"
                                  << "";
    QTest::newRow("starts with a dash") << "-gimp;1.0;amd64;installed"
                                        << "";
    // A 2000-digit version is refused, so parse limits length somewhere. These rows do not pin
    // where.
    QTest::newRow("far too long") << "gimp;" + QString(2000, '1') + ";amd64;installed"
                                  << "";
}

void tst_packagemetadata::packageIds()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const std::optional<PackageId> id = PackageId::parse(text);
    // bool(id) must match whether a name is expected, which also catches an accepted id in a row
    // meant to be refused.
    QCOMPARE(bool(id), !name.isEmpty());
    if (!id)
        return;
    QCOMPARE(id->name, name);
    // An accepted id must print back to exactly the text it came from.
    QCOMPARE(id->toString(), text);
}

// Known backends map to a format word. Any other backend, including the empty name used before a
// backend is known, gets the generic pair.
void tst_packagemetadata::kindWords_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("plural");
    QTest::newRow("apt") << "apt"
                         << "Debian package"
                         << "Debian packages";
    QTest::newRow("dnf") << "dnf"
                         << "RPM package"
                         << "RPM packages";
    QTest::newRow("zypp") << "zypp"
                          << "RPM package"
                          << "RPM packages";
    QTest::newRow("alpm") << "alpm"
                          << "Arch package"
                          << "Arch packages";
    QTest::newRow("another") << "nix"
                             << "Package"
                             << "system packages";
    QTest::newRow("not known yet") << ""
                                   << "Package"
                                   << "system packages";
}

void tst_packagemetadata::kindWords()
{
    QFETCH(QString, backend);
    QFETCH(QString, word);
    QFETCH(QString, plural);
    // Both forms are checked because the generic plural is not the singular with an s added:
    // "Package" becomes "system packages".
    QCOMPARE(PackageSource::kindWord(backend), word);
    QCOMPARE(PackageSource::kindWordPlural(backend), plural);
}

QTEST_GUILESS_MAIN(tst_packagemetadata)
#include "tst_packagemetadata.moc"
