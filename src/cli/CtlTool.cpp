#include "cli/CtlTool.h"

#include "config/ButtonCaptions.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ModeSettingsReplay.h"
#include "config/ProgramSettings.h"
#include "device/ApplyReport.h"
#include "device/DeviceProtocol.h"
#include "device/HidDiscovery.h"
#include "form/UserError.h"
#include "macro/MacroBinding.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "macro/MacroNames.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

namespace vorlix {

namespace {

constexpr const char* kNoMouseText = "no mouse found (vendor 0x4321, product 0x6789)";
constexpr const char* kGlobalFile = "GM.ini";
constexpr const char* kNoReadInterface = "the mouse shows no interface to read from";
constexpr const char* kGlobalSection = "GM";
constexpr const char* kSelectedModeKey = "cbMode"; // 0 for mode 1
constexpr const char* kNoWriteInterface = "the mouse shows no interface to write to";

// Where a folder given on the command line keeps each kind of file: a working folder of the
// program has data/, configure/ and Macro/; a plain folder holds the files itself.
struct FolderLayout {
  std::filesystem::path images;
  std::filesystem::path settings;
  std::filesystem::path macros;
};

FolderLayout LayoutOf(const std::filesystem::path& dir) {
  std::error_code error;
  if (std::filesystem::is_directory(dir / "data", error))
    return {dir / "data", dir / "configure", dir / "Macro"};
  return {dir, dir, dir / "Macro"};
}

void RequireFolder(const std::filesystem::path& dir) {
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) throw UserError(dir.string() + ": no such folder");
}

// Every key of the image must be there and hold a byte: a file that would send anything else to
// the mouse is refused whole, naming the key. The window reads it with the same reader.
ModeImage ReadImageFile(const std::filesystem::path& path, int mode) {
  ModeDataFile::Reading read = ModeDataFile::ReadFile(path, mode);
  if (!read.image) throw UserError(path.string() + ": " + read.problem);
  // As loading a mode does: byte 0 is the mode's number.
  (*read.image)[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
  return *read.image;
}

IniFile ReadGlobalSettings(const std::filesystem::path& settingsDir) {
  IniFile file(settingsDir / kGlobalFile);
  if (file.Unreadable()) throw UserError(file.Path().string() + ": cannot be read");
  return file;
}

// The mode the Apply of the window would write last, from GM.ini's "cbMode" (0 for mode 1); an
// index outside the bar, or no GM.ini, gives mode 1, so the command never writes nothing.
int SelectedMode(const IniFile& global) {
  const int index = global.ReadInteger(kGlobalSection, kSelectedModeKey, 0);
  return index >= 0 && index < kModeCount ? index + 1 : 1;
}

// The repeat settings as the Macro page holds them after replaying GM.ini: its flags pick the
// option, and "Cycles" replayed after "Looping" turns looping off.
RepeatSettings RepeatOf(const IniFile& global) {
  RepeatSettings repeat;
  repeat.cycles = global.ReadBool(kGlobalSection, "CycleFlag", false);
  repeat.looping = !repeat.cycles && global.ReadBool(kGlobalSection, "CycleMaxFlag", false);
  repeat.cycleCount = global.ReadString(kGlobalSection, "Cycle_Count", "");
  return repeat;
}

// Each mode's button captions from its settings file; nothing for a mode without a readable one.
std::array<std::optional<ButtonCaptions>, kModeCount> ReadModeCaptions(const FolderLayout& layout) {
  std::array<std::optional<ButtonCaptions>, kModeCount> captions;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const std::string section = "Mode" + std::to_string(mode);
    captions[static_cast<std::size_t>(mode - 1)] =
        ReadButtonCaptions(IniFile(layout.settings / (section + ".ini")), section);
  }
  return captions;
}

// The macro names of the folder in slot order, none when it has no Macro folder.
std::vector<std::string> SlotOrderOf(const MacroFile& files) {
  return MacroSlotOrder(files.ListMacroFiles());
}

// "0x" and `digits` hexadecimal digits: four for an id, two for a byte.
std::string Hex(unsigned value, int digits = 4) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

// A selected mode as Apply sends it: its image file with its settings file replayed over it.
ModeImage ReadSelectedImage(const FolderLayout& layout, int mode, Host& host) {
  const ModeImage image = ReadImageFile(layout.images / ModeDataFile::FileName(mode), mode);
  const IniFile settings(layout.settings / ("Mode" + std::to_string(mode) + ".ini"));
  if (settings.Unreadable()) throw UserError(settings.Path().string() + ": " + settings.UnreadableReason());
  return settings.Existed() ? ModeSettingsReplay(host).Replay(mode, image, settings) : image;
}

// The five images as the window's Apply would send them from `dir`: its image files, with the
// selected mode's settings file replayed over that mode's image.
ModeImages ReadApplyImages(const FolderLayout& layout, const IniFile& global, Host& host) {
  ModeImages images;
  const int selected = SelectedMode(global);
  for (int mode = 1; mode <= kModeCount; ++mode)
    images.Stored(mode) = mode == selected
                              ? ReadSelectedImage(layout, mode, host)
                              : ReadImageFile(layout.images / ModeDataFile::FileName(mode), mode);
  images.SelectMode(selected);
  return images;
}

// The macros as Apply binds them: compiled from the folder's Macro folder, kept in `files`; a
// folder without one leaves the mouse's slots alone, or has them written empty with `clear`.
MacroSource MacrosOf(const FolderLayout& layout, const IniFile& global, std::optional<MacroFile>& files,
                     bool clear) {
  std::error_code error;
  // read-modes cannot read macros, so its folder has none: that must not blank the mouse's, and
  // its macro buttons keep the slots the mouse gave them.
  if (!std::filesystem::is_directory(layout.macros, error)) {
    MacroSource none;
    none.kind = clear ? MacroSource::Kind::kClear : MacroSource::Kind::kLeave;
    return none;
  }
  // As the window's Apply: every macro button bound to its macro by name, or nothing written.
  files.emplace(layout.macros, ProgramSettings::Load(layout.settings).MacroFileKey);
  return {MacroSource::Kind::kCompile, &*files, SlotOrderOf(*files), RepeatOf(global)};
}

std::array<std::string, kModeCount> ModeNamesOf(const IniFile& global) {
  std::array<std::string, kModeCount> names;
  for (int mode = 1; mode <= kModeCount; ++mode)
    names[static_cast<std::size_t>(mode - 1)] =
        global.ReadString(kGlobalSection, "Mode" + std::to_string(mode), "");
  return names;
}

// The request compiled and bound, or a UserError naming every problem: nothing is sent then.
CompileAndApply::Prepared PrepareOrRefuse(const CompileAndApply& compile, const ApplyInput& input) {
  CompileAndApply::Prepared prepared = compile.Prepare(input);
  if (prepared.Ready()) return prepared;
  std::string text = "nothing was written: ";
  for (std::size_t i = 0; i < prepared.problems.size(); ++i)
    text += (i == 0 ? "" : "; ") + prepared.problems[i];
  throw UserError(text);
}

} // namespace

