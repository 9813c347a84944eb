// The settings zone at the right and the binding of its image and watermark
// controls to the settings record, checked against a real "Vellora.ini".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include "ConfigStore.h"
#include "ImageSettings.h"
#include "SettingsZone.h"
#include "StyleSheet.h"
#include "VelloraResources.h"
#include "qt_test_support.h"

namespace {

// Every stored field as "name=value", so a mismatch names the field.
QStringList storedFields(const AppConfig& c) {
    QStringList out;
    // QVariant brings numbers, flags and strings into one text form. A field that is not added
    // below goes unnoticed by the tests that compare records through this list.
    const auto add = [&out](const char* name, const QVariant& value) {
        out << QString::fromLatin1(name) + '=' + value.toString();
    };
    add("mainCamera", c.mainCamera);
    add("subCamera", c.subCamera);
    add("mainResWidth", c.mainResWidth);
    add("mainResHeight", c.mainResHeight);
    add("subResWidth", c.subResWidth);
    add("subResHeight", c.subResHeight);
    add("mainCompress", c.mainCompress);
    add("subCompress", c.subCompress);
    add("wmType", c.wmType);
    add("wmContent", c.wmContent);
    add("wmPosition", c.wmPosition);
    add("wmColorR", c.wmColorR);
    add("wmColorG", c.wmColorG);
    add("wmColorB", c.wmColorB);
    add("wmOpacity", c.wmOpacity);
    add("wmWidth", c.wmWidth);
    add("wmHeight", c.wmHeight);
    add("wmFontSize", c.wmFontSize);
    add("wmImgPath", c.wmImgPath);
    add("imageType", c.imageType);
    add("firstStart", c.firstStart);
    add("nameType", c.nameType);
    add("jpgRate", c.jpgRate);
    add("docRotateAngle", c.docRotateAngle);
    add("baseDir", c.baseDir);
    add("namePrefix", c.namePrefix);
    return out;
}

// A zone bound to a record that lives in its own copy of the shipped
// settings file; saving goes through the real ConfigStore.
class Bench {
public:
    // Nothing fatal can be asserted in a constructor, so the outcome is kept in ready, which a
    // test must check before it uses the bench.
    Bench(const QString& folder, const AppConfig& start)
        : ini(folder + "/Vellora.ini"), config(start) {
        // The output folder is made before the record names it, so that the bench starts with a
        // folder that exists. As baseDir is replaced here, the bench's config differs from the
        // start record in that field.
        QDir().mkpath(folder + "/out");
        config.baseDir = folder + "/out/";
        // These lie beside the output folder and differ from it, so a reload that fell back to one
        // of them would show up as a changed baseDir.
        fallbacks = {folder + "/fallback-secondary/", folder + "/fallback-last/"};
        // QFile::copy refuses to overwrite, so each bench needs a folder of its own. It also takes
        // over the permissions of the source, which may be read-only, hence the second step. The
        // save comes last and puts the start record into the copy.
        ready = QFile::copy(QStringLiteral(VELLORA_SHIPPED_INI), ini) &&
                QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner) &&
                ConfigStore::save(config, ini) == ConfigStore::Ok;
        // The first callback writes the record to the file and the second only counts, so a test
        // can tell saving from notifying. Both hold this, so the bench must stay where it was
        // built.
        settings = std::make_unique<ImageSettings>(
            &zone, &config, [this] { EXPECT_EQ(ConfigStore::save(config, ini), ConfigStore::Ok); },
            [this] { ++notified; });
    }
    // The controls take their values before they are connected, so this first filling cannot set
    // off a handler. A later fillFromConfig() runs with the controls connected and must stay
    // silent by itself.
    void bind() {
        settings->fillFromConfig();
        settings->connectControls();
    }
    // The raw bytes show whether anything at all was written, even a change that loading would not
    // reveal. A file that cannot be opened gives an empty array.
    QByteArray bytes() const {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Loading starts from a default record and not from config, so a value that was changed but
    // not saved cannot slip into the result.
    AppConfig reload() const {
        AppConfig c;
        EXPECT_EQ(ConfigStore::load(c, ini, fallbacks), ConfigStore::Ok);
        return c;
    }

    // The order of the members matters: ini and config are set before the constructor's body uses
    // them, and settings, declared after config and zone, is destroyed before the two objects it
    // points to.
    const QString ini;
    ConfigStore::OutputFolderFallbacks fallbacks;
    AppConfig config;
    SettingsZone zone;
    std::unique_ptr<ImageSettings> settings;
    // Counts the calls of the second callback given to ImageSettings.
    int notified = 0;
    bool ready = false;
};

class SettingsZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before the first widget is built, and the tests below
        // all build a SettingsZone.
        testApplication();
        VelloraResources::Init();
        ASSERT_TRUE(dir.isValid());
    }
    // Creates the folder with its parents, so "fill/elsewhere" works in one call and asking twice
    // does no harm. The path comes back without a final slash; callers that use it as baseDir add
    // one.
    QString folder(const QString& name) const {
        const QString path = dir.path() + '/' + name;
        QDir().mkpath(path);
        return path;
    }
    // Google Test makes a new fixture for each test, so the tests share no files, and the folder
    // is removed with the fixture.
    QTemporaryDir dir;
};

