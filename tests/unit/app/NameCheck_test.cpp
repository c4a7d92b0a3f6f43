#include "app/MainForm.h"
#include "buttons/LeftKeyWarning.h"
#include "buttons/MacroPicker.h"
#include "config/NameDialog.h"
#include "device/VirtualMouse.h"
#include "form/MessageDialog.h"
#include "form/NameCheck.h"
#include "form/UserError.h"
#include "macro/MacroNameDialog.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Every window and dialog the program builds, each as a fresh table with its bindings.
struct Window {
  std::string name;
  std::function<void(const std::function<void(ControlTable&, const Bindings&)>&)> build;
};

class NameCheckTest : public ::testing::Test {
protected:
  NameCheckTest() : dir(fs::temp_directory_path() / "vorlix_name_check") {
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
  }
  ~NameCheckTest() override { fs::remove_all(dir); }

  std::unique_ptr<MainForm> NewForm() {
    return std::make_unique<MainForm>(
        bus, system, host,
        MainForm::StartInfo{(dir / "work").string(), (dir / "vorlix-driver").string(), 1920, 1080});
  }
  std::vector<Window> Windows() {
    return {
        {"main window",
         [this](const auto& check) {
           auto form = NewForm();
           check(form->controls, form->bindings);
         }},
        {"message box",
         [this](const auto& check) {
           Skins skins;
           MessageDialog dialog(skins, host, "Vorlix Driver", "text");
           check(dialog.Controls(), dialog.Handlers());
         }},
        {"name dialog",
         [this](const auto& check) {
           auto form = NewForm();
           NameDialog dialog(form->skins, host, form->controls, form->modeImages);
           check(dialog.Controls(), dialog.Handlers());
         }},
        {"macro name dialog",
         [this](const auto& check) {
           auto form = NewForm();
           MacroNameDialog dialog(form->skins, host, [](const std::string&) { return false; });
           check(dialog.Controls(), dialog.Handlers());
         }},
        {"left-key warning",
         [this](const auto& check) {
           Skins skins;
           LeftKeyWarning dialog(skins, host);
           check(dialog.Controls(), dialog.Handlers());
         }},
        {"macro picker",
         [this](const auto& check) {
           Skins skins;
           MacroPicker dialog(skins, host, {"Fire", "Jump"}, [](int, const std::string&) {});
           check(dialog.Controls(), dialog.Handlers());
         }},
    };
  }

  fs::path dir;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
};

TEST_F(NameCheckTest, EveryBindingAndParentNamesARegisteredControlThatCanReportTheEvent) {
  for (const Window& window : Windows())
    window.build([&](ControlTable& controls, const Bindings& bindings) {
      EXPECT_THAT(CheckNames(controls, bindings), IsEmpty()) << window.name;
      EXPECT_FALSE(bindings.All().empty()) << window.name;
    });
}

// A handler that names a control nobody registered throws, naming it; running every handler once
// on a fresh window finds it here instead of at a user's click.
TEST_F(NameCheckTest, EveryHandlerRunsWithoutNamingAnUnknownControl) {
  for (const Window& window : Windows())
    window.build([&](ControlTable&, const Bindings& bindings) {
      for (const auto& binding : bindings.All()) {
        try {
          bindings.Dispatch(binding.control, binding.event);
        } catch (const std::out_of_range& error) {
          ADD_FAILURE() << window.name << ": " << binding.control << "." << EventName(binding.event) << ": "
                        << error.what();
        } catch (const UserError&) {
          // A refusal the user is told about (nothing selected): the handler knew its controls.
        }
      }
    });
}

} // namespace
} // namespace vorlix
