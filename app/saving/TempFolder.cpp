// The program's temporary folder.
#include "TempFolder.h"

#include <QDir>

#include "ImageNaming.h"

// Builds the fixed paths of the temporary files under a tmp folder, and deletes that folder again
// on request. If the folder cannot be made, the result has every path empty, exchange included.
TempFolder TempFolder::setUp(const QString& programDir) {
    const QString base = programDir.isEmpty() ? QDir::tempPath() : programDir;
    const QString folder = CImageNaming::joinPath(base, QStringLiteral("tmp"));
    if (!QDir().mkpath(folder))
        return TempFolder();
    TempFolder t;
    t.folder = folder;
    t.bookFront = CImageNaming::joinPath(folder, QStringLiteral("bf.zetp"));
    t.bookBack = CImageNaming::joinPath(folder, QStringLiteral("bb.zetp"));
    t.cardFront = CImageNaming::joinPath(folder, QStringLiteral("if.zetp"));
    t.cardBack = CImageNaming::joinPath(folder, QStringLiteral("ib.zetp"));
    t.cardFace = CImageNaming::joinPath(folder, QStringLiteral("ifc.zetp"));
    t.exchange = CImageNaming::joinPath(base, QStringLiteral("extmp.zetp"));
    return t;
}

void TempFolder::remove(const QString& programDir) {
    // With no program directory, setUp worked under the system's temporary directory, and that
    // folder is left in place.
    if (programDir.isEmpty())
        return;
    QDir(CImageNaming::joinPath(programDir, QStringLiteral("tmp"))).removeRecursively();
}
