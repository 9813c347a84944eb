// Names of saved images: the namer of the scanning modes, the image formats
// and their extensions, cleaning of texts used as file names, and the check
// of the output folder that precedes every save.
#pragma once

#include <QDateTime>
#include <QPair>
#include <QString>

#include <functional>

struct AppConfig;

class CImageNaming {
public:
    using Clock = std::function<QDateTime()>;

    CImageNaming();

    // 1 date and time, 2 running number, 3 date and running number.
    void setRule(int rule) { rule_ = rule; }
    int rule() const { return rule_; }
    // A prefix that could lead out of the folder is cleaned (SafeNamePrefix).
    void setPrefix(const QString& prefix);
    const QString& prefix() const { return prefix_; }
    int counter() const { return counter_; }
    int pageCounter() const { return pageCounter_; }
    // Replaces the local clock (tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Takes prefix and rule from the settings (naming type 0 → rule 1,
    // 1 → rule 2, anything else → rule 3).
    void takeSettings(const AppConfig& config);

    // Full path of a new single image in directory; never the path of an
    // existing file.
    QString NextName(const QString& directory, int imageType);
    // Front ("...Up") and back ("...Down") of one identity card: one name
    // that is free for both sides.
    QPair<QString, QString> NextSidePair(const QString& directory, int imageType);
    // Left and right page of a book: <prefix><number>_LEFT / _RIGHT.
    QPair<QString, QString> NextPagePair(const QString& directory, int imageType);

    static int ruleForNamingType(int namingType);
    // ".bmp", ".jpg", ".png", ".gif", ".tif"; ".jpg" for an unknown type.
    static QString extensionFor(int imageType);
    // Format name given to the image writer of saved images: "BMP", "JPG",
    // "PNG", "JPG" (GIF names hold JPEG data), "TIF"; "JPG" otherwise.
    static const char* writerFormatFor(int imageType);
    // directory + name + extension with one separator between them.
    static QString joinPath(const QString& directory, const QString& fileName);

private:
    // The saver also counts the names of files still being written as taken.
    friend class CaptureSaver;
    using TakenCheck = std::function<bool(const QString&)>;
    void setTakenCheck(TakenCheck check) { taken_ = std::move(check); }
    bool taken(const QString& path) const;

    QString stamp(const char* pattern) const;
    QString numbered(int value) const;

    int rule_ = 2;
    QString prefix_ = QStringLiteral("IMG");
    int counter_ = 0;
    int pageCounter_ = 0;
    int step_ = 1;
    Clock clock_;
    TakenCheck taken_;  // unset: a path is taken when something exists there
};

// Longest file name, in bytes of the file-name encoding, that the file
// systems of the output folder take.
constexpr int kMaxFileNameBytes = 255;

// The longest leading part of stem that, followed by tail, still makes a
// file name of at most kMaxFileNameBytes; cut between characters, never
// inside one.
QString FittingStem(const QString& stem, const QString& tail);

// Replaces each of / \ ? . * | : < > by "_".
QString SanitizeName(const QString& text);

// A name prefix keeps every name inside its folder: no "/", "\", ".." or
// NUL in it.
bool IsSafeNamePrefix(const QString& prefix);
// The prefix itself when it is safe; otherwise cleaned with SanitizeName
// (and NUL replaced by "_"), so that "../x" becomes "___x".
QString SafeNamePrefix(const QString& prefix);

// Makes the output folder of the settings ready for a save: created again
// (one level) when it is missing. False, with the reason in *reason (may be
// null), when it is unset, cannot be created, is not a folder or cannot be
// written into. The settings are never changed: a save goes to the folder
// the operator chose or nowhere.
bool EnsureOutputFolder(const AppConfig& config, QString* reason = nullptr);
