#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

namespace vorlix {

// The pixels of a skin picture within `area` (picture coordinates) that belong to it: at least
// half opaque and not the colour key (0xRRGGBB). A window masked to this region never shows its
// key-coloured background. Only the area is looked at, so a picture far larger than its window
// costs no more than the window.
QRegion SkinShape(const QImage& picture, QRgb keyColour, const QRect& area);

// The picture with every pixel of the colour key (0xRRGGBB, whatever its alpha) fully transparent,
// for a window the compositor blends by alpha: there the key colour is see-through as in the shape.
QImage SeeThroughKey(const QImage& picture, QRgb keyColour);

} // namespace vorlix
