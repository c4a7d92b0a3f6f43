#include "apply/MouseService.h"

#include "config/FileSetReplacement.h"
#include "config/ModeDataFile.h"
#include "device/DeviceProtocol.h"
#include "form/UserError.h"
#include "macro/MacroBinding.h"
#include "macro/MacroFile.h"
#include "macro/MacroNames.h"

#include <algorithm>
#include <cstdio>

namespace vorlix {

namespace {

constexpr const char* kNoReadInterface = "the mouse shows no interface to read from";
constexpr const char* kNoWriteInterface = "the mouse shows no interface to write to";

std::size_t Index(int mode) { return static_cast<std::size_t>(mode - 1); }

// "0x" and two hexadecimal digits.
std::string HexByte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", value);
  return text;
}

// What binding works from: the images to send, their captions and the macros in slot order.
struct BindInput {
  std::array<std::optional<ModeImage>, kModeCount> modes{};
  std::array<std::optional<ButtonCaptions>, kModeCount> captions{};
  std::array<std::string, kModeCount> modeNames{};
  enum class Macros { kLeave, kClear, kCompile } macros = Macros::kLeave;
  const MacroFile* files = nullptr;
  std::vector<std::string> slotOrder;
  RepeatSettings repeat;
  // Only this mode's problems stand in the way (a switch to it); 0: every mode's.
  int onlyMode = 0;
};

// Every macro compiled and every macro button bound by the name it shows; a button whose macro
// would not play, or a macro that cannot be compiled, is a problem and nothing may be sent.
MousePlanned Bind(const BindInput& input, Host& host) {
  MousePlan plan;
  MacroBinding::Input binding{
      .slotOrder = input.slotOrder, .repeat = input.repeat, .captions = input.captions};
  for (std::size_t i = 0; i < input.modes.size(); ++i)
    binding.modes[i] = input.modes[i].value_or(ModeImage{});
  switch (input.macros) {
  case BindInput::Macros::kCompile:
    if (input.files != nullptr) {
      plan = MacroBinding(*input.files, host).CompileForMouse(binding);
      break;
    }
    [[fallthrough]];
  case BindInput::Macros::kClear:
    // Empty slots: a macro button has nothing to play.
    plan.modes = binding.modes;
    for (int mode = 1; mode <= kModeCount; ++mode)
      for (MacroProblem& problem :
           MacroBinding::ResolveButtons(mode, plan.modes[Index(mode)], input.captions[Index(mode)], {}))
        plan.problems.push_back(std::move(problem));
    break;
  case BindInput::Macros::kLeave:
    plan.modes = binding.modes;
    break;
  }
  // A mode that is not sent has nothing to bind; a switch minds only its own mode's macros.
  std::erase_if(plan.problems, [&input](const MacroProblem& problem) {
    return !input.modes.at(Index(problem.mode)) || (input.onlyMode != 0 && problem.mode != input.onlyMode);
  });
  if (input.onlyMode != 0) {
    const auto played = MacroBinding::NamedMacros(input.onlyMode, plan.modes[Index(input.onlyMode)],
                                                  input.captions[Index(input.onlyMode)]);
    std::erase_if(plan.failures, [&played](const MacroFailure& failure) {
      return std::none_of(played.begin(), played.end(), [&](const MacroButton& button) {
        return SameMacroName(button.macro, failure.name);
      });
    });
  }
  MousePlanned planned;
  planned.problems = MacroBinding::ProblemLines(plan, input.modeNames);
  planned.shortened = std::move(plan.shortened);
  for (std::size_t i = 0; i < input.modes.size(); ++i)
    if (input.modes[i]) planned.request.modes[i] = plan.modes[i];
  if (input.macros != BindInput::Macros::kLeave) planned.request.macroSlots = plan.slotImages;
  return planned;
}

BindInput::Macros MacrosOf(const FolderReading& reading, bool clear) {
  if (reading.macros) return BindInput::Macros::kCompile;
  return clear ? BindInput::Macros::kClear : BindInput::Macros::kLeave;
}

// Every problem that refuses a plan, on one line.
std::string RefusalLine(const MousePlanned& planned) {
  std::string text = "nothing was written: ";
  for (std::size_t i = 0; i < planned.problems.size(); ++i)
    text += (i == 0 ? "" : "; ") + planned.problems[i];
  return text;
}

} // namespace

