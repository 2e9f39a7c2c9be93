// The cleaner's report and plan files: NUL-terminated fields, each record a tag and its fields.
#include "cleanplan.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hands out the file's NUL-terminated fields one at a time, reading a block at a time: a
// report can be tens of megabytes and need not sit in memory whole.
class FieldReader {
public:
    explicit FieldReader(QFile &file) : m_file(file) {}

    // The next field, or false at the end (a last field without its NUL is dropped: the
    // writer was stopped halfway through it).
    bool next(QByteArray &field)
    {
        for (;;) {
            // The search starts only past the fields already handed out. A field found whole in
            // the buffer is copied out, and the position moves past its NUL.
            const qsizetype end = m_buffer.indexOf('\0', m_position);
            if (end >= 0) {
                field = m_buffer.sliced(m_position, end - m_position);
                m_position = end + 1;
                return true;
            }
            // No whole field is left, so consumed bytes are dropped before reading more. A field
            // longer than one block just grows the buffer across several reads.
            m_buffer.remove(0, m_position);
            m_position = 0;
            const QByteArray block = m_file.read(1 << 20);
            // An empty read ends the fields. Whatever is left in the buffer then has no NUL and is
            // dropped.
            if (block.isEmpty())
                return false;
            m_buffer += block;
        }
    }

private:
    QFile &m_file;
    QByteArray m_buffer;
    // Where the next field starts within m_buffer.
    qsizetype m_position = 0;
};

// Reads count fields in order and returns false at the first missing one. Callers treat that as a
// record cut short at the end of the file.
bool readFields(FieldReader &reader, QByteArray *fields[], int count)
{
    for (int i = 0; i < count; ++i) {
        if (!reader.next(*fields[i]))
            return false;
    }
    return true;
}

