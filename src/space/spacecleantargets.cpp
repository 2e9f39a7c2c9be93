// The cleaner's rules turned into folders: a path belongs to the rule whose folder is the
// nearest above it (a "*" stands for any one name), unless that rule keeps the entry below it.
#include "spacecleantargets.h"

#include "cleanrules.h"

#include <QDir>

namespace {

QStringList partsOf(const QString &path)
{
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts;
}

// "$CACHE/thumbnails" with the profile's folders; empty for a variable it does not know.
QString expanded(const char *folder, const PlatformProfile &profile, const QString &cargoHome)
{
    const QString text = QString::fromUtf8(folder);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString variable = slash < 0 ? text : text.left(slash);
    const QString rest = slash < 0 ? QString() : text.mid(slash);
    QString base;
    if (variable == QLatin1String("$CACHE"))
        base = profile.cacheHome;
    else if (variable == QLatin1String("$DATA"))
        base = profile.dataHome;
    else if (variable == QLatin1String("$STATE"))
        base = profile.stateHome;
    else if (variable == QLatin1String("$HOME"))
        base = profile.homeDir;
    else if (variable == QLatin1String("$CARGO"))
        base = cargoHome;
    else if (variable == QLatin1String("$LIB"))
        base = profile.libraryDir;
    return base.isEmpty() ? QString() : base + rest;
}

bool matches(const QStringList &pattern, const QStringList &path)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1String("*") && pattern.at(i) != path.at(i))
            return false;
    }
    return true;
}

} // namespace

SpaceCleanTargets::SpaceCleanTargets(const PlatformProfile &profile)
    : SpaceCleanTargets(profile, cargoHomeFor(profile))
{
}

SpaceCleanTargets::SpaceCleanTargets(const PlatformProfile &profile, const QString &cargoHome)
{
    const cleaner::System system =
        profile.leftoverStyle == PlatformProfile::LeftoverStyle::MacLibrary
            ? cleaner::System::MacOS
            : cleaner::System::Linux;
    for (const cleaner::CleanRule &rule : cleaner::cleanRules()) {
        // Old logs are picked file by file, by name and age: their folder is not Clean's.
        if (rule.system != system || rule.scope == cleaner::Scope::OldLogs)
            continue;
        const QString folder = expanded(rule.folder, profile, cargoHome);
        if (folder.isEmpty())
            continue;
        Target target{partsOf(folder), QString::fromUtf8(rule.category), {}, false};
        if (rule.keep)
            target.keep = QString::fromUtf8(rule.keep).split(QLatin1Char(','), Qt::SkipEmptyParts);
        m_targets << target;
        // A Trash's files and their records are emptied together: the Trash folder holding both
        // is the category's as a whole.
        if (rule.pairedWith) {
            const QStringList pair = partsOf(expanded(rule.pairedWith, profile, cargoHome));
            if (!pair.isEmpty() && pair.size() == target.parts.size() &&
                pair.mid(0, pair.size() - 1) == target.parts.mid(0, pair.size() - 1))
                m_targets << Target{pair.mid(0, pair.size() - 1), target.category, {}, true};
        }
    }
}

QString SpaceCleanTargets::cargoHomeFor(const PlatformProfile &profile)
{
    const QString variable = qEnvironmentVariable("CARGO_HOME");
    return QDir::isAbsolutePath(variable) ? variable : profile.homeDir + "/.cargo";
}

QString SpaceCleanTargets::categoryOf(const QString &path) const
{
    const QStringList parts = partsOf(path);
    const Target *best = nullptr;
    for (const Target &target : m_targets) {
        const qsizetype depth = target.parts.size();
        if (depth > parts.size() || (target.exact && depth != parts.size()) ||
            (best && depth <= best->parts.size()) || !matches(target.parts, parts))
            continue;
        if (depth < parts.size() && target.keep.contains(parts.at(depth)))
            continue;
        best = &target;
    }
    return best ? best->category : QString();
}
