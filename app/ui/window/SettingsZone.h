// The settings zone at the right-hand edge of the main window: a tab widget
// with the camera settings, the image and watermark settings and the output
// folder with the image list. The zone only builds the controls; the window
// and ImageSettings connect them.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

class SettingsZone : public QWidget {
    Q_OBJECT

public:
    explicit SettingsZone(QWidget* parent = nullptr);

    QTabWidget* pTabWidget = nullptr;

    // "Camera" tab.
    QWidget* pTab_Camera = nullptr;
    QComboBox* pCombo_Devices = nullptr;
    QComboBox* pCombo_Resolution = nullptr;
    QComboBox* pCombo_Format = nullptr;
    QPushButton* pBtn_OpenDevice = nullptr;
    QSlider* pSlider_Brightness = nullptr;
    QSlider* pSlider_Contrast = nullptr;
    QSlider* pSlider_Saturation = nullptr;
    QPushButton* pBtn_ResetCamera = nullptr;
    QPushButton* pBtn_Focus = nullptr;
    QCheckBox* pChk_OpenViceCam = nullptr;
    QCheckBox* pChk_MergeSubCam = nullptr;
    QComboBox* pCombo_VicePosition = nullptr;
    QComboBox* pCombo_TakePhotoTimer = nullptr;

    // "Img Set" tab.
    QWidget* pTab_ImgSet = nullptr;
    QComboBox* pCombo_ImgFormat = nullptr;
    QComboBox* pCombo_NameRule = nullptr;
    QLineEdit* pEdit_NamePrefix = nullptr;
    QSlider* pSlider_JpgRate = nullptr;
    QLabel* pLbl_JpgRateValue = nullptr;
    QComboBox* pCombo_ImgRotate = nullptr;
    QPushButton* pBtn_WaterMarkType_DateTime = nullptr;
    QPushButton* pBtn_WaterMarkType_Text = nullptr;
    QPushButton* pBtn_WaterMarkType_Pic = nullptr;
    QPushButton* pBtn_WaterMarkType_None = nullptr;
    QLabel* pLbl_WaterMarkContent = nullptr;
    QLineEdit* pEdit_WaterMarkContent = nullptr;
    QLabel* pLbl_WaterMarkPosition = nullptr;
    QComboBox* pCombo_WaterMarkPosition = nullptr;
    QLabel* pLbl_WaterMarkColor = nullptr;
    QPushButton* pBtn_WaterMarkColor = nullptr;
    QLabel* pLbl_WaterMarkOpacity = nullptr;
    QSlider* pSlider_WaterMarkOpacity = nullptr;
    QLabel* pLbl_WaterMarkOpacityValue = nullptr;
    QLabel* pLbl_WaterMarkSize = nullptr;
    QSpinBox* pSpin_WaterMarkWidth = nullptr;
    QSpinBox* pSpin_WaterMarkHeight = nullptr;
    QLabel* pLbl_WaterMarkPicture = nullptr;
    QLineEdit* pEdit_WaterMarkPicture = nullptr;
    QPushButton* pBtn_WaterMarkChoose = nullptr;
    QLabel* pLbl_WaterMarkFontSize = nullptr;
    QSpinBox* pSpin_WaterMarkFontSize = nullptr;

    // "Image list" tab.
    QWidget* pTab_ImageList = nullptr;
    QLabel* pLbl_OutputFolder = nullptr;
    QPushButton* pBtn_OpenFolder = nullptr;
    QPushButton* pBtn_ChangeFolder = nullptr;
    QWidget* pQWid_ImageListHost = nullptr;

private:
    QWidget* buildCameraTab();
    QWidget* buildImgSetTab();
    QWidget* buildImageListTab();
};
