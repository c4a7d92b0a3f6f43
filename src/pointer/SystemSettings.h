#pragma once

#include "pointer/DesktopPointerScale.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix {

// The desktop's pointer settings as the program keeps them: two stores of named text values, laid
// out like the user's "Control Panel\Mouse" and "Control Panel\Desktop" keys, and the four values
// pushed to the running desktop on Apply.
class SystemSettings {
public:
  enum class Store { kMouse, kDesktop };
  using Values = std::vector<std::pair<std::string, std::string>>;

  virtual ~SystemSettings() = default;

  // Writes `values` into an existing store, in order. False, with nothing written, when the store
  // cannot be opened.
  virtual bool WriteValues(Store store, const Values& values) = 0;

  // The running desktop; results are not reported.
  virtual void SetMouseSpeed(int speed) = 0;
  virtual void SetMouseParams(int threshold1, int threshold2, int acceleration) = 0;
  virtual void SetDoubleClickTime(int milliseconds) = 0;
  virtual void SetWheelScrollLines(int lines) = 0; // -1: one screen at a time

  // What the running desktop holds now; nothing by default.
  virtual PointerValues ReadDesktop() { return {}; }

  // The desktop the four values go to, for the page to name; none by default.
  virtual PointerDesktop Desktop() const { return {}; }

  // While a Hold lives, the stores' writes are gathered and reach the disk once, when it ends, and
  // only if they changed something: a start records the mode's values and then the desktop's own,
  // and would otherwise replace the record twice to end where it began. Written at once by default.
  class Hold {
  public:
    explicit Hold(SystemSettings& settings) : settings_(settings) { settings_.HoldWrites(); }
    ~Hold() { settings_.ReleaseWrites(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    SystemSettings& settings_;
  };

protected:
  virtual void HoldWrites() {}
  virtual void ReleaseWrites() {}
};

} // namespace vorlix