MouseService::MouseService(DeviceLink& link, MouseRecord& record, ApplySequence& sequence)
    : link_(link), record_(record), sequence_(sequence) {}

MousePlanned MouseService::PlanApply(const WorkingFolder& folder, Host& host, const ApplyOptions& options,
                                     const WindowOverlay* overlay) const {
  // The window's page stands for its mode, so that mode's settings file is not replayed, unless
  // the page's changes are being dropped.
  const FolderReading reading =
      folder.Read(host, overlay ? std::optional(overlay->fromFiles ? overlay->mode : 0) : std::nullopt);
  // The window keeps GM.ini's keys on its pages; a command needs the file.
  if (!overlay && !reading.globalProblem.empty()) throw UserError(reading.globalProblem);
  BindInput input;
  input.modes = reading.images;
  input.captions = reading.captions;
  input.modeNames = overlay ? overlay->modeNames : reading.modeNames;
  input.macros = MacrosOf(reading, options.clearMacros);
  input.files = reading.macros.get();
  input.slotOrder = reading.slotOrder;
  input.repeat = overlay ? overlay->repeat : reading.repeat;
  std::array<std::string, kModeCount> problems = reading.imageProblems;
  if (overlay && !overlay->fromFiles && overlay->mode >= 1 && overlay->mode <= kModeCount) {
    const std::size_t i = Index(overlay->mode);
    input.modes[i] = overlay->image;
    input.captions[i] = overlay->captions;
    if (overlay->image) problems[i].clear();
  }
  const int selected = overlay ? overlay->selectedMode : reading.selectedMode;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    if (problems[Index(mode)].empty()) continue;
    if (options.everyMode) throw UserError(problems[Index(mode)]);
  }
  MousePlanned planned = Bind(input, host);
  planned.notSent = problems;
  // The mouse ends on the mode Apply writes last; without it, it would end on another one.
  if (selected >= 1 && selected <= kModeCount && !input.modes[Index(selected)])
    planned.problems.push_back(
        "Mode " + std::to_string(selected) +
        " cannot be sent, so the mouse would play another mode: " + problems[Index(selected)]);
  ApplyRequest& request = planned.request;
  request.selectedMode = selected;
  request.full = options.full;
  request.readModesFirst = options.readModesFirst;
  if (overlay) request.applyPointerSettings = overlay->applyPointerSettings;
  return planned;
}

MousePlanned MouseService::PlanSwitch(const WorkingFolder& folder, Host& host, int mode) const {
  if (mode < 1 || mode > kModeCount) throw UserError("no mode " + std::to_string(mode) + ": give 1 to 5");
  std::error_code error;
  // The selection is kept in GM.ini afterwards: its folder must be there, or nothing is sent.
  if (!std::filesystem::is_directory(folder.Layout().settings, error))
    throw UserError(folder.Layout().settings.string() + ": no such folder");
  const FolderReading reading = folder.Read(host, mode);
  if (!reading.images[Index(mode)]) throw UserError(reading.imageProblems[Index(mode)]);
  BindInput input;
  input.modes = reading.images;
  input.captions = reading.captions;
  input.modeNames = reading.modeNames;
  input.macros = MacrosOf(reading, false);
  input.files = reading.macros.get();
  input.slotOrder = reading.slotOrder;
  input.repeat = reading.repeat;
  input.onlyMode = mode;
  MousePlanned planned = Bind(input, host);
  planned.notSent = reading.imageProblems;
  planned.request.selectedMode = mode;
  planned.request.selectedOnly = true;
  return planned;
}

