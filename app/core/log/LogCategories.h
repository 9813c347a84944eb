// The program's logging categories, one per area. Messages keep their
// texts; a category can be silenced or turned up with QT_LOGGING_RULES,
// e.g. "vellora.camera.debug=false".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCamera)      // the cameras and the live previews
Q_DECLARE_LOGGING_CATEGORY(lcViceCamera)  // the second camera in the window
Q_DECLARE_LOGGING_CATEGORY(lcImaging)     // the image-processing binding
Q_DECLARE_LOGGING_CATEGORY(lcQr)          // both QR readers
Q_DECLARE_LOGGING_CATEGORY(lcFace)        // face comparison
Q_DECLARE_LOGGING_CATEGORY(lcPipeline)    // processing of captures
Q_DECLARE_LOGGING_CATEGORY(lcSaving)      // naming, writing, the save pipeline
Q_DECLARE_LOGGING_CATEGORY(lcExport)      // PDF / Word export and OCR copies
Q_DECLARE_LOGGING_CATEGORY(lcModes)       // the mode bar
Q_DECLARE_LOGGING_CATEGORY(lcImageList)   // the image list
Q_DECLARE_LOGGING_CATEGORY(lcWindow)      // the main window
Q_DECLARE_LOGGING_CATEGORY(lcExtSocket)   // the companion-tool socket
