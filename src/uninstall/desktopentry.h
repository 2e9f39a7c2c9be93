// A desktop entry file (*.desktop) as far as the Uninstall tool needs it: what it is called, what
// it starts, which icon it shows, which Flatpak or snap it belongs to.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct DesktopEntry {
    // The file the entry was read from.
    QString filePath;
    // Keys of the [Desktop Entry] group; Name is the unlocalised one.
    QString type;
    QString name;
    QString exec;
    QString tryExec;
    QString icon;
    QString startupWmClass;
    // X-Flatpak (the app id) and X-SnapInstanceName, which the two tools write into the entries
    // they export.
    QString flatpakId;
    QString snapName;
    bool noDisplay = false;
    bool hidden = false;
    QStringList categories;
    // Keys that mark a panel of a desktop's settings (X-GNOME-Settings-Panel,
    // X-KDE-ServiceTypes=KCModule...), which the settings app shows and nobody installs alone.
    bool settingsPanelKey = false;

    // The words of the Exec line, unquoted the way the desktop entry standard says (double
    // quotes, backslash escapes inside them), field codes such as %U left out.
    QStringList execArguments() const;
    // The program the entry starts: the first word of Exec, past "env" and its VAR=value words.
    QString program() const;
    // Whether the entry starts the file at path: its program (or TryExec) is that path, or one of
    // its words is (an AppImage started through a wrapper).
    bool starts(const QString &path) const;

    // A panel of the desktop's settings rather than an app: a settings panel key, a settings
    // dialog category (X-XFCE-SettingsDialog, X-KDE-settings-...), or an Exec that opens one panel
    // in the settings app (gnome-control-center <panel>, kcmshell6 <module>, systemsettings
    // kcm_...).
    bool isSettingsPanel() const;
    // An app the desktop shows in its menus: an Application with a name, neither hidden nor
    // NoDisplay, and not a settings panel.
    bool isShownApplication() const;

    // The entry in the file at path; nothing when the file is not a readable desktop entry.
    static std::optional<DesktopEntry> read(const QString &path);
    // The entries of the *.desktop files at the top of folder, in no particular order.
    static QList<DesktopEntry> readFolder(const QString &folder);
    // One value of a key unescaped (\s, \n, \t, \r, \\).
    static QString unescapeValue(QStringView value);
};