CtlTool::CtlTool(HidBus& bus, Host& host, std::ostream& out, std::ostream& err)
    : link_(bus, host), compileAndApply_(sequence_, host), host_(host), out_(out), err_(err) {}

int CtlTool::Run(const CtlArguments& arguments) {
  using enum CtlArguments::Command;
  switch (arguments.command) {
  case kHelp:
    out_ << CtlArguments::Manual().HelpText();
    return kOk;
  case kVersion:
    out_ << kVersionText << '\n';
    return kOk;
  case kList:
  case kReadModes:
  case kApply:
  case kVerify:
  case kSelectMode:
  case kFollow:
    break;
  }
  if (!busUnusable.empty()) return Fail(kBadFile, busUnusable);
  switch (arguments.command) {
  case kReadModes:
    return ReadModes(arguments.folder);
  case kApply:
    return Apply(arguments.folder, arguments.clearMacros, arguments.full);
  case kVerify:
    return Verify(arguments.folder);
  case kSelectMode:
    return SelectMode(arguments.folder, arguments.mode);
  case kFollow:
    return follow ? follow(arguments.folder) : Fail(kUsage, "follow needs vorlixctl's event loop");
  default:
    return List();
  }
  return kUsage;
}

int CtlTool::Fail(int status, const std::string& text) {
  err_ << "vorlixctl: " << text << '\n';
  return status;
}

int CtlTool::TransferFailed(const std::string& step) {
  std::string text = "transfer failed at " + step;
  if (busProblem) {
    if (const std::string problem = busProblem(); !problem.empty()) text += " (" + problem + ")";
  }
  return Fail(kTransferFailed, text);
}

int CtlTool::Connect() {
  if (link_.OpenDevice(protocol::kVendorId, protocol::kProductId)) return kOk;
  if (link_.Bus().AccessDenied(protocol::kVendorId, protocol::kProductId))
    return Fail(kNoPermission, DeviceLink::kAccessDeniedMessage);
  return Fail(kNoMouse, kNoMouseText);
}

