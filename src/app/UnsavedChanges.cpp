#include "app/UnsavedChanges.h"

namespace vorlix {

UnsavedChanges::UnsavedChanges(const ModeImages& images, const ModeFiles& files)
    : images_(images), files_(files) {}

void UnsavedChanges::RememberSavedMode() {
  const auto mode = images_.SelectedMode();
  if (!mode) {
    savedMode_.reset();
    return;
  }
  savedMode_ = SavedMode{*mode, images_.working, files_.ModeSettingsText(*mode)};
}

bool UnsavedChanges::ModeHasUnsavedChanges() const {
  const auto mode = images_.SelectedMode();
  if (!mode || !savedMode_) return false;
  return savedMode_->mode != *mode || savedMode_->image != images_.working ||
         savedMode_->settings != files_.ModeSettingsText(*mode);
}

} // namespace vorlix