// A relative name of one or more steps, none of them empty, "." or "..". "a/b" passes, while
// "a//b", "./a" and "a/.." fail, so a name joined to its folder stays inside it.
bool isPlainName(QByteArrayView name)
{
    if (name.isEmpty() || name.startsWith('/') || name.endsWith('/') || name.contains('\0'))
        return false;
    qsizetype start = 0;
    // Each pass takes the step up to the next '/' or the end. After the last step, start lands one
    // past the end, which ends the loop.
    while (start <= name.size()) {
        qsizetype end = name.indexOf('/', start);
        if (end < 0)
            end = name.size();
        const QByteArrayView step = name.sliced(start, end - start);
        if (step.isEmpty() || step == "." || step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// An absolute path that goes through no "." or "..", and holds no NUL: a folder the cleaner
// can be sent to as it is.
bool isPlainFolder(QByteArrayView path)
{
    return path.startsWith('/') && !path.contains('\0') && !CleanPlan::goesThroughDots(path);
}

// A count from the report; one past what the field holds is taken as the most it holds.
quint32 countField(const QByteArray &field)
{
    bool ok = false;
    const qulonglong value = field.toULongLong(&ok);
    // Anything but a plain unsigned number counts as 0 files.
    if (!ok)
        return 0;
    // A value past 32 bits is clamped, not wrapped: "5000000000" becomes quint32's maximum.
    return quint32(std::min<qulonglong>(value, std::numeric_limits<quint32>::max()));
}

} // namespace

// Reads the report field by field into a new plan: a "V" header with formatVersion first, then
// records in any order. A record cut short at the end stops reading and returns what came before
// it. An unknown tag, or more folders, items or name bytes than the limits allow, fails the whole
// read.
std::expected<CleanPlan, QString> CleanPlan::read(const QString &fileName)
{
    // Only a plain file is read: a link may lead anywhere, and a FIFO or a device put in its
    // place would keep the reader waiting for ever. Opening without waiting lets the check come
    // before the first read.
    const int descriptor = ::open(QFile::encodeName(fileName).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // With O_NOFOLLOW, a symbolic link as the last step fails with ELOOP, which gets its own
    // message; other errors give the system's text.
    if (descriptor < 0) {
        const QString why = errno == ELOOP ? QStringLiteral("it is a symbolic link")
                                           : QString::fromLocal8Bit(std::strerror(errno));
        return std::unexpected(QStringLiteral("Cannot read the plan %1: %2").arg(fileName, why));
    }
    struct stat status {};
    // The check runs on the open descriptor, so the file checked is the very file read, even if
    // its name is changed meanwhile.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::unexpected(
            QStringLiteral("Cannot read the plan %1: it is not a regular file").arg(fileName));
    }
    QFile file;
    // Once adopted, the QFile owns the descriptor and closes it. Only when adopting fails is it
    // closed by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::unexpected(
            QStringLiteral("Cannot read the plan %1: %2").arg(fileName, file.errorString()));
    }
    FieldReader reader(file);
    CleanPlan plan;
    // Scratch fields reused by every record; each record overwrites the ones it needs.
    QByteArray tag, a, b, c, d;
    if (!reader.next(tag) || tag != "V" || !reader.next(a) ||
        a != QByteArray::number(formatVersion))
        return std::unexpected(QStringLiteral("%1 is not a cleaner plan").arg(fileName));
    const auto tooLarge = [&](const QString &what) {
        return std::unexpected(QStringLiteral("%1 is not a cleaner plan: %2").arg(fileName, what));
    };

    // The folder that following "I" records belong to. It is -1 while there is none, and items are
    // dropped until the next accepted "T".
    qsizetype currentTarget = -1;
    while (reader.next(tag)) {
        if (tag == "A") {
            if (!reader.next(a))
                break;
            // A start time in another form is as good as none.
            if (isStartTime(a))
                plan.m_previewStarted = a;
        } else if (tag == "C") {
            QByteArray *fields[] = {&a, &b};
            if (!readFields(reader, fields, 2))
                break;
            // A known id gets its name replaced when the field is non-empty; a new id is added.
            // Resetting the current folder means items right after a "C" need their own "T" first.
            plan.category(QString::fromUtf8(a), QString::fromUtf8(b));
            currentTarget = -1;
        } else if (tag == "T") {
            QByteArray *fields[] = {&a, &b};
            if (!readFields(reader, fields, 2))
                break;
            // The cleaner names its folders by their physical path; anything else is no folder
            // of ours, and neither are the items that follow it.
            if (!isPlainFolder(b)) {
                currentTarget = -1;
                continue;
            }
            // A category no "C" record named is created here, named after its id. The same folder
            // under the same category reuses its index.
            currentTarget = plan.target(plan.category(QString::fromUtf8(a)), b);
            if (currentTarget < 0)
                return tooLarge(QStringLiteral("it has more folders than a plan can hold"));
        } else if (tag == "I") {
            QByteArray *fields[] = {&a, &b, &c, &d};
            if (!readFields(reader, fields, 4))
                break;
            // This check comes before the item is filtered, so an overlong name fails the read
            // even for an item that would be skipped.
            if (d.size() > maxNameLength)
                return tooLarge(
                    QStringLiteral("it names an item longer than %1 bytes").arg(maxNameLength));
            // An item outside any target, or a name that climbs out of it, is no item of ours.
            if (currentTarget < 0 || a.size() != 1 || !isPlainName(d))
                continue;
            bool bytesOk = false;
            // An unreadable byte count counts as 0 rather than dropping the item.
            const qint64 bytes = b.toLongLong(&bytesOk);
            if (!plan.addItem(currentTarget, a.at(0), bytesOk ? bytes : 0, countField(c), d))
                return tooLarge(QStringLiteral("it has more items than a plan can hold"));
        } else if (tag == "S") {
            QByteArray *fields[] = {&a, &b};
            if (!readFields(reader, fields, 2))
                break;
            plan.addSkipped(a, QString::fromUtf8(b));
        } else {
            // The tag is cut to 20 bytes, so a damaged file cannot put a huge field into the
            // message.
            return std::unexpected(QStringLiteral("%1 holds an unknown record \"%2\"")
                                       .arg(fileName, QString::fromUtf8(tag.left(20))));
        }
    }
    return plan;
}