int CtlTool::List() {
  HidBus& bus = link_.Bus();
  struct Row {
    std::string path;
    HidBus::Capabilities caps;
    InterfaceRoles roles;
  };
  std::vector<Row> rows;
  for (const std::string& path : bus.ListInterfaces()) {
    const int handle = bus.Open(path);
    if (handle == HidBus::kNoHandle) continue;
    HidBus::Attributes attributes;
    HidBus::Capabilities caps;
    const bool mouse = bus.GetAttributes(handle, attributes) && attributes.vendorId == protocol::kVendorId &&
                       attributes.productId == protocol::kProductId;
    if (mouse && bus.GetCapabilities(handle, caps)) rows.push_back({path, caps, RolesFor(caps)});
    bus.Close(handle);
  }
  if (const int status = Connect(); status != kOk) return status;
  // The later interface takes a role, as the device search gives it.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t later = i + 1; later < rows.size(); ++later) {
      rows[i].roles.command = rows[i].roles.command && !rows[later].roles.command;
      rows[i].roles.write = rows[i].roles.write && !rows[later].roles.write;
      rows[i].roles.read = rows[i].roles.read && !rows[later].roles.read;
    }
  }
  out_ << "mouse " << Hex(protocol::kVendorId) << ":" << Hex(protocol::kProductId) << '\n';
  for (const Row& row : rows) {
    std::string roles;
    for (const auto& [held, name] :
         {std::pair{row.roles.command, "command"}, std::pair{row.roles.write, "write"},
          std::pair{row.roles.read, "read"}}) {
      if (held) roles += roles.empty() ? name : std::string(",") + name;
    }
    out_ << "  " << row.path << "  roles: " << (roles.empty() ? "none" : roles) << "  report lengths: input "
         << row.caps.inputReportByteLength << ", output " << row.caps.outputReportByteLength << ", feature "
         << row.caps.featureReportByteLength << '\n';
  }
  link_.btnGetFWVersionClick();
  if (link_.transferFailed) return TransferFailed("querying the firmware version");
  out_ << "firmware version " << static_cast<int>(link_.firmwareVersion) << '\n';
  return kOk;
}

int CtlTool::ReadModes(const std::filesystem::path& dir) {
  // Every target is read before the mouse is, so a file that could not be replaced stops the
  // command before anything changed.
  std::vector<IniFile> files;
  try {
    RequireFolder(dir);
    const FolderLayout layout = LayoutOf(dir);
    RequireFolder(layout.images);
    for (int mode = 1; mode <= kModeCount; ++mode) {
      files.emplace_back(layout.images / ModeDataFile::FileName(mode));
      if (files.back().Unreadable())
        throw UserError(files.back().Path().string() + ": " + files.back().UnreadableReason());
    }
  } catch (const UserError& error) {
    return Fail(kBadFile, error.what());
  }
  // All five first, so a failed transfer leaves every file as it was.
  std::array<ModeImage, kModeCount> images{};
  if (const int status = ReadAllModes(images, ""); status != kOk) return status;
  return ReplaceAll(files, images);
}

int CtlTool::ReplaceAll(std::vector<IniFile>& files, const std::array<ModeImage, kModeCount>& images) {
  std::vector<std::string> before;
  for (const IniFile& file : files) before.push_back(file.Existed() ? file.ToText() : std::string());
  std::size_t replaced = 0;
  bool restored = true;
  try {
    for (; replaced < files.size(); ++replaced) {
      ModeDataFile::Write(files[replaced], ModeDataFile::Section(static_cast<int>(replaced) + 1),
                          images[replaced]);
      files[replaced].Save();
    }
  } catch (const UserError& error) {
    // All or none: the files already replaced get their old content back.
    for (std::size_t k = 0; k < replaced; ++k) {
      std::error_code ignored;
      if (!files[k].Existed())
        std::filesystem::remove(files[k].Path(), ignored);
      else
        try {
          IniFile::FromText(before[k], files[k].Path()).Save();
        } catch (const UserError&) {
          restored = false;
        }
    }
    return Fail(kBadFile, std::string(error.what()) +
                              (restored ? "; no file was changed" : "; earlier files could not be put back"));
  }
  for (const IniFile& file : files) out_ << "wrote " << file.Path().string() << '\n';
  return kOk;
}

