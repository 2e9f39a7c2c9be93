// JSON of previews and cleans, written item by item; and a preview's JSON read back as a plan.
#include "planjson.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUtf8StringView>

namespace PlanJson {
namespace {

// Buffers the output and hands it to the stream in large blocks.
class Writer {
public:
    explicit Writer(FILE *stream) : m_stream(stream) {}
    ~Writer()
    {
        flush();
        std::fflush(m_stream);
    }

    Writer &raw(QByteArrayView text)
    {
        m_buffer += text;
        if (m_buffer.size() >= (1 << 16))
            flush();
        return *this;
    }
    Writer &number(qint64 value) { return raw(QByteArray::number(value)); }
    Writer &boolean(bool value) { return raw(value ? "true" : "false"); }
    Writer &string(const QString &text) { return string(text.toUtf8()); }
    Writer &string(const QByteArray &utf8) { return string(QByteArrayView(utf8)); }
    Writer &string(const char *utf8) { return string(QByteArrayView(utf8)); }
    Writer &string(QByteArrayView utf8)
    {
        m_buffer += '"';
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                m_buffer += '\\';
                m_buffer += c;
            } else if (byte < 0x20) {
                static const char hex[] = "0123456789abcdef";
                m_buffer += "\\u00";
                m_buffer += hex[byte >> 4];
                m_buffer += hex[byte & 15];
            } else {
                m_buffer += c;
            }
        }
        m_buffer += '"';
        return raw({});
    }
    Writer &key(const char *name) { return string(QByteArrayView(name)).raw(": "); }

    // A path as JSON text, plus its exact bytes when they are not valid UTF-8.
    Writer &path(const QByteArray &bytes)
    {
        key("path");
        if (QUtf8StringView(bytes).isValidUtf8())
            return string(bytes);
        string(QString::fromUtf8(bytes)).raw(", ");
        return key("pathBytes").string(bytes.toBase64());
    }

private:
    void flush()
    {
        std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_stream);
        m_buffer.clear();
    }
    FILE *m_stream;
    QByteArray m_buffer;
};

// What a clean did with each item it was asked to remove.
struct Outcomes {
    QSet<QByteArray> removed;
    QHash<QByteArray, QString> skipped;
    QHash<QString, qint64> freedByCategory;
};

Outcomes outcomesOf(const CleanPlan &report)
{
    Outcomes outcomes;
    for (const CleanPlan::Item &item : report.items())
        outcomes.removed.insert(report.path(item));
    for (const CleanPlan::Skipped &skipped : report.skipped())
        outcomes.skipped.insert(skipped.path, skipped.reason);
    for (const CleanPlan::Category &category : report.categories())
        outcomes.freedByCategory.insert(category.id, category.bytes);
    return outcomes;
}

QByteArrayView typeWord(char type)
{
    switch (type) {
    case 'd':
        return "directory";
    case 'f':
        return "file";
    case 'l':
        return "link";
    default:
        return "other";
    }
}

char typeLetter(const QString &word)
{
    if (word == QLatin1String("directory"))
        return 'd';
    if (word == QLatin1String("file"))
        return 'f';
    if (word == QLatin1String("link"))
        return 'l';
    if (word == QLatin1String("other"))
        return 'o';
    return 0;
}

void writeItem(Writer &out, const CleanPlan &plan, const CleanPlan::Item &item,
               const Outcomes *outcomes)
{
    const QByteArray path = plan.path(item);
    out.raw("{").path(path).raw(", ");
    out.key("name").string(QString::fromUtf8(plan.name(item))).raw(", ");
    out.key("bytes").number(item.bytes).raw(", ");
    out.key("files").number(item.files).raw(", ");
    out.key("type").string(typeWord(item.type));
    if (outcomes) {
        const bool removed = outcomes->removed.contains(path);
        out.raw(", ").key("outcome").string(removed ? QByteArrayView("removed")
                                                    : QByteArrayView("skipped"));
        if (!removed)
            out.raw(", ").key("reason").string(
                outcomes->skipped.value(path, QStringLiteral("not removed")));
    }
    out.raw("}");
}

void writeCategories(Writer &out, const CleanPlan &plan, const Outcomes *outcomes)
{
    out.key("categories").raw("[");
    for (qsizetype c = 0; c < plan.categories().size(); ++c) {
        const CleanPlan::Category &category = plan.categories().at(c);
        out.raw(c ? ",\n  {" : "\n  {");
        out.key("id").string(category.id).raw(", ");
        out.key("name").string(category.name).raw(", ");
        const qint64 bytes =
            outcomes ? outcomes->freedByCategory.value(category.id, 0) : category.bytes;
        out.key("bytes").number(bytes).raw(", ");
        out.key("selected").boolean(category.selected).raw(", ");
        out.key("targets").raw("[");
        bool first = true;
        for (const CleanPlan::Target &target : plan.targets()) {
            if (target.category != c)
                continue;
            out.raw(first ? "" : ", ").string(target.path);
            first = false;
        }
        out.raw("], ").key("items").raw("[");
        first = true;
        for (const CleanPlan::Item &item : plan.items()) {
            if (plan.targetOf(item).category != c)
                continue;
            out.raw(first ? "\n    " : ",\n    ");
            writeItem(out, plan, item, outcomes);
            first = false;
        }
        out.raw("]}");
    }
    out.raw("],\n");
}

