#pragma once

#include "SkinCatalog.h"

#include <QImage>

namespace vorlix::skingen {

// Draws one skin file at its size. Pictures whose outline shapes a window (the base picture,
// the dialog backgrounds, the wait frames) are fully transparent outside that outline with a
// hard edge, and keep the window's colour key in the colour channels there.
QImage RenderSkin(const SkinFile& file);

// The program's icon for the desktop's menu: the mouse on a dark rounded tile, `size` pixels square.
QImage RenderIcon(int size);

} // namespace vorlix::skingen
