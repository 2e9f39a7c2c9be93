// Walks a Qt Quick scene the way a screen reader sees it, through the public accessibility API.
#include "accessibilityaudit.h"

#include <QMetaEnum>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QWindow>

// Qt Quick builds its accessible tree only once accessibility is active, which on a desktop an
// assistive technology does by connecting; under the offscreen platform nothing connects, so
// every entry point here switches it on itself (QAccessible::setActive). Controls created before
// that moment take their roles when it happens, those created after take them as they complete.
// Qt Quick's own classes are private, so they are recognised by class name (QObject::inherits).

namespace {

// A control announcing one of these can be pressed, toggled or typed into.
bool isActionable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

QAccessible::Role roleOf(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->role() : QAccessible::NoRole;
}

QString nameOf(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The item's Accessible attached object, made (as a child of the item) by the first use of any
// Accessible property in QML; nullptr when the item never had one.
QObject *attachedAccessible(QQuickItem *item)
{
    const QObjectList children = item->children();
    for (QObject *child : children) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

bool isIgnored(QQuickItem *item)
{
    QObject *attached = attachedAccessible(item);
    return attached && attached->property("ignored").toBool();
}

bool hasTapHandler(QQuickItem *item)
{
    const QObjectList children = item->children();
    for (QObject *child : children) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    }
    return false;
}

bool isInteractive(QQuickItem *item)
{
    // A mouse area that takes no button only shapes the cursor or follows the hover.
    if (item->inherits("QQuickMouseArea"))
        return item->property("acceptedButtons").value<Qt::MouseButtons>() != Qt::NoButton;
    if (item->inherits("QQuickAbstractButton") || hasTapHandler(item))
        return true;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    return isActionable(roleOf(item));
}

// "AppRowView" for a type defined in QML (class "AppRowView_QMLTYPE_12"), "MouseArea" for Qt
// Quick's own (class "QQuickMouseArea").
QString typeName(const QObject *object)
{
    static const QRegularExpression qmlSuffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(qmlSuffix);
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

QString itemLabel(const QQuickItem *item)
{
    QString label = typeName(item);
    if (!item->objectName().isEmpty())
        label += QStringLiteral(" (%1)").arg(item->objectName());
    return label;
}

QString ownText(const QQuickItem *item)
{
    const QVariant text = item->property("text");
    return text.typeId() == QMetaType::QString ? text.toString().simplified() : QString();
}

// The first text shown inside the item, breadth first and not too deep: what a person looking
// at the window would call the control.
QString textInside(QQuickItem *item)
{
    QList<QQuickItem *> level{item};
    for (int depth = 0; depth < 5 && !level.isEmpty(); ++depth) {
        QList<QQuickItem *> next;
        for (QQuickItem *each : std::as_const(level)) {
            const QString text = ownText(each);
            if (!text.isEmpty())
                return text;
            next += each->childItems();
        }
        level = next;
    }
    return QString();
}

// Which item this is, so the line leads to the QML: its type and name, the nearest named
// ancestors, and the words nearest to it.
QString describeItem(QQuickItem *item)
{
    QString description = itemLabel(item);
    int named = 0;
    for (QQuickItem *up = item->parentItem(); up && named < 2; up = up->parentItem()) {
        if (!up->objectName().isEmpty() || !typeName(up).startsWith(QLatin1String("Item"))) {
            description += QStringLiteral(" in ") + itemLabel(up);
            ++named;
        }
    }
    QString text;
    for (QQuickItem *up = item; up && text.isEmpty(); up = up->parentItem())
        text = textInside(up);
    if (!text.isEmpty())
        description += QStringLiteral(" near \"%1\"").arg(text.left(60));
    return description;
}

QString roleName(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(role);
}

// A control hidden from screen readers may hand its part to one of its own items (its label
// carrying a role its control type cannot have, such as Link): the first such item, not deep.
QQuickItem *standIn(QQuickItem *item, int depth)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && isActionable(roleOf(child)) && !isIgnored(child))
            return child;
    }
    if (depth > 1) {
        for (QQuickItem *child : children) {
            if (QQuickItem *found = standIn(child, depth - 1))
                return found;
        }
    }
    return nullptr;
}