int CtlTool::Apply(const std::filesystem::path& dir, bool clearMacros, bool full) {
  // Every file is read and every macro compiled before the mouse is touched, on the path the
  // window's Apply takes.
  ApplyInput input;
  std::optional<MacroFile> files;
  CompileAndApply::Prepared prepared;
  try {
    RequireFolder(dir);
    const FolderLayout layout = LayoutOf(dir);
    const IniFile global = ReadGlobalSettings(layout.settings);
    const ModeImages images = ReadApplyImages(layout, global, host_);
    for (int mode = 1; mode <= kModeCount; ++mode)
      input.modes[static_cast<std::size_t>(mode - 1)] = images.Stored(mode);
    input.selectedMode = SelectedMode(global);
    input.full = full;
    // A run of its own knows nothing of what earlier ones wrote: the modes are read first.
    input.readModesFirst = true;
    input.macros = MacrosOf(layout, global, files, clearMacros);
    if (input.macros.kind == MacroSource::Kind::kLeave) out_ << kMacrosLeftAlone << '\n';
    input.captions = ReadModeCaptions(layout);
    input.modeNames = ModeNamesOf(global);
    prepared = PrepareOrRefuse(compileAndApply_, input);
    if (!prepared.shortened.empty()) out_ << ShortenedMacrosMessage(prepared.shortened) << '\n';
  } catch (const UserError& error) {
    return Fail(kBadFile, error.what());
  }
  if (const int status = ConnectWith(&DeviceHandles::writeHandle, kNoWriteInterface); status != kOk)
    return status;
  return Send(prepared.request);
}

int CtlTool::SelectMode(const std::filesystem::path& dir, int mode) {
  if (mode < 1 || mode > kModeCount) return Fail(kUsage, "no mode " + std::to_string(mode) + ": give 1 to 5");
  // The mode's files are read and its macro buttons bound before the mouse is touched; the other
  // modes are not sent, so a file of theirs that cannot be read does not stand in the way.
  ApplyInput input;
  std::optional<MacroFile> files;
  CompileAndApply::Prepared prepared;
  std::filesystem::path globalPath;
  try {
    RequireFolder(dir);
    const FolderLayout layout = LayoutOf(dir);
    // GM.ini is written afterwards: its folder must be there and the file readable, or nothing is sent.
    RequireFolder(layout.settings);
    const IniFile global = ReadGlobalSettings(layout.settings);
    globalPath = global.Path();
    input.modes[static_cast<std::size_t>(mode - 1)] = ReadSelectedImage(layout, mode, host_);
    input.selectedMode = mode;
    input.macros = MacrosOf(layout, global, files, false);
    input.captions = ReadModeCaptions(layout);
    input.modeNames = ModeNamesOf(global);
    prepared = PrepareOrRefuse(compileAndApply_, input);
  } catch (const UserError& error) {
    return Fail(kBadFile, error.what());
  }
  // One mode write: the slots hold what the last Apply compiled from the same macro list.
  prepared.request.macroSlots.reset();
  prepared.request.selectedOnly = true;
  if (const int status = ConnectWith(&DeviceHandles::writeHandle, kNoWriteInterface); status != kOk)
    return status;
  if (const int status = Send(prepared.request); status != kOk) return status;
  // Read again now: the window may have saved GM.ini since, and only the selection changes.
  try {
    IniFile global(globalPath);
    if (global.Unreadable()) throw UserError(global.Path().string() + ": " + global.UnreadableReason());
    global.WriteInteger(kGlobalSection, kSelectedModeKey, mode - 1);
    global.Save();
  } catch (const UserError& error) {
    return Fail(kBadFile, std::string(error.what()) + "; the mouse plays mode " + std::to_string(mode));
  }
  out_ << "selected mode " << mode << " in " << globalPath.string() << '\n';
  return kOk;
}

FollowedMouse::Since CtlTool::SinceLastWrite() {
  // Listing the bus lets it notice a mouse pulled out (a virtual mouse's file says so).
  link_.CountHidInterfaces();
  if (!link_.SameMouse()) return FollowedMouse::Since::kOtherConnection;
  // Without a stamp of its own nobody can tell: count it as another writer's.
  if (!record_.Stamp() || !link_.LockWriter()) return FollowedMouse::Since::kOtherWriter;
  const std::optional<std::uint64_t> found = link_.FoundStamp();
  link_.UnlockWriter();
  return found == record_.Stamp() ? FollowedMouse::Since::kUnchanged : FollowedMouse::Since::kOtherWriter;
}

std::filesystem::path CtlTool::SettingsFolder(const std::filesystem::path& dir) {
  return LayoutOf(dir).settings;
}

