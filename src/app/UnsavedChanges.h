#pragma once

#include "config/ModeFiles.h"
#include "config/ModeImage.h"

#include <optional>
#include <string>

namespace vorlix {

// What a mode switch, Default or closing would drop: the selected mode as its files held it when
// it was last loaded or saved, against its working image and page state now.
class UnsavedChanges {
public:
  UnsavedChanges(const ModeImages& images, const ModeFiles& files);

  // The selected mode as its files hold it now (after a load or a save); nothing with none selected.
  void RememberSavedMode();
  // Whether the selected mode's page state or working image differ from what was remembered.
  bool ModeHasUnsavedChanges() const;

private:
  struct SavedMode {
    int mode = 0;
    ModeImage image{};
    std::string settings;
  };

  const ModeImages& images_;
  const ModeFiles& files_;
  std::optional<SavedMode> savedMode_;
};

} // namespace vorlix