// The order is kept, so that a comparison also notices entries that have changed places.
QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

TEST_F(SettingsZoneTest, LayoutTabsAndKeyControls) {
    SettingsZone zone;
    EXPECT_EQ(zone.objectName(), "pQWid_RightSetZone_Main");
    EXPECT_EQ(zone.maximumWidth(), 260);

    auto* tabs = zone.findChild<QTabWidget*>("ptabwidget_RightSetZone_Set");
    ASSERT_NE(tabs, nullptr);
    // Looking the tabs up by name and comparing with the member ties the two together: the style
    // sheet goes by the object name, the code by the pointer.
    EXPECT_EQ(tabs, zone.pTabWidget);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::East);
    EXPECT_TRUE(tabs->styleSheet().contains("#ptabwidget_RightSetZone_Set"));
    ASSERT_EQ(tabs->count(), 3);
    const QStringList texts = {"Camera", "Img Set", "Image list"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabText(i), texts[i]);
        EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;
    }

    struct ComboRow {
        const char* name;
        QStringList entries;
    };
    // The order of the entries is part of the check, because the record stores positions for
    // several of these boxes: imageType 2 means the third entry, ".PNG". The rotation is stored in
    // degrees instead, so its entry 3 stands for 270.
    const std::vector<ComboRow> combos = {
        {"pCombo_ImgFormat", {".BMP", ".JPG", ".PNG", ".GIF", ".TIF"}},
        {"pCombo_NameRule", {"Time&Date", "Index", "TimeDate&Index"}},
        {"pCombo_ImgRotate", {"0", "90", "180", "270"}},
        {"pCombo_WaterMarkPosition",
         {"Right&Down", "Left&Up", "Left&Cetner", "Left&Down", "Center&Up", "Center", "Center&Down",
          "Right&Up", "Right&Center"}},
        {"pCombo_VicePosition", {"LeftUp", "RightUp", "LeftDown", "RightDown"}},
        {"pCombo_TakePhotoTimer", {"0S", "1S", "2S", "5S", "10S", "15S", "20S", "25S", "30S"}},
    };
    for (const ComboRow& row : combos) {
        SCOPED_TRACE(row.name);
        auto* combo = zone.findChild<QComboBox*>(row.name);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(items(combo), row.entries);
        EXPECT_EQ(combo->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(zone.pCombo_ImgRotate->toolTip(), "Default rotation angle in document mode");

    // The window reaches the controls through the members; they are the named ones.
    EXPECT_EQ(zone.findChild<QComboBox*>("pCombo_Devices"), zone.pCombo_Devices);
    EXPECT_EQ(zone.findChild<QPushButton*>("pBtn_OpenDevice"), zone.pBtn_OpenDevice);
    EXPECT_EQ(zone.findChild<QCheckBox*>("pChk_OpenViceCam"), zone.pChk_OpenViceCam);
    EXPECT_EQ(zone.findChild<QCheckBox*>("pChk_MergeSubCam"), zone.pChk_MergeSubCam);
    EXPECT_EQ(zone.findChild<QLabel*>("pLbl_OutputFolder"), zone.pLbl_OutputFolder);
    EXPECT_TRUE(zone.pLbl_OutputFolder->wordWrap());
    EXPECT_NE(zone.findChild<QWidget*>("pQWid_ImageListHost"), nullptr);
    for (QSlider* s : {zone.pSlider_Brightness, zone.pSlider_Contrast, zone.pSlider_Saturation}) {
        EXPECT_EQ(s->tickPosition(), QSlider::TicksAbove) << s->objectName().toStdString();
    }
    EXPECT_EQ(zone.pSlider_JpgRate->maximum(), 100);
    EXPECT_EQ(zone.pSpin_WaterMarkHeight->maximum(), 800);
    EXPECT_EQ(zone.pSpin_WaterMarkFontSize->maximum(), 200);
    EXPECT_EQ(zone.pEdit_NamePrefix->text(), "IMG");
    EXPECT_EQ(zone.pEdit_WaterMarkContent->text(), "Pleas input watermark content");
    const std::vector<std::pair<QPushButton*, QString>> types = {
        {zone.pBtn_WaterMarkType_DateTime, "Date watermark"},
        {zone.pBtn_WaterMarkType_Text, "Text watermark"},
        {zone.pBtn_WaterMarkType_Pic, "Img Watermark"},
        {zone.pBtn_WaterMarkType_None, "No Watermark"}};
    for (const auto& t : types) {
        EXPECT_TRUE(t.first->isCheckable());
        EXPECT_EQ(t.first->text(), t.second);
    }

    // At 260 px nothing on a page asks for more width than the page has, with
    // the program's own look (the window sets it for the whole application).
    struct AppSheet {
        // This member is initialised before the constructor's body runs, so it holds the sheet
        // that was set before the program's own one replaces it.
        QString previous = qApp->styleSheet();
        AppSheet() { qApp->setStyleSheet(LoadStyleSheet(":/new/prefix1/Black_Common.css")); }
        // Restoring in the destructor also covers an ASSERT that leaves the test early; otherwise
        // the sheet would stay on the application for the tests that follow.
        ~AppSheet() { qApp->setStyleSheet(previous); }
    } programLook;
    zone.resize(260, 600);
    zone.show();
    const std::vector<std::pair<int, const char*>> pages = {{0, "pScroll_CameraSet"},
                                                            {1, "pScroll_ImgSet"}};
    for (const auto& page : pages) {
        tabs->setCurrentIndex(page.first);
        // Showing a page and laying it out go through posted events, and handling one may post
        // another, so several rounds are run before anything is measured.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // A widget can grow past the size asked for when its layout needs more, so the width is
        // checked again on each page.
        EXPECT_LE(zone.width(), 260);
        auto* scroll = zone.findChild<QScrollArea*>(page.second);
        ASSERT_NE(scroll, nullptr) << page.second;
        // If the content's least width were larger than the viewport, part of the page would lie
        // outside the visible area.
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width())
            << page.second;
    }
}

