#include "form/ControlRow.h"

namespace vorlix {

ControlState MakeControl(const ControlRow& row) {
  ControlState state;
  state.name = row.name;
  state.kind = row.kind;
  state.parent = row.parent;
  state.placed = row.place.width > 0 && row.place.height > 0;
  state.left = row.place.left;
  state.top = row.place.top;
  state.width = row.place.width;
  state.height = row.place.height;
  state.caption = row.caption;
  state.fontPixels = row.fontPixels;
  state.bold = row.bold;
  state.centred = row.centred;
  state.wordWrap = row.wordWrap;
  state.elide = row.elide;
  state.indent = row.indent;
  state.visible = row.visible;
  state.enabled = row.enabled;
  state.transparent = row.transparent;
  state.fontColour = row.fontColour;
  state.fillColour = row.fillColour;
  state.hint = row.hint;
  state.role = row.role;
  state.stateOf = row.stateOf;
  state.labelledBy = row.labelledBy;
  state.picture = row.picture;
  state.minimum = row.minimum;
  state.maximum = row.maximum < row.minimum ? row.minimum : row.maximum;
  state.position = row.position < state.minimum   ? state.minimum
                   : row.position > state.maximum ? state.maximum
                                                  : row.position;
  state.sorted = row.sorted;
  state.iconStrip = row.iconStrip;
  state.maxLength = row.maxLength;
  state.digitsOnly = row.digitsOnly;
  state.interval = row.interval;
  return state;
}

} // namespace vorlix