MouseService::Outcome MouseService::OutcomeOf(const ApplyReport& report) {
  Outcome outcome;
  outcome.report = report;
  const ApplyOutcome described = DescribeApply(report);
  const auto fail = [&outcome](Status status, std::string text) {
    outcome.status = status;
    outcome.error = std::move(text);
    return outcome;
  };
  if (report.refused == ApplyReport::Refusal::kBusy) return fail(Status::kBusy, described.message);
  if (report.refused == ApplyReport::Refusal::kUnsendable) return fail(Status::kBadFile, described.message);
  for (int mode : report.ModesIn(ApplyReport::Mode::kSkippedEqual))
    outcome.progress.push_back("Mode " + std::to_string(mode) + ": already equal, skipped");
  for (const ApplyReport::Step& step : report.steps)
    outcome.progress.push_back("writing " + step.name + ": " + (step.ok ? "ok" : "failed"));
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const auto state = report.modes[Index(mode)];
    if (state == ApplyReport::Mode::kDiffering)
      outcome.progress.push_back("verifying mode " + std::to_string(mode) + ": differs");
    else if (state == ApplyReport::Mode::kUnverified)
      outcome.progress.push_back("verifying mode " + std::to_string(mode) + ": could not be read");
  }
  if (report.mouseLost) return fail(Status::kTransferFailed, described.message);
  if (!report.failedStep.empty())
    return fail(Status::kTransferFailed, "transfer failed at " + report.failedStep);
  if (!report.ModesIn(ApplyReport::Mode::kDiffering).empty())
    return fail(Status::kDiffers, described.message);
  if (!report.Succeeded()) return fail(Status::kTransferFailed, described.message);
  return outcome;
}

MouseService::Outcome MouseService::Reach(int DeviceHandles::*role) {
  Outcome outcome;
  // A link kept open between commands (the follower's) searches again once its mouse went away.
  if (link_.HoldsMouse() && !link_.SameMouse()) link_.DropDeviceHandles();
  if (!link_.HoldsMouse() && !link_.OpenDevice(protocol::kVendorId, protocol::kProductId)) {
    const bool denied = link_.Bus().AccessDenied(protocol::kVendorId, protocol::kProductId);
    outcome.status = denied ? Status::kNoPermission : Status::kNoMouse;
    outcome.error = denied ? DeviceLink::kAccessDeniedMessage : kNoMouseText;
  } else if (link_.handles.*role == HidBus::kNoHandle) {
    outcome.status = Status::kNoMouse;
    outcome.error = role == &DeviceHandles::readHandle ? kNoReadInterface : kNoWriteInterface;
  }
  return outcome;
}

MouseService::Outcome MouseService::Apply(const WorkingFolder& folder, Host& host,
                                          const ApplyOptions& options) {
  MousePlanned planned;
  std::vector<std::string> notes;
  try {
    planned = PlanApply(folder, host, options);
  } catch (const UserError& error) {
    return {Status::kBadFile, error.what(), {}, std::nullopt};
  }
  if (!planned.request.macroSlots) notes.push_back(kMacrosLeftAlone);
  if (!planned.shortened.empty()) notes.push_back(ShortenedMacrosMessage(planned.shortened));
  if (!planned.Ready()) return {Status::kBadFile, RefusalLine(planned), notes, std::nullopt};
  Outcome reached = Reach(&DeviceHandles::writeHandle);
  if (reached.status != Status::kOk) {
    reached.progress = notes;
    return reached;
  }
  Outcome outcome = OutcomeOf(Send(planned.request));
  outcome.progress.insert(outcome.progress.begin(), notes.begin(), notes.end());
  if (outcome.status == Status::kOk) outcome.progress.push_back(kVerifiedText);
  return outcome;
}

