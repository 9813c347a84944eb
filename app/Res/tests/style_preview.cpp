// Renders a small stand-in of the main window with the dark style sheets
// (offscreen) and writes it as a PNG, to look at the sheets together:
//   style_preview <output.png>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "StyleSheet.h"
#include "VelloraResources.h"

namespace {

// The object name is what "#name" selectors in the sheets match. The button has no parent yet; the
// layout it is added to hands it to a parent widget, which then owns it.
QPushButton* Button(const char* name, const char* text = "") {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QLatin1String(name));
    return b;
}

// Builds the title strip with the object names its sheet selects on. Like the other builders here
// it returns a widget without a parent, which main() places in the window's grid.
QWidget* TitleBar() {
    auto* title = new QWidget;
    title->setObjectName(QStringLiteral("pQWidget_Title"));
    // Asks Qt to paint the background from the style sheet on this plain container.
    title->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("pImg_SoftWare"));
    auto* name = new QLabel(QStringLiteral("Kestrava"));
    name->setObjectName(QStringLiteral("pLbl_SoftWareName_Title"));
    row->addWidget(logo);
    row->addWidget(name);
    // The stretch takes the spare width, so the logo and name stay left and the buttons sit at the
    // right edge.
    row->addStretch();
    for (const char* b : {"pBtn_Languages", "pBtn_About", "pBtn_Min", "pBtn_Max", "pBtn_Close"})
        row->addWidget(Button(b));
    // Set on the strip itself, so the rules reach the strip and its children but no other part of
    // the window.
    title->setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Title.css")));
    return title;
}

// Fills a two-column form from top to bottom, with captions in column 0 and controls in column 1.
// The counter r holds the next free row, so each block must advance it exactly once per row.
QWidget* CameraPage() {
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int r = 0;
    // Captures r by reference: the caption uses the current row, and adding the combo box beside
    // it moves on to the next.
    auto addCombo = [&](const char* caption, QStringList items) {
        form->addWidget(new QLabel(QString::fromUtf8(caption)), r, 0);
        auto* c = new QComboBox;
        c->addItems(items);
        form->addWidget(c, r++, 1);
    };
    addCombo("Devices:", {QStringLiteral("Document camera")});
    addCombo("Resolution:", {QStringLiteral("3264*2448")});
    addCombo("Format:", {QStringLiteral("MJPG")});
    form->addWidget(new QPushButton(QStringLiteral("Open")), r++, 1);
    for (const char* caption : {"Brightness:", "Contrast:", "Saturation:"}) {
        form->addWidget(new QLabel(QString::fromUtf8(caption)), r, 0);
        auto* s = new QSlider(Qt::Horizontal);
        s->setRange(0, 100);
        // The % applies to 15 * r before 35 is added. The sliders are in rows 4, 5 and 6, so they
        // get 55, 70 and 45 and show handles at different places.
        s->setValue(35 + 15 * r % 40);
        form->addWidget(s, r++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("Reset")));
    buttons->addWidget(new QPushButton(QStringLiteral("Focus")));
    // Spans both columns, as do the check boxes and the watermark buttons below.
    form->addLayout(buttons, r++, 0, 1, 2);
    auto* vice = new QCheckBox(QStringLiteral("Open Vice Cam"));
    vice->setChecked(true);
    form->addWidget(vice, r++, 0, 1, 2);
    auto* merge = new QCheckBox(QStringLiteral("Merge Sub Cam"));
    form->addWidget(merge, r++, 0, 1, 2);
    addCombo("Position:", {QStringLiteral("LeftUp")});
    form->addWidget(new QLabel(QStringLiteral("Named prefix:")), r, 0);
    form->addWidget(new QLineEdit(QStringLiteral("IMG")), r++, 1);
    form->addWidget(new QLabel(QStringLiteral("Text Size:")), r, 0);
    auto* spin = new QSpinBox;
    spin->setRange(0, 200);
    spin->setValue(36);
    form->addWidget(spin, r++, 1);
    auto* marks = new QHBoxLayout;
    // Names and captions are matched by index, so both arrays must keep the same order and length.
    const char* names[] = {"pBtn_WaterMarkType_DateTime", "pBtn_WaterMarkType_Text",
                           "pBtn_WaterMarkType_Pic", "pBtn_WaterMarkType_None"};
    const char* texts[] = {"Date", "Text", "Img", "None"};
    for (int i = 0; i < 4; ++i) {
        auto* b = Button(names[i], texts[i]);
        // Must come before setChecked(), which has no effect on a button that is not checkable.
        // Only the second button is checked, so both looks appear side by side.
        b->setCheckable(true);
        b->setChecked(i == 1);
        marks->addWidget(b);
    }
    form->addLayout(marks, r++, 0, 1, 2);
    // Here r is one past the last used row. Giving that empty row the stretch keeps the controls
    // packed at the top.
    form->setRowStretch(r, 1);
    return page;
}

