// Everything one cleaner run found (or removed): categories, target folders, items, skipped
// entries. Read from the report file the cleaner writes, and written back as the plan of a clean.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <limits>

class CleanPlan {
public:
    struct Category {
        QString id;
        QString name;
        // Whether a clean takes this category (the user's choice; the Trash starts unchosen).
        bool selected = true;
        qint64 bytes = 0;
        qint64 itemCount = 0;
        qint64 fileCount = 0;
        bool operator==(const Category &) const = default;
    };
    struct Target {
        qsizetype category = 0;
        // Physical path, raw bytes as the file system has them.
        QByteArray path;
        bool operator==(const Target &) const = default;
    };
    // Kept small on purpose: a preview of a thumbnail folder can hold a million of these. The
    // name lives in the plan's one name buffer. Every width here is checked where an item is
    // added (see addItem): a value that does not fit is refused, never cut.
    struct Item {
        qint64 bytes = 0;
        quint32 nameOffset = 0;
        quint32 files = 0;
        quint32 target = 0;
        quint16 nameLength = 0;
        // 'd' folder, 'f' file, 'l' link, 'o' anything else.
        char type = 'f';
        bool operator==(const Item &) const = default;
    };
    struct Skipped {
        QByteArray path;
        QString reason;
        bool operator==(const Skipped &) const = default;
    };

    static constexpr int formatVersion = 1;
    static inline const QString trashId = QStringLiteral("trash");
    // The longest item name a plan holds. File names are at most 255 bytes and paths a few
    // thousand, so a longer one is no item of a real run.
    static constexpr qsizetype maxNameLength = std::numeric_limits<quint16>::max();
    // What an item's 32-bit fields can point at: folders, items, bytes of all names together.
    static constexpr qsizetype maxCount = std::numeric_limits<quint32>::max();

    // Reads a report written by the cleaner; a file that is not one, a link or anything but a
    // regular file gives a message.
    static std::expected<CleanPlan, QString> read(const QString &file);
    // Writes the plan in the cleaner's own format (for its --plan option).
    bool write(const QString &file) const;

    // A category by id, created (with the id as its name) when missing; its index.
    qsizetype category(const QString &id, const QString &name = {});
    // A folder of a category, added when missing; its index. -1 once the plan holds maxCount
    // folders.
    qsizetype target(qsizetype category, const QByteArray &path);
    // False, and nothing added, for a target that is not one of the plan's, a name longer than
    // maxNameLength, or a plan that has no room left for it (maxCount items or name bytes).
    bool addItem(qsizetype target, char type, qint64 bytes, quint32 files, QByteArrayView name);
    void addSkipped(QByteArray path, QString reason);

    // When the run that wrote the report started: seconds and nanoseconds since the epoch, as
    // "1765707000.004000000". Empty when the report did not say. A clean passes it on to the
    // cleaner with the plan.
    const QByteArray &previewStarted() const { return m_previewStarted; }
    // Takes the time when it has that form; otherwise the plan has none. False then.
    bool setPreviewStarted(const QByteArray &started);
    static bool isStartTime(QByteArrayView text);

    // A category's name (or a name the cleaner gives an item of its own) as the window shows it:
    // the cleaner writes English, for the program that reads it; the person reads their language.
    // Names the cleaner does not give (files, folders) come back as they are.
    static QString shownName(const QString &name);

    // The same plan with only the categories that keep says yes to, and of their items only those
    // keepItem says yes to (all when it is empty).
    CleanPlan narrowed(const std::function<bool(const Category &)> &keep,
                       const std::function<bool(const Item &)> &keepItem = {}) const;

    // What a clean would take, as the window and the question before it state it.
    struct Figures {
        qint64 bytes = 0;
        qint64 files = 0;
        qint64 items = 0;
        bool operator==(const Figures &) const = default;
    };
    // Whether a path the person always keeps covers path: it is the path, lies in it or holds it
    // (the cleaner then leaves the whole item).
    static bool covers(QByteArrayView kept, QByteArrayView path);
    // The selected categories' items, less those a kept path covers.
    Figures chosenFigures(const QList<QByteArray> &kept) const;
    // The plan of a clean: the selected categories, without the items a kept path covers.
    CleanPlan chosen(const QList<QByteArray> &kept) const;
    // Every item of the plan as it stands: the figures of what a clean removed.
    Figures allFigures() const;
    // Marks each category selected or not.
    void select(const std::function<bool(const Category &)> &selected);

    // Whether a step of path (split at "/") is "." or "..".
    static bool goesThroughDots(QByteArrayView path);

    QByteArrayView name(const Item &item) const;
    QByteArray path(const Item &item) const;
    const Target &targetOf(const Item &item) const { return m_targets.at(item.target); }
    const Category &categoryOf(const Item &item) const
    {
        return m_categories.at(targetOf(item).category);
    }

    const QList<Category> &categories() const { return m_categories; }
    const QList<Target> &targets() const { return m_targets; }
    const QList<Item> &items() const { return m_items; }
    const QList<Skipped> &skipped() const { return m_skipped; }
    qint64 totalBytes() const;
    qint64 totalFiles() const;
    qint64 selectedBytes() const;
    qint64 selectedFiles() const;
    qint64 selectedItems() const;
    bool isEmpty() const { return m_items.isEmpty() && m_skipped.isEmpty(); }

    // The items as a list shows them: category after category, largest first within each.
    // Sorting a large plan takes a moment, so it is done once, where the plan is read.
    static QList<quint32> displayOrder(const CleanPlan &plan);
    void sortForDisplay() { m_displayOrder = displayOrder(*this); }
    const QList<quint32> &sortedForDisplay() const { return m_displayOrder; }

    bool operator==(const CleanPlan &) const = default;

private:
    struct TargetKey {
        qsizetype category;
        QByteArray path;
        bool operator==(const TargetKey &) const = default;
        friend size_t qHash(const TargetKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.category, key.path);
        }
    };

    QList<Category> m_categories;
    QList<Target> m_targets;
    QList<Item> m_items;
    QByteArray m_names;
    QList<Skipped> m_skipped;
    QList<quint32> m_displayOrder;
    QByteArray m_previewStarted;
    // Lookups by id and by folder, so a plan of many folders reads in linear time.
    QHash<QString, qsizetype> m_categoryIndex;
    QHash<TargetKey, quint32> m_targetIndex;
};

static_assert(sizeof(CleanPlan::Item) == 24, "a large preview holds a million items");