MouseService::Outcome MouseService::SelectMode(const WorkingFolder& folder, Host& host, int mode) {
  MousePlanned planned;
  try {
    planned = PlanSwitch(folder, host, mode);
  } catch (const UserError& error) {
    return {Status::kBadFile, error.what(), {}, std::nullopt};
  }
  if (!planned.Ready()) return {Status::kBadFile, RefusalLine(planned), {}, std::nullopt};
  if (Outcome reached = Reach(&DeviceHandles::writeHandle); reached.status != Status::kOk) return reached;
  Outcome outcome = OutcomeOf(Send(planned.request));
  if (outcome.status != Status::kOk) return outcome;
  outcome.progress.push_back(kVerifiedText);
  // Read again now: the window may have saved GM.ini since, and only the selection changes.
  try {
    folder.KeepSelectedMode(mode);
    outcome.progress.push_back("selected mode " + std::to_string(mode) + " in " +
                               folder.GlobalPath().string());
  } catch (const UserError& error) {
    outcome.status = Status::kBadFile;
    outcome.error = std::string(error.what()) + "; the mouse plays mode " + std::to_string(mode);
  }
  return outcome;
}

MouseService::Outcome MouseService::ReadAll(std::array<ModeImage, kModeCount>& images,
                                            const std::string& failureNote) {
  Outcome outcome = Reach(&DeviceHandles::readHandle);
  if (outcome.status != Status::kOk) return outcome;
  // Reading takes the mouse too: another writer's command would steal the answer.
  if (!link_.LockWriter()) return {Status::kBusy, DeviceLink::kBusyMessage, {}, std::nullopt};
  for (int mode = 1; mode <= kModeCount; ++mode) {
    link_.transferFailed = false;
    link_.ReadMode(mode, images[Index(mode)]);
    const std::string step = "reading mode " + std::to_string(mode);
    if (link_.transferFailed) {
      link_.UnlockWriter();
      return {Status::kTransferFailed, "transfer failed at " + step + failureNote, outcome.progress,
              std::nullopt};
    }
    // A read on the way to something else is not told.
    if (failureNote.empty()) outcome.progress.push_back(step + ": ok");
  }
  link_.UnlockWriter();
  return outcome;
}

MouseService::Outcome MouseService::ReadModes(const WorkingFolder& folder) {
  // Every target is read before the mouse is, so a file that could not be replaced stops the
  // command before anything changed.
  std::vector<IniFile> files;
  std::error_code error;
  if (!std::filesystem::is_directory(folder.Layout().images, error))
    return {Status::kBadFile, folder.Layout().images.string() + ": no such folder", {}, std::nullopt};
  for (int mode = 1; mode <= kModeCount; ++mode) {
    files.emplace_back(folder.Layout().images / ModeDataFile::FileName(mode));
    if (files.back().Unreadable())
      return {Status::kBadFile,
              files.back().Path().string() + ": " + files.back().UnreadableReason(),
              {},
              std::nullopt};
  }
  // All five first, so a failed transfer leaves every file as it was.
  std::array<ModeImage, kModeCount> images{};
  Outcome outcome = ReadAll(images, "");
  if (outcome.status != Status::kOk) return outcome;
  try {
    FileSetReplacement replacement;
    for (int mode = 1; mode <= kModeCount; ++mode) {
      IniFile& file = files[Index(mode)];
      ModeDataFile::Write(file, ModeDataFile::Section(mode), images[Index(mode)]);
      replacement.Stage(file.Path().string(), file.ToText());
    }
    replacement.Commit();
  } catch (const UserError& failure) {
    outcome.status = Status::kBadFile;
    outcome.error = std::string(failure.what()) + "; no file was changed";
    return outcome;
  }
  for (const IniFile& file : files) outcome.progress.push_back("wrote " + file.Path().string());
  return outcome;
}

