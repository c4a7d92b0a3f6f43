#include "app/CloseGuard.h"

namespace vorlix {

CloseGuard::Hold::Hold(CloseGuard& guard) : guard_(guard) { ++guard_.holds_; }

CloseGuard::Hold::~Hold() { guard_.Release(); }

bool CloseGuard::Defer() {
  if (!Busy()) return false;
  pending_ = true;
  return true;
}

void CloseGuard::Release() {
  if (--holds_ > 0 || !pending_) return;
  pending_ = false;
  if (onDeferredClose) onDeferredClose();
}

} // namespace vorlix
