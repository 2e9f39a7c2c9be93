// JSON of previews and cleans, written item by item; and a preview's JSON read back as a plan.
#include "planjson.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QUtf8StringView>
#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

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

// The items of a plan, found by path without a copy of each path: an open-addressing table
// of item indices keyed by a hash of the whole path, whichever folder it was split at. It
// covers the items the plan has when it is made, and those added to it after.
class ItemIndex {
public:
    explicit ItemIndex(const CleanPlan &plan) : m_plan(plan)
    {
        qsizetype size = 16;
        while (size < plan.items().size() * 2)
            size *= 2;
        m_slots.assign(size_t(size), 0);
        for (qsizetype i = 0; i < plan.items().size(); ++i)
            add(i);
    }

    // Takes in the plan's item at index.
    void add(qsizetype index)
    {
        if (size_t(m_count + 1) * 2 > m_slots.size()) {
            std::vector<quint32> old(m_slots.size() * 2, 0);
            old.swap(m_slots);
            for (const quint32 value : old) {
                if (value)
                    place(value);
            }
        }
        place(quint32(index + 1));
        ++m_count;
    }

    bool contains(QByteArrayView path) const
    {
        for (size_t slot = slotHash(feed(seed, path)) & (m_slots.size() - 1); m_slots[slot];
             slot = (slot + 1) & (m_slots.size() - 1)) {
            const CleanPlan::Item &item = m_plan.items().at(m_slots[slot] - 1);
            const QByteArrayView folder = m_plan.targetOf(item).path;
            const QByteArrayView name = m_plan.name(item);
            if (path.size() == folder.size() + 1 + name.size() && path.startsWith(folder) &&
                path.at(folder.size()) == '/' && path.endsWith(name))
                return true;
        }
        return false;
    }

private:
    void place(quint32 value)
    {
        const CleanPlan::Item &item = m_plan.items().at(value - 1);
        size_t slot =
            slotHash(feed(feed(feed(seed, m_plan.targetOf(item).path), "/"), m_plan.name(item))) &
            (m_slots.size() - 1);
        while (m_slots[slot])
            slot = (slot + 1) & (m_slots.size() - 1);
        m_slots[slot] = value;
    }
    // FNV-1a, fed piece by piece: a path hashes the same however it was split.
    static quint64 feed(quint64 h, QByteArrayView bytes)
    {
        for (const char c : bytes)
            h = (h ^ uchar(c)) * 1099511628211ull;
        return h;
    }
    static size_t slotHash(quint64 h) { return size_t(h ^ (h >> 29)); }
    static constexpr quint64 seed = 14695981039346656037ull;

    const CleanPlan &m_plan;
    std::vector<quint32> m_slots;
    qsizetype m_count = 0;
};

// What a clean did with each item it was asked to remove.
struct Outcomes {
    explicit Outcomes(const CleanPlan &report) : removed(report)
    {
        for (const CleanPlan::Skipped &skipped : report.skipped())
            this->skipped.insert(skipped.path, skipped.reason);
        for (const CleanPlan::Category &category : report.categories())
            freedByCategory.insert(category.id, category.bytes);
    }
    ItemIndex removed;
    QHash<QByteArray, QString> skipped;
    QHash<QString, qint64> freedByCategory;
};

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

char typeLetter(QByteArrayView word)
{
    if (word == "directory")
        return 'd';
    if (word == "file")
        return 'f';
    if (word == "link")
        return 'l';
    if (word == "other")
        return 'o';
    return 0;
}

