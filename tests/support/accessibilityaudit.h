// Audits a Qt Quick scene for screen readers, and finds its controls as they see them.
#pragma once

#include <QAccessible>
#include <QStringList>

class QQuickItem;
class QWindow;

namespace AccessibilityAudit {

// One line per control under root (visible items only) that a screen reader could not announce
// or act on: a mouse area, a tap handler, a button, a check box or an editable text without an
// accessible role, or whose role carries no name. Empty when every control is usable.
QStringList problems(QQuickItem *root);

// The first element of the window's accessible tree that is shown (neither invisible nor
// offscreen), has the role and exactly the name; nullptr when there is none. The interface
// belongs to Qt's accessibility cache: do not delete it.
QAccessibleInterface *find(QWindow *window, QAccessible::Role role, const QString &name);

// Does to the element what assistive technology does: the named action (for instance
// QAccessibleActionInterface::pressAction()) when the element offers it. False when it does not.
bool perform(QAccessibleInterface *element, const QString &action);

// The shown part of the window's accessible tree, one "role name" line per element, indented by
// depth: what a failure message shows instead of a bare "not found".
QStringList describe(QWindow *window);

} // namespace AccessibilityAudit