// Writes the header, the start time when there is one, every category, and then each item under a
// "T" record for its folder. Folders without items and skipped entries are not written. Any false
// return leaves the file at fileName as it was.
bool CleanPlan::write(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    // Fields are NUL-terminated: one that held a NUL would end early and make the rest of it
    // records of its own. Such a plan is not written at all (QSaveFile drops it uncommitted).
    bool wrong = false;
    auto field = [&](QByteArrayView value) {
        // Once set, wrong stays set: one NUL anywhere spoils the whole plan.
        wrong = wrong || value.contains('\0');
        block += value;
        block += '\0';
        // Flushing every 1 MiB bounds memory. Flushed bytes still go only to QSaveFile's temporary
        // file until commit.
        if (block.size() >= (1 << 20)) {
            file.write(block);
            block.clear();
        }
    };
    field("V");
    field(QByteArray::number(formatVersion));
    if (!m_previewStarted.isEmpty()) {
        field("A");
        field(m_previewStarted);
    }
    // Every category is written, even one with no items, so the reader keeps its name.
    for (const Category &category : m_categories) {
        field("C");
        field(category.id.toUtf8());
        field(category.name.toUtf8());
    }
    qsizetype currentTarget = -1;
    for (const Item &item : m_items) {
        // A "T" record goes out each time the folder changes from the previous item's. Items of
        // one folder split by others repeat it, and read() merges the repeats through target().
        if (item.target != currentTarget) {
            currentTarget = item.target;
            const Target &target = m_targets.at(currentTarget);
            // The cleaner works inside the folder it is given, by the name it is given: each
            // must say exactly which, with no way up or out.
            if (!isPlainFolder(target.path))
                return false;
            field("T");
            field(m_categories.at(target.category).id.toUtf8());
            field(target.path);
        }
        // Checked before any of the item's fields go out, so a bad name never reaches the block.
        if (!isPlainName(name(item)))
            return false;
        field("I");
        field(QByteArrayView(&item.type, 1));
        field(QByteArray::number(item.bytes));
        field(QByteArray::number(item.files));
        field(name(item));
        if (wrong)
            return false;
    }
    // Catches a NUL in the header or category fields when no item was there to check it.
    if (wrong)
        return false;
    file.write(block);
    return file.commit();
}

// Lookup by id comes first, so ids stay unique: a repeat returns the old index, with its name
// updated only when a non-empty one is given. category("logs") on a new id is named "logs" and
// starts selected; only trashId starts unselected.
qsizetype CleanPlan::category(const QString &id, const QString &name)
{
    if (const auto found = m_categoryIndex.constFind(id); found != m_categoryIndex.cend()) {
        if (!name.isEmpty())
            m_categories[*found].name = name;
        return *found;
    }
    Category category;
    category.id = id;
    category.name = name.isEmpty() ? id : name;
    category.selected = id != trashId;
    m_categories.append(category);
    m_categoryIndex.insert(id, m_categories.size() - 1);
    return m_categories.size() - 1;
}

// Folders are keyed by category and path together, so one path under two categories makes two
// targets. At maxCount folders a new one gets -1, which keeps each index within an item's quint32
// field.
qsizetype CleanPlan::target(qsizetype category, const QByteArray &path)
{
    TargetKey key{category, path};
    if (const auto found = m_targetIndex.constFind(key); found != m_targetIndex.cend())
        return *found;
    if (m_targets.size() >= maxCount)
        return -1;
    m_targetIndex.insert(std::move(key), quint32(m_targets.size()));
    m_targets.append({category, path});
    return m_targets.size() - 1;
}

bool CleanPlan::addItem(qsizetype target, char type, qint64 bytes, quint32 files,
                        QByteArrayView name)
{
    // The name-bytes check keeps every offset within quint32, and nameLength fits quint16 because
    // maxNameLength is its maximum.
    if (target < 0 || target >= m_targets.size() || name.size() > maxNameLength ||
        m_items.size() >= maxCount || m_names.size() + name.size() > maxCount)
        return false;
    Item item;
    item.target = quint32(target);
    item.type = type;
    item.bytes = bytes;
    item.files = files;
    // The name is appended to the shared buffer; the item keeps only its start and length.
    item.nameOffset = quint32(m_names.size());
    item.nameLength = quint16(name.size());
    m_names += name;
    m_items.append(item);
    // Category totals are updated here, and the total and selected figures read only these, never
    // the items.
    Category &category = m_categories[m_targets.at(target).category];
    category.bytes += bytes;
    category.itemCount += 1;
    category.fileCount += files;
    return true;
}