// How far above a mouse area or a handler its control may sit: its background, content item
// and a row inside that.
constexpr int ownerLevels = 3;

// What the walk has found so far; a control without a name is reported once, not once more for
// each mouse area inside it.
struct Findings {
    QStringList problems;
    QSet<QQuickItem *> unnamedOwners;
};

void check(QQuickItem *item, Findings &findings)
{
    QQuickItem *owner = isIgnored(item) ? standIn(item, 2) : nullptr;
    QQuickItem *candidate = owner ? nullptr : item;
    for (int level = 0; candidate && level <= ownerLevels; ++level) {
        if (isActionable(roleOf(candidate)) && !isIgnored(candidate)) {
            owner = candidate;
            break;
        }
        candidate = candidate->parentItem();
    }
    if (!owner) {
        const QAccessible::Role role = roleOf(item);
        findings.problems +=
            QStringLiteral("%1: no role a user can act on (its own is %2%3), nor on its "
                           "%4 nearest parents")
                .arg(describeItem(item), roleName(role),
                     isIgnored(item) ? QStringLiteral(", and it is ignored") : QString())
                .arg(ownerLevels);
        return;
    }
    if (nameOf(owner).trimmed().isEmpty() && !findings.unnamedOwners.contains(owner)) {
        findings.unnamedOwners.insert(owner);
        findings.problems += QStringLiteral("%1: its %2 has no accessible name")
                                 .arg(describeItem(owner), roleName(roleOf(owner)));
    }
}

void walk(QQuickItem *item, Findings &findings)
{
    if (!item->isVisible())
        return;
    if (isInteractive(item))
        check(item, findings);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        walk(child, findings);
}

bool isShown(QAccessibleInterface *iface)
{
    const QAccessible::State state = iface->state();
    return !state.invisible && !state.offscreen;
}

// The tree is a few hundred elements deep at most; the limit only stops a cycle.
constexpr int maximumDepth = 256;

QAccessibleInterface *findIn(QAccessibleInterface *iface, QAccessible::Role role,
                             const QString &name, int depth)
{
    if (depth > maximumDepth || iface->state().invisible)
        return nullptr;
    if (iface->role() == role && isShown(iface) && iface->text(QAccessible::Name) == name)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i)) {
            if (QAccessibleInterface *found = findIn(child, role, name, depth + 1))
                return found;
        }
    }
    return nullptr;
}

void describeIn(QAccessibleInterface *iface, int depth, QStringList &lines)
{
    if (depth > maximumDepth || !isShown(iface))
        return;
    QString line = QString(2 * depth, QLatin1Char(' ')) + roleName(iface->role());
    const QString name = iface->text(QAccessible::Name);
    if (!name.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(name);
    const QAccessible::State state = iface->state();
    if (state.disabled)
        line += QStringLiteral(" [disabled]");
    if (state.checkable)
        line += state.checked ? QStringLiteral(" [checked]") : QStringLiteral(" [unchecked]");
    lines += line;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i))
            describeIn(child, depth + 1, lines);
    }
}

} // namespace

namespace AccessibilityAudit {

QStringList problems(QQuickItem *root)
{
    QAccessible::setActive(true);
    Findings findings;
    if (root)
        walk(root, findings);
    return findings.problems;
}

QAccessibleInterface *find(QWindow *window, QAccessible::Role role, const QString &name)
{
    QAccessible::setActive(true);
    QAccessibleInterface *top = window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    return top ? findIn(top, role, name, 0) : nullptr;
}

bool perform(QAccessibleInterface *element, const QString &action)
{
    QAccessibleActionInterface *actions = element ? element->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

QStringList describe(QWindow *window)
{
    QAccessible::setActive(true);
    QStringList lines;
    if (QAccessibleInterface *top =
            window ? QAccessible::queryAccessibleInterface(window) : nullptr)
        describeIn(top, 0, lines);
    return lines;
}

} // namespace AccessibilityAudit
