// One export of the dialog, run on a thread of its own so the window keeps
// responding while the images are prepared and the converter writes the
// document. It only converts and reports codes; the dialog writes the log
// entries and opens the result on the GUI thread.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

struct ExportRequest {
    int mode = 0;             // 0 PDF, 1 Word
    QStringList files;        // the images, in page order
    QList<int> quarterTurns;  // per image: quarter turns to the left (absent: 0)
    QString outputPath;       // the document to write
    QString tempFolder;       // where a PDF export puts its temporary JPEG files
    QString libraryDir;       // where the converters are (empty: program directory)
    QDateTime started;        // names the temporary JPEG files
};

struct ExportOutcome {
    int loadResult = 0;     // CJpegProcess::Load: 1, or a negative code
    int result = -1;        // the converter's result, or -1
    QStringList tempFiles;  // the temporary JPEG paths handed to a PDF export
};

class ExportWorker : public QThread {
    Q_OBJECT
public:
    explicit ExportWorker(ExportRequest request, QObject* parent = nullptr);

    // Valid once the thread has finished.
    const ExportOutcome& outcome() const { return outcome_; }

    // The temporary JPEG of entry `index`: the folder + "/" + the start time
    // as "yyyy_MM_dd_hh_mm_ss" + the index + ".jpg".
    static QString TempJpegPath(const QString& folder, const QDateTime& started, int index);

    // The image turned by `quarterTurns` quarters to the left (any count;
    // whole turns drop out).
    static QImage TurnedLeft(const QImage& image, int quarterTurns);

signals:
    // `done` of `total` steps; total 0 means the converter is busy.
    void progress(int done, int total);

protected:
    void run() override;

private:
    void prepareJpegs();
    QStringList turnedCopies(const QString& folder);
    int quarterTurns(int index) const;

    ExportRequest request_;
    ExportOutcome outcome_;
};
