// Renders the export dialog with five captures listed and one previewed, for
// review: export_dialog_preview <png file>. Run under a display (Xvfb) or the
// offscreen platform.
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "Dialog_ImagesOutPut.h"
#include "scene_photos.h"

// Saves each generated photo to a temporary folder, adds its path to the dialog, clicks the second
// row and writes a grab of the window to argv[1]. Exit code 2 means the argument is missing, 1
// that the picture could not be written. The folder is declared before the dialog, so it is
// removed only after the dialog is gone.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: export_dialog_preview <png file>\n");
        return 2;
    }
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/OutPut");
    QDir().mkpath(folder);

    Dialog_ImagesOutPut dialog(nullptr, folder, 0);
    dialog.SetOpener([](const QString&) {});
    const double angles[] = {0.0, 4.0, -3.0, 8.0, -6.0};
    for (int i = 0; i < 5; ++i) {
        // The names end in 10 to 14, so the five files stay distinct.
        const QString file =
            folder +
            QStringLiteral("/IMG_20261216_1030%1.jpg").arg(i + 10, 2, 10, QLatin1Char('0'));
        const QImage photo = i == 3 ? cardPhoto(640, 480, angles[i]).image
                                    : documentPhoto(640, 480, 300, 400, angles[i]).image;
        photo.save(file, "JPG", 90);
        dialog.AddFile(file);
    }
    dialog.show();
    // The events run before the row is located, so that the list is laid out when its rectangle is
    // asked for.
    QApplication::processEvents();

    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("pQlist_Files"));
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QApplication::processEvents();

    if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
