// Title bar, language menu, restart and about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "AboutBox.h"
#include "Language.h"
#include "LanguageMenu.h"
#include "TitleBar.h"
#include "VelloraResources.h"
#include "qt_test_support.h"

namespace {

// Lists the layout's items in index order. Spacers and nested layouts have no object name, so they
// appear as placeholders, and a nested layout is not descended into. The widget must already have
// a layout, because the pointer is used unchecked.
QStringList layoutNames(const QWidget& widget) {
    QStringList names;
    QLayout* layout = widget.layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() != nullptr)
            names << item->widget()->objectName();
        else if (item->spacerItem() != nullptr)
            names << QStringLiteral("<spacer>");
        else
            names << QStringLiteral("<other>");
    }
    return names;
}

// Keeps the per-user settings of one test inside a temporary folder and puts
// the usual location back afterwards.
class TempUserSettings {
public:
    // The old value is read in the initialiser list, before the body overwrites it. qgetenv
    // returns an empty array both for an unset variable and for an empty one, so had_ records
    // which of the two the destructor has to restore.
    TempUserSettings()
        : saved_(qgetenv("XDG_CONFIG_HOME")), had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
        // QSettings may have worked out its default location earlier in the process, so changing
        // the variable alone is not enough. The new path applies only to QSettings objects created
        // afterwards, so a test builds this guard before it touches the settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    ~TempUserSettings() {
        if (had_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        // This has to follow the restoring of the variable: on Linux GenericConfigLocation is
        // derived from XDG_CONFIG_HOME, and asking earlier would return the temporary folder,
        // which disappears with dir_.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    bool valid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
    bool had_;
};

}  // namespace

TEST(TitleBar, WidgetsLeftToRightAndButtonsWithoutKeyboard) {
    testApplication();
    VelloraResources::Init();
    TitleBar bar;
    EXPECT_EQ(bar.objectName(), "pQWidget_Title");
    EXPECT_TRUE(bar.testAttribute(Qt::WA_StyledBackground));
    EXPECT_FALSE(bar.styleSheet().isEmpty());
    EXPECT_EQ(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The whole list is compared, so an added, missing or moved item fails, as does a spacer that
    // no longer separates the name from the buttons.
    EXPECT_EQ(layoutNames(bar),
              QStringList({"pImg_SoftWare", "pLbl_SoftWareName_Title", "<spacer>", "pBtn_Languages",
                           "pBtn_About", "pBtn_Min", "pBtn_Max", "pBtn_Close"}));

    bar.setProductName(QStringLiteral("Kestrava"));
    EXPECT_EQ(bar.nameLabel()->text(), "Kestrava");

    const struct {
        QPushButton* button;
        const char* name;
        const char* toolTip;
    } rows[] = {
        {bar.languagesButton(), "pBtn_Languages", "Language"},
        {bar.aboutButton(), "pBtn_About", "About"},
        {bar.minimizeButton(), "pBtn_Min", "Minimize"},
        {bar.maximizeButton(), "pBtn_Max", "Maximize"},
        {bar.closeButton(), "pBtn_Close", "Close"},
    };
    // Text is checked along with the shortcut because a QPushButton takes a shortcut from an
    // ampersand in its text. NoFocus keeps both Tab and a click from moving the focus to the
    // button.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.button->objectName(), row.name);
        EXPECT_TRUE(row.button->text().isEmpty());
        EXPECT_TRUE(row.button->shortcut().isEmpty());
        EXPECT_EQ(row.button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(row.button->toolTip(), row.toolTip);
        EXPECT_EQ(row.button->cursor().shape(), Qt::PointingHandCursor);
    }
}

// The button shows the restore picture and tool tip while maximised, and
// exactly its former look afterwards.
TEST(TitleBar, MaximizedLookSwitchesPictureAndToolTip) {
    testApplication();
    VelloraResources::Init();
    TitleBar bar;
    bar.resize(1100, 30);
    QPushButton* max = bar.maximizeButton();
    // grab() renders the button without showing the bar. The size is set beforehand and stays the
    // same, so later grabs can be compared with this one pixel by pixel.
    const QImage normal = max->grab().toImage();

    bar.setMaximizedLook(true);
    EXPECT_TRUE(bar.maximizedLook());
    EXPECT_EQ(max->toolTip(), "Restore");
    EXPECT_NE(max->grab().toImage(), normal);

    bar.setMaximizedLook(false);
    EXPECT_FALSE(bar.maximizedLook());
    EXPECT_EQ(max->toolTip(), "Maximize");
    EXPECT_EQ(max->grab().toImage(), normal);
}

TEST(LanguageMenu, NineLanguagesInOrderEachEmittingItsValue) {
    testApplication();
    TempUserSettings settings;
    ASSERT_TRUE(settings.valid());
    const char* expected[][2] = {
        {"中文", "SChina"},
        {"繁體", "TrdChina"},
        {"English", "English"},
        {"Français", "French"},
        {"Deutsch", "German"},
        {"Español", "Spanish"},
        {"lingua italiana", "Italian"},
        {"日本語", "Japanese"},
        {"русский", "Russian"},
    };
    const auto& table = LanguageMenu::choices();
    LanguageMenu menu;
    EXPECT_EQ(menu.objectName(), "pQmenu_Languate");
    const QList<QAction*> actions = menu.actions();
    // Stops the test here on a wrong count, since the loop below indexes the actions up to 8.
    ASSERT_EQ(actions.size(), 9);

    QStringList emitted;
    QObject::connect(&menu, &LanguageMenu::languageChosen,
                     [&emitted](const QString& value) { emitted << value; });
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(expected[i][1]);
        EXPECT_STREQ(table[i].text, expected[i][0]);
        EXPECT_STREQ(table[i].value, expected[i][1]);
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i][0]));
        EXPECT_EQ(actions[i]->data().toString(), expected[i][1]);
        actions[i]->trigger();
        // The direct connection delivers the value during trigger(), so no event loop is needed.
        // Requiring exactly i + 1 entries catches both a missing and a doubled signal.
        ASSERT_EQ(emitted.size(), i + 1);
        EXPECT_EQ(emitted.last(), expected[i][1]);
    }
}

