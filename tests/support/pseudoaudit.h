// Reads every text a scene shows or tells a screen reader, for the pseudo-language test.
#pragma once

#include <QStringList>

class QQuickItem;

namespace PseudoAudit {

// One line per shown text that is not in the pseudo language (its letters outside the marks
// PseudoTranslator puts around translations), unless it is one of the data words (names of
// fixture apps, paths, addresses: what no translation touches), and per text item whose text
// does not fit: wider or taller than the item, or past the window's edge, or elided by an item
// that does not elide on purpose. Covers the items under root, the popups of its window and
// the accessible names and descriptions of both. Empty when all is well.
QStringList problems(QQuickItem *root, const QStringList &dataWords);

// The text with every marked translation taken out: what is left must be data.
QString untranslatedPart(const QString &text);

} // namespace PseudoAudit
