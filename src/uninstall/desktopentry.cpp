// Reads desktop entry files: the [Desktop Entry] group's few keys, and the words of Exec.
#include "desktopentry.h"

#include <QDir>
#include <QFile>

namespace {

// Desktop entries are small; a file far larger than any real one is not read whole.
constexpr qint64 largestEntry = 1 << 20;

// Splits an Exec value into words: spaces separate words outside double quotes; inside them a
// backslash keeps the next character as it is.
QStringList splitExec(const QString &exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

bool isFieldCode(const QString &word)
{
    return word.size() == 2 && word.at(0) == QLatin1Char('%');
}

} // namespace

QString DesktopEntry::unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += QLatin1Char('\\');
            out += next;
            break;
        }
    }
    return out;
}

QStringList DesktopEntry::execArguments() const
{
    QStringList words;
    for (QString word : splitExec(exec)) {
        if (!isFieldCode(word))
            words << word.replace(QLatin1String("%%"), QLatin1String("%"));
    }
    return words;
}

QString DesktopEntry::program() const
{
    const QStringList words = execArguments();
    qsizetype i = 0;
    if (i < words.size() &&
        (words.at(i) == QLatin1String("env") || words.at(i) == QLatin1String("/usr/bin/env"))) {
        ++i;
        while (i < words.size() && words.at(i).contains(QLatin1Char('=')) &&
               !words.at(i).startsWith(QLatin1Char('/')))
            ++i;
    }
    return i < words.size() ? words.at(i) : QString();
}

bool DesktopEntry::starts(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    if (!tryExec.isEmpty() && QDir::cleanPath(tryExec) == clean)
        return true;
    for (const QString &word : execArguments()) {
        if (word.startsWith(QLatin1Char('/')) && QDir::cleanPath(word) == clean)
            return true;
    }
    return false;
}

bool DesktopEntry::isSettingsPanel() const
{
    if (settingsPanelKey)
        return true;
    for (const QString &category : categories) {
        if (category == QLatin1String("X-XFCE-SettingsDialog") ||
            category.startsWith(QLatin1String("X-KDE-settings")) ||
            category == QLatin1String("X-GNOME-Settings-Panel"))
            return true;
    }
    // The settings app itself is an app; started with a panel's name it is that panel.
    const QStringList words = execArguments();
    qsizetype at = words.indexOf(program());
    if (at < 0 || at + 1 >= words.size())
        return false;
    const QString tool = program().section(QLatin1Char('/'), -1);
    const QString panel = words.at(at + 1);
    if (panel.startsWith(QLatin1Char('-')))
        return false;
    if (tool == QLatin1String("gnome-control-center") || tool == QLatin1String("kcmshell5") ||
        tool == QLatin1String("kcmshell6") || tool == QLatin1String("cinnamon-settings") ||
        tool == QLatin1String("unity-control-center"))
        return true;
    return (tool == QLatin1String("systemsettings") || tool == QLatin1String("systemsettings5")) &&
           panel.startsWith(QLatin1String("kcm_"));
}

bool DesktopEntry::isShownApplication() const
{
    return type == QLatin1String("Application") && !name.isEmpty() && !noDisplay && !hidden &&
           !isSettingsPanel();
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestEntry)
        return std::nullopt;
    const QString text = QString::fromUtf8(file.read(largestEntry));
    DesktopEntry entry;
    entry.filePath = path;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QStringView key = line.left(equals).trimmed();
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            entry.type = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.tryExec = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWmClass = value;
        else if (key == QLatin1String("X-Flatpak"))
            entry.flatpakId = value;
        else if (key == QLatin1String("X-SnapInstanceName"))
            entry.snapName = value;
        else if (key == QLatin1String("NoDisplay"))
            entry.noDisplay = value == QLatin1String("true");
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("Categories"))
            entry.categories = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("X-GNOME-Settings-Panel") ||
                 key == QLatin1String("X-Unity-Settings-Panel") ||
                 (key == QLatin1String("X-KDE-ServiceTypes") &&
                  value.contains(QLatin1String("KCModule"))))
            entry.settingsPanelKey = true;
    }
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

QList<DesktopEntry> DesktopEntry::readFolder(const QString &folder)
{
    QList<DesktopEntry> entries;
    if (folder.isEmpty())
        return entries;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &name : names) {
        if (std::optional<DesktopEntry> entry = read(dir.filePath(name)))
            entries << std::move(*entry);
    }
    return entries;
}