bool CleanPlan::isStartTime(QByteArrayView text)
{
    // Seconds, a dot, nine digits of nanoseconds.
    const qsizetype dot = text.indexOf('.');
    const auto digits = [](QByteArrayView part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // "1765707000.004000000" passes. "12.5" fails for too few fraction digits, ".123456789" for
    // having no seconds, and a second dot fails the digit check.
    return dot > 0 && text.size() - dot - 1 == 9 && digits(text.first(dot)) &&
           digits(text.sliced(dot + 1));
}

bool CleanPlan::setPreviewStarted(const QByteArray &started)
{
    const bool valid = isStartTime(started);
    // An invalid value clears any earlier one instead of leaving it.
    m_previewStarted = valid ? started : QByteArray();
    return valid;
}

void CleanPlan::addSkipped(QByteArray path, QString reason)
{
    m_skipped.append({std::move(path), std::move(reason)});
}

// Builds a fresh plan through category(), target() and addItem(), so indexes, name buffer and
// totals are recomputed. Categories come in the order their folders first appear and keep their
// selected flag. Categories without folders, skipped entries and the display order are not carried
// over.
CleanPlan CleanPlan::narrowed(const std::function<bool(const Category &)> &keep,
                              const std::function<bool(const Item &)> &keepItem) const
{
    CleanPlan result;
    result.m_previewStarted = m_previewStarted;
    // Maps old folder index to new, with -1 for folders whose category was dropped, so their items
    // are left out.
    QList<qsizetype> targetMap(m_targets.size(), -1);
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        const Category &category = m_categories.at(m_targets.at(i).category);
        if (!keep(category))
            continue;
        const qsizetype index = result.category(category.id, category.name);
        result.m_categories[index].selected = category.selected;
        targetMap[i] = result.target(index, m_targets.at(i).path);
    }
    for (const Item &item : m_items) {
        const qsizetype target = targetMap.at(item.target);
        if (target >= 0 && (!keepItem || keepItem(item)))
            result.addItem(target, item.type, item.bytes, item.files, name(item));
    }
    return result;
}

bool CleanPlan::covers(QByteArrayView kept, QByteArrayView path)
{
    // True when inner equals outer or lies below it at a step boundary. With outer "/a/b",
    // "/a/b/c" is below but "/a/bc" is not. An outer ending in '/' matches on the prefix alone, so
    // "/" is above every path.
    const auto atOrBelow = [](QByteArrayView inner, QByteArrayView outer) {
        if (!inner.startsWith(outer))
            return false;
        return inner.size() == outer.size() || outer.endsWith('/') || inner.at(outer.size()) == '/';
    };
    // Works both ways: a kept "/t/x/y" covers the item "/t/x", because the whole item would be
    // left.
    return atOrBelow(path, kept) || atOrBelow(kept, path);
}

namespace {

// For each folder of a plan: whether any kept path touches it, so that only those folders'
// items need their paths made and compared (a preview can hold a million items).
QList<bool> foldersTouched(const QList<CleanPlan::Target> &targets, const QList<QByteArray> &kept)
{
    QList<bool> touched(targets.size(), false);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        for (const QByteArray &path : kept) {
            if (CleanPlan::covers(path, targets.at(i).path)) {
                touched[i] = true;
                break;
            }
        }
    }
    return touched;
}

} // namespace

CleanPlan::Figures CleanPlan::chosenFigures(const QList<QByteArray> &kept) const
{
    Figures figures;
    // With nothing kept, the category totals are already the answer, and no item is visited.
    if (kept.isEmpty()) {
        for (const Category &category : m_categories) {
            if (category.selected) {
                figures.bytes += category.bytes;
                figures.files += category.fileCount;
                figures.items += category.itemCount;
            }
        }
        return figures;
    }
    const QList<bool> touched = foldersTouched(m_targets, kept);
    for (const Item &item : m_items) {
        if (!categoryOf(item).selected)
            continue;
        // No kept path touches this item's folder, so none can cover the item and its path is
        // never built.
        if (touched.at(item.target)) {
            const QByteArray itemPath = path(item);
            if (std::any_of(kept.begin(), kept.end(),
                            [&](const QByteArray &k) { return covers(k, itemPath); }))
                continue;
        }
        figures.bytes += item.bytes;
        figures.files += item.files;
        figures.items += 1;
    }
    return figures;
}

CleanPlan CleanPlan::chosen(const QList<QByteArray> &kept) const
{
    // With nothing kept no folder is touched, so every item of a selected category stays.
    const QList<bool> touched = foldersTouched(m_targets, kept);
    return narrowed([](const Category &category) { return category.selected; },
                    [&](const Item &item) {
                        if (!touched.at(item.target))
                            return true;
                        const QByteArray itemPath = path(item);
                        return std::none_of(kept.begin(), kept.end(), [&](const QByteArray &k) {
                            return covers(k, itemPath);
                        });
                    });
}

CleanPlan::Figures CleanPlan::allFigures() const
{
    // Selection is ignored here, unlike in chosenFigures.
    Figures figures;
    for (const Category &category : m_categories) {
        figures.bytes += category.bytes;
        figures.files += category.fileCount;
        figures.items += category.itemCount;
    }
    return figures;
}

