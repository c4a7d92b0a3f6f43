#pragma once

#include "SkinCatalog.h"

#include <QImage>
#include <QPainter>

namespace vorlix::skingen {

// Draws one skin file at its size. Pictures whose outline shapes a window (the base picture,
// the dialog backgrounds, the wait frames) are fully transparent outside that outline with a
// hard edge, and keep the window's colour key in the colour channels there.
QImage RenderSkin(const SkinFile& file);

// The program's icon for the desktop's menu: the mouse on a dark rounded tile, `size` pixels square.
QImage RenderIcon(int size);

// The same icon on any paint device, `size` units square: a picture for each size of the icon
// theme and the scalable one come from one drawing.
void PaintIcon(QPainter& painter, qreal size);

} // namespace vorlix::skingen
