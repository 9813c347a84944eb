// The program's settings record: built-in defaults, the keys they are stored
// under in "Vellora.ini", and the run-time-only fields.
#pragma once

#include <QString>

struct AppConfig {
    QString productName = QStringLiteral("Kestrava");
    QString brand = QStringLiteral("Tolvan");
    QString baseDir = defaultBaseDir();
    QString mainCamera = QStringLiteral("Document Camera");
    QString subCamera = QStringLiteral("Sub Camera");
    int mainResWidth = 3264;
    int mainResHeight = 2448;
    int subResWidth = 800;
    int subResHeight = 600;
    // USB "vendor:product" pairs (hexadecimal, comma separated) of the
    // supported secondary cameras; the demo's face camera is among them.
    // Read, never written.
    QString viceIds = QStringLiteral("2b7e:f0ce");
    int mainCompress = 0;
    int subCompress = 0;
    int wmType = 0;
    QString wmContent = QStringLiteral("Tolvan");
    int wmPosition = 0;
    int wmColorR = 255;
    int wmColorG = 0;
    int wmColorB = 0;
    int wmOpacity = 80;
    int wmWidth = 100;
    int wmHeight = 100;
    int wmFontSize = 50;
    QString wmImgPath;
    int imageType = 0;
    int nameType = 0;
    QString namePrefix = QStringLiteral("IMG");
    int jpgRate = 90;
    int docRotateAngle = 0;
    // 1: the sheet tab reads QR codes with zbar and, where zbar finds none,
    // with zxing; 0 (and anything else): zbar alone. Read, never written.
    int qrSecondReader = 0;
    // Hands-free capture in the document and the book tab: 1 on, 0 off. The
    // settle time is how long the picture must hold still before it is
    // taken, in milliseconds.
    int autoCaptureDoc = 0;
    int autoCaptureBook = 0;
    int autoCaptureSettleMs = 700;
    bool rememberLastSelection = true;
    bool firstStart = true;
    bool extendedModeBar = false;
    bool offerPseudoResolution = true;
    bool pseudoResolutionActive = false;
    QString pseudoResolutionDevice = QStringLiteral("SPCA2688 AV Camera");
    int pseudoResWidth = 4472;
    int pseudoResHeight = 3354;
    int pseudoCaptureWidth = 3840;
    int pseudoCaptureHeight = 2880;

    // The built-in output folder and its fallback: <home>/OutPut/ and
    // <Pictures>/OutPut/.
    static QString defaultBaseDir();
    static QString fallbackBaseDir();
};

// Entry of the four-entry rotation list for a stored angle: 0, 90, 180, 270
// map to entries 0..3, anything else to entry 0.
int rotationEntryForAngle(int degrees);
int angleForRotationEntry(int entry);
