// Walks a Qt Quick scene and reads its texts and accessible names as shown.
#include "pseudoaudit.h"

#include "pseudotranslator.h"

#include <QAccessible>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>

namespace {

// Icon fonts draw a glyph from a word ("delete", "folder"): a name, not a text anyone reads.
bool isIconText(QQuickItem *item)
{
    // The font is read as a generic property, so an item without a "font" property falls back to a
    // default-constructed QFont. Only a family name that contains the word, in any letter case,
    // marks the item as an icon.
    const QFont font = item->property("font").value<QFont>();
    return font.family().contains(QLatin1String("Material"), Qt::CaseInsensitive);
}

// An item counts as shown only when it and every ancestor up to the scene root are visible and
// have an opacity above zero. One hidden or fully transparent ancestor hides the whole branch.
bool isShown(QQuickItem *item)
{
    for (QQuickItem *each = item; each; each = each->parentItem()) {
        if (!each->isVisible() || each->opacity() <= 0)
            return false;
    }
    return true;
}

// The C++ class name is cut at the first "_QML", so a generated type such as "Label_QMLTYPE_12"
// reads "Label". A set objectName is appended, as in "Label(title)", so that a report line points
// at one item.
QString describe(QQuickItem *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    name = name.section(QLatin1String("_QML"), 0, 0);
    if (!item->objectName().isEmpty())
        name += QLatin1Char('(') + item->objectName() + QLatin1Char(')');
    return name;
}

// Each data word is replaced by a space rather than removed, so its neighbours cannot join into a
// new word. The pattern then drops tokens that start with ~ or / at the start or after whitespace
// (paths), and tokens holding @ (addresses). The text is data when no ASCII letter is left. For
// example, "~/Music" leaves nothing and passes, while "Scan" keeps its letters and fails.
bool isData(QString rest, const QStringList &dataWords)
{
    for (const QString &word : dataWords)
        rest.replace(word, QStringLiteral(" "));
    static const QRegularExpression pathsAndAddresses(QStringLiteral(R"((?:^|\s)[~/]\S*|\S+@\S+)"));
    rest.remove(pathsAndAddresses);
    static const QRegularExpression englishLetters(QStringLiteral("[A-Za-z]"));
    return !rest.contains(englishLetters);
}

// dataWords is a reference, so the caller's list must outlive the auditor. window stays null when
// root has no window, and then the edge check is skipped.
struct Auditor {
    const QStringList &dataWords;
    QQuickWindow *window = nullptr;
    QStringList problems;
    QSet<QString> seen;

    // Identical lines, such as the same untranslated text in several list delegates, are reported
    // once. problems keeps the order in which they were first found.
    void report(const QString &line)
    {
        if (!seen.contains(line)) {
            seen.insert(line);
            problems << line;
        }
    }

    // Blank texts are skipped. Only what lies outside the pseudo-language marks is checked, so a
    // marked translation followed by a path passes, while an English word outside the marks is
    // reported.
    void checkLanguage(QQuickItem *item, const QString &what, const QString &text)
    {
        if (text.trimmed().isEmpty())
            return;
        if (!isData(PseudoAudit::untranslatedPart(text), dataWords))
            report(QStringLiteral("%1 %2 not translated: \"%3\"").arg(describe(item), what, text));
    }

