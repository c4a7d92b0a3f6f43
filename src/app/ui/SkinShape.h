#pragma once

#include <QImage>
#include <QRegion>

namespace vorlix {

// The pixels of a skin picture that belong to it: at least half opaque and not the colour key
// (0xRRGGBB). A window masked to this region never shows its key-coloured background.
QRegion SkinShape(const QImage& picture, QRgb keyColour);

} // namespace vorlix
