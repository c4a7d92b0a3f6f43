// Arbitrary bytes as a settings file: parse, read, write, serialise and parse again. Besides
// crashes, hangs and bad memory access it checks that a written value reads back and that
// serialising is stable. The same bytes are then replayed as a whole mode settings file, as GM.ini
// and as an image file through the pages of a main window, which must end in a consistent state.
#include "app/MainForm.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "device/VirtualMouse.h"
#include "form/Host.h"
#include "support/RecordingSystemSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

// A host on which nothing waits and no window shows; dialogs close at once.
class QuietHost : public vorlix::Host {
public:
  std::uint32_t TickCount() override { return 0; }
  void Pause(int) override {}
  void Sleep(int) override {}
  void ProcessMessages() override {}
  void ShowBusyWindow() override {}
  void HideBusyWindow() override {}
  void ShowMessage(const std::string&) override {}
  void ShowModal(vorlix::Dialog&) override {}
  std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&,
                                            const std::string&) override {
    return {};
  }
};

// One window for the whole run: building it per input would cost more than the replay. Its paths
// stay empty and LoadOnModeClick clear, so the replay never touches a file.
vorlix::MainForm& Window() {
  static QuietHost host;
  static vorlix::VirtualMouse bus;
  static vorlix::test::RecordingSystemSettings system;
  static vorlix::MainForm form(bus, system, host, {});
  return form;
}

void Replay(const vorlix::IniFile& file) {
  using namespace vorlix;
  MainForm& form = Window();
  form.modeFiles.ReplayGlobalSettings(file);
  form.modeFiles.ReplayModeSettings(file, "Mode1");
  ModeDataFile::Read(file, "Mode1_data", form.modeImages.working);
  form.modeImages.CommitModeImage();
  if (const auto mode = form.modeImages.SelectedMode()) {
    Check(form.modeImages.FlaggedMode() == mode);
    Check(form.modeImages.Stored(*mode)[0] == *mode);
  }
  for (int mode = 1; mode <= kModeCount; ++mode)
    Check(form.modeBar.ModeName(mode).size() <= IniFile::kMaxValueLength);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorlix::IniFile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto file = IniFile::FromText(text);
  Replay(file);

  (void)file.ReadString("GM", "Mode1", "");
  (void)file.ReadInteger("Mode1_data", "Data7", 0);
  (void)file.ReadBool("GM", "CycleFlag", false);
  (void)IniFile::ParseInteger(text.substr(0, 64));

  // A key named by the input itself, which may be no storable name at all.
  const std::string key(text.substr(0, std::min<std::size_t>(size, 8)));
  try {
    file.WriteInteger("Mode1_data", key, 1);
    Check(file.ReadInteger("Mode1_data", key, 0) == 1);
  } catch (const std::invalid_argument&) {
  }

  const std::string value(text.substr(size / 2, 64));
  file.WriteString("GM", "Mode1", value);
  std::string expected = value;
  std::replace(expected.begin(), expected.end(), '\r', ' ');
  std::replace(expected.begin(), expected.end(), '\n', ' ');
  Check(file.ReadString("GM", "Mode1", "?") == expected);

  const std::string once = file.ToText();
  const auto reparsed = IniFile::FromText(once);
  Check(reparsed.ReadString("GM", "Mode1", "?") == expected);
  Check(reparsed.ToText() == once);
  return 0;
}
