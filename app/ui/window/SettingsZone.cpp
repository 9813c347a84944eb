// Builds the right-hand settings zone. The object names are the ones the dark
// style sheets and the window look controls up by.
#include "SettingsZone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "StyleSheet.h"

namespace {

// The zone never grows wider than this; the controls below are built so that
// none of them asks for more.
constexpr int kZoneWidth = 260;

// Like the other make helpers, this gives the new widget a parent at once, so Qt frees it with
// that parent. The name ends up as the object name; change it and a style sheet rule written for
// the old one stops matching without any error.
QLabel* makeCaption(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// With items given, Qt selects the first as it is added, so the combo starts at index 0. An empty
// list leaves it without a current entry, index -1, until it is filled.
QComboBox* makeCombo(const char* name, const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    // Long device or resolution names must not widen the zone.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under this policy the width hint comes from this number of characters plus an icon, not from
    // the longest entry, so items added later do not change it either.
    combo->setMinimumContentsLength(4);
    combo->setCursor(Qt::PointingHandCursor);
    return combo;
}

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QSlider* makeSlider(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setTickPosition(QSlider::TicksAbove);
    // Splits the range into about ten tick steps: 0 to 100 gives an interval of 10. Integer
    // division turns a span below 10 into 0, so 0 to 5 falls back to 1. The interval is worked out
    // once from the range given here; a later setRange leaves it as it is.
    slider->setTickInterval((maximum - minimum) / 10 > 0 ? (maximum - minimum) / 10 : 1);
    slider->setCursor(Qt::PointingHandCursor);
    return slider;
}

QSpinBox* makeSpin(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    // Room for three digits and the arrows, no more: two share a row.
    spin->setMinimumWidth(48);
    // Expanding in width lets two spin boxes in a pair grow evenly from their minimum until they
    // fill the row.
    spin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return spin;
}

QLineEdit* makeEdit(const QString& text, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(0);
    return edit;
}

// A slider with its current value printed at its right.
QWidget* sliderWithValue(QSlider* slider, QLabel** valueLabel, const char* valueName,
                         QWidget* parent) {
    // The slider arrives as a child of another widget and moves into this row, which then owns
    // both slider and label. The caller also gets the label through valueLabel, which must not be
    // null, as it is written without a check.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    slider->setParent(row);
    layout->addWidget(slider, 1);
    // valueChanged fires only when the value changes, so the starting value has to be printed
    // here; otherwise the label would stay empty until the slider first moved.
    auto* value = new QLabel(QString::number(slider->value()), row);
    value->setObjectName(QLatin1String(valueName));
    value->setProperty("sliderValue", true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fixed room for four digits keeps the slider from changing length when the number goes from 9
    // to 10 or from 99 to 100.
    value->setFixedWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    layout->addWidget(value);
    // Passing the label as the context object ties the connection to its lifetime: Qt disconnects
    // when the label is destroyed, so the lambda cannot run with a dangling pointer.
    QObject::connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    *valueLabel = value;
    return row;
}

// Two widgets side by side, sharing the width.
QWidget* pair(QWidget* left, QWidget* right, QWidget* parent, int rightStretch = 1) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    left->setParent(row);
    right->setParent(row);
    layout->addWidget(left, 1);
    // With the default stretch of 1 both sides get equal shares, as far as their size policies
    // allow. A stretch of 0 gives the right widget only the width it asks for and leaves the rest
    // to the left one, as for a path next to its button.
    layout->addWidget(right, rightStretch);
    return row;
}

QFrame* separator(const char* name, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    // The object names differ from line to line; this shared property lets a single style sheet
    // rule match them all.
    line->setProperty("settingsSeparator", true);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

// The form is created without a parent. The caller has to add it to the content's layout, which
// then owns it; the widgets put in its rows are already children of the content or of a row inside
// it.
QFormLayout* makeForm() {
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    // A caption stays beside its field however narrow the zone gets. Where a caption should sit
    // above its control, the builders add the two as separate rows instead.
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(8);
    return form;
}

// The page of a tab: the content in a frameless, transparent scroll area, so
// the page still works when the window is lower than the content.
QWidget* scrollablePage(QWidget* content, const char* pageName, const char* scrollName) {
    // The page has no parent until addTab takes it over, so the caller must hand it to the tab
    // widget or delete it.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(pageName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QLatin1String(scrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized along with the viewport: it takes the viewport's width and, when it
    // is shorter, its height too. That spare height goes to the stretch at the end of the
    // content's layout.
    scroll->setWidgetResizable(true);
    // With no horizontal bar, whatever reaches past the right edge is cut off and cannot be
    // scrolled to. This is why the controls are built to ask for little width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Qt wants the content's layout to be in place before this call, so the builders fill the
    // content first and wrap it last. The scroll area owns the content from here on.
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return page;
}

// Installs the layout on the content directly, so it must be called once per widget; Qt refuses a
// second layout on the same one.
QVBoxLayout* contentLayout(QWidget* content) {
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 12, 8, 12);
    layout->setSpacing(10);
    return layout;
}

}  // namespace

// Every control exists once the constructor returns, so the public pointers can be connected
// straight away. They belong to the widget tree under the zone and must not be deleted by the code
// that uses them.
SettingsZone::SettingsZone(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pQWid_RightSetZone_Main"));
    setMaximumWidth(kZoneWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pTabWidget = new QTabWidget(this);
    pTabWidget->setObjectName(QStringLiteral("ptabwidget_RightSetZone_Set"));
    pTabWidget->setTabPosition(QTabWidget::East);
    pTabWidget->setIconSize(QSize(18, 18));
    // Paints its style-sheet background: the strip under the tabs.
    pTabWidget->setAttribute(Qt::WA_StyledBackground, true);
    // Set on the tab widget rather than on each page: style sheets reach down to descendants, and
    // the pages become descendants through addTab below.
    pTabWidget->setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Right_QTabWidget.css")));
    layout->addWidget(pTabWidget);

    // Each builder returns a finished page without a parent and fills the members for its own
    // controls. The order of the addTab calls that follow fixes the tab indices: camera 0, image
    // settings 1, image list 2.
    pTab_Camera = buildCameraTab();
    pTab_ImgSet = buildImgSetTab();
    pTab_ImageList = buildImageListTab();
    pTabWidget->addTab(pTab_Camera,
                       QIcon(QStringLiteral(":/new/prefix1/Res/UI/TabBar_CamSet_W.png")),
                       tr("Camera"));
    pTabWidget->addTab(pTab_ImgSet,
                       QIcon(QStringLiteral(":/new/prefix1/Res/UI/TabBar_ImageSet_W.png")),
                       tr("Img Set"));
    pTabWidget->addTab(pTab_ImageList,
                       QIcon(QStringLiteral(":/new/prefix1/Res/UI/TabBar_Imagelist_W.png")),
                       tr("Image list"));
}

QWidget* SettingsZone::buildCameraTab() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pQWid_CameraSetContent"));
    auto* layout = contentLayout(content);

    // One form for the whole page, so every field starts at the same column.
    auto* form = makeForm();

    // Device, resolution and picture format of the main camera.
    pCombo_Devices = makeCombo("pCombo_Devices", {}, content);
    // The three lists start empty, since their entries depend on the camera; code outside the zone
    // has to fill them.
    pCombo_Resolution = makeCombo("pCombo_Resolution", {}, content);
    pCombo_Format = makeCombo("pCombo_Format", {}, content);
    form->addRow(makeCaption(tr("Devices:"), "pLbl_Devices", content), pCombo_Devices);
    form->addRow(makeCaption(tr("Resolution:"), "pLbl_Resolution", content), pCombo_Resolution);
    form->addRow(makeCaption(tr("Format:"), "pLbl_Format", content), pCombo_Format);
    pBtn_OpenDevice = makeButton(tr("Open"), "pBtn_OpenDevice", content);
    // A row added with a single widget spans both columns, so the button gets the full width of
    // the form.
    form->addRow(pBtn_OpenDevice);
    form->addRow(separator("pLine_CameraPicture", content));

    // Picture adjustments; the window sets the ranges the camera reports.
    pSlider_Brightness = makeSlider("pSlider_Brightness", 0, 100, content);
    pSlider_Contrast = makeSlider("pSlider_Contrast", 0, 100, content);
    pSlider_Saturation = makeSlider("pSlider_Saturation", 0, 100, content);
    form->addRow(makeCaption(tr("Brightness:"), "pLbl_Brightness", content), pSlider_Brightness);
    form->addRow(makeCaption(tr("Contrast:"), "pLbl_Contrast", content), pSlider_Contrast);
    form->addRow(makeCaption(tr("Saturation:"), "pLbl_Saturation", content), pSlider_Saturation);
    pBtn_ResetCamera = makeButton(tr("Reset"), "pBtn_ResetCamera", content);
    pBtn_Focus = makeButton(tr("Focus"), "pBtn_Focus", content);
    for (QPushButton* b : {pBtn_ResetCamera, pBtn_Focus}) {
        // Ignoring the width hint lets the two buttons split the row in half whatever the length
        // of their captions; a long translation is cut rather than widening the zone.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    form->addRow(pair(pBtn_ResetCamera, pBtn_Focus, content));
    form->addRow(separator("pLine_CameraVice", content));

    // The second camera and how its picture joins the main one.
    pChk_OpenViceCam = new QCheckBox(tr("Open Vice Cam"), content);
    pChk_OpenViceCam->setObjectName(QStringLiteral("pChk_OpenViceCam"));
    pChk_OpenViceCam->setCursor(Qt::PointingHandCursor);
    pChk_MergeSubCam = new QCheckBox(tr("Merge Sub Cam"), content);
    pChk_MergeSubCam->setObjectName(QStringLiteral("pChk_MergeSubCam"));
    pChk_MergeSubCam->setCursor(Qt::PointingHandCursor);
    form->addRow(pChk_OpenViceCam);
    form->addRow(pChk_MergeSubCam);
    // The captions are translated, so the index is what identifies a corner in every language: 0
    // left up, 1 right up, 2 left down, 3 right down. Reordering the entries changes what a stored
    // or compared index means.
    pCombo_VicePosition =
        makeCombo("pCombo_VicePosition",
                  {tr("LeftUp"), tr("RightUp"), tr("LeftDown"), tr("RightDown")}, content);
    form->addRow(makeCaption(tr("Position:"), "pLbl_VicePosition", content), pCombo_VicePosition);
    form->addRow(separator("pLine_CameraTimer", content));

    // The long caption sits above its list, as the JPEG one does.
    pCombo_TakePhotoTimer = makeCombo("pCombo_TakePhotoTimer",
                                      {tr("0S"), tr("1S"), tr("2S"), tr("5S"), tr("10S"), tr("15S"),
                                       tr("20S"), tr("25S"), tr("30S")},
                                      content);
    form->addRow(makeCaption(tr("TakePhoto Timer:"), "pLbl_TakePhotoTimer", content));
    form->addRow(pCombo_TakePhotoTimer);
    layout->addLayout(form);
    // Takes up the height left over on a tall page, so the form stays at the top with its rows
    // close together.
    layout->addStretch(1);

    return scrollablePage(content, "pQWid_Tab_Camera", "pScroll_CameraSet");
}

QWidget* SettingsZone::buildImgSetTab() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pQWid_ImgSetContent"));
    auto* layout = contentLayout(content);

    // One form for the whole page, so every field starts at the same column.
    auto* form = makeForm();

    // File format and naming of the photos.
    pCombo_ImgFormat = makeCombo(
        "pCombo_ImgFormat", {tr(".BMP"), tr(".JPG"), tr(".PNG"), tr(".GIF"), tr(".TIF")}, content);
    pCombo_NameRule =
        makeCombo("pCombo_NameRule", {tr("Time&Date"), tr("Index"), tr("TimeDate&Index")}, content);
    pEdit_NamePrefix = makeEdit(tr("IMG"), "pEdit_NamePrefix", content);
    form->addRow(makeCaption(tr("Img Format:"), "pLbl_ImgFormat", content), pCombo_ImgFormat);
    form->addRow(makeCaption(tr("Name rule:"), "pLbl_NameRule", content), pCombo_NameRule);
    form->addRow(makeCaption(tr("Named prefix:"), "pLbl_NamePrefix", content), pEdit_NamePrefix);
    pSlider_JpgRate = makeSlider("pSlider_JpgRate", 0, 100, content);
    form->addRow(makeCaption(tr("JPG Compress rate:"), "pLbl_JpgRate", content));
    // The helper moves the slider into a row of its own and sets pLbl_JpgRateValue, which is null
    // until this call.
    form->addRow(
        sliderWithValue(pSlider_JpgRate, &pLbl_JpgRateValue, "pLbl_JpgRateValue", content));
    pCombo_ImgRotate =
        makeCombo("pCombo_ImgRotate", {tr("0"), tr("90"), tr("180"), tr("270")}, content);
    pCombo_ImgRotate->setToolTip(tr("Default rotation angle in document mode"));
    auto* rotateCaption = makeCaption(tr("Img Rotate:"), "pLbl_ImgRotate", content);
    // Copies the text from the combo, so the combo's tool tip has to be set first.
    rotateCaption->setToolTip(pCombo_ImgRotate->toolTip());
    form->addRow(rotateCaption, pCombo_ImgRotate);
    form->addRow(separator("pLine_ImgSetWaterMark", content));

    // Watermark: the type as four toggles, then what each type uses.
    form->addRow(makeCaption(tr("Select the watermark type:"), "pLbl_WaterMarkType", content));
    auto* types = new QWidget(content);
    types->setObjectName(QStringLiteral("pQWid_WaterMarkTypes"));
    auto* typeGrid = new QGridLayout(types);
    typeGrid->setContentsMargins(0, 0, 0, 0);
    typeGrid->setSpacing(6);
    pBtn_WaterMarkType_DateTime =
        makeButton(tr("Date watermark"), "pBtn_WaterMarkType_DateTime", types);
    pBtn_WaterMarkType_Text = makeButton(tr("Text watermark"), "pBtn_WaterMarkType_Text", types);
    pBtn_WaterMarkType_Pic = makeButton(tr("Img Watermark"), "pBtn_WaterMarkType_Pic", types);
    pBtn_WaterMarkType_None = makeButton(tr("No Watermark"), "pBtn_WaterMarkType_None", types);
    const QList<QPushButton*> typeButtons = {pBtn_WaterMarkType_DateTime, pBtn_WaterMarkType_Text,
                                             pBtn_WaterMarkType_Pic, pBtn_WaterMarkType_None};
    for (int i = 0; i < typeButtons.size(); ++i) {
        // The buttons are checkable but no button group joins them here, so pressing one does not
        // release the others; the code that connects them has to keep the choice exclusive.
        typeButtons[i]->setCheckable(true);
        // Two per row; the style sheet keeps the captions narrow enough.
        typeButtons[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The list order fills the grid row by row: index 0 goes to row 0, column 0, index 1 to
        // row 0, column 1, index 2 to row 1, column 0 and index 3 to row 1, column 1.
        typeGrid->addWidget(typeButtons[i], i / 2, i % 2);
    }
    form->addRow(types);

    // From here on the captions are kept in members, unlike those above, so that code outside can
    // treat a caption and its field as one, for instance to hide both.
    pLbl_WaterMarkContent = makeCaption(tr("Content:"), "pLbl_WaterMarkContent", content);
    pEdit_WaterMarkContent =
        makeEdit(tr("Pleas input watermark content"), "pEdit_WaterMarkContent", content);
    form->addRow(pLbl_WaterMarkContent, pEdit_WaterMarkContent);

    pLbl_WaterMarkPosition = makeCaption(tr("Position:"), "pLbl_WaterMarkPosition", content);
    // Right&Down comes first and is therefore the starting choice, index 0. The other eight run
    // column by column from the left, each from top to bottom.
    pCombo_WaterMarkPosition = makeCombo(
        "pCombo_WaterMarkPosition",
        {tr("Right&Down"), tr("Left&Up"), tr("Left&Cetner"), tr("Left&Down"), tr("Center&Up"),
         tr("Center"), tr("Center&Down"), tr("Right&Up"), tr("Right&Center")},
        content);
    form->addRow(pLbl_WaterMarkPosition, pCombo_WaterMarkPosition);

    pLbl_WaterMarkColor = makeCaption(tr("Color:"), "pLbl_WaterMarkColor", content);
    pBtn_WaterMarkColor = makeButton(tr("Select Color"), "pBtn_WaterMarkColor", content);
    form->addRow(pLbl_WaterMarkColor, pBtn_WaterMarkColor);

    pLbl_WaterMarkOpacity = makeCaption(tr("Opacity:"), "pLbl_WaterMarkOpacity", content);
    pSlider_WaterMarkOpacity = makeSlider("pSlider_WaterMarkOpacity", 0, 100, content);
    form->addRow(pLbl_WaterMarkOpacity,
                 sliderWithValue(pSlider_WaterMarkOpacity, &pLbl_WaterMarkOpacityValue,
                                 "pLbl_WaterMarkOpacityValue", content));

    pLbl_WaterMarkSize = makeCaption(tr("Size:"), "pLbl_WaterMarkSize", content);
    pSpin_WaterMarkWidth = makeSpin("pSpin_WaterMarkWidth", 0, 800, content);
    pSpin_WaterMarkHeight = makeSpin("pSpin_WaterMarkHeight", 0, 800, content);
    // Two spin boxes and a path need the zone's whole width: caption above.
    form->addRow(pLbl_WaterMarkSize);
    form->addRow(pair(pSpin_WaterMarkWidth, pSpin_WaterMarkHeight, content));

    pLbl_WaterMarkPicture = makeCaption(tr("Picture:"), "pLbl_WaterMarkPicture", content);
    pEdit_WaterMarkPicture = makeEdit(QString(), "pEdit_WaterMarkPicture", content);
    pBtn_WaterMarkChoose = makeButton(tr("Choose"), "pBtn_WaterMarkChoose", content);
    // Fixed at its own size and paired with a stretch of 0 below, the button leaves the remaining
    // width to the path.
    pBtn_WaterMarkChoose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->addRow(pLbl_WaterMarkPicture);
    form->addRow(pair(pEdit_WaterMarkPicture, pBtn_WaterMarkChoose, content, 0));

    pLbl_WaterMarkFontSize = makeCaption(tr("Text Size:"), "pLbl_WaterMarkFontSize", content);
    pSpin_WaterMarkFontSize = makeSpin("pSpin_WaterMarkFontSize", 0, 200, content);
    form->addRow(pLbl_WaterMarkFontSize, pSpin_WaterMarkFontSize);
    layout->addLayout(form);
    layout->addStretch(1);

    return scrollablePage(content, "pQWid_Tab_ImgSet", "pScroll_ImgSet");
}

// Unlike the other two tabs, this page is returned without a scroll area around it, so its host
// widget at the bottom gives way when the window gets lower.
QWidget* SettingsZone::buildImageListTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pQWid_Tab_ImageList"));
    auto* layout = contentLayout(page);
    layout->setSpacing(8);
    // Narrower side margins than the other pages: the image list needs the
    // room for two columns of thumbnails.
    layout->setContentsMargins(4, 12, 4, 12);

    layout->addWidget(makeCaption(tr("Img Path:"), "pLbl_ImgPath", page));
    pLbl_OutputFolder = new QLabel(page);
    pLbl_OutputFolder->setObjectName(QStringLiteral("pLbl_OutputFolder"));
    pLbl_OutputFolder->setWordWrap(true);
    // Lets the user mark the path with the mouse and copy it.
    pLbl_OutputFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path without spaces is cut at the zone's edge rather than
    // widening it; the tool tip holds the whole path.
    pLbl_OutputFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(pLbl_OutputFolder);

    pBtn_OpenFolder = makeButton(tr("Open folder"), "pBtn_OpenFolder", page);
    pBtn_ChangeFolder = makeButton(tr("Change folder"), "pBtn_ChangeFolder", page);
    for (QPushButton* b : {pBtn_OpenFolder, pBtn_ChangeFolder}) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // One above the other: side by side, longer translations would not fit.
    layout->addWidget(pBtn_OpenFolder);
    layout->addWidget(pBtn_ChangeFolder);

    // An empty container for the image list. It gets no layout here, so whoever puts the list in
    // must also see to its size.
    pQWid_ImageListHost = new QWidget(page);
    pQWid_ImageListHost->setObjectName(QStringLiteral("pQWid_ImageListHost"));
    pQWid_ImageListHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The only stretch in this layout, so all height the labels and buttons do not need goes to
    // the list.
    layout->addWidget(pQWid_ImageListHost, 1);
    return page;
}