    // Any elide mode other than none counts as eliding on purpose, so such an item is never
    // reported as cut short, too wide or too tall. The one-pixel slack absorbs rounding. The
    // height check runs only for wrapping text with a laid-out height. The edge check maps at most
    // the item's width: an item at scene x 580 that is 40 wide, in a 600-wide window, ends at 620
    // and is reported.
    void checkFit(QQuickItem *item)
    {
        if (!item->inherits("QQuickText") || item->width() <= 0)
            return;
        const int elide = item->property("elide").toInt(); // Text.ElideNone is 3
        const bool elides = elide != 3;
        const QString text = item->property("text").toString();
        if (item->property("truncated").toBool() && !elides)
            report(QStringLiteral("%1 cut short: \"%2\"").arg(describe(item), text));
        const qreal contentWidth = item->property("contentWidth").toReal();
        const qreal contentHeight = item->property("contentHeight").toReal();
        const bool wraps = item->property("wrapMode").toInt() != 0;
        if (!elides && contentWidth > item->width() + 1)
            report(QStringLiteral("%1 wider than its item (%2 > %3): \"%4\"")
                       .arg(describe(item))
                       .arg(contentWidth)
                       .arg(item->width())
                       .arg(text));
        if (wraps && !elides && item->height() > 0 && contentHeight > item->height() + 1)
            report(QStringLiteral("%1 taller than its item (%2 > %3): \"%4\"")
                       .arg(describe(item))
                       .arg(contentHeight)
                       .arg(item->height())
                       .arg(text));
        if (window) {
            const QRectF drawn = item->mapRectToScene(
                QRectF(0, 0, qMin(contentWidth, item->width()), item->height()));
            if (drawn.left() < -1 || drawn.right() > window->width() + 1)
                report(QStringLiteral("%1 past the window's edge (%2 to %3 of %4): \"%5\"")
                           .arg(describe(item))
                           .arg(drawn.left())
                           .arg(drawn.right())
                           .arg(window->width())
                           .arg(text));
        }
    }

    // Returning on a hidden item skips its whole subtree. An icon-font item skips only its own
    // checks, and its children are still visited. Editable fields skip the text check but keep the
    // placeholder and accessible checks. Items without placeholderText give an empty string, which
    // checkLanguage ignores.
    void visit(QQuickItem *item)
    {
        if (!isShown(item))
            return;
        if (!isIconText(item)) {
            // What a person typed into a field is theirs, not a text of ours.
            const bool typedIn =
                (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
                !item->property("readOnly").toBool();
            if (!typedIn &&
                (item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
                 item->inherits("QQuickTextEdit") || item->inherits("QQuickAbstractButton")))
                checkLanguage(item, QStringLiteral("text"), item->property("text").toString());
            checkLanguage(item, QStringLiteral("placeholder"),
                          item->property("placeholderText").toString());
            if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item)) {
                checkLanguage(item, QStringLiteral("accessible name"),
                              accessible->text(QAccessible::Name));
                checkLanguage(item, QStringLiteral("accessible description"),
                              accessible->text(QAccessible::Description));
            }
            checkFit(item);
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    }
};

} // namespace

// depth counts nested marks, so any text inside them is dropped and the marks themselves are never
// kept. For example, "a⟦b⟦c⟧d⟧e" gives "ae". A close mark at depth zero is clamped, so the text
// after it still counts as outside. An open mark that is never closed drops everything after it.
QString PseudoAudit::untranslatedPart(const QString &text)
{
    QString rest;
    int depth = 0;
    for (const QChar c : text) {
        if (c == PseudoTranslator::open)
            ++depth;
        else if (c == PseudoTranslator::close)
            depth = qMax(0, depth - 1);
        else if (depth == 0)
            rest += c;
    }
    return rest;
}

// A null root yields one problem line rather than an empty list, so a test cannot pass with
// nothing audited. Accessibility is switched on first so that queryAccessibleInterface returns
// interfaces for the items. Of the content item's children, only overlays get a second walk.
QStringList PseudoAudit::problems(QQuickItem *root, const QStringList &dataWords)
{
    if (!root)
        return {QStringLiteral("no item to audit")};
    QAccessible::setActive(true);
    Auditor auditor{dataWords};
    auditor.window = root->window();
    auditor.visit(root);
    // Popups (alerts, menus, tool tips) live in the window's overlay, not under the view.
    if (auditor.window) {
        for (QQuickItem *child : auditor.window->contentItem()->childItems()) {
            if (child->inherits("QQuickOverlay"))
                auditor.visit(child);
        }
    }
    return auditor.problems;
}