TEST_F(SettingsZoneTest, FillingShowsTheRecordAndWritesNothing) {
    Bench bench(folder("fill"), AppConfig());
    ASSERT_TRUE(bench.ready);
    // Binding first means that the controls are already connected when the record is filled in
    // again below, which is the case that could write by mistake.
    bench.bind();
    const QByteArray before = bench.bytes();

    // The record is changed in memory only, so the file still holds the start values and a save
    // during the filling would alter its bytes. The values differ from those the controls show by
    // then, so that they really have to move.
    AppConfig& c = bench.config;
    c.imageType = 3;
    c.nameType = 2;
    c.namePrefix = "Scan_";
    c.jpgRate = 55;
    c.docRotateAngle = 180;
    c.wmType = 3;
    c.wmContent = "Copy";
    c.wmPosition = 8;
    c.wmOpacity = 33;
    c.wmWidth = 321;
    c.wmHeight = 123;
    c.wmImgPath = "/pictures/logo.png";
    c.wmFontSize = 77;
    c.baseDir = folder("fill/elsewhere") + '/';
    // Taken after the changes, this shows whether a handler wrote a control's value back into the
    // record while the others were still being filled.
    const QStringList record = storedFields(c);
    bench.settings->fillFromConfig();

    SettingsZone& z = bench.zone;
    EXPECT_EQ(z.pCombo_ImgFormat->currentIndex(), 3);
    EXPECT_EQ(z.pCombo_NameRule->currentIndex(), 2);
    EXPECT_EQ(z.pEdit_NamePrefix->text(), "Scan_");
    EXPECT_EQ(z.pSlider_JpgRate->value(), 55);
    // The angle is turned into a position: 180 degrees is entry 2 of 0, 90, 180, 270.
    EXPECT_EQ(z.pCombo_ImgRotate->currentIndex(), 2);
    EXPECT_TRUE(z.pBtn_WaterMarkType_Pic->isChecked());
    EXPECT_FALSE(z.pBtn_WaterMarkType_None->isChecked());
    // Type 3 is the picture watermark, so the file chooser is usable and the font size is not,
    // although the latter still shows its stored value.
    EXPECT_TRUE(z.pBtn_WaterMarkChoose->isEnabled());
    EXPECT_FALSE(z.pSpin_WaterMarkFontSize->isEnabled());
    EXPECT_EQ(z.pEdit_WaterMarkContent->text(), "Copy");
    EXPECT_EQ(z.pCombo_WaterMarkPosition->currentIndex(), 8);
    EXPECT_EQ(z.pSlider_WaterMarkOpacity->value(), 33);
    EXPECT_EQ(z.pSpin_WaterMarkWidth->value(), 321);
    EXPECT_EQ(z.pSpin_WaterMarkHeight->value(), 123);
    EXPECT_EQ(z.pEdit_WaterMarkPicture->text(), "/pictures/logo.png");
    EXPECT_EQ(z.pSpin_WaterMarkFontSize->value(), 77);
    EXPECT_EQ(z.pLbl_OutputFolder->text(), QDir::toNativeSeparators(c.baseDir));
    EXPECT_EQ(z.pLbl_OutputFolder->toolTip(), QDir::toNativeSeparators(c.baseDir));
    // Filling leaves the colour button unstyled; it takes a colour only when one is chosen.
    EXPECT_TRUE(z.pBtn_WaterMarkColor->styleSheet().isEmpty());

    EXPECT_EQ(bench.bytes(), before);
    EXPECT_EQ(bench.notified, 0);
    EXPECT_EQ(storedFields(c), record);
}

