// Two-way binding of the image and watermark settings.
#include "ImageSettings.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <utility>

#include "ImageNaming.h"
#include "SettingsZone.h"
#include "WritableFolder.h"

namespace {

// Watermark types as stored in the record.
enum WaterMarkType { kNone = 0, kDateTime = 1, kText = 2, kPicture = 3 };

// Sets a flag for the lifetime of the guard and restores the previous value.
class FlagGuard {
public:
    // Remembering the old value is what makes guards nest: fillFromConfig() holds one while
    // checkTypeButton() takes a second, and the inner destructor puts back true, not false, so the
    // controls filled afterwards still store nothing.
    explicit FlagGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = previous_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace

// zone and config are kept as plain pointers and used by every later slot, so both must outlive
// this object. Either callback may be empty; changed() tests them before calling.
ImageSettings::ImageSettings(SettingsZone* zone, AppConfig* config, std::function<void()> save,
                             std::function<void()> handToModeBar, QObject* parent)
    : QObject(parent),
      zone_(zone),
      config_(config),
      save_(std::move(save)),
      handToModeBar_(std::move(handToModeBar)) {
    // The public hooks start out as the real dialogs and can be reassigned after construction.
    // Their callers also accept an empty hook and treat it as a cancelled choice or a step to
    // leave out.
    chooseColor = [] { return QColorDialog::getColor(Qt::red, nullptr); };
    choosePicture = [] {
        QFileDialog dialog(nullptr, tr("Select Image File"), QStringLiteral("./"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, true);
        dialog.setNameFilter(QStringLiteral("Images (*.png *.bmp *.tif *.tiff *.gif *.jpg)"));
        if (dialog.exec() != QDialog::Accepted) return QString();
        // value(0) gives an empty string for an empty list, which pickPicture() reads as
        // cancelled, where indexing would need a list with an entry in it.
        return dialog.selectedFiles().value(0);
    };
    chooseDirectory = [] {
        return QFileDialog::getExistingDirectory(
            nullptr, tr("Select Directory"), QStringLiteral("./"),
            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // The lambda captures zone and asks for its window only when a warning is shown, so the box
    // belongs to whatever top-level window holds the zone at that moment.
    warn = [zone](const QString& text) {
        // Titled as the settings tab the field is on.
        QMessageBox::warning(zone->window(), QCoreApplication::translate("SettingsZone", "Img Set"),
                             text);
    };
}

// The guard covers the whole fill, so the change slots return early and a refill after
// connectControls() cannot write half-shown values back into the record or save once per control.
void ImageSettings::fillFromConfig() {
    FlagGuard guard(updating_);
    zone_->pCombo_ImgFormat->setCurrentIndex(config_->imageType);
    zone_->pCombo_NameRule->setCurrentIndex(config_->nameType);
    zone_->pEdit_NamePrefix->setText(config_->namePrefix);
    zone_->pSlider_JpgRate->setValue(config_->jpgRate);
    // The record holds an angle while the combo box works by entry, so the value is converted here
    // and turned back with angleForRotationEntry() when the user picks another one.
    zone_->pCombo_ImgRotate->setCurrentIndex(rotationEntryForAngle(config_->docRotateAngle));
    checkTypeButton(config_->wmType);
    // The enabling has to be asked for explicitly: onTypeToggled(), which does it for a user's
    // click, returns at once while updating_ is set.
    applyTypeEnables(config_->wmType);
    zone_->pEdit_WaterMarkContent->setText(config_->wmContent);
    zone_->pCombo_WaterMarkPosition->setCurrentIndex(config_->wmPosition);
    zone_->pSlider_WaterMarkOpacity->setValue(config_->wmOpacity);
    zone_->pSpin_WaterMarkWidth->setValue(config_->wmWidth);
    zone_->pSpin_WaterMarkHeight->setValue(config_->wmHeight);
    zone_->pEdit_WaterMarkPicture->setText(config_->wmImgPath);
    zone_->pSpin_WaterMarkFontSize->setValue(config_->wmFontSize);
    showBaseDir();
}

// Call this once only, because a second call would add a second set of connections and each change
// would be stored, handed over and saved twice. The slots share one pattern: leave if the code
// itself moved the control, write the record, then call changed().
void ImageSettings::connectControls() {
    SettingsZone* z = zone_;
    AppConfig* c = config_;
    // QOverload<int> names the int version of the signal; in Qt 5 these signals also exist with a
    // QString argument, and the bare member pointer would be ambiguous.
    const auto comboIndex = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto spinValue = QOverload<int>::of(&QSpinBox::valueChanged);

    connect(z->pCombo_ImgFormat, comboIndex, this, [this, c](int index) {
        if (updating_) return;
        c->imageType = index;
        changed(true, true);
    });
    connect(z->pCombo_NameRule, comboIndex, this, [this, c](int index) {
        if (updating_) return;
        c->nameType = index;
        changed(true, true);
    });
    // editingFinished comes on Return or when the field loses focus, not for each key, so a prefix
    // is checked and saved as a whole and not while it is half typed.
    connect(z->pEdit_NamePrefix, &QLineEdit::editingFinished, this, [this] { takeNamePrefix(); });
    connect(z->pSlider_JpgRate, &QSlider::valueChanged, this, [this, c](int value) {
        if (updating_) return;
        c->jpgRate = value;
        changed(true, true);
    });
    connect(z->pCombo_ImgRotate, comboIndex, this, [this, c](int index) {
        if (updating_) return;
        c->docRotateAngle = angleForRotationEntry(index);
        changed(true, true);
    });

    for (int type : {kNone, kDateTime, kText, kPicture}) {
        connect(typeButton(type), &QPushButton::toggled, this,
                [this, type](bool checked) { onTypeToggled(type, checked); });
    }
    connect(z->pEdit_WaterMarkContent, &QLineEdit::editingFinished, this, [this, z, c] {
        if (updating_) return;
        c->wmContent = z->pEdit_WaterMarkContent->text();
        changed(true, true);
    });
    connect(z->pCombo_WaterMarkPosition, comboIndex, this, [this, c](int index) {
        if (updating_) return;
        c->wmPosition = index;
        changed(true, true);
    });
    connect(z->pBtn_WaterMarkColor, &QPushButton::clicked, this, [this] { pickColor(); });
    connect(z->pSlider_WaterMarkOpacity, &QSlider::valueChanged, this, [this, c](int value) {
        if (updating_) return;
        c->wmOpacity = value;
        changed(true, true);
    });
    connect(z->pSpin_WaterMarkWidth, spinValue, this, [this, c](int value) {
        if (updating_) return;
        c->wmWidth = value;
        changed(true, true);
    });
    // The height is not saved on its own; it reaches the file with the next save.
    connect(z->pSpin_WaterMarkHeight, spinValue, this, [this, c](int value) {
        if (updating_) return;
        c->wmHeight = value;
        changed(true, false);
    });
    connect(z->pSpin_WaterMarkFontSize, spinValue, this, [this, c](int value) {
        if (updating_) return;
        c->wmFontSize = value;
        changed(true, true);
    });
    connect(z->pBtn_WaterMarkChoose, &QPushButton::clicked, this, [this] { pickPicture(); });

    connect(z->pBtn_ChangeFolder, &QPushButton::clicked, this, [this] { selectBaseDir(); });
    connect(z->pBtn_OpenFolder, &QPushButton::clicked, this, [this] { openBaseDir(); });
}

// A refused prefix never reaches the record. The field is put back before warn() is called,
// because the message box can take the focus and end the edit again; that second call then finds
// the stored prefix in the field instead of the refused one.
void ImageSettings::takeNamePrefix() {
    if (updating_) return;
    const QString prefix = zone_->pEdit_NamePrefix->text();
    if (!IsSafeNamePrefix(prefix)) {
        // Every name begins with the prefix: a separator or ".." in it would
        // put the images outside the output folder.
        {
            // The inner block ends the guard before warn() runs. A modal box has its own event
            // loop, and with the flag still set a control change arriving meanwhile would be
            // dropped.
            FlagGuard guard(updating_);
            zone_->pEdit_NamePrefix->setText(config_->namePrefix);
        }
        if (warn)
            warn(
                tr("The name prefix cannot contain \"/\", \"\\\" or \"..\": "
                   "file names must stay in the output folder."));
        return;
    }
    config_->namePrefix = prefix;
    changed(true, true);
}

void ImageSettings::selectBaseDir() {
    const QString dir = chooseDirectory ? chooseDirectory() : QString();
    if (dir.isEmpty()) return;
    // A folder the dialog offers may still refuse new files (a read-only
    // medium, /proc): the folder in use stays.
    if (!CanWriteInto(dir)) {
        if (warn)
            warn(tr("Images cannot be saved in %1: choose a folder you may write into.")
                     .arg(QDir::toNativeSeparators(dir)));
        return;
    }
    // The record is written first, since showBaseDir() takes the path from it and not from an
    // argument.
    config_->baseDir = dir;
    showBaseDir();
    changed(true, true);
}

// The path is read back from the label, so the folder opened is the one on display. The focus
// signal follows whether or not the desktop accepted the folder.
void ImageSettings::openBaseDir() {
    const QString dir = QDir::fromNativeSeparators(zone_->pLbl_OutputFolder->text());
    if (openUrl) openUrl(QUrl::fromLocalFile(dir));
    emit focusBackRequested();
}

// No guard is taken here on purpose: the combo box signal runs the connected slot, which stores
// the angle, notifies and saves. Selecting the entry that is already current emits nothing, so
// nothing is saved either.
void ImageSettings::setRotationEntry(int entry) {
    zone_->pCombo_ImgRotate->setCurrentIndex(entry);
}

// The mode bar gets the record before it is saved. The two flags are separate because some
// settings only need one of the steps.
void ImageSettings::changed(bool notify, bool persist) {
    if (notify && handToModeBar_) handToModeBar_();
    if (persist && save_) save_();
}

QPushButton* ImageSettings::typeButton(int type) const {
    switch (type) {
        case kDateTime:
            return zone_->pBtn_WaterMarkType_DateTime;
        case kText:
            return zone_->pBtn_WaterMarkType_Text;
        case kPicture:
            return zone_->pBtn_WaterMarkType_Pic;
        default:
            return zone_->pBtn_WaterMarkType_None;
    }
}

// Example: Text is on and the user presses Picture. checkTypeButton(3) switches Text off under its
// guard, so that button's own toggled(false) stops at the first line here; wmType becomes 3 and
// changed() runs once. Switching off the only checked button ends in the else branch and stores
// kNone.
void ImageSettings::onTypeToggled(int type, bool checked) {
    if (updating_) return;
    if (checked) {
        // The others go off quietly: one store for the one change.
        checkTypeButton(type);
        config_->wmType = type;
    } else {
        for (int other : {kNone, kDateTime, kText, kPicture}) {
            if (typeButton(other)->isChecked()) return;
        }
        config_->wmType = kNone;
    }
    applyTypeEnables(config_->wmType);
    changed(true, true);
}

// The guard keeps the toggled signals of all four buttons from coming back into onTypeToggled().
// An unknown type ends up at the None button through the default case of typeButton().
void ImageSettings::checkTypeButton(int type) {
    FlagGuard guard(updating_);
    QPushButton* chosen = typeButton(type);
    for (int other : {kNone, kDateTime, kText, kPicture}) {
        QPushButton* button = typeButton(other);
        button->setChecked(button == chosen);
    }
}

// Each row below follows the member order of Uses: text, position, colour, opacity, size, picture,
// fontSize. The picture row therefore enables everything except the text and the font size. A type
// without a row keeps the all-false start value, which disables every watermark control.
void ImageSettings::applyTypeEnables(int type) {
    struct Uses {
        bool text, position, colour, opacity, size, picture, fontSize;
    };
    Uses uses{false, false, false, false, false, false, false};
    switch (type) {
        case kDateTime:
            uses = {false, true, true, true, false, false, true};
            break;
        case kText:
            uses = {true, true, true, true, false, false, true};
            break;
        case kPicture:
            uses = {false, true, true, true, true, true, false};
            break;
        default:
            break;
    }
    SettingsZone* z = zone_;
    const auto enable = [](bool on, std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) w->setEnabled(on);
    };
    enable(uses.text, {z->pLbl_WaterMarkContent, z->pEdit_WaterMarkContent});
    enable(uses.position, {z->pLbl_WaterMarkPosition, z->pCombo_WaterMarkPosition});
    enable(uses.colour, {z->pLbl_WaterMarkColor, z->pBtn_WaterMarkColor});
    enable(uses.opacity,
           {z->pLbl_WaterMarkOpacity, z->pSlider_WaterMarkOpacity, z->pLbl_WaterMarkOpacityValue});
    enable(uses.size, {z->pLbl_WaterMarkSize, z->pSpin_WaterMarkWidth, z->pSpin_WaterMarkHeight});
    enable(uses.picture,
           {z->pLbl_WaterMarkPicture, z->pEdit_WaterMarkPicture, z->pBtn_WaterMarkChoose});
    enable(uses.fontSize, {z->pLbl_WaterMarkFontSize, z->pSpin_WaterMarkFontSize});
}

// openBaseDir() reads this label back as a path, so it must hold the complete folder and no
// shortened or decorated text.
void ImageSettings::showBaseDir() {
    const QString shown = QDir::toNativeSeparators(config_->baseDir);
    zone_->pLbl_OutputFolder->setText(shown);
    zone_->pLbl_OutputFolder->setToolTip(shown);
}

// A cancelled dialog gives an invalid colour and leaves record and button alone. Red, for example,
// is stored as 255, 0, 0 and paints the button with "background: rgb(255,0,0)".
void ImageSettings::pickColor() {
    const QColor colour = chooseColor ? chooseColor() : QColor();
    if (!colour.isValid()) return;
    config_->wmColorR = colour.red();
    config_->wmColorG = colour.green();
    config_->wmColorB = colour.blue();
    zone_->pBtn_WaterMarkColor->setStyleSheet(QStringLiteral("background: rgb(%1,%2,%3)")
                                                  .arg(colour.red())
                                                  .arg(colour.green())
                                                  .arg(colour.blue()));
    changed(true, true);
}

void ImageSettings::pickPicture() {
    const QString file = choosePicture ? choosePicture() : QString();
    if (file.isEmpty()) return;
    zone_->pEdit_WaterMarkPicture->setText(file);
    config_->wmImgPath = file;
    changed(false, true);
}
