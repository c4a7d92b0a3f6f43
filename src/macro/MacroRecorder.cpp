#include "macro/MacroRecorder.h"

#include "form/QuestionDialog.h"
#include "form/UserError.h"
#include "input/KeyInfo.h"
#include "input/KeyNames.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace vorlix {

namespace {

// Modifiers the hook cannot tell left from right; the watcher's event writes them.
constexpr std::array<std::string_view, 5> kModifierNames{"Ctrl", "Alt", "Shift", "Left Windows",
                                                         "Right Windows"};

struct Marker {
  std::string_view keyName; // as the watcher names the key
  std::string_view code;    // the compiler turns it into the modifier bit
};
constexpr std::array<Marker, 8> kMarkers{{
    {"Ctrl", "1111"},
    {"Right Ctrl", "2222"},
    {"Shift", "3333"},
    {"Right Shift", "4444"},
    {"Alt", "5555"},
    {"Right Alt", "6666"},
    {"Left Windows", "7777"},
    {"Right Windows", "8888"},
}};

std::string Hex4(unsigned value) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "%04X", value & 0xFFFFu);
  return text.data();
}

} // namespace

MacroRecorder::MacroRecorder(MacroPage& page, Host& host) : page_(page), host_(host) {
  page_.StartStopRecording = [this] { lbl_RECClick(); };
}

void MacroRecorder::Attach(KeyCapture& capture) {
  capture_ = &capture;
  if (capture.KeyboardHook1.Listening()) page_.ShowKeySource(capture.KeyboardHook1.NamesKeys());
  capture.KeyboardHook1.OnReceive = [this](TKeyboardHook& sender, std::uint16_t key, TKeyboardHookState state,
                                           std::int32_t count) {
    KeyboardHook1Receive(sender, key, state, count);
  };
  capture.Watch1.OnKeyNative = [this](TWatch& sender, std::int32_t wParam, std::int32_t lParam) {
    Watch1KeyNative(sender, wParam, lParam);
  };
}

void MacroRecorder::SetCaption(const char* caption) { page_.SetRecordCaption(caption); }

void MacroRecorder::lbl_RECClick() {
  if (recording_)
    Stop();
  else
    Start();
}

void MacroRecorder::Start() {
  // Refused before anything is touched: a recording that cannot hear keys would only empty the
  // macro, and one that could not be kept anywhere is of no use.
  if (capture_ == nullptr || !capture_->KeyboardHook1.Listening()) throw UserError(std::string(kNoKeyInput));
  std::optional<std::string> target = page_.SaveTarget();
  if (!target) throw UserError(std::string(MacroPage::kNoSaveTarget));
  // A source that names its keys has no watcher: the keys it hears are only ours.
  const bool watching = !capture_->KeyboardHook1.NamesKeys();
  if (watching && !capture_->Watch1.BeginWatching(TWatch::kWatchKeys)) {
    capture_->Watch1.EndWatching(TWatch::kWatchKeys);
    throw UserError(std::string(kNoKeyInput));
  }
  // Asked once a recording can run, so a start that is refused anyway asks nothing.
  if (!MayReplaceContent(*target)) {
    if (watching) capture_->Watch1.EndWatching(TWatch::kWatchKeys);
    return;
  }
  host_.ProcessMessages();
  target_ = std::move(*target);
  before_ = page_.mmo_macro_content;
  lastTime_.reset();
  keyUps_ = 0;
  lastReleaseTaken_ = false;
  held_.clear();
  merge_ = KeystrokeMerge{};
  page_.ClearContent();
  page_.SetRecording(true);
  ShowProgress();
  capture_->KeyboardHook1.Enabled = true;
  recording_ = true;
  SetCaption(kStop);
}

bool MacroRecorder::MayReplaceContent(const std::string& target) {
  // The header alone is an empty macro: nothing to lose.
  if (page_.mmo_macro_content.size() <= 1) return true;
  const std::string question = std::string(kReplaceQuestion) + target + std::string(kReplaceQuestionEnd);
  return QuestionDialog::Ask(page_.GetSkins(), host_, std::string(kReplaceTitle), question,
                             {kRecordAnswer, MacroPage::kCancelAnswer},
                             QuestionDialog::Default::kSafeAnswer) == 0;
}

bool MacroRecorder::StopForClose(bool tell) {
  if (!recording_) return true;
  try {
    Stop();
  } catch (const UserError& error) {
    if (!tell) return true;
    host_.ShowMessage(error.what());
    return false;
  }
  return true;
}

void MacroRecorder::ShowProgress() {
  page_.ShowRecordLine(
      MacroPage::RecordLine::kRecording,
      MacroPage::RecordingText(target_, std::min(keyUps_, kReleasesPerRecording), kReleasesPerRecording));
}

