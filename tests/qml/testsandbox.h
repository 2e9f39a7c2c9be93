// What the Qt Quick tests need from C++: a sandbox home, fixture cleaner scripts and folders, and
// real services wired to them or to a devserver on a free loopback port.
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

class DevServer;
class MoleService;
class SupabaseService;
class ContentViewModel;
class QQuickItem;
class UpdaterService;

class TestSandbox : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString resourcesDir READ resourcesDir CONSTANT)
    Q_PROPERTY(QString applicationsDir READ applicationsDir CONSTANT)
    Q_PROPERTY(bool pseudoTranslation READ pseudoTranslation CONSTANT)

public:
    explicit TestSandbox(QObject *parent = nullptr);
    ~TestSandbox() override;

    // Points HOME and every XDG_* folder into a temporary directory for the whole test run.
    static void enterSandbox();

    QString home() const;
    QString resourcesDir() const;
    QString applicationsDir() const;
    // Whether this run speaks the pseudo language (QUENVALE_PSEUDO_TRANSLATION=1), set up as the
    // application starts.
    static bool pseudoTranslation();
    static void installPseudoTranslationIfAsked();

    // The cleaner the services run: a shell script body (the "#!/bin/sh" line is added).
    Q_INVOKABLE void writeCleanScript(const QString &body);
    // A file of the given size (parents created); a path relative to the sandbox home.
    Q_INVOKABLE void makeFile(const QString &path, int bytes);
    Q_INVOKABLE bool exists(const QString &path) const;
    Q_INVOKABLE void removeAll(const QString &path);
    // A text file (a desktop entry, an SVG icon); "%HOME%" in the text becomes the sandbox home.
    Q_INVOKABLE void writeText(const QString &path, const QString &text);
    // A symbolic link at path (relative to the sandbox home) holding target as it is.
    Q_INVOKABLE bool makeLink(const QString &target, const QString &path);

    // A file's last change, the given number of days ago (a path relative to the sandbox home).
    Q_INVOKABLE void makeOld(const QString &path, int days);

    // Services for the view under test, owned by the caller's QML engine.
    Q_INVOKABLE MoleService *makeMoleService();
    // A cleaning service that runs the application's own cleaner script, on the sandbox home.
    Q_INVOKABLE MoleService *makeRealMoleService();
    Q_INVOKABLE SupabaseService *makeSupabaseService();
    // A root view model on these services (for whole-window tests).
    Q_INVOKABLE ContentViewModel *makeContentViewModel();
    // The same on the application's own cleaner (makeRealMoleService).
    Q_INVOKABLE ContentViewModel *makeRealContentViewModel();
    // Signs the service in as a user without an e-mail address (the backend's anonymous user).
    Q_INVOKABLE void signInWithoutEmail(SupabaseService *service);

    // The devserver, started on first use: its address, and the last code mailed to an address.
    Q_INVOKABLE QString devServerUrl();
    Q_INVOKABLE QString latestCode(const QString &email);
    // Telemetry signal names the devserver has received, oldest first.
    Q_INVOKABLE QStringList receivedSignalTypes();

    // Settings (the platform's user defaults) in the sandbox.
    Q_INVOKABLE QVariant setting(const QString &key) const;
    Q_INVOKABLE void setSetting(const QString &key, const QVariant &value);
    Q_INVOKABLE void clearSettings();

    // The links the workspace is asked to open are recorded here, never opened (from the start of
    // the run); this starts the record afresh. The legal and the settings pair share one record.
    Q_INVOKABLE void recordLegalLinks();
    Q_INVOKABLE QStringList openedLegalLinks() const;
    // The same record, but nothing takes the links, as on a computer without a browser or a
    // mail program; recordLegalLinks() goes back to taking them.
    Q_INVOKABLE void refuseLinks();
    Q_INVOKABLE QString clipboardText() const;

    // An update service on the devserver's feed, with the application's own update windows. The
    // feed offers version (nothing when empty) with these notes; the schedule's own check waits a
    // day, so only the checks a test asks for run.
    Q_INVOKABLE UpdaterService *makeUpdaterService(const QString &version,
                                                   const QString &notesHtml);

    // A cleaning service on the sandbox that lacks Full Disk Access (its probe folder is missing)
    // and has a settings pane to open, as on the Mac.
    Q_INVOKABLE MoleService *makeMoleServiceWithoutFullDiskAccess();
    // The same record as recordLegalLinks(), named for the settings panes a test asks for.
    Q_INVOKABLE void recordSettingsLinks();
    Q_INVOKABLE QStringList openedSettingsLinks() const;

    // The controls under item that a screen reader could not announce or act on (see
    // AccessibilityAudit::problems); empty when all of them can be.
    Q_INVOKABLE QStringList accessibilityProblems(QQuickItem *item);
    // Whether the item's window shows an accessible element with this role (an Accessible.Role
    // value) and exactly this name, as a screen reader or an end-to-end test would look it up.
    Q_INVOKABLE bool hasAccessible(QQuickItem *item, int role, const QString &name);
    // The window's shown accessible tree, "role name" per line, for a failure message.
    Q_INVOKABLE QStringList accessibleTree(QQuickItem *item);
    // Does what a screen reader does to that element: action "press" or "toggle". False when
    // there is no such element or it does not offer the action.
    Q_INVOKABLE bool doAccessibleAction(QQuickItem *item, int role, const QString &name,
                                        const QString &action);

    // A text as the running translation gives it: the English itself, or its pseudo form.
    Q_INVOKABLE QString translated(const QString &text) const;
    // The shown texts under item (and in its window's popups) that are not translated or do not
    // fit (see PseudoAudit::problems); dataWords are the fixture's names no translation touches.
    Q_INVOKABLE QStringList pseudoProblems(QQuickItem *item, const QStringList &dataWords);

    // Serves packaged apps from a stand-in PackageKit on a private bus, for the services made
    // after it: a writer, its editor (with a plug-in that goes along) and a system tool.
    Q_INVOKABLE void servePackages();

private:
    DevServer &server();
    struct Packages;
    std::shared_ptr<Packages> m_packages;
    std::unique_ptr<DevServer> m_server;
};
