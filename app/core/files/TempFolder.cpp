// The temporary folder of one program run.
#include "TempFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include "ImageNaming.h"

QString TempFolder::defaultParent() {
    return QDir::tempPath();
}

TempFolder TempFolder::setUp(const QString& parent) {
    const QString base = parent.isEmpty() ? defaultParent() : parent;
    // mkpath also succeeds when base already exists. On failure the returned record has an empty
    // folder, which is how a caller can tell.
    if (!QDir().mkpath(base)) return TempFolder();
    // A new name each time, created with mode 0700; it stays until remove().
    QTemporaryDir made(CImageNaming::joinPath(base, QStringLiteral("vellora-XXXXXX")));
    if (!made.isValid()) return TempFolder();
    // Without this the destructor of made would delete the new folder as setUp returns, and the
    // paths filled in below would lead nowhere.
    made.setAutoRemove(false);
    const QString folder = made.path();
    TempFolder t;
    t.folder = folder;
    t.bookFront = CImageNaming::joinPath(folder, QStringLiteral("bf.zetp"));
    t.bookBack = CImageNaming::joinPath(folder, QStringLiteral("bb.zetp"));
    t.cardFront = CImageNaming::joinPath(folder, QStringLiteral("if.zetp"));
    t.cardBack = CImageNaming::joinPath(folder, QStringLiteral("ib.zetp"));
    t.cardFace = CImageNaming::joinPath(folder, QStringLiteral("ifc.zetp"));
    t.exchange = CImageNaming::joinPath(folder, QStringLiteral("extmp.zetp"));
    return t;
}

void TempFolder::remove() const {
    // QDir takes an empty path as the current directory, so without this check a record from a
    // failed setUp would wipe the working directory.
    if (folder.isEmpty()) return;
    QDir(folder).removeRecursively();
}
