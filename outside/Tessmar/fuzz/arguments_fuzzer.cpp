// libFuzzer target for Tessmar's command line: the bytes, split at zero
// bytes, are the arguments. Any arguments give options or a usage error,
// never a crash; the paths of the images are their texts decoded, and a
// decoded path survives being encoded and decoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ocr_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QStringList arguments;
    for (const QByteArray& part : bytes.split('\0')) arguments << QString::fromLocal8Bit(part);

    const tessmar::ParseResult result = tessmar::parseArguments(arguments);
    if (!result.options && result.error.isEmpty()) std::abort();
    if (result.options) {
        for (const tessmar::ImageJob& job : result.options->images) {
            if (!job.decodeError.isEmpty()) continue;
            if (!job.copyText.isEmpty() && tessmar::decodeBase64Path(job.copyText) != job.copyPath)
                std::abort();
            if (job.hasSource && !job.sourceText.isEmpty() &&
                tessmar::decodeBase64Path(job.sourceText) != job.sourcePath) {
                std::abort();
            }
        }
    }
    // A decoded path, encoded as the main program does, decodes to itself.
    for (const QString& text : arguments) {
        const std::optional<QString> path = tessmar::decodeBase64Path(text);
        if (path && tessmar::decodeBase64Path(tessmar::encodeBase64Path(*path)) != path)
            std::abort();
    }
    return 0;
}