// Each row changes one control as the user would; the file must then hold
// the start record with exactly that field changed.
TEST_F(SettingsZoneTest, EveryControlStoresItsField) {
    using Act = std::function<void(SettingsZone&, ImageSettings&)>;
    using Edit = std::function<void(AppConfig&)>;
    struct Row {
        const char* name;
        // Besides setting a start value, this switches on the watermark type that a control needs,
        // since a click on a disabled button does nothing.
        Edit prepare;  // start record, besides the defaults
        Act act;
        // Applied to a copy of the bound record, it gives the whole record that must come out, so
        // a change to some other field fails the row as well.
        Edit expect;
        int notifies;
        // False means that the record changes while the file must keep its bytes.
        bool saved;
    };
    const auto none = [](AppConfig&) {};
    // Makes an edit that sets the watermark type. It serves both as a start state and as an
    // expected result: the row "type none" starts from type 3 and must end at 0.
    const auto type = [](int t) { return [t](AppConfig& c) { c.wmType = t; }; };
    // The folder is created here, before the rows run, so the one that chooses it names a folder
    // that exists and can be written.
    const QString otherFolder = folder("chosen-folder") + '/';
    const std::vector<Row> rows = {
        {"image format", none,
         [](SettingsZone& z, ImageSettings&) { z.pCombo_ImgFormat->setCurrentIndex(2); },
         [](AppConfig& c) { c.imageType = 2; }, 1, true},
        {"naming", none,
         [](SettingsZone& z, ImageSettings&) { z.pCombo_NameRule->setCurrentIndex(2); },
         [](AppConfig& c) { c.nameType = 2; }, 1, true},
        {"prefix", none,
         [](SettingsZone& z, ImageSettings&) {
             z.pEdit_NamePrefix->setText("Scan_");
             // setText() does not emit editingFinished, which Qt sends on Enter or when the focus
             // leaves, so the test emits it itself.
             emit z.pEdit_NamePrefix->editingFinished();
         },
         [](AppConfig& c) { c.namePrefix = "Scan_"; }, 1, true},
        {"jpeg quality", none,
         [](SettingsZone& z, ImageSettings&) { z.pSlider_JpgRate->setValue(55); },
         [](AppConfig& c) { c.jpgRate = 55; }, 1, true},
        {"rotation", none,
         [](SettingsZone& z, ImageSettings&) { z.pCombo_ImgRotate->setCurrentIndex(3); },
         [](AppConfig& c) { c.docRotateAngle = 270; }, 1, true},
        {"rotation from the turn buttons", none,
         [](SettingsZone&, ImageSettings& s) { s.setRotationEntry(1); },
         [](AppConfig& c) { c.docRotateAngle = 90; }, 1, true},
        {"type date", none,
         [](SettingsZone& z, ImageSettings&) { z.pBtn_WaterMarkType_DateTime->click(); }, type(1),
         1, true},
        {"type text", none,
         [](SettingsZone& z, ImageSettings&) { z.pBtn_WaterMarkType_Text->click(); }, type(2), 1,
         true},
        {"type picture", none,
         [](SettingsZone& z, ImageSettings&) { z.pBtn_WaterMarkType_Pic->click(); }, type(3), 1,
         true},
        {"type none", type(3),
         [](SettingsZone& z, ImageSettings&) { z.pBtn_WaterMarkType_None->click(); }, type(0), 1,
         true},
        {"last type unchecked", type(2),
         [](SettingsZone& z, ImageSettings&) { z.pBtn_WaterMarkType_Text->click(); }, type(0), 1,
         true},
        {"watermark text", type(2),
         [](SettingsZone& z, ImageSettings&) {
             // The comma is there on purpose: the text must come back from the settings file in
             // one piece.
             z.pEdit_WaterMarkContent->setText("Copy, not original");
             emit z.pEdit_WaterMarkContent->editingFinished();
         },
         [](AppConfig& c) { c.wmContent = "Copy, not original"; }, 1, true},
        {"position", type(2),
         [](SettingsZone& z, ImageSettings&) { z.pCombo_WaterMarkPosition->setCurrentIndex(8); },
         [](AppConfig& c) { c.wmPosition = 8; }, 1, true},
        {"colour", type(1),
         [](SettingsZone& z, ImageSettings& s) {
             // The chooser is replaced before the click, because a real dialog would wait for a
             // user. It returns the colour that the user would have picked.
             s.chooseColor = [] { return QColor(12, 34, 56); };
             z.pBtn_WaterMarkColor->click();
         },
         [](AppConfig& c) {
             // One choice changes three fields but must be saved and notified as a single step.
             c.wmColorR = 12;
             c.wmColorG = 34;
             c.wmColorB = 56;
         },
         1, true},
        {"opacity", type(2),
         [](SettingsZone& z, ImageSettings&) { z.pSlider_WaterMarkOpacity->setValue(33); },
         [](AppConfig& c) { c.wmOpacity = 33; }, 1, true},
        {"picture width", type(3),
         [](SettingsZone& z, ImageSettings&) { z.pSpin_WaterMarkWidth->setValue(321); },
         [](AppConfig& c) { c.wmWidth = 321; }, 1, true},
        {"picture height (not saved)", type(3),
         [](SettingsZone& z, ImageSettings&) { z.pSpin_WaterMarkHeight->setValue(123); },
         [](AppConfig& c) { c.wmHeight = 123; }, 1, false},
        {"font size", type(1),
         [](SettingsZone& z, ImageSettings&) { z.pSpin_WaterMarkFontSize->setValue(77); },
         [](AppConfig& c) { c.wmFontSize = 77; }, 1, true},
        {"picture file", type(3),
         [](SettingsZone& z, ImageSettings& s) {
             // The space in the name must survive the way through the file. Choosing a picture is
             // saved without a notification, hence the 0 at the end of this row.
             s.choosePicture = [] { return QStringLiteral("/pictures/logo one.png"); };
             z.pBtn_WaterMarkChoose->click();
         },
         [](AppConfig& c) { c.wmImgPath = "/pictures/logo one.png"; }, 0, true},
        {"output folder", none,
         [otherFolder](SettingsZone& z, ImageSettings& s) {
             // The lambda is stored in the settings object and called later, at the click, so it
             // holds its own copy of the path.
             s.chooseDirectory = [otherFolder] { return otherFolder; };
             z.pBtn_ChangeFolder->click();
         },
         [otherFolder](AppConfig& c) { c.baseDir = otherFolder; }, 1, true},
    };

    // The number gives each row a new folder, which the bench needs because its copy of the
    // settings file does not overwrite.
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppConfig start;
        // The start record is prepared before the bench is built, so that the bench saves it and
        // bind() shows it. The action then works from a state in which file, record and controls
        // agree.
        row.prepare(start);
        Bench bench(folder(QString("row%1").arg(index++)), start);
        ASSERT_TRUE(bench.ready);
        bench.bind();
        // Copied from the bench and not from start, because the bench has put its own output
        // folder into the record.
        AppConfig expected = bench.config;
        row.expect(expected);
        // A row whose expected record equals the start would pass even if the control did nothing.
        ASSERT_NE(storedFields(expected), storedFields(bench.config)) << "row changes nothing";
        const QByteArray before = bench.bytes();

        row.act(bench.zone, *bench.settings);

        EXPECT_EQ(storedFields(bench.config), storedFields(expected));
        EXPECT_EQ(bench.notified, row.notifies);
        if (row.saved) {
            // Comparing the reloaded record covers both directions, the writing of the changed
            // field and the keeping of the others.
            EXPECT_EQ(storedFields(bench.reload()), storedFields(expected));
        } else {
            EXPECT_EQ(bench.bytes(), before);
        }
    }
}