void writeItem(Writer &out, const CleanPlan &plan, const CleanPlan::Item &item,
               const Outcomes *outcomes)
{
    const QByteArray path = plan.path(item);
    out.raw("{").path(path).raw(", ");
    // Bytes that are valid UTF-8 go out as they are; others as QString would show them.
    const QByteArrayView name = plan.name(item);
    if (QUtf8StringView(name).isValidUtf8())
        out.key("name").string(name).raw(", ");
    else
        out.key("name").string(QString::fromUtf8(name)).raw(", ");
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

// Indices of the plan's folders or items, grouped by category and in their order within it:
// those of category c are at [start[c], start[c + 1]). One pass, however many categories.
struct ByCategory {
    ByCategory(qsizetype categories, qsizetype count,
               const std::function<qsizetype(qsizetype)> &categoryOf)
        : start(categories + 1, 0), order(size_t(count))
    {
        for (qsizetype i = 0; i < count; ++i)
            ++start[categoryOf(i) + 1];
        for (qsizetype c = 0; c < categories; ++c)
            start[c + 1] += start[c];
        QList<qsizetype> next = start;
        for (qsizetype i = 0; i < count; ++i)
            order[size_t(next[categoryOf(i)]++)] = quint32(i);
    }
    QList<qsizetype> start;
    std::vector<quint32> order;
};

void writeCategories(Writer &out, const CleanPlan &plan, const Outcomes *outcomes)
{
    const qsizetype categories = plan.categories().size();
    const ByCategory folders(categories, plan.targets().size(),
                             [&](qsizetype i) { return plan.targets().at(i).category; });
    const ByCategory items(categories, plan.items().size(),
                           [&](qsizetype i) { return plan.targetOf(plan.items().at(i)).category; });
    out.key("categories").raw("[");
    for (qsizetype c = 0; c < categories; ++c) {
        const CleanPlan::Category &category = plan.categories().at(c);
        out.raw(c ? ",\n  {" : "\n  {");
        out.key("id").string(category.id).raw(", ");
        out.key("name").string(category.name).raw(", ");
        const qint64 bytes =
            outcomes ? outcomes->freedByCategory.value(category.id, 0) : category.bytes;
        out.key("bytes").number(bytes).raw(", ");
        out.key("selected").boolean(category.selected).raw(", ");
        out.key("targets").raw("[");
        for (qsizetype i = folders.start[c]; i < folders.start[c + 1]; ++i)
            out.raw(i > folders.start[c] ? ", " : "")
                .string(plan.targets().at(folders.order[size_t(i)]).path);
        out.raw("], ").key("items").raw("[");
        for (qsizetype i = items.start[c]; i < items.start[c + 1]; ++i) {
            out.raw(i > items.start[c] ? ",\n    " : "\n    ");
            writeItem(out, plan, plan.items().at(items.order[size_t(i)]), outcomes);
        }
        out.raw("]}");
    }
    out.raw("],\n");
}

std::unexpected<QString> invalid(const QString &what)
{
    //: %1 says what is wrong with the file
    return std::unexpected(
        QCoreApplication::translate("PlanJson", "The plan is not a Quenvale preview: %1")
            .arg(what));
}

// The character whose UTF-8 sequence starts at bytes[at], and its length; nothing when the
// bytes there are no valid sequence (overlong, a surrogate, beyond U+10FFFF, cut short).
std::optional<std::pair<char32_t, int>> utf8At(QByteArrayView bytes, qsizetype at)
{
    const auto lead = uchar(bytes.at(at));
    if (lead < 0x80)
        return std::pair{char32_t(lead), 1};
    int more;
    char32_t code, least;
    if ((lead & 0xe0) == 0xc0)
        more = 1, code = lead & 0x1f, least = 0x80;
    else if ((lead & 0xf0) == 0xe0)
        more = 2, code = lead & 0x0f, least = 0x800;
    else if ((lead & 0xf8) == 0xf0)
        more = 3, code = lead & 0x07, least = 0x10000;
    else
        return std::nullopt;
    if (at + more >= bytes.size())
        return std::nullopt;
    for (int i = 1; i <= more; ++i) {
        const auto next = uchar(bytes.at(at + i));
        if ((next & 0xc0) != 0x80)
            return std::nullopt;
        code = (code << 6) | char32_t(next & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return std::nullopt;
    return std::pair{code, more + 1};
}

// A path as a message can show it: control and formatting characters (a NUL, a newline, a
// right-to-left mark) as \uXXXX, bytes that are not UTF-8 as \xXX, a backslash doubled.
QString printable(QByteArrayView bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto character = utf8At(bytes, i);
        if (!character) {
            text += QStringLiteral("\\x%1").arg(uint(uchar(bytes.at(i))), 2, 16, QLatin1Char('0'));
            ++i;
            continue;
        }
        const auto [code, length] = *character;
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            text += QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        else if (code == '\\')
            text += QStringLiteral("\\\\");
        else
            text += QString::fromUcs4(&code, 1);
        i += length;
    }
    return text;
}

// What makes a path from a plan unfit to steer a removal: a NUL (the cleaner's plan format
// ends a field there, so the rest would become records of its own), a relative path, or a
// step up or in place that makes the path name something other than it seems. Empty when it
// is fit.
QString pathProblem(QByteArrayView path)
{
    const QString shown = printable(path);
    if (path.contains('\0'))
        return QCoreApplication::translate("PlanJson", "the path \"%1\" holds a NUL byte")
            .arg(shown);
    if (!path.startsWith('/'))
        return QCoreApplication::translate("PlanJson", "the path \"%1\" is not absolute")
            .arg(shown);
    if (CleanPlan::goesThroughDots(path))
        return QCoreApplication::translate("PlanJson",
                                           "the path \"%1\" goes through \".\" or \"..\"")
            .arg(shown);
    return {};
}

// A number of the document as the plan holds it: nothing below zero, the most the field holds
// above that.
template <typename T> T clamped(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(value);
}

// Pulls the tokens of a JSON document from a device read block by block, checking the grammar
// on the way; strings come out as UTF-8. Only the containers still open are remembered, so a
// document of any length costs one block. Errors carry the words QJsonDocument uses.
class JsonPull {
public:
    enum class Token {
        ObjectStart,
        ObjectEnd,
        ArrayStart,
        ArrayEnd,
        Key,
        String,
        Number,
        Bool,
        Null,
        End,
        Error
    };

    JsonPull(QIODevice &device, qsizetype blockSize)
        : m_device(device), m_block(std::max<qsizetype>(blockSize, 1), Qt::Uninitialized)
    {
    }

    Token next()
    {
        if (m_failed)
            return Token::Error;
        switch (m_state) {
        case State::Start: {
            skipSpace();
            // A byte order mark is allowed before the document.
            if (peek() == 0xef) {
                get();
                if (get() != 0xbb || get() != 0xbf)
                    return fail("illegal value");
                skipSpace();
            }
            const int c = get();
            if (c != '{' && c != '[')
                return fail("illegal value");
            return open(char(c));
        }
        case State::ObjectFirst:
        case State::ObjectNext: {
            skipSpace();
            const int c = get();
            if (c == '}' && m_state == State::ObjectFirst)
                return close();
            if (c == '"')
                return key();
            if ((c == '}' || c == ']') && m_state == State::ObjectNext)
                return fail("object is missing after a comma");
            return fail("unterminated object");
        }
        case State::ArrayFirst:
            skipSpace();
            if (peek() == ']') {
                get();
                return close();
            }
            return value();
        case State::Value:
            return value();
        case State::AfterValue: {
            skipSpace();
            const int c = get();
            if (m_stack.empty())
                return c < 0 ? Token::End : fail("garbage at the end of the document");
            if (m_stack.back() == '{') {
                if (c == ',') {
                    m_state = State::ObjectNext;
                    return next();
                }
                return c == '}' ? close() : fail("unterminated object");
            }
            if (c == ',') {
                m_state = State::Value;
                return value();
            }
            if (c == ']')
                return close();
            return fail(c < 0 || c == '}' || c == ':' ? "unterminated array"
                                                      : "missing value separator");
        }
        }
        return Token::Error;
    }

    // The text of the last Key or String.
    const QByteArray &text() const { return m_text; }
    double number() const { return m_number; }
    bool boolean() const { return m_boolean; }
    const QString &error() const { return m_error; }

    // Reads past the rest of a value whose first token was given.
    bool skip(Token first)
    {
        if (first == Token::Error)
            return false;
        if (first != Token::ObjectStart && first != Token::ArrayStart)
            return true;
        const size_t depth = m_stack.size() - 1;
        while (m_stack.size() > depth) {
            if (next() == Token::Error)
                return false;
        }
        return true;
    }

private:
    enum class State { Start, ObjectFirst, ObjectNext, ArrayFirst, Value, AfterValue };
    static constexpr qsizetype maxDepth = 1024;

    int peek()
    {
        if (m_position == m_end && !refill())
            return -1;
        return static_cast<unsigned char>(m_block.at(m_position));
    }
    int get()
    {
        const int c = peek();
        if (c >= 0)
            ++m_position;
        return c;
    }
    bool refill()
    {
        if (m_atEnd)
            return false;
        const qint64 read = m_device.read(m_block.data(), m_block.size());
        m_position = 0;
        m_end = std::max<qint64>(read, 0);
        m_atEnd = m_end == 0;
        return !m_atEnd;
    }
    void skipSpace()
    {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek())
            ++m_position;
    }

    Token fail(const char *why)
    {
        if (!m_failed)
            m_error = QString::fromLatin1(why);
        m_failed = true;
        return Token::Error;
    }
    bool failed(const char *why)
    {
        fail(why);
        return false;
    }
    Token open(char bracket)
    {
        if (qsizetype(m_stack.size()) >= maxDepth)
            return fail("too deeply nested document");
        m_stack.push_back(bracket);
        m_state = bracket == '{' ? State::ObjectFirst : State::ArrayFirst;
        return bracket == '{' ? Token::ObjectStart : Token::ArrayStart;
    }
    Token close()
    {
        const char bracket = m_stack.back();
        m_stack.pop_back();
        m_state = State::AfterValue;
        return bracket == '{' ? Token::ObjectEnd : Token::ArrayEnd;
    }
    Token key()
    {
        if (!string())
            return Token::Error;
        skipSpace();
        const int c = get();
        if (c != ':')
            return fail(c < 0 ? "unterminated object" : "missing name separator");
        m_state = State::Value;
        return Token::Key;
    }
    Token value()
    {
        skipSpace();
        const int c = peek();
        if (c < 0)
            return fail(m_stack.back() == '{' ? "unterminated object" : "unterminated array");
        if (c == '{' || c == '[') {
            get();
            return open(char(c));
        }
        m_state = State::AfterValue;
        switch (c) {
        case '"':
            get();
            return string() ? Token::String : Token::Error;
        case 't':
            m_boolean = true;
            return literal("true") ? Token::Bool : fail("illegal value");
        case 'f':
            m_boolean = false;
            return literal("false") ? Token::Bool : fail("illegal value");
        case 'n':
            return literal("null") ? Token::Null : fail("illegal value");
        case ']':
        case '}':
            return fail("object is missing after a comma");
        case ',':
            return fail("illegal value");
        default:
            return scanNumber();
        }
    }
    bool literal(const char *word)
    {
        for (; *word; ++word) {
            if (get() != *word)
                return false;
        }
        return true;
    }
    Token scanNumber()
    {
        char digits[64];
        qsizetype length = 0;
        bool tooLong = false;
        auto take = [&] {
            const int c = get();
            if (length < qsizetype(sizeof digits))
                digits[length++] = char(c);
            else
                tooLong = true;
        };
        auto isDigit = [](int c) { return c >= '0' && c <= '9'; };
        if (peek() == '-')
            take();
        if (peek() == '0')
            take();
        else
            while (isDigit(peek()))
                take();
        if (peek() == '.') {
            take();
            while (isDigit(peek()))
                take();
        }
        if (peek() == 'e' || peek() == 'E') {
            take();
            if (peek() == '+' || peek() == '-')
                take();
            while (isDigit(peek()))
                take();
        }
        if (peek() < 0)
            return fail("invalid termination by number");
        if (tooLong) {
            // Beyond what a double holds anyway: let the library round the text it keeps.
            QByteArray text(digits, length);
            bool ok = false;
            m_number = text.toDouble(&ok);
            return ok ? Token::Number : fail("illegal number");
        }
        const auto [end, status] = std::from_chars(digits, digits + length, m_number);
        if (status != std::errc() || end != digits + length || length == 0)
            return fail("illegal number");
        return Token::Number;
    }

    // Reads a string's text after its opening quote into m_text, as UTF-8.
    bool string()
    {
        m_text.clear();
        char32_t high = 0; // a high surrogate waiting for its low half
        auto put = [&](char32_t code) {
            if (high) {
                if (code >= 0xdc00 && code <= 0xdfff) {
                    code = 0x10000 + ((high - 0xd800) << 10) + (code - 0xdc00);
                    high = 0;
                } else {
                    m_text += '?'; // a half pair is no character: QString gives '?' too
                    high = 0;
                }
            }
            if (code >= 0xd800 && code <= 0xdbff) {
                high = code;
                return;
            }
            if (code >= 0xdc00 && code <= 0xdfff) {
                m_text += '?';
                return;
            }
            appendUtf8(m_text, code);
        };
        for (;;) {
            int c = get();
            if (c < 0)
                return failed("unterminated string");
            if (c == '"')
                break;
            if (c == '\\') {
                c = get();
                switch (c) {
                case -1:
                    return failed("unterminated string");
                case 'b':
                    put('\b');
                    continue;
                case 'f':
                    put('\f');
                    continue;
                case 'n':
                    put('\n');
                    continue;
                case 'r':
                    put('\r');
                    continue;
                case 't':
                    put('\t');
                    continue;
                case 'u': {
                    char32_t code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int h = hexValue(get());
                        if (h < 0)
                            return failed("invalid escape sequence");
                        code = code * 16 + char32_t(h);
                    }
                    put(code);
                    continue;
                }
                default:
                    // Any other escaped character stands for itself ("\/" among them).
                    break;
                }
            }
            if (c < 0x80) {
                put(char32_t(c));
                continue;
            }
            const std::optional<char32_t> code = utf8Sequence(c);
            if (!code)
                return failed("invalid UTF8 string");
            put(*code);
        }
        if (high)
            m_text += '?';
        return true;
    }

    // The character whose UTF-8 sequence starts with lead; nothing if the sequence is not valid
    // (overlong, a surrogate, beyond U+10FFFF, cut short).
    std::optional<char32_t> utf8Sequence(int lead)
    {
        int more;
        char32_t code, least;
        if ((lead & 0xe0) == 0xc0) {
            more = 1, code = lead & 0x1f, least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            more = 2, code = lead & 0x0f, least = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            more = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        for (; more > 0; --more) {
            const int c = peek();
            if (c < 0 || (c & 0xc0) != 0x80)
                return std::nullopt;
            get();
            code = (code << 6) | char32_t(c & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return std::nullopt;
        return code;
    }

    static int hexValue(int c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    static void appendUtf8(QByteArray &out, char32_t code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xc0 | (code >> 6));
            out += char(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += char(0xe0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        } else {
            out += char(0xf0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3f));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        }
    }

    QIODevice &m_device;
    QByteArray m_block;
    qsizetype m_position = 0, m_end = 0;
    bool m_atEnd = false;
    std::vector<char> m_stack;
    State m_state = State::Start;
    QByteArray m_text;
    double m_number = 0;
    bool m_boolean = false;
    bool m_failed = false;
    QString m_error;
};

// Builds a plan from a preview's JSON as the tokens arrive. A category's items are added as
// they come when its id and folders came first (as this program writes them); otherwise they
// wait, in a compact list, for the end of the category. The first wrong category, folder or
// item is remembered and the rest only read through: a broken document and a missing schema
// take precedence, wherever in the file they are. An item listed twice is taken once, where it
// was first listed.
class PlanReader {
public:
    explicit PlanReader(JsonPull &json) : m_json(json), m_listed(m_plan) {}

    std::expected<CleanPlan, QString> read()
    {
        using Token = JsonPull::Token;
        Token token = m_json.next();
        if (token == Token::ObjectStart) {
            while ((token = m_json.next()) == Token::Key) {
                const QByteArray key = m_json.text();
                token = m_json.next();
                if (key == "schema") {
                    m_schemaOne = token == Token::Number && m_json.number() == 1;
                    m_json.skip(token);
                } else if (key == "categories" && token == Token::ArrayStart) {
                    readCategories();
                } else if (key == "previewStarted") {
                    // Optional; one in another form is as good as none.
                    if (token == Token::String)
                        m_plan.setPreviewStarted(m_json.text());
                    m_json.skip(token);
                } else {
                    m_json.skip(token);
                }
            }
        } else {
            m_json.skip(token);
        }
        while (token != Token::End && token != Token::Error)
            token = m_json.next();
        if (token == Token::Error)
            return invalid(m_json.error());
        if (!m_schemaOne)
            return invalid(QCoreApplication::translate("PlanJson", "no \"schema\": 1"));
        if (!m_wrong.isEmpty())
            return invalid(m_wrong);
        m_plan.select([&](const CleanPlan::Category &c) { return m_chosen.value(c.id); });
        return std::move(m_plan);
    }

private:
    using Token = JsonPull::Token;

    struct Category {
        QString id, name;
        bool hasId = false, hasTargets = false, added = false;
        std::optional<bool> selected;
        QList<QByteArray> targetPaths;
        // Once added: the plan's folder for each path, and the lengths those paths have, so an
        // item finds its folder in a few lookups however many folders there are.
        QHash<QByteArray, qsizetype> folders;
        QSet<qsizetype> folderLengths;
    };
    // An item read before its category's id or folders: its path lives in one shared buffer.
    struct Waiting {
        qint64 bytes;
        quint32 files;
        quint32 pathLength;
        char type;
    };
    struct Item {
        QByteArray path, exactPath;
        bool hasPath = false, hasExactPath = false;
        char type = 0;
        double bytes = 0, files = 0;
    };

    void wrong(const QString &why)
    {
        if (m_wrong.isEmpty())
            m_wrong = why;
    }
    static QByteArray stringOr(Token token, const QByteArray &text)
    {
        return token == Token::String ? text : QByteArray();
    }
    // False, with the reason remembered, when the path may not steer a removal.
    bool fit(QByteArrayView path)
    {
        const QString problem = pathProblem(path);
        if (!problem.isEmpty())
            wrong(problem);
        return problem.isEmpty();
    }
    // A category's id and name go to the cleaner as fields of their own.
    QString categoryText(Token token)
    {
        const QByteArray text = stringOr(token, m_json.text());
        if (text.contains('\0'))
            wrong(QCoreApplication::translate("PlanJson", "the category \"%1\" holds a NUL byte")
                      .arg(printable(text)));
        return QString::fromUtf8(text);
    }

    void readCategories()
    {
        for (Token token; (token = m_json.next()) != Token::ArrayEnd;) {
            if (token == Token::Error)
                return;
            if (token == Token::ObjectStart) {
                readCategory();
            } else {
                wrong(QCoreApplication::translate("PlanJson", "a category without an id"));
                m_json.skip(token);
            }
        }
    }

    void readCategory()
    {
        Category category;
        QByteArray waitingPaths;
        QList<Waiting> waiting;
        Token token;
        while ((token = m_json.next()) == Token::Key) {
            const QByteArray key = m_json.text();
            token = m_json.next();
            if (key == "id") {
                category.id = categoryText(token);
                category.hasId = true;
            } else if (key == "name") {
                category.name = categoryText(token);
            } else if (key == "selected") {
                category.selected =
                    token == Token::Bool ? std::optional(m_json.boolean()) : std::nullopt;
            } else if (key == "targets") {
                category.hasTargets = true;
                category.targetPaths.clear();
                if (token == Token::ArrayStart) {
                    while ((token = m_json.next()) != Token::ArrayEnd && token != Token::Error) {
                        // A value that is no text names no folder.
                        if (token == Token::String && fit(m_json.text()))
                            category.targetPaths << m_json.text();
                        m_json.skip(token);
                    }
                }
            } else if (key == "items" && token == Token::ArrayStart) {
                const bool now = !category.id.isEmpty() && category.hasTargets;
                if (now && m_wrong.isEmpty())
                    add(category);
                while ((token = m_json.next()) != Token::ArrayEnd && token != Token::Error) {
                    const Item item = readItem(token);
                    if (!m_wrong.isEmpty() || (category.hasId && category.id.isEmpty()))
                        continue; // nothing more is built; the document is only read through
                    // The text is checked too when the exact bytes stand in for it: whatever a
                    // plan says about a path has to hold.
                    if ((item.hasPath || !item.hasExactPath) && !fit(item.path))
                        continue;
                    if (item.hasExactPath && !fit(item.exactPath))
                        continue;
                    const qint64 bytes = clamped<qint64>(item.bytes);
                    const quint32 files = clamped<quint32>(item.files);
                    const QByteArray &path = item.hasExactPath ? item.exactPath : item.path;
                    if (now) {
                        addItem(category, path, item.type, bytes, files);
                        continue;
                    }
                    waitingPaths += path;
                    waiting.append({bytes, files, quint32(path.size()), item.type});
                }
            }
            if (token != Token::ArrayEnd)
                m_json.skip(token);
        }
        if (token == Token::Error)
            return;
        if (category.id.isEmpty()) {
            wrong(QCoreApplication::translate("PlanJson", "a category without an id"));
            return;
        }
        if (!m_wrong.isEmpty())
            return;
        add(category);
        qsizetype offset = 0;
        for (const Waiting &item : std::as_const(waiting)) {
            addItem(category, QByteArrayView(waitingPaths).sliced(offset, item.pathLength),
                    item.type, item.bytes, item.files);
            offset += item.pathLength;
            if (!m_wrong.isEmpty())
                return;
        }
        m_chosen.insert(category.id,
                        category.selected ? *category.selected : category.id != CleanPlan::trashId);
    }

    // Puts the category and its folders into the plan (again, with a name that came late).
    void add(Category &category)
    {
        m_plan.category(category.id, category.name);
        if (category.added)
            return;
        category.added = true;
        const qsizetype index = m_plan.category(category.id);
        for (const QByteArray &path : std::as_const(category.targetPaths)) {
            const qsizetype target = m_plan.target(index, path);
            if (target < 0)
                return wrong(
                    QCoreApplication::translate("PlanJson", "more folders than a plan can hold"));
            category.folders.insert(path, target);
            category.folderLengths.insert(path.size());
        }
    }

    Item readItem(Token token)
    {
        Item item;
        if (token != Token::ObjectStart) {
            m_json.skip(token);
            return item;
        }
        while ((token = m_json.next()) == Token::Key) {
            const QByteArray key = m_json.text();
            token = m_json.next();
            if (key == "path") {
                item.hasPath = token == Token::String;
                item.path = stringOr(token, m_json.text());
            } else if (key == "pathBytes") {
                item.hasExactPath = token == Token::String;
                item.exactPath = decoded(stringOr(token, m_json.text()));
            } else if (key == "type") {
                item.type = token == Token::String ? typeLetter(m_json.text()) : 0;
            } else if (key == "bytes") {
                item.bytes = token == Token::Number ? m_json.number() : 0;
            } else if (key == "files") {
                item.files = token == Token::Number ? m_json.number() : 0;
            }
            m_json.skip(token);
        }
        return item;
    }

    // The exact bytes of a path from their base64.
    static QByteArray decoded(const QByteArray &base64)
    {
        // Base64 is ASCII; anything else is read as QString::toLatin1 would.
        const bool ascii =
            std::all_of(base64.begin(), base64.end(), [](char c) { return uchar(c) < 0x80; });
        return QByteArray::fromBase64(ascii ? base64 : QString::fromUtf8(base64).toLatin1());
    }

    void addItem(const Category &category, QByteArrayView path, char type, qint64 bytes,
                 quint32 files)
    {
        // The deepest folder that holds the path: the thumbnails folder lies inside the cache
        // folder, and its items belong to it. Only the lengths a folder has are looked up.
        qsizetype best = -1, folderLength = 0;
        for (qsizetype i = path.size() - 1; i > 0 && !category.folderLengths.isEmpty(); --i) {
            if (path.at(i) != '/' || !category.folderLengths.contains(i))
                continue;
            const auto found = category.folders.constFind(QByteArray::fromRawData(path.data(), i));
            if (found != category.folders.cend()) {
                best = *found;
                folderLength = i;
                break;
            }
        }
        if (best < 0)
            return wrong(
                QCoreApplication::translate("PlanJson", "%1 lies in none of the folders of \"%2\"")
                    .arg(printable(path), category.id));
        // The cleaner checks that each item is still what it was; without its type that check
        // has nothing to go on.
        if (type == 0)
            return wrong(
                QCoreApplication::translate("PlanJson", "%1 has no \"type\"").arg(printable(path)));
        // The cleaner takes the name relative to its folder: it must lead down from there.
        const QByteArrayView name = path.sliced(folderLength + 1);
        if (name.startsWith('/') || name.endsWith('/') || name.contains("//"))
            return wrong(QCoreApplication::translate(
                             "PlanJson", "the path \"%1\" has \"//\" in it or ends in \"/\"")
                             .arg(printable(path)));
        if (name.size() > CleanPlan::maxNameLength)
            return wrong(QCoreApplication::translate(
                             "PlanJson", "the path \"%1\" names an item longer than %2 bytes")
                             .arg(printable(path), QString::number(CleanPlan::maxNameLength)));
        if (m_listed.contains(path))
            return;
        if (!m_plan.addItem(best, type, bytes, files, name))
            return wrong(
                QCoreApplication::translate("PlanJson", "more items than a plan can hold"));
        m_listed.add(m_plan.items().size() - 1);
    }

    JsonPull &m_json;
    CleanPlan m_plan;
    // The items of m_plan by path, for those listed twice.
    ItemIndex m_listed;
    QHash<QString, bool> m_chosen;
    bool m_schemaOne = false;
    QString m_wrong;
};

} // namespace

void write(FILE *stream, const CleanResult &result, bool dryRun, const CleanPlan *given)
{
    Writer out(stream);
    const CleanPlan &plan = given ? *given : result.plan;
    const std::optional<Outcomes> outcomes =
        given ? std::optional<Outcomes>(std::in_place, result.plan) : std::nullopt;
    out.raw("{\n").key("schema").number(1).raw(",\n");
    out.key("dryRun").boolean(dryRun).raw(",\n");
    // Given back with the plan, it tells the cleaner what was there before the preview began.
    if (!plan.previewStarted().isEmpty())
        out.key("previewStarted").string(plan.previewStarted()).raw(",\n");
    out.key("totalBytes").number(result.plan.totalBytes()).raw(",\n");
    out.key("itemCount").number(result.plan.items().size()).raw(",\n");
    if (result.cancelled)
        out.key("cancelled").boolean(true).raw(",\n");
    writeCategories(out, plan, outcomes ? &*outcomes : nullptr);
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

std::expected<CleanPlan, QString> read(const QString &fileName, qsizetype blockSize)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(
            QCoreApplication::translate("PlanJson", "Cannot read the plan %1: %2")
                .arg(fileName, file.errorString()));
    JsonPull json(file, blockSize);
    return PlanReader(json).read();
}

} // namespace PlanJson
