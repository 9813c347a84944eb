// A test set for outline finders: a page, an identity card, a QR-code sheet
// or an open book on one of six desks (dark, light wood, mid-brown wood,
// white, a grey cutting mat, and a cluttered desk with a pen, a mug and the
// edge of a second paper), turned and seen a little off square, under uneven
// light and now and then the soft shadow of the camera's lamp head. The exact
// corners of what lies there come with the picture. The same seed and size
// always give the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace vellora::scenes {

enum class DeskStyle { Dark, LightWood, MidBrownWood, White, GreyPattern, Cluttered };
enum class DeskItem { Page, IdCard, QrSheet, Book };

constexpr DeskStyle kDeskStyles[] = {DeskStyle::Dark,         DeskStyle::LightWood,
                                     DeskStyle::MidBrownWood, DeskStyle::White,
                                     DeskStyle::GreyPattern,  DeskStyle::Cluttered};
constexpr DeskItem kDeskItems[] = {DeskItem::Page, DeskItem::IdCard, DeskItem::QrSheet,
                                   DeskItem::Book};

const char* deskStyleName(DeskStyle desk);
const char* deskItemName(DeskItem item);

struct DeskScene {
    cv::Mat image;  // BGR, 8 bits, the asked size; empty when the item could not be drawn
    // Top-left, top-right, bottom-right, bottom-left in frame pixels: the
    // document's corners, or an open book's outer page corners.
    std::vector<cv::Point2f> corners;
    bool lampShadow = false;  // the lamp head's shade falls across the frame
};

// The desk alone (BGR, size), drawn from seed.
cv::Mat drawDeskStyle(cv::Size size, DeskStyle desk, uint32_t seed);

// The item on the desk in a frame of size (any size; everything scales with
// the width, 3264 being the camera's full resolution).
DeskScene drawDeskScene(cv::Size size, DeskStyle desk, DeskItem item, uint32_t seed);

}  // namespace vellora::scenes
