// The symbol-name table and its once-per-name warning for names it does not know.
#include "symboltable.h"

#include "diagnostics.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <array>

namespace {

struct Entry {
    QLatin1StringView name;
    QLatin1StringView ligature;
};

using namespace Qt::StringLiterals;

// Material Icons has only filled shapes, so "x" and "x.fill" often share a glyph; where the font
// has an outlined twin (star, trash) the unfilled name gets it. Every ligature here is checked
// against the bundled font by tst_symboltable.
constexpr std::array table{
    Entry{"app.badge"_L1, "apps"_L1},
    Entry{"arrow.clockwise"_L1, "refresh"_L1},
    Entry{"arrow.down.circle.fill"_L1, "arrow_circle_down"_L1},
    Entry{"arrow.right"_L1, "arrow_forward"_L1},
    Entry{"arrow.right.square"_L1, "logout"_L1},
    Entry{"chart.pie"_L1, "pie_chart"_L1},
    Entry{"checkmark"_L1, "check"_L1},
    Entry{"checkmark.circle.fill"_L1, "check_circle"_L1},
    Entry{"chevron.down"_L1, "expand_more"_L1},
    Entry{"chevron.left"_L1, "chevron_left"_L1},
    Entry{"chevron.left.forwardslash.chevron.right"_L1, "code"_L1},
    Entry{"chevron.right"_L1, "chevron_right"_L1},
    Entry{"chevron.up"_L1, "expand_less"_L1},
    Entry{"clock.fill"_L1, "watch_later"_L1},
    Entry{"doc.text.fill"_L1, "description"_L1},
    Entry{"ellipsis.circle"_L1, "more_horiz"_L1},
    Entry{"envelope.badge.fill"_L1, "mark_email_unread"_L1},
    Entry{"envelope.circle.fill"_L1, "mail"_L1},
    Entry{"envelope.fill"_L1, "mail"_L1},
    Entry{"exclamationmark.circle.fill"_L1, "error"_L1},
    Entry{"exclamationmark.triangle.fill"_L1, "warning"_L1},
    Entry{"eye.circle.fill"_L1, "visibility"_L1},
    Entry{"eye.fill"_L1, "visibility"_L1},
    Entry{"eye.slash.fill"_L1, "visibility_off"_L1},
    Entry{"folder.fill"_L1, "folder"_L1},
    Entry{"gauge.with.dots.needle.67percent"_L1, "speed"_L1},
    Entry{"gearshape.fill"_L1, "settings"_L1},
    Entry{"hammer.fill"_L1, "hardware"_L1},
    Entry{"hourglass.fill"_L1, "hourglass_full"_L1},
    Entry{"info.circle.fill"_L1, "info"_L1},
    Entry{"iphone"_L1, "phone_iphone"_L1},
    Entry{"lightbulb.fill"_L1, "lightbulb"_L1},
    Entry{"lock.shield"_L1, "security"_L1},
    Entry{"lock.shield.fill"_L1, "security"_L1},
    Entry{"magnifyingglass"_L1, "search"_L1},
    Entry{"music.note"_L1, "music_note"_L1},
    Entry{"paperplane.fill"_L1, "send"_L1},
    Entry{"person.circle.fill"_L1, "account_circle"_L1},
    Entry{"photo.fill"_L1, "photo"_L1},
    Entry{"questionmark.circle.fill"_L1, "help"_L1},
    Entry{"safari.fill"_L1, "explore"_L1},
    Entry{"sparkles"_L1, "auto_awesome"_L1},
    Entry{"star"_L1, "star_border"_L1},
    Entry{"star.fill"_L1, "star"_L1},
    Entry{"tortoise.fill"_L1, "slow_motion_video"_L1},
    Entry{"trash"_L1, "delete_outline"_L1},
    Entry{"trash.circle"_L1, "delete_sweep"_L1},
    Entry{"trash.fill"_L1, "delete"_L1},
    Entry{"tray.fill"_L1, "inbox"_L1},
    Entry{"xmark.circle.fill"_L1, "cancel"_L1},
};

const Entry *find(const QString &name)
{
    for (const Entry &entry : table) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// A missing mapping is a developer's slip, worth one line, not one per redraw.
void reportUnknownOnce(const QString &name)
{
    static QMutex mutex;
    static QSet<QString> reported;
    {
        QMutexLocker lock(&mutex);
        if (reported.contains(name))
            return;
        reported.insert(name);
    }
    Diagnostics::log(u"⚠️ Unknown symbol: "_s + name);
}

} // namespace

QString SymbolTable::ligatureFor(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (const Entry *entry = find(name))
        return entry->ligature.toString();
    reportUnknownOnce(name);
    return neutralLigature();
}

bool SymbolTable::contains(const QString &name)
{
    return find(name) != nullptr;
}

QStringList SymbolTable::names()
{
    QStringList result;
    result.reserve(qsizetype(table.size()));
    for (const Entry &entry : table)
        result.append(entry.name.toString());
    return result;
}