// Every name begins with the prefix: one that would lead out of the output
// folder is refused with a message, and the field shows the stored one again.
TEST_F(SettingsZoneTest, APrefixThatLeavesTheOutputFolderIsRefused) {
    int index = 0;
    // The list holds a parent folder alone and with a name behind it, both kinds of separator, and
    // two dots inside a plain name. "x..y" is refused although it names no other folder.
    for (const char* typed : {"../up", "..", "sub/dir", "a\\b", "x..y"}) {
        SCOPED_TRACE(typed);
        Bench bench(folder(QString("prefix%1").arg(index++)), AppConfig());
        ASSERT_TRUE(bench.ready);
        bench.bind();
        QStringList warnings;
        // Collects the messages, where a message box would stop the test until someone closed it.
        bench.settings->warn = [&warnings](const QString& text) { warnings << text; };
        const QByteArray before = bench.bytes();

        bench.zone.pEdit_NamePrefix->setText(QString::fromUtf8(typed));
        emit bench.zone.pEdit_NamePrefix->editingFinished();
        EXPECT_EQ(bench.zone.pEdit_NamePrefix->text(), "IMG");
        EXPECT_EQ(bench.config.namePrefix, "IMG");
        // This must be a fatal check, because the next line reads the first message.
        ASSERT_EQ(warnings.size(), 1);
        // The two dots are expected for "sub/dir" too, which has none itself, so the message has
        // to state the rule and not just repeat the input.
        EXPECT_TRUE(warnings[0].contains("..")) << warnings[0].toStdString();
        EXPECT_EQ(bench.notified, 0);
        EXPECT_EQ(bench.bytes(), before);

        // A harmless prefix afterwards is taken as before.
        bench.zone.pEdit_NamePrefix->setText("Scan.v2_");
        // Single dots are allowed. The same bench is used again to show that a refusal leaves the
        // field working, and the counts below show one warning and one notification in all.
        emit bench.zone.pEdit_NamePrefix->editingFinished();
        EXPECT_EQ(bench.reload().namePrefix, "Scan.v2_");
        EXPECT_EQ(warnings.size(), 1);
        EXPECT_EQ(bench.notified, 1);
    }
}