MouseService::Outcome MouseService::Verify(const WorkingFolder& folder, Host& host) {
  std::array<ModeImage, kModeCount> expected{};
  const FolderReading reading = folder.Read(host);
  if (!reading.globalProblem.empty()) return {Status::kBadFile, reading.globalProblem, {}, std::nullopt};
  for (int mode = 1; mode <= kModeCount; ++mode) {
    if (!reading.images[Index(mode)])
      return {Status::kBadFile, reading.imageProblems[Index(mode)], {}, std::nullopt};
    // The slots Apply gives the macro buttons; one whose macro has none keeps the file's byte, so
    // it shows as a difference.
    expected[Index(mode)] = *reading.images[Index(mode)];
    if (reading.macros)
      MacroBinding::ResolveButtons(mode, expected[Index(mode)], reading.captions[Index(mode)],
                                   reading.slotOrder);
  }
  std::array<ModeImage, kModeCount> held{};
  Outcome read = ReadAll(held, "; the mouse could not be verified");
  if (read.status != Status::kOk) return read;
  Outcome outcome;
  int differing = 0;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const ModeImage& mouse = held[Index(mode)];
    const ModeImage& file = expected[Index(mode)];
    bool same = true;
    for (std::size_t byte = 0; byte < mouse.size(); ++byte) {
      if (mouse[byte] == file[byte]) continue;
      same = false;
      outcome.progress.push_back("mode " + std::to_string(mode) + " byte " + std::to_string(byte) +
                                 ": mouse " + HexByte(mouse[byte]) + ", file " + HexByte(file[byte]));
    }
    if (!same) ++differing;
  }
  if (differing > 0) {
    outcome.status = Status::kDiffers;
    outcome.error = std::to_string(differing) + " of 5 modes differ";
  }
  return outcome;
}

MouseService::Listing MouseService::List() {
  Listing listing;
  listing.interfaces = ListDeviceInterfaces(link_.Bus(), protocol::kVendorId, protocol::kProductId);
  listing.outcome = Reach(&DeviceHandles::commandHandle);
  if (listing.outcome.status != Status::kOk) return listing;
  link_.btnGetFWVersionClick();
  if (link_.transferFailed) {
    listing.outcome.status = Status::kTransferFailed;
    listing.outcome.error = "transfer failed at querying the firmware version";
  }
  listing.firmwareVersion = link_.firmwareVersion;
  return listing;
}

bool MouseService::LearnModes() {
  if (!link_.HoldsMouse() || !link_.LockWriter()) return false;
  record_.Follow(link_.Connection());
  // The modes read now are what the stamp found stands for: it becomes this record's.
  const std::optional<std::uint64_t> found = link_.FoundStamp();
  record_.Claim(found, found);
  bool whole = true;
  for (int mode = 1; mode <= kModeCount && whole; ++mode) {
    const std::optional<ModeImage> held = link_.ReadBack(mode);
    record_.SetMode(mode, held);
    whole = held.has_value();
  }
  link_.UnlockWriter();
  return whole;
}

FollowedMouse::Since MouseService::SinceLastWrite() {
  // Listing the bus lets it notice a mouse pulled out (a virtual mouse's file says so).
  link_.CountHidInterfaces();
  if (!link_.SameMouse()) return FollowedMouse::Since::kOtherConnection;
  // Without a stamp of its own nobody can tell: count it as another writer's.
  if (!record_.Stamp() || !link_.LockWriter()) return FollowedMouse::Since::kOtherWriter;
  const std::optional<std::uint64_t> found = link_.FoundStamp();
  link_.UnlockWriter();
  return found == record_.Stamp() ? FollowedMouse::Since::kUnchanged : FollowedMouse::Since::kOtherWriter;
}

FollowedMouse::Outcome ServiceFollowedMouse::SelectMode(int mode) {
  const MouseService::Outcome outcome = mouse_.service.SelectMode(folder_, host_, mode);
  Outcome result{Result::kFailed, outcome.error};
  // The log line goes on after it.
  if (result.text.ends_with('.')) result.text.pop_back();
  // The mouse plays the mode even when GM.ini could not keep the selection.
  const bool switched = outcome.report && outcome.report->Succeeded();
  switch (switched ? MouseService::Status::kOk : outcome.status) {
  case MouseService::Status::kOk:
    result = {Result::kSwitched, ""};
    break;
  case MouseService::Status::kBusy:
    result.result = Result::kBusy;
    break;
  // A mouse this user may not open yet is waited for too: its rights come a moment after it.
  case MouseService::Status::kNoMouse:
  case MouseService::Status::kNoPermission:
    result.result = Result::kNoMouse;
    break;
  default:
    break;
  }
  return result;
}

} // namespace vorlix