// The stored language is the checked entry; nothing stored means English.
TEST(LanguageMenu, ChecksTheStoredLanguage) {
    testApplication();
    TempUserSettings settings;
    ASSERT_TRUE(settings.valid());
    const struct {
        const char* stored;
        const char* checked;
    } rows[] = {
        {"", "English"}, {"German", "German"}, {"SChina", "SChina"}, {"Russian", "Russian"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        // Stored before the menu is built, and a new menu is built for each row, so the check
        // covers what the constructor reads. Each row replaces the value of the one before.
        Language::store(row.stored);
        LanguageMenu menu;
        QStringList checked;
        for (QAction* action : menu.actions()) {
            EXPECT_TRUE(action->isCheckable());
            if (action->isChecked()) checked << action->data().toString();
        }
        // Comparing the complete list also proves that no second entry is checked.
        EXPECT_EQ(checked, QStringList{row.checked});
    }
}

// The expected point lies 160 left of the window's right end and 30 below its top: for the second
// window 200 + 1280 - 160 = 1320 and 150 + 30 = 180. The height plays no part, and negative window
// positions follow the same sum.
TEST(LanguageMenu, OpensUnderTheRightEndOfTheTitleBar) {
    EXPECT_EQ(LanguageMenu::popupPosition(QRect(0, 0, 1100, 700)), QPoint(940, 30));
    EXPECT_EQ(LanguageMenu::popupPosition(QRect(200, 150, 1280, 800)), QPoint(1320, 180));
    EXPECT_EQ(LanguageMenu::popupPosition(QRect(-40, -10, 900, 600)), QPoint(700, 20));
}

// The program is started again without any of the arguments of this run.
TEST(Restart, StartsTheProgramWithoutArguments) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath("arguments");
    // The probe learns its output file through the inherited environment, because passing it as an
    // argument would spoil the very thing being tested. The variable can be removed once the
    // process has started, as the child has its own copy.
    qputenv("RESTART_PROBE_FILE", QFile::encodeName(record));
    ASSERT_TRUE(Restart::restartDetached(RESTART_PROBE_PATH));
    qunsetenv("RESTART_PROBE_FILE");

    // A detached process cannot be waited for, so the file is polled every 20 ms for up to 5
    // seconds. If it never appears, opening it below fails with the message.
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(record) && clock.elapsed() < 5000) QThread::msleep(20);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the probe did not run";
    EXPECT_EQ(file.readAll().trimmed(), "0");
}

TEST(Restart, MissingProgramFails) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(Restart::restartDetached(dir.filePath("no-such-program")));
}

TEST(AboutBox, TextNamesProductBrandAndLibraryVersion) {
    const QString text = AboutBox::text("Kestrava", "Tolvan", "0.9");
    EXPECT_TRUE(text.contains("Kestrava")) << text.toStdString();
    EXPECT_TRUE(text.contains("Tolvan")) << text.toStdString();
    EXPECT_TRUE(text.contains("Image processing library: 0.9")) << text.toStdString();

    // An empty version is the "no library" case and must give a readable phrase instead of a blank
    // after the colon.
    const QString missing = AboutBox::text("Kestrava", "Tolvan", "");
    EXPECT_TRUE(missing.contains("Image processing library: not available"))
        << missing.toStdString();
}

TEST(AboutBox, VersionOfTheImageLibraryInTheProgramDirectory) {
#ifdef IMAGE_LIBRARY_DIR
    // The expected number belongs to the library found in that directory and has to change
    // together with it. Builds that do not define the directory report the test as skipped, not as
    // passed.
    EXPECT_EQ(AboutBox::imageLibraryVersion(IMAGE_LIBRARY_DIR), "0.9");
#else
    GTEST_SKIP() << "the image library is not part of this build";
#endif
}

TEST(AboutBox, NoVersionWithoutTheLibrary) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // A directory without the library yields an empty string, which is the value AboutBox::text
    // turns into "not available".
    EXPECT_EQ(AboutBox::imageLibraryVersion(empty.path()), "");
}
