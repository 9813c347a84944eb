/*
 * Defines the category objects that the header declares for the logging macros; the strings are
 * the names that filter rules match, so "vellora.*=false" reaches all of them.
 */
#include "LogCategories.h"

Q_LOGGING_CATEGORY(lcCamera, "vellora.camera")
Q_LOGGING_CATEGORY(lcViceCamera, "vellora.vicecamera")
Q_LOGGING_CATEGORY(lcImaging, "vellora.imaging")
Q_LOGGING_CATEGORY(lcQr, "vellora.qr")
Q_LOGGING_CATEGORY(lcFace, "vellora.face")
Q_LOGGING_CATEGORY(lcPipeline, "vellora.pipeline")
Q_LOGGING_CATEGORY(lcSaving, "vellora.saving")
Q_LOGGING_CATEGORY(lcExport, "vellora.export")
Q_LOGGING_CATEGORY(lcModes, "vellora.modes")
Q_LOGGING_CATEGORY(lcImageList, "vellora.imagelist")
Q_LOGGING_CATEGORY(lcWindow, "vellora.window")
Q_LOGGING_CATEGORY(lcExtSocket, "vellora.extsocket")
