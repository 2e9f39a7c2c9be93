// Everything one cleaner run found (or removed): categories, target folders, items, skipped
// entries. Read from the report file the cleaner writes, and written back as the plan of a clean.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>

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
    // name lives in the plan's one name buffer.
    struct Item {
        qint64 bytes = 0;
        quint32 nameOffset = 0;
        quint32 nameLength = 0;
        quint32 files = 0;
        quint16 target = 0;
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

    // Reads a report written by the cleaner; a file that is not one, a link or anything but a
    // regular file gives a message.
    static std::expected<CleanPlan, QString> read(const QString &file);
    // Writes the plan in the cleaner's own format (for its --plan option).
    bool write(const QString &file) const;

    // A category by id, created (with the id as its name) when missing; its index.
    qsizetype category(const QString &id, const QString &name = {});
    qsizetype target(qsizetype category, const QByteArray &path);
    void addItem(qsizetype target, char type, qint64 bytes, quint32 files, QByteArrayView name);
    void addSkipped(QByteArray path, QString reason);

    // The same plan with only the categories that keep says yes to.
    CleanPlan narrowed(const std::function<bool(const Category &)> &keep) const;
    // Marks each category selected or not.
    void select(const std::function<bool(const Category &)> &selected);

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
    QList<Category> m_categories;
    QList<Target> m_targets;
    QList<Item> m_items;
    QByteArray m_names;
    QList<Skipped> m_skipped;
    QList<quint32> m_displayOrder;
};