QByteArray pathOf(const QJsonObject &object)
{
    const QJsonValue bytes = object.value(QLatin1String("pathBytes"));
    if (bytes.isString())
        return QByteArray::fromBase64(bytes.toString().toLatin1());
    return object.value(QLatin1String("path")).toString().toUtf8();
}

std::unexpected<QString> invalid(const QString &what)
{
    return std::unexpected(QStringLiteral("The plan is not a Quenvale preview: ") + what);
}

} // namespace

void write(FILE *stream, const CleanResult &result, bool dryRun, const CleanPlan *given)
{
    Writer out(stream);
    const CleanPlan &plan = given ? *given : result.plan;
    const Outcomes outcomes = given ? outcomesOf(result.plan) : Outcomes();
    out.raw("{\n").key("schema").number(1).raw(",\n");
    out.key("dryRun").boolean(dryRun).raw(",\n");
    out.key("totalBytes").number(result.plan.totalBytes()).raw(",\n");
    out.key("itemCount").number(result.plan.items().size()).raw(",\n");
    if (result.cancelled)
        out.key("cancelled").boolean(true).raw(",\n");
    writeCategories(out, plan, given ? &outcomes : nullptr);
    out.key("skipped").raw("[");
    for (qsizetype i = 0; i < result.plan.skipped().size(); ++i) {
        const CleanPlan::Skipped &skipped = result.plan.skipped().at(i);
        out.raw(i ? ",\n  {" : "\n  {").path(skipped.path).raw(", ");
        out.key("reason").string(skipped.reason).raw("}");
    }
    out.raw("],\n");
    out.key("spaceSaved").string(result.spaceSaved).raw(",\n");
    out.key("itemsCleaned").number(result.itemsCleaned).raw(",\n");
    out.key("output").string(result.output).raw("\n}\n");
}

std::expected<CleanPlan, QString> read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(
            QStringLiteral("Cannot read the plan %1: %2").arg(fileName, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return invalid(error.errorString());
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("schema")).toInt() != 1)
        return invalid(QStringLiteral("no \"schema\": 1"));

    CleanPlan plan;
    QHash<QString, bool> chosen;
    for (const QJsonValue &categoryValue : root.value(QLatin1String("categories")).toArray()) {
        const QJsonObject category = categoryValue.toObject();
        const QString id = category.value(QLatin1String("id")).toString();
        if (id.isEmpty())
            return invalid(QStringLiteral("a category without an id"));
        const qsizetype index = plan.category(id, category.value(QLatin1String("name")).toString());
        QList<qsizetype> targets;
        for (const QJsonValue &target : category.value(QLatin1String("targets")).toArray())
            targets << plan.target(index, target.toString().toUtf8());
        for (const QJsonValue &itemValue : category.value(QLatin1String("items")).toArray()) {
            const QJsonObject item = itemValue.toObject();
            const QByteArray path = pathOf(item);
            // The deepest target that holds the path: the thumbnails folder lies inside the
            // cache folder, and its items belong to it.
            qsizetype best = -1;
            for (const qsizetype target : std::as_const(targets)) {
                const QByteArray &folder = plan.targets().at(target).path;
                if (path.startsWith(folder + '/') &&
                    (best < 0 || folder.size() > plan.targets().at(best).path.size()))
                    best = target;
            }
            if (best < 0)
                return invalid(QStringLiteral("%1 lies in none of the folders of \"%2\"")
                                   .arg(QString::fromUtf8(path), id));
            // The cleaner checks that each item is still what it was; without its type that
            // check has nothing to go on.
            const char type = typeLetter(item.value(QLatin1String("type")).toString());
            if (type == 0)
                return invalid(QStringLiteral("%1 has no \"type\"").arg(QString::fromUtf8(path)));
            plan.addItem(best, type, qint64(item.value(QLatin1String("bytes")).toDouble()),
                         quint32(item.value(QLatin1String("files")).toDouble()),
                         path.mid(plan.targets().at(best).path.size() + 1));
        }
        const QJsonValue selected = category.value(QLatin1String("selected"));
        chosen.insert(id, selected.isBool() ? selected.toBool() : id != CleanPlan::trashId);
    }
    plan.select([&](const CleanPlan::Category &c) { return chosen.value(c.id); });
    return plan;
}

} // namespace PlanJson
