// The probe write behind every output-folder check.
#include "WritableFolder.h"

#include <QFileInfo>
#include <QTemporaryFile>

bool CanWriteInto(const QString& folder, QString* reason) {
    QString scratch;
    // Binding to a local string when reason is null lets the code below set why without checking.
    QString& why = reason ? *reason : scratch;
    if (!QFileInfo(folder).isDir()) {
        why = QStringLiteral("not a folder");
        return false;
    }
    QTemporaryFile probe(folder + QStringLiteral("/.vellora-probe-XXXXXX"));
    if (!probe.open()) {
        why = QStringLiteral("cannot create a file in it: ") + probe.errorString();
        return false;
    }
    // write may only fill the buffer; flush hands the bytes to the system, so a full disk shows up
    // here.
    const bool written = probe.write("probe", 5) == 5 && probe.flush();
    if (!written) why = QStringLiteral("cannot write into it: ") + probe.errorString();
    probe.close();
    // After a failed write, the earlier reason is kept.
    if (!probe.remove() && written) {
        why = QStringLiteral("cannot remove a file from it: ") + probe.errorString();
        return false;
    }
    return written;
}