void MacroRecorder::Stop() {
  // Keys still waiting for the watcher's name are written as they are.
  merge_.Finish();
  lastTime_.reset();
  // The stop is finished whatever the save gave, so recording never goes on unseen; a failed save
  // is told afterwards and the content stays in the editor.
  std::optional<std::string> failure;
  if (page_.mmo_macro_content.size() <= 1) {
    // Nothing was recorded: the macro keeps what it had.
    page_.mmo_macro_content = before_;
    page_.ShowContent(-1);
  } else {
    try {
      page_.Files().SaveMacroContent(target_, page_.mmo_macro_content);
    } catch (const UserError& error) {
      failure = error.what();
    }
  }
  if (!capture_->KeyboardHook1.NamesKeys()) capture_->Watch1.EndWatching(TWatch::kWatchKeys);
  host_.ProcessMessages();
  capture_->KeyboardHook1.Enabled = false;
  recording_ = false;
  page_.SetRecording(false);
  // A stop the user did not ask for says why, so keys typed after it are not thought recorded.
  page_.ShowRecordLine(lastReleaseTaken_ ? MacroPage::RecordLine::kStoppedByItself
                                         : MacroPage::RecordLine::kSource);
  SetCaption(kStart);
  if (failure) throw UserError(*failure);
}

void MacroRecorder::KeyboardHook1Receive(TKeyboardHook& sender, std::uint16_t key,
                                         TKeyboardHookState buttonState, std::int32_t) {
  if (!recording_ || lastReleaseTaken_) return;
  // The hook's states count downs over all keys, so they cannot tell a key's own repeat from
  // another press; the key itself can. A press of a held key is its repeat, and a release of a
  // key not held was pressed before Start.
  const bool down = buttonState != TKeyboardHookState::kh_Off;
  const std::uint16_t code = sender.EventCode();
  if (down ? !held_.insert(code).second : held_.erase(code) == 0) return;
  if (page_.mmo_macro_content.empty()) page_.mmo_macro_content.emplace_back(kContentHeader);
  const std::string prefix = down ? "1 " : "2 ";
  if (!down) {
    ++keyUps_;
    ShowProgress();
  }
  const std::uint32_t now = sender.EventTime();
  std::optional<std::string> delay;
  if (lastTime_) {
    const std::uint32_t elapsed = now - *lastTime_;
    // A whole number of 50 ms steps writes no delay: the remainder decides, not a minimum.
    if (elapsed % 50 != 0) delay = "0 " + std::to_string(elapsed);
  }
  lastTime_ = now;
  const TKeyboardHookKey hookKey = VkToHookKey(key);
  const std::string_view name = HookKeyName(hookKey);
  const bool modifier = std::find(kModifierNames.begin(), kModifierNames.end(), name) != kModifierNames.end();
  std::string line =
      modifier ? prefix : prefix + std::string(name) + " CODE:" + Hex4(HookKeyToUsage(hookKey));
  const std::uint16_t keystrokeKey = KeystrokeKey(sender.EventData());
  merge_.AddHooked(now, keystrokeKey, down, modifier,
                   [this, delay, line = std::move(line), modifier](const std::string* watcherName) {
                     WriteKeystroke(delay, line, modifier, watcherName);
                   });
  // The source's own name of the keystroke stands in for the watcher's, with the same left/right.
  if (modifier && sender.NamesKeys())
    merge_.AddNamed(now, keystrokeKey, down, DecodeKeyInfo(sender.EventData()).KeyName);
  if (keyUps_ >= kReleasesPerRecording) lastReleaseTaken_ = true;
  StopWhenDone();
}

void MacroRecorder::WriteKeystroke(const std::optional<std::string>& delay, const std::string& line,
                                   bool modifier, const std::string* watcherName) {
  if (delay) page_.AddContentLine(*delay, false);
  if (!modifier) {
    page_.AddContentLine(line, true);
    return;
  }
  if (watcherName == nullptr) return;
  const auto marker = std::find_if(kMarkers.begin(), kMarkers.end(),
                                   [watcherName](const Marker& m) { return m.keyName == *watcherName; });
  if (marker != kMarkers.end())
    page_.AddContentLine(line + *watcherName + " CODE:" + std::string(marker->code), true);
}

void MacroRecorder::StopWhenDone() {
  if (!recording_ || !lastReleaseTaken_ || !merge_.Empty()) return;
  page_.Press("lbl_REC", [this] { Stop(); });
  host_.ProcessMessages();
}

void MacroRecorder::Watch1KeyNative(TWatch& sender, std::int32_t wParam, std::int32_t lParam) {
  const TKeyInfo info = DecodeKeyInfo(lParam);
  const auto diagnostics = KeyEventDiagnostics(wParam, lParam);
  if (sender.DroppedBefore() != 0)
    page_.AddDiagnostics(
        {"Dropped " + std::to_string(sender.DroppedBefore()) + " key events: the receiver was full"});
  page_.AddDiagnostics({diagnostics[0], diagnostics[1]});
  if (!recording_) return;
  merge_.AddNamed(sender.MessageTime(), KeystrokeKey(lParam), info.Down, info.KeyName);
  StopWhenDone();
}

} // namespace vorlix
