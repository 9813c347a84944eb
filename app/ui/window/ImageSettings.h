// Binds the "Img Set" controls and the output-folder buttons of the settings
// zone to the settings record: fills the controls from the record, and stores
// every user change back, hands the record to the mode bar and saves it.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

#include "AppConfig.h"

class QPushButton;
class SettingsZone;

class ImageSettings : public QObject {
    Q_OBJECT

public:
    ImageSettings(SettingsZone* zone, AppConfig* config, std::function<void()> save,
                  std::function<void()> handToModeBar, QObject* parent = nullptr);

    // Shows the record in the controls; stores, notifies and saves nothing.
    void fillFromConfig();
    // From now on every control change goes into the record.
    void connectControls();

    // "Change folder": asks for a folder; a chosen one becomes the output folder.
    void selectBaseDir();
    // "Open folder": shows the output folder in the desktop's file manager.
    void openBaseDir();
    // Selects a rotation entry (0, 90, 180, 270 degrees) as the user would.
    void setRotationEntry(int entry);

    // The dialogs and the desktop hand-over, replaceable (tests, other
    // front ends). An invalid colour or an empty text means "cancelled".
    std::function<QColor()> chooseColor;
    std::function<QString()> choosePicture;
    std::function<QString()> chooseDirectory;
    std::function<bool(const QUrl&)> openUrl;
    // Tells the operator why an entry was refused (a message box).
    std::function<void(const QString& text)> warn;

signals:
    // The folder was handed to the desktop; the window takes the focus back.
    void focusBackRequested();

private:
    // Stores a change: the record is handed to the mode bar and/or saved.
    void changed(bool notify, bool persist);
    QPushButton* typeButton(int type) const;
    void onTypeToggled(int type, bool checked);
    // Checks the button of the type (none for anything unknown) alone.
    void checkTypeButton(int type);
    // Enables exactly the watermark controls the type uses.
    void applyTypeEnables(int type);
    void showBaseDir();
    // Stores the name prefix of the field, or refuses one that could lead
    // out of the output folder: the field shows the stored prefix again.
    void takeNamePrefix();
    void pickColor();
    void pickPicture();

    SettingsZone* zone_;
    AppConfig* config_;
    std::function<void()> save_;
    std::function<void()> handToModeBar_;
    // Set while the code itself moves controls: such changes store nothing.
    bool updating_ = false;
};
