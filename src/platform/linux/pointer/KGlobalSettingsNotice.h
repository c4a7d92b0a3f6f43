#pragma once

#include <string>

namespace vorlix {

// The notice Plasma's settings pages send after they change kdeglobals, so running Qt and KDE
// programs read it again: the signal notifyChange(3 "settings changed", 0 "mouse") of
// org.kde.KGlobalSettings at /KGlobalSettings on the session bus.
class KGlobalSettingsNotice {
public:
  static constexpr int kSettingsChanged = 3;
  static constexpr int kMouseSettings = 0;

  virtual ~KGlobalSettingsNotice() = default;

  // False, with `error`, when the notice could not be sent.
  virtual bool MouseChanged(std::string& error) = 0;
};

} // namespace vorlix
