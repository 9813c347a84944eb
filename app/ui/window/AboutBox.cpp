/*
 * Builds and shows the About message. show() asks the image library for its version, passes the
 * answer to text() and opens a modal box with the result; an empty string carries any failure to
 * read the version from one to the other.
 */
#include "AboutBox.h"

#include <QLibrary>
#include <QMessageBox>

#include "LibrarySymbol.h"
#include "LogCategories.h"
#include "ZELK_ImageProcessingMod.h"
#include "vellora/library_name.h"

QString AboutBox::text(const QString& productName, const QString& brand,
                       const QString& imageLibraryVersion) {
    const QString version =
        imageLibraryVersion.isEmpty() ? tr("not available") : imageLibraryVersion.toHtmlEscaped();
    // The message is rich text, so the inserted names are escaped. Passing all three to one arg()
    // call fills them in a single pass, so a "%2" inside a product name stays as it is.
    return QStringLiteral(
               "<p><span style=\"font-size:16pt; font-weight:bold;\">%1</span></p>"
               "<p>%2</p>"
               "<p>%3</p>")
        .arg(productName.toHtmlEscaped(), brand.toHtmlEscaped(),
             tr("Image processing library: %1").arg(version));
}

QString AboutBox::imageLibraryVersion(const QString& programDir) {
    using VersionFn = decltype(&ZELK_GetVersionInformation);
    const QString path =
        programDir + QLatin1Char('/') +
        QString::fromStdString(vellora::libraryFileName("ZELK_ImageProcessingMod"));
    // A handle of its own: the processing binding may hold the same library,
    // and dropping this handle leaves its reference alone.
    QLibrary library(path);
    // A library that cannot be loaded is no error here: the empty string becomes "not available"
    // in text().
    if (!library.load()) return QString();
    VersionFn version = nullptr;
    if (!ResolveSymbol(library, "ZELK_GetVersionInformation", version, lcWindow()))
        return QString();
    // Fixed notation with one decimal: 1 reads "1.0".
    return QString::number(static_cast<double>(version()), 'f', 1);
}

void AboutBox::show(QWidget* parent, const QString& productName, const QString& brand,
                    const QString& programDir) {
    QMessageBox::about(parent, tr("About"),
                       text(productName, brand, imageLibraryVersion(programDir)));
}