void CleanPlan::select(const std::function<bool(const Category &)> &selected)
{
    // Only the flags change; the totals stay as they are.
    for (Category &category : m_categories)
        category.selected = selected(category);
}

bool CleanPlan::goesThroughDots(QByteArrayView path)
{
    // A path starting with '/' gives an empty first step, which passes. Only whole steps count, so
    // "/a/..b" does not go through dots.
    for (qsizetype start = 0; start <= path.size();) {
        qsizetype end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        const QByteArrayView step = path.sliced(start, end - start);
        if (step == "." || step == "..")
            return true;
        start = end + 1;
    }
    return false;
}

QByteArrayView CleanPlan::name(const Item &item) const
{
    // The view points into m_names, so it is valid only while that buffer is not appended to or
    // destroyed.
    return QByteArrayView(m_names).sliced(item.nameOffset, item.nameLength);
}

QByteArray CleanPlan::path(const Item &item) const
{
    // Folder and name are joined with one '/': "/home/u/.cache" and "pip" give
    // "/home/u/.cache/pip".
    return m_targets.at(item.target).path + '/' + name(item).toByteArray();
}

qint64 CleanPlan::totalBytes() const
{
    qint64 total = 0;
    // Sums the totals addItem keeps per category, selected or not.
    for (const Category &category : m_categories)
        total += category.bytes;
    return total;
}

qint64 CleanPlan::totalFiles() const
{
    qint64 total = 0;
    for (const Category &category : m_categories)
        total += category.fileCount;
    return total;
}

qint64 CleanPlan::selectedBytes() const
{
    qint64 total = 0;
    for (const Category &category : m_categories) {
        // Counts only categories whose flag is set.
        if (category.selected)
            total += category.bytes;
    }
    return total;
}

qint64 CleanPlan::selectedFiles() const
{
    qint64 total = 0;
    for (const Category &category : m_categories) {
        if (category.selected)
            total += category.fileCount;
    }
    return total;
}

qint64 CleanPlan::selectedItems() const
{
    qint64 total = 0;
    for (const Category &category : m_categories) {
        if (category.selected)
            total += category.itemCount;
    }
    return total;
}

QList<quint32> CleanPlan::displayOrder(const CleanPlan &plan)
{
    // Sorts indexes into m_items rather than the items themselves, so items and their name offsets
    // stay where they are.
    QList<quint32> order(plan.m_items.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    const Item *items = plan.m_items.constData();
    const Target *targets = plan.m_targets.constData();
    // Orders by category index ascending, then bytes descending. The sort is stable: items of 5,
    // 9, 9 bytes in one category come out 9, 9, 5, with the two 9s in file order.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const qsizetype categoryA = targets[items[a].target].category;
        const qsizetype categoryB = targets[items[b].target].category;
        if (categoryA != categoryB)
            return categoryA < categoryB;
        return items[a].bytes > items[b].bytes;
    });
    return order;
}

namespace {

// The names the cleaner gives its categories and its own items, for the translation (the
// cleaner's rules table in src/clean/engine/cleanrules.cpp has them; this list follows it).
[[maybe_unused]] constexpr const char *cleanerNames[] = {
    QT_TRANSLATE_NOOP("CleanCategory", "User caches"),
    QT_TRANSLATE_NOOP("CleanCategory", "Thumbnails"),
    QT_TRANSLATE_NOOP("CleanCategory", "Trash"),
    QT_TRANSLATE_NOOP("CleanCategory", "Developer caches"),
    QT_TRANSLATE_NOOP("CleanCategory", "Browser caches"),
    QT_TRANSLATE_NOOP("CleanCategory", "Logs"),
    QT_TRANSLATE_NOOP("CleanCategory", "pip cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "npm cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Yarn cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Go build cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Cargo registry cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Xcode DerivedData"),
    QT_TRANSLATE_NOOP("CleanCategory", "iOS DeviceSupport"),
    QT_TRANSLATE_NOOP("CleanCategory", "CoreSimulator caches"),
    QT_TRANSLATE_NOOP("CleanCategory", "Firefox cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Chromium cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Chrome cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Safari cache"),
    QT_TRANSLATE_NOOP("CleanCategory", "Old logs"),
    QT_TRANSLATE_NOOP("CleanCategory", "User logs"),
};

} // namespace

QString CleanPlan::shownName(const QString &name)
{
    // Looks the name up as UTF-8 in the "CleanCategory" context, where the strings marked above
    // are listed. With no translation, Qt returns the text itself.
    return QCoreApplication::translate("CleanCategory", name.toUtf8().constData());
}