QWidget* SettingsZone() {
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("ptabwidget_RightSetZone_Set"));
    tabs->setTabPosition(QTabWidget::East);
    tabs->addTab(CameraPage(), QIcon(QStringLiteral(":/new/prefix1/Res/UI/TabBar_CamSet_W.png")),
                 QStringLiteral("Camera"));
    tabs->addTab(new QWidget, QIcon(QStringLiteral(":/new/prefix1/Res/UI/TabBar_ImageSet_W.png")),
                 QStringLiteral("Img Set"));
    auto* list = new QListWidget;
    // The number is padded with zeros to three digits, so 1 becomes 001 and 30 becomes 030.
    for (int i = 1; i <= 30; ++i)
        list->addItem(QStringLiteral("IMG_2026-12-16_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    // Rows count from 0, so this selects the third entry and the picture shows a selected row too.
    list->setCurrentRow(2);
    tabs->addTab(list, QIcon(QStringLiteral(":/new/prefix1/Res/UI/TabBar_Imagelist_W.png")),
                 QStringLiteral("Image list"));
    tabs->setMaximumWidth(260);
    tabs->setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Right_QTabWidget.css")));
    return tabs;
}

// Builds the tabs along the bottom edge of the mode area. Each page gets the same four tiles,
// since only the look of the tabs and pages matters here.
QWidget* ModeBar() {
    auto* tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::South);
    tabs->setMaximumHeight(300);
    for (const char* mode : {"Doc", "Id Card", "Sheet", "Book"}) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        for (const char* tile : {"Pre_Orgin_S", "Pre_Cut_S", "Pre_Enhence_S", "Pre_Gray_S"}) {
            auto* l = new QLabel;
            l->setPixmap(
                QPixmap(QStringLiteral(":/new/prefix1/Res/UI/%1.png").arg(QLatin1String(tile))));
            row->addWidget(l);
        }
        // Keeps the tiles together at the left of the page.
        row->addStretch();
        tabs->addTab(page, QString::fromUtf8(mode));
    }
    tabs->setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Top_QTabWidget.css")));
    return tabs;
}

// Stands in for the camera picture. Its grid cell in main() is shared with the overlay buttons,
// the countdown and the small second preview.
QWidget* Preview() {
    auto* preview = new QWidget;
    preview->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(preview);
    auto* label = new QLabel(QStringLiteral("Finding device..."));
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 0, 0);
    preview->setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Center_Common.css")));
    return preview;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted. A usage error exits with 2, a picture that cannot be
    // written with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    // The final 0 keeps a platform the caller has already set. It has to run before QApplication
    // is constructed, because the platform plugin is chosen there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Has to come before the first load from a ":/" path, which is the application sheet on the
    // next line.
    VelloraResources::Init();
    // Applies to the whole application; the sheets set on single widgets below add to it and win
    // where both set the same property.
    app.setStyleSheet(LoadStyleSheet(QStringLiteral(":/new/prefix1/Black_Common.css")));

    // Declared after the application, so the window and the widgets it owns are destroyed first.
    QMainWindow window;
    window.setObjectName(QStringLiteral("MainWindow"));
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    window.setCentralWidget(central);
    auto* main = new QGridLayout(central);
    main->setSpacing(0);
    main->setContentsMargins(1, 1, 1, 1);
    // Grid plan: the title spans both columns in row 0, the mode bar and the preview fill column 0
    // in rows 1 and 2, and the settings take column 1 beside them.
    main->addWidget(TitleBar(), 0, 0, 1, 2);
    main->addWidget(ModeBar(), 1, 0);
    main->addWidget(Preview(), 2, 0);

    const QString buttons = LoadStyleSheet(QStringLiteral(":/Black_Center_Button.css"));
    auto* take = Button("pBtn_TakePhoto", "Photo");
    take->setStyleSheet(buttons);
    // Shares cell (2, 0) with the preview. Widgets added later are stacked above earlier ones, so
    // the overlays must be added after Preview().
    main->addWidget(take, 2, 0, Qt::AlignRight | Qt::AlignBottom);
    auto* column = new QVBoxLayout;
    // The captions are UTF-8 bytes, which Button() decodes with fromUtf8(). make_pair turns the
    // literals into pointers, so the three pairs have one type and can form a list.
    for (const auto& b : {std::make_pair("Btn_Preview_TurnLeft", "\xe2\x86\xba"),
                          std::make_pair("Btn_Preview_TurnRight", "\xe2\x86\xbb"),
                          std::make_pair("Btn_Preview_StopAutoTake", "\xe2\x96\xa0")}) {
        auto* button = Button(b.first, b.second);
        button->setStyleSheet(buttons);
        column->addWidget(button);
    }
    main->addLayout(column, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* countdown = new QLabel(QStringLiteral("3"));
    // The double slash is deliberate input: style_sheet_test.cpp checks that this spelling
    // resolves as well.
    countdown->setStyleSheet(LoadStyleSheet(QStringLiteral("://Black_Center_LabelTip.css")));
    main->addWidget(countdown, 2, 0, Qt::AlignCenter);

    auto* vice = new QWidget;
    vice->setObjectName(QStringLiteral("ViceCamPreview"));
    vice->setAttribute(Qt::WA_StyledBackground);
    auto* viceGrid = new QGridLayout(vice);
    auto* viceMain = new QLabel(QStringLiteral("Open..."));
    viceMain->setObjectName(QStringLiteral("pQlbl_Main"));
    auto* viceTip = new QLabel(QStringLiteral("Loading..."));
    viceTip->setObjectName(QStringLiteral("pQlbl_tip"));
    viceTip->setAlignment(Qt::AlignCenter);
    viceGrid->addWidget(viceMain, 0, 0);
    viceGrid->addWidget(viceTip, 1, 0);
    vice->setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_ViceWidget.css")));
    main->addWidget(vice, 2, 0, Qt::AlignLeft | Qt::AlignTop);

    main->addWidget(SettingsZone(), 1, 1, 2, 1);
    main->setRowStretch(0, 1);
    main->setRowStretch(1, 1);
    // Spare height is shared 1:1:20, so nearly all of it goes to the preview row, which also never
    // gets lower than 420 pixels.
    main->setRowStretch(2, 20);
    main->setRowMinimumHeight(2, 420);

    window.resize(1100, 700);
    window.show();
    // Lets pending layout and style work finish before the window is grabbed.
    app.processEvents();
    // save() picks the format from the file name's suffix, so an unknown suffix fails here just
    // like a path that cannot be written.
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
