// The "About" message: program name, brand and the version reported by the
// image-processing library found in the program directory.
#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

class AboutBox {
    Q_DECLARE_TR_FUNCTIONS(AboutBox)

public:
    // Rich text of the message; an empty version reads "not available".
    static QString text(const QString& productName, const QString& brand,
                        const QString& imageLibraryVersion);

    // The image library's version with one decimal ("0.9"); empty when
    // <programDir>/ZELK_ImageProcessingMod is missing or lacks the call.
    static QString imageLibraryVersion(const QString& programDir);

    static void show(QWidget* parent, const QString& productName, const QString& brand,
                     const QString& programDir);
};
