#pragma once

#include "config/SettingKey.h"
#include "form/Page.h"
#include "pointer/SystemSettings.h"

#include <array>
#include <string_view>

namespace vorlix {

// The System page (`page_MseAdv`): the desktop's pointer speed, precision, wheel and double-click.
// Every change is written into the desktop's pointer store at once; the running desktop takes the
// values over only on Apply (ApplyPointerSettings), and only those that changed on the page since
// it showed the desktop's own (ShowDesktopValues) or since the last Apply: a value the page can
// only show to the nearest step reaches the desktop only once the user moved that control.
//
// Slider position 0 has no value: the writers write nothing for it and the remembered value stays,
// so the desktop keeps what it had. A file without the key (or with text that is no number) loads
// as 0, and such a file must not make the pointer crawl.
class SystemPage : public Page {
public:
  // SPI_SETMOUSE's three integers, in the order the call takes them.
  struct MouseParams {
    int threshold1 = 0;
    int threshold2 = 0;
    int acceleration = 0;
    friend bool operator==(const MouseParams&, const MouseParams&) = default;
  };

  SystemPage(FormContext context, SystemSettings& system);

  // Its keys of a mode's settings file, in file order.
  SettingKeys SettingsKeys();

  // Writes MouseSensitivity, MouseSpeed, MouseThreshold1, MouseThreshold2 and DoubleClickSpeed from
  // the controls and remembers what it wrote; also the service panel's "Change Register Process 1".
  void btnChangeRegPro1Click();
  // Writes WheelScrollLines (-1 while whole-screen scrolling is on); "Change Register Process 2".
  void btnChangeRegPro2Click();

  void spin_msespeedChange() { btnChangeRegPro1Click(); }
  void spin_msedbspeedChange() { btnChangeRegPro1Click(); }
  void spin_msewheelChange() { btnChangeRegPro2Click(); }
  void cb_msespeedClick() { btnChangeRegPro1Click(); }
  // Also the click handler of the macro page's hidden `cbCycle_Max` and `cbCycle`.
  void cb_msewheelClick();
  // The two "√" options: flip the state, its mark and its hidden check box.
  void lbl_mse1Click() { ToggleOption(0); }
  void lbl_mse2Click() { ToggleOption(1); }

  // Apply's last step: both writers, then the values changed since they were shown or last
  // applied to the running desktop, in the order speed, precision, double-click, wheel.
  void ApplyPointerSettings();

  // Moves the controls to what the desktop holds (each to its nearest position; a value the
  // desktop does not hold leaves its control), running their handlers; afterwards no value counts
  // as changed.
  void ShowDesktopValues(const PointerValues& values);
  // The same with what the running desktop holds now.
  void ShowDesktop() { ShowDesktopValues(system_.ReadDesktop()); }
  // Whether Apply would pass `setting` to the running desktop.
  bool Changed(PointerSetting setting) const { return changed_[static_cast<std::size_t>(setting)]; }

  bool mse1 = false; // lbl_mse1: enhance pointer precision
  bool mse2 = false; // lbl_mse2: scroll one screen at a time

  // What the writers last wrote; 0 until a slider stood at 1..10.
  int SysMouseSpeed = 0;
  MouseParams SysMouseParams;
  int SysDoubleClickTime = 0;
  int SysWheelLines = 0;

private:
  // The page's own reading of each value, to notice which ones change.
  struct Shown {
    int speed = 0;
    bool precision = false;
    int doubleClick = 0;
    int wheel = 0; // the slider's position, or -1 for one screen at a time
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  Shown ShownNow();
  // Marks every value that differs from the last reading as changed.
  void NoteChanges();
  void ToggleOption(int option);
  // Sets an option as a load does: its check box (running its click handler), state and mark,
  // then its click handler once more.
  void ShowOption(int option, bool checked);
  // Checks or clears a hidden check box; a change runs its click handler, as a check box does.
  void SetCheckBox(std::string_view name, bool checked);
  // Moves a track bar for a load; a new position runs its change handler, as a track bar does.
  void SetTrackBar(std::string_view name, int position);

  SystemSettings& system_;
  Shown shown_;
  std::array<bool, kPointerSettingCount> changed_{};
};

} // namespace vorlix
