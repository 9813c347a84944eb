// How much of a picture changed between two grey thumbnails, ignoring sensor
// noise and a change of light over the whole scene.
#pragma once

#include "GreyThumbnail.h"

// Grey levels a thumbnail pixel must move by to count as changed. Sensor
// noise of a document camera is typically a few levels per pixel (σ about 3
// to 5 with MJPG artefacts); the thumbnail's four-sample mean halves it and the
// difference of two frames brings it back up by √2, so σ is about 2 to 3.5
// per difference: 12 lies beyond 3.5 σ, where noise flags well under 0.1 %
// of the pixels, while a hand (skin against paper or desk) or the edge of a
// page moves them by tens of levels.
constexpr int kChangedPixelLevels = 12;

// Share of the thumbnail pixels (0..1) whose difference a - b, less the
// median difference of all pixels, exceeds kChangedPixelLevels in either
// direction. Taking away the median removes a brightness change of the whole
// scene (a cloud, the camera's exposure settling) without being pulled by the
// part of the scene that really moved. Thumbnails of different sizes, or a
// null one, count as changed throughout (1).
double changedShare(const GreyThumbnail& a, const GreyThumbnail& b);
