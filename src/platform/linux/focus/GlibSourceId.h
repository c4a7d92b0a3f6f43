#pragma once

#include <glib.h>

namespace vorlix {

// A source attached to a GLib main context, removed with its owner so no callback outlives it.
class GlibSourceId {
public:
  GlibSourceId() = default;
  explicit GlibSourceId(guint id) : id_(id) {}
  GlibSourceId(const GlibSourceId&) = delete;
  GlibSourceId& operator=(const GlibSourceId&) = delete;
  ~GlibSourceId() { Remove(); }

  void Reset(guint id) {
    Remove();
    id_ = id;
  }
  // For a callback that returns G_SOURCE_REMOVE: GLib removes the source itself.
  void Forget() { id_ = 0; }
  bool Attached() const { return id_ != 0; }

private:
  void Remove() {
    if (id_ != 0) g_source_remove(id_);
    id_ = 0;
  }

  guint id_ = 0;
};

} // namespace vorlix
