// The recognition of the images handed over, one after another: which file
// of each pair is read, the engine, and the optional searchable PDF. Shared
// by the window (in its worker thread) and the headless mode.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

#include "ocr_arguments.h"
#include "ocr_engine.h"

namespace tessmar {

struct ImageOutcome {
    bool ok = false;
    bool cancelled = false;
    bool usedCopy = false;  // the original could not be read
    QString usedPath;       // the file recognised
    QString name;           // the original's base name (the copy's without one)
    QString notice;         // why the copy was read instead of the original
    QString text;
    int meanConfidence = 0;
    QString error;  // why nothing was recognised
};

// The file base name a job's text is named after.
QString jobName(const ImageJob& job);

class RecognitionRun {
public:
    explicit RecognitionRun(QString language) : language_(std::move(language)) {}

    // Loads the language data; false with a message when it is missing.
    bool start(QString* error);
    OcrEngine& engine() { return engine_; }

    // Recognises one job: the original when it can be read, else the copy.
    ImageOutcome recognise(const ImageJob& job, SearchablePdf* pdf,
                           const std::function<void(int)>& progress = {},
                           const std::atomic<bool>* cancel = nullptr);

private:
    QString language_;
    OcrEngine engine_;
};

}  // namespace tessmar