int CtlTool::Send(const ApplyRequest& request) {
  const ApplyReport report = compileAndApply_.Apply(request);
  const ApplyOutcome outcome = DescribeApply(report);
  if (report.refused == ApplyReport::Refusal::kBusy) return Fail(kBusy, outcome.message);
  for (int mode : report.ModesIn(ApplyReport::Mode::kSkippedEqual))
    out_ << "Mode " << mode << ": already equal, skipped\n";
  for (const ApplyReport::Step& step : report.steps)
    out_ << "writing " << step.name << ": " << (step.ok ? "ok" : "failed") << '\n';
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const auto state = report.modes[static_cast<std::size_t>(mode - 1)];
    if (state == ApplyReport::Mode::kDiffering)
      out_ << "verifying mode " << mode << ": differs\n";
    else if (state == ApplyReport::Mode::kUnverified)
      out_ << "verifying mode " << mode << ": could not be read\n";
  }
  if (report.mouseLost) return Fail(kTransferFailed, outcome.message);
  if (!report.failedStep.empty()) return TransferFailed(report.failedStep);
  if (!report.ModesIn(ApplyReport::Mode::kDiffering).empty()) return Fail(kDiffers, outcome.message);
  if (!report.Succeeded()) return Fail(kTransferFailed, outcome.message);
  out_ << "verified: the mouse holds the modes that were sent\n";
  return kOk;
}

int CtlTool::ConnectWith(int DeviceHandles::*role, const char* missing) {
  if (const int status = Connect(); status != kOk) return status;
  if (link_.handles.*role == HidBus::kNoHandle) return Fail(kNoMouse, missing);
  return kOk;
}

int CtlTool::ReadAllModes(std::array<ModeImage, kModeCount>& images, const std::string& failureNote) {
  if (const int status = ConnectWith(&DeviceHandles::readHandle, kNoReadInterface); status != kOk)
    return status;
  // Reading takes the mouse too: another writer's command would steal the answer.
  if (!link_.LockWriter()) return Fail(kBusy, DeviceLink::kBusyMessage);
  for (int mode = 1; mode <= kModeCount; ++mode) {
    link_.transferFailed = false;
    link_.ReadMode(mode, images[static_cast<std::size_t>(mode - 1)]);
    const std::string step = "reading mode " + std::to_string(mode);
    if (link_.transferFailed) {
      link_.UnlockWriter();
      return TransferFailed(step + failureNote);
    }
    if (failureNote.empty()) out_ << step << ": ok\n";
  }
  link_.UnlockWriter();
  return kOk;
}

int CtlTool::Verify(const std::filesystem::path& dir) {
  ModeImages expected;
  try {
    RequireFolder(dir);
    const FolderLayout layout = LayoutOf(dir);
    expected = ReadApplyImages(layout, ReadGlobalSettings(layout.settings), host_);
    // The slots Apply gives the macro buttons; one whose macro has none keeps the file's byte, so
    // it shows as a difference.
    std::error_code error;
    if (std::filesystem::is_directory(layout.macros, error)) {
      const std::vector<std::string> order =
          SlotOrderOf(MacroFile(layout.macros, ProgramSettings::Load(layout.settings).MacroFileKey));
      const auto captions = ReadModeCaptions(layout);
      for (int mode = 1; mode <= kModeCount; ++mode)
        MacroBinding::ResolveButtons(mode, expected.Stored(mode),
                                     captions[static_cast<std::size_t>(mode - 1)], order);
    }
  } catch (const UserError& error) {
    return Fail(kBadFile, error.what());
  }
  std::array<ModeImage, kModeCount> held{};
  if (const int status = ReadAllModes(held, "; the mouse could not be verified"); status != kOk)
    return status;
  int differing = 0;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const ModeImage& mouse = held[static_cast<std::size_t>(mode - 1)];
    const ModeImage& file = expected.Stored(mode);
    bool same = true;
    for (std::size_t byte = 0; byte < mouse.size(); ++byte) {
      if (mouse[byte] == file[byte]) continue;
      same = false;
      out_ << "mode " << mode << " byte " << byte << ": mouse " << Hex(mouse[byte], 2) << ", file "
           << Hex(file[byte], 2) << '\n';
    }
    if (!same) ++differing;
  }
  if (differing > 0)
    return Fail(kDiffers, std::to_string(differing) + " of 5 modes differ from " + dir.string());
  out_ << "the mouse holds the five modes of " << dir.string() << '\n';
  return kOk;
}

} // namespace vorlix
