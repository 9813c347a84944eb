/*
 * Stateless tests on key events and widgets that let a caller decide whether a key is a window
 * command or typing.
 */
#include "CaptureKeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace CaptureKeys {

bool isCaptureKey(const QKeyEvent& event) {
    // The main Enter key arrives as Key_Return and does not match. Space matches with any
    // modifiers.
    return event.key() == Qt::Key_Space ||
           (event.key() == Qt::Key_Enter && (event.modifiers() & Qt::KeypadModifier));
}

bool isCopyKey(const QKeyEvent& event) {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+C is not a copy.
    return event.modifiers() == Qt::ControlModifier && event.key() == Qt::Key_C;
}

bool typesText(const QWidget* widget) {
    if (widget == nullptr) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    // QPlainTextEdit does not derive from QTextEdit, so it needs its own test.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    // The viewport of a text box gets the events of its box.
    if (widget->parentWidget() && qobject_cast<const QTextEdit*>(widget->parentWidget()))
        return typesText(widget->parentWidget());
    // Buttons, lists and other widgets do not type.
    return false;
}

}  // namespace CaptureKeys
