// The keys the window answers wherever its focus is: Space and the keypad's
// Enter take a photo, Ctrl+C copies the selected image-list entries. Only a
// field the operator types into keeps Space and Enter for itself.
#pragma once

class QKeyEvent;
class QWidget;

namespace CaptureKeys {

bool isCaptureKey(const QKeyEvent& event);
bool isCopyKey(const QKeyEvent& event);
// True for an editable text field (line edit, text box, spin box, editable
// combo box): there the keys type.
bool typesText(const QWidget* widget);

}  // namespace CaptureKeys
