// Arbitrary bytes as a mode's settings file, replayed through the DPI and LED pages' keys as the
// mode load does. Besides crashes and bad memory access it checks that every option group ends with
// at most one option checked, every track bar inside its range, and that what a save writes loads
// back to the same selections.
#include "config/DpiPage.h"
#include "config/IniFile.h"
#include "config/LedPage.h"
#include "support/FakeHost.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vorlix;

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Pages {
  Pages() : dpi(Context(), images), led(Context(), images) {
    skins.SetFileExists([](const std::string&) { return true; });
    images.SelectMode(1);
  }
  FormContext Context() { return {controls, bindings, skins, host}; }

  void Load(const IniFile& file) {
    for (SettingKeys keys : {dpi.SettingsKeys(), led.SettingsKeys()})
      for (const SettingKey& key : keys)
        if (key.load) key.load(file, "Mode1");
  }
  std::string Save() {
    IniFile file = IniFile::FromText("");
    for (SettingKeys keys : {dpi.SettingsKeys(), led.SettingsKeys()})
      for (const SettingKey& key : keys) key.save(file, "Mode1");
    return file.ToText();
  }
  // The checked option of every group, -1 for none.
  std::vector<int> Selections() const {
    std::vector<int> selected{dpi.reportRate.Selected(), dpi.dpiLevel.Selected(),
                              dpi.sensorDegree.Selected()};
    for (int group = 0; group < LedPage::kGroupCount; ++group)
      selected.push_back(led.Options(static_cast<LedPage::Group>(group)).Selected());
    return selected;
  }
  void CheckConsistent() const {
    for (const ControlState& control : controls.All())
      if (control.kind == ControlKind::kTrackBar)
        Check(control.position >= control.minimum && control.position <= control.maximum);
    std::vector<const OptionGroup*> groups{&dpi.reportRate, &dpi.dpiLevel, &dpi.sensorDegree};
    for (int group = 0; group < LedPage::kGroupCount; ++group)
      groups.push_back(&led.Options(static_cast<LedPage::Group>(group)));
    for (const OptionGroup* group : groups) {
      int checked = 0;
      for (int i = 0; i < group->Count(); ++i) checked += controls[group->Name(i)].checked ? 1 : 0;
      Check(checked <= 1);
    }
    Check(controls["lbl_XY_1_check"].visible == dpi.xySynch);
    const std::uint8_t rate = images.working[modebyte::kReportRate];
    Check(dpi.reportRate.Selected() < 0 || rate == dpi.reportRate.Selected() + 1);
  }

  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  ModeImages images;
  DpiPage dpi;
  LedPage led;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Pages pages;
  pages.Load(IniFile::FromText(text));
  pages.CheckConsistent();

  // Motor groups are not read back, so they are left out of the comparison.
  Pages reloaded;
  reloaded.Load(IniFile::FromText(pages.Save()));
  reloaded.CheckConsistent();
  std::vector<int> before = pages.Selections();
  std::vector<int> after = reloaded.Selections();
  before.resize(before.size() - 2);
  after.resize(after.size() - 2);
  // A group left without a selection writes no key, which a fresh load reads as option 0.
  for (std::size_t i = 0; i < before.size(); ++i)
    Check(before[i] == after[i] || (before[i] < 0 && after[i] == 0));
  return 0;
}