TEST_F(SettingsZoneTest, WaterMarkTypeEnablesWhatItUses) {
    Bench bench(folder("enables"), AppConfig());
    ASSERT_TRUE(bench.ready);
    bench.bind();
    SettingsZone& z = bench.zone;
    // The order of these groups is that of the flags in each row below; a new group needs a new
    // flag at the same position in all of them.
    const std::vector<std::pair<const char*, std::vector<QWidget*>>> groups = {
        {"text", {z.pEdit_WaterMarkContent}},
        {"position", {z.pCombo_WaterMarkPosition}},
        {"colour", {z.pBtn_WaterMarkColor}},
        {"opacity", {z.pSlider_WaterMarkOpacity}},
        {"size", {z.pSpin_WaterMarkWidth, z.pSpin_WaterMarkHeight}},
        {"picture", {z.pEdit_WaterMarkPicture, z.pBtn_WaterMarkChoose}},
        {"font size", {z.pSpin_WaterMarkFontSize}},
    };
    const QList<QPushButton*> buttons = {z.pBtn_WaterMarkType_None, z.pBtn_WaterMarkType_DateTime,
                                         z.pBtn_WaterMarkType_Text, z.pBtn_WaterMarkType_Pic};
    // Checks the stored type together with the enabled state of the controls, as both have to
    // follow from the same click.
    const auto checkState = [&](int type, const std::vector<bool>& on) {
        EXPECT_EQ(bench.config.wmType, type);
        for (size_t g = 0; g < groups.size(); ++g) {
            for (QWidget* w : groups[g].second) {
                EXPECT_EQ(w->isEnabled(), on[g]) << groups[g].first;
            }
        }
    };
    // One flag for each of the seven groups; checkState() indexes this list by group, so it must
    // not be shorter.
    const std::vector<bool> allOff(7, false);
    checkState(0, allOff);  // filled from the default record

    struct Row {
        QPushButton* button;
        int type;
        std::vector<bool> on;  // text, position, colour, opacity, size, picture, font size
    };
    // The types are visited in turn without going back to a fresh zone, so controls left over from
    // the previous type would be noticed. The last row turns the text type on again to leave a
    // checked button for the step after the loop.
    const std::vector<Row> rows = {
        {z.pBtn_WaterMarkType_DateTime, 1, {false, true, true, true, false, false, true}},
        {z.pBtn_WaterMarkType_Text, 2, {true, true, true, true, false, false, true}},
        {z.pBtn_WaterMarkType_Pic, 3, {false, true, true, true, true, true, false}},
        {z.pBtn_WaterMarkType_None, 0, allOff},
        {z.pBtn_WaterMarkType_Text, 2, {true, true, true, true, false, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        row.button->click();
        // The buttons exclude one another, yet a second click on the checked one may clear them
        // all, as the end of this test shows.
        for (QPushButton* b : buttons)
            EXPECT_EQ(b->isChecked(), b == row.button) << b->objectName().toStdString();
        checkState(row.type, row.on);
    }
    // Unchecking the last checked one leaves no watermark.
    z.pBtn_WaterMarkType_Text->click();
    for (QPushButton* b : buttons) EXPECT_FALSE(b->isChecked());
    checkState(0, allOff);
    EXPECT_EQ(bench.reload().wmType, 0);
    // Each click must notify once: five rows and the final unchecking make 6. The button that
    // gives way to the clicked one must not add a call of its own.
    EXPECT_EQ(bench.notified, static_cast<int>(rows.size()) + 1);
}

TEST_F(SettingsZoneTest, ChoosersShowTheChoiceAndCancelChangesNothing) {
    AppConfig start;
    // With the default type 0 the colour and picture buttons would be disabled, and the clicks
    // below would change nothing whatever the handlers do.
    start.wmType = 3;  // colour and picture controls usable
    Bench bench(folder("choosers"), start);
    ASSERT_TRUE(bench.ready);
    bench.bind();
    SettingsZone& z = bench.zone;
    ImageSettings& s = *bench.settings;

    // Cancelled dialogs: nothing stored, shown, handed on or written.
    s.chooseColor = [] { return QColor(); };
    // An empty string stands for a cancelled file or folder dialog, as an invalid colour does for
    // the colour dialog; these are the values Qt's own dialogs return.
    s.choosePicture = [] { return QString(); };
    s.chooseDirectory = [] { return QString(); };
    const QByteArray before = bench.bytes();
    // Record, file and label are all noted, because a cancelled choice could leave its mark in any
    // one of them alone.
    const QStringList record = storedFields(bench.config);
    const QString folderShown = z.pLbl_OutputFolder->text();
    z.pBtn_WaterMarkColor->click();
    z.pBtn_WaterMarkChoose->click();
    z.pBtn_ChangeFolder->click();
    EXPECT_EQ(bench.bytes(), before);
    EXPECT_EQ(storedFields(bench.config), record);
    EXPECT_EQ(bench.notified, 0);
    EXPECT_TRUE(z.pBtn_WaterMarkColor->styleSheet().isEmpty());
    EXPECT_TRUE(z.pEdit_WaterMarkPicture->text().isEmpty());
    EXPECT_EQ(z.pLbl_OutputFolder->text(), folderShown);

    // A folder that takes no files is refused with a warning; the one in use stays.
    QStringList warnings;
    s.warn = [&warnings](const QString& text) { warnings << text; };
    // On Linux both exist as folders but accept no new files, not even from root, so the refusal
    // does not depend on the account that runs the test.
    for (const QString& unwritable : {QStringLiteral("/proc"), QStringLiteral("/sys")}) {
        SCOPED_TRACE(unwritable.toStdString());
        // Emptied for each folder, so that the count below belongs to this click alone.
        warnings.clear();
        s.chooseDirectory = [unwritable] { return unwritable; };
        z.pBtn_ChangeFolder->click();
        ASSERT_EQ(warnings.size(), 1);
        // The message has to name the folder that was refused.
        EXPECT_TRUE(warnings[0].contains(unwritable)) << warnings[0].toStdString();
        EXPECT_EQ(bench.bytes(), before);
        EXPECT_EQ(storedFields(bench.config), record);
        EXPECT_EQ(z.pLbl_OutputFolder->text(), folderShown);
    }
    // Three cancelled choices and two refused folders have passed by now without a single
    // notification.
    EXPECT_EQ(bench.notified, 0);

    // Chosen: the colour on the button, the file in the field, the folder in the label.
    s.chooseColor = [] { return QColor(12, 34, 56); };
    s.choosePicture = [] { return QStringLiteral("/pictures/mark.png"); };
    // Created beforehand, since a folder that takes no files would be refused as above.
    const QString chosen = folder("choosers/new-out") + '/';
    s.chooseDirectory = [chosen] { return chosen; };
    z.pBtn_WaterMarkColor->click();
    z.pBtn_WaterMarkChoose->click();
    z.pBtn_ChangeFolder->click();
    // The button shows the colour as a style sheet with red, green and blue in this order, and the
    // text is compared exactly.
    EXPECT_EQ(z.pBtn_WaterMarkColor->styleSheet(), "background: rgb(12,34,56)");
    EXPECT_EQ(z.pEdit_WaterMarkPicture->text(), "/pictures/mark.png");
    EXPECT_EQ(z.pLbl_OutputFolder->text(), QDir::toNativeSeparators(chosen));
    EXPECT_EQ(z.pLbl_OutputFolder->toolTip(), QDir::toNativeSeparators(chosen));
    // One reload after all three choices shows that a later save did not undo an earlier one.
    const AppConfig stored = bench.reload();
    EXPECT_EQ(stored.wmColorR, 12);
    EXPECT_EQ(stored.wmColorG, 34);
    EXPECT_EQ(stored.wmColorB, 56);
    EXPECT_EQ(stored.wmImgPath, "/pictures/mark.png");
    EXPECT_EQ(stored.baseDir, chosen);

    // "Open folder" hands the shown folder to the desktop, then asks for the focus.
    QList<QUrl> opened;
    // Takes the place of the desktop, so no file manager opens during the test; true reports that
    // the folder was opened.
    s.openUrl = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    int focusRequests = 0;
    // The lambda counts in a local variable of this test, so the connection is made only here,
    // just before the click that should emit the signal.
    QObject::connect(&s, &ImageSettings::focusBackRequested, [&focusRequests] { ++focusRequests; });
    z.pBtn_OpenFolder->click();
    // The whole list is compared, so the folder must be handed over exactly once and as a file
    // URL, with the final slash of the stored path.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(chosen)});
    EXPECT_EQ(focusRequests, 1);
}

}  // namespace
