/*
 * Rotates through the tips of the current group and hands each one out through the UpdateTip
 * signal. SetGroup swaps the list and rewinds the index, the timer started by StartTips advances
 * it, and LeaveNoCameraGroup is the way out of the no-camera group, which SetGroup refuses to
 * leave.
 */
#include "HelpTip.h"

namespace {

// The full-width full stop that ends some tips.
const QChar kFullStop(0x3002);

}  // namespace

HelpTip::HelpTip(QObject* parent) : QObject(parent), tips_(tipsOf(0)) {
    setObjectName(QStringLiteral("HelpTip"));
    timer_.setInterval(kDefaultIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &HelpTip::Handle_Timerout);
}

// The texts are translated at the time of the call, so a list already held in tips_ keeps its
// language until a group is set again.
QStringList HelpTip::tipsOf(int group) {
    const QString light = tr("Pay attention to light to avoid excessive light or too dark light");
    const QString range =
        tr("When scanning a document, place the document within the camera's shooting range.");
    const QString placeDocument = tr("Place the document within the camera's shooting range");
    switch (group) {
        case 1:
            return {range,
                    light,
                    tr("If you cannot find the target area, you can manually adjust the screen "
                       "brightness"),
                    tr("The software can choose the scanning mode, according to the actual needs "
                       "and the actual effect "
                       "selection mode"),
                    tr("Click the scan button in the lower right corner of the software to "
                       "complete the scan operation"),
                    tr("The right side of the software can directly view the scanned image") +
                        kFullStop};
        case 2:
            return {range, light,
                    tr("When scanning books, please open the books naturally to avoid artificial "
                       "folds"),
                    tr("After the target area is stable, click the scan button")};
        case 3:
            // The full stop is joined on outside tr(), so the same source text serves group 4
            // without it, and the stop follows the translation in every language.
            return {placeDocument + kFullStop, light,
                    tr("After the scan is completed, you can manually rotate the image according "
                       "to the actual needs and "
                       "processing results"),
                    tr("After the scan is completed, it can be saved independently, or it can be "
                       "saved to A4 size paper "
                       "for easy printing.")};
        case 4:
            return {placeDocument, light,
                    tr("If there is a qr code in the document, the software will automatically "
                       "identify the qr code.")};
        case 5:
            return {tr("Please remove the glasses when shooting."), light,
                    tr("Face straight to attached camera."),
                    tr("The contrast values are displayed in real time under the software.")};
        case kNoCameraGroup:
            return {
                tr("Please check whether the computer is connected to the equipment properly."),
                tr("Check whether the device exists in the computer device manager -> image "
                   "device."),
                tr("Check to see if there is any third-party software that takes up the camera."),
                tr("If you still can't handle it, please contact the manufacturer")};
        default:
            return {light,
                    tr("Pictures in the list bar can be exported to PDF,WORD and other formats.")};
    }
}

void HelpTip::SetGroup(int group) {
    if (group_ == kNoCameraGroup) return;
    // The number is kept as given, even when tipsOf falls back to its default list: after
    // SetGroup(9), group() returns 9.
    group_ = group;
    tips_ = tipsOf(group);
    // Nothing is emitted here, so the tip on show stays until the next timeout, which moves on to
    // index 1; the tip at index 0 comes once the round wraps.
    index_ = 0;
}

void HelpTip::LeaveNoCameraGroup(int group) {
    // Without this reset SetGroup would return at once while the no-camera group is set.
    group_ = 0;
    SetGroup(group);
    // The timer is not restarted, so this first tip may be replaced sooner than a full interval.
    if (!tips_.isEmpty()) emit UpdateTip(tips_.first());
}

void HelpTip::StartTips() {
    timer_.start();
}

void HelpTip::Handle_Timerout() {
    // Also guards the remainder below against division by zero. With three tips the index runs 0,
    // 1, 2 and back to 0.
    if (tips_.isEmpty()) return;
    index_ = (index_ + 1) % tips_.size();
    emit UpdateTip(tips_.at(index_));
}
