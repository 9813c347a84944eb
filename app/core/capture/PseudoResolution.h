// The enlarged resolution some document cameras are offered with: the camera
// runs at its largest real resolution and saved captures are stretched to a
// larger listed size.
#pragma once

#include <QSize>
#include <QString>

namespace PseudoResolution {

struct Sizes {
    QSize listed;   // shown in the resolution list
    QSize capture;  // the resolution the camera really runs at
};

// The enlarged and capture sizes for a device whose largest resolution is
// `largest`; false for a device without one (the caller keeps what it had).
bool forLargestResolution(QSize largest, Sizes* sizes);

// "width*height", as the resolution list shows a size.
QString text(QSize size);

// Parses "width*height"; false when the text holds no "*" after its first
// character or either number is not positive.
bool parse(const QString& text, QSize* size);

}  // namespace PseudoResolution
