/*
 * Checks the output places, starts one RecognitionRun and takes the images in order, writing each
 * text to a new file. The PDF, if one is asked for, is handed to each recognition and finished
 * after the loop. A failure during the set-up ends the run at once, while a failed image is
 * counted and the loop goes on.
 */
#include "headless.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "recognition_run.h"
#include "searchable_pdf.h"
#include "text_output.h"

namespace tessmar {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tessmar::Headless", text);
}

void message(const QString& text) {
    std::fprintf(stderr, "Tessmar: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

int runHeadless(const Options& options) {
    if (!QDir().mkpath(options.textDir)) {
        message(tr("cannot create the text folder %1").arg(options.textDir));
        return 1;
    }
    if (!options.pdfPath.isEmpty()) {
        const QFileInfo pdf(options.pdfPath);
        // Checked before the recognition, so that a taken name is reported before any image is
        // worked on.
        if (pdf.exists()) {
            message(tr("%1 already exists; it is not overwritten").arg(options.pdfPath));
            return 1;
        }
        if (!pdf.absoluteDir().exists()) {
            message(tr("the folder of %1 does not exist").arg(options.pdfPath));
            return 1;
        }
    }
    RecognitionRun run(options.language);
    QString error;
    if (!run.start(&error)) {
        message(error);
        return 1;
    }
    std::unique_ptr<SearchablePdf> pdf;
    if (!options.pdfPath.isEmpty()) {
        pdf = std::make_unique<SearchablePdf>();
        // The data path comes from the run's engine, so this has to follow a successful start.
        if (!pdf->begin(QFileInfo(options.pdfPath).absolutePath(), run.engine().dataPath(),
                        QFileInfo(options.pdfPath).completeBaseName(), &error)) {
            message(error);
            return 1;
        }
    }
    int failures = 0;
    const int count = static_cast<int>(options.images.size());
    for (int i = 0; i < count; ++i) {
        // Without --pdf the pointer passed here is null.
        const ImageOutcome outcome = run.recognise(options.images[i], pdf.get());
        const QString label = tr("image %1 of %2 (%3)").arg(i + 1).arg(count).arg(outcome.name);
        if (!outcome.notice.isEmpty()) message(tr("%1: %2").arg(label, outcome.notice));
        if (!outcome.ok) {
            message(tr("%1: not recognised: %2").arg(label, outcome.error));
            ++failures;
            continue;
        }
        const QString written =
            writeNewTextFile(options.textDir, outcome.name, outcome.text, &error);
        // An empty name is the sign of failure; error then holds the reason.
        if (written.isEmpty()) {
            message(tr("%1: %2").arg(label, error));
            ++failures;
        }
    }
    if (pdf) {
        // The order matters: the PDF is moved to its final name only if finish succeeded, and
        // error belongs to whichever step failed.
        if (!pdf->finish(&error) || !pdf->moveToNew(options.pdfPath, &error)) {
            message(tr("searchable PDF: %1").arg(error));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace tessmar
