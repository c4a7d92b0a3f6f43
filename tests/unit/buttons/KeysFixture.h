#pragma once

#include "buttons/FunctionMenu.h"
#include "buttons/KeysPage.h"
#include "unit/config/PageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix::test {

// The Keys page with its function menu on one window table, mode 2 selected, every skin present.
struct KeysRig : PageRig {
  KeysRig() {
    for (int button = 1; button <= kButtonCount; ++button) controls.SetEnabled(Key(button), true);
    page.macroNames = [this] { return macros; };
    // Left, right and middle on the first three, as a mode image from the factory has them.
    SetFunction(1, "lbl_msekey_left");
    SetFunction(2, "lbl_msekey_right");
    SetFunction(3, "lbl_msekey_mid");
  }
  // Puts a function's bytes and caption on a button, as a loaded mode does.
  void SetFunction(int button, const std::string& label) {
    const CatalogueFunction function = *FindCatalogueFunction(label);
    const std::size_t slot = modebyte::ButtonSlot(button);
    images.working[slot] = static_cast<std::uint8_t>(function.kind);
    images.working[slot + 1] = function.code1;
    images.working[slot + 2] = function.code2;
    controls.SetCaption(Key(button), function.caption);
  }
  // A macro button: kind 9, any slot, and the macro's name as its caption.
  void SetMacro(int button, const std::string& name, int slot) {
    const std::size_t first = modebyte::ButtonSlot(button);
    images.working[first] = static_cast<std::uint8_t>(FunctionKind::Macro);
    images.working[first + 1] = static_cast<std::uint8_t>(slot);
    images.working[first + 2] = 0;
    controls.SetCaption(Key(button), name);
  }

  static std::string Key(int button) { return "Key" + std::to_string(button); }
  void Click(const std::string& control) {
    ASSERT_TRUE(bindings.Dispatch(control, ControlEvent::kClick)) << control;
  }
  void Enter(const std::string& control) {
    ASSERT_TRUE(bindings.Dispatch(control, ControlEvent::kMouseEnter)) << control;
  }
  void Leave(const std::string& control) {
    ASSERT_TRUE(bindings.Dispatch(control, ControlEvent::kMouseLeave)) << control;
  }
  // Opens the menu for `button` and clicks the function row `label`, as the user does.
  void Assign(int button, const std::string& label) {
    Click(Key(button));
    Click(label);
  }
  const std::string& Caption(int button) const { return controls[Key(button)].caption; }
  std::vector<int> Slot(int button) const {
    const std::size_t first = modebyte::ButtonSlot(button);
    return {images.working[first], images.working[first + 1], images.working[first + 2]};
  }
  bool Highlighted(const std::string& label) const { return !controls[label].transparent; }
  // The menu is closed and no button is chosen or highlighted.
  void ExpectClosed() const {
    for (std::string_view panel : FunctionMenu::kPanels) EXPECT_FALSE(controls[panel].visible) << panel;
    EXPECT_FALSE(page.Target());
    for (int button = 1; button <= kButtonCount; ++button) EXPECT_FALSE(Highlighted(Key(button))) << button;
  }

  std::vector<std::string> macros;
  KeysPage page{Context(), menu, images};
  FunctionMenu menu{Context()};
};

} // namespace vorlix::test
