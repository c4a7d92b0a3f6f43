#include "macro/MacroRecorder.h"

#include "form/UserError.h"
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
  if (capture_ == nullptr) throw UserError(std::string(kNoKeyInput));
  // A recording that could not be kept anywhere is not started.
  if (!page_.SaveTarget()) throw UserError(std::string(MacroPage::kNoSaveTarget));
  lastTick_ = 0;
  keyUps_ = 0;
  pendingModifier_.reset();
  page_.ClearContent();
  capture_->Watch1.BeginWatching(TWatch::kWatchKeys);
  host_.ProcessMessages();
  capture_->KeyboardHook1.Enabled = true;
  recording_ = true;
  SetCaption(kStop);
}

void MacroRecorder::Stop() {
  lastTick_ = 0;
  // The stop is finished whatever the save gave, so recording never goes on unseen; a failed save
  // is told afterwards and the content stays in the editor.
  std::optional<std::string> failure;
  try {
    page_.SaveMacroContent();
  } catch (const UserError& error) {
    failure = error.what();
  }
  pendingModifier_.reset();
  if (capture_ != nullptr) {
    capture_->Watch1.EndWatching(TWatch::kWatchKeys);
    host_.ProcessMessages();
    capture_->KeyboardHook1.Enabled = false;
  }
  recording_ = false;
  SetCaption(kStart);
  if (failure) throw UserError(*failure);
}

void MacroRecorder::KeyboardHook1Receive(TKeyboardHook&, std::uint16_t key, TKeyboardHookState buttonState,
                                         std::int32_t) {
  if (!recording_) return;
  if (page_.mmo_macro_content.empty()) page_.mmo_macro_content.emplace_back(kContentHeader);
  std::string prefix;
  switch (buttonState) {
  case TKeyboardHookState::kh_On:
    if (key == lastKey_ && heldCount_ != 0) return;
    prefix = "1 ";
    lastKey_ = key;
    ++heldCount_;
    break;
  case TKeyboardHookState::kh_Off:
    prefix = "2 ";
    --heldCount_;
    ++keyUps_;
    break;
  case TKeyboardHookState::kh_Repeat:
    if (key == lastKey_) return; // auto-repeat
    prefix = "1 ";
    lastKey_ = key;
    ++heldCount_;
    break;
  }
  const std::uint32_t now = host_.TickCount();
  if (lastTick_ != 0) {
    const std::uint32_t elapsed = now - lastTick_;
    // A whole number of 50 ms steps writes no delay: the remainder decides, not a minimum.
    if (elapsed % 50 != 0) page_.AddContentLine("0 " + std::to_string(elapsed), false);
  }
  lastTick_ = now;
  const TKeyboardHookKey hookKey = VkToHookKey(key);
  const std::string_view name = HookKeyName(hookKey);
  if (std::find(kModifierNames.begin(), kModifierNames.end(), name) == kModifierNames.end())
    page_.AddContentLine(prefix + std::string(name) + " CODE:" + Hex4(HookKeyToUsage(hookKey)), true);
  else
    pendingModifier_ = prefix;
  if (keyUps_ >= kReleasesPerRecording) {
    page_.Press("lbl_REC", [this] { Stop(); });
    host_.ProcessMessages();
  }
}

void MacroRecorder::Watch1KeyNative(TWatch&, std::int32_t wParam, std::int32_t lParam) {
  const TKeyInfo info = DecodeKeyInfo(lParam);
  const auto diagnostics = KeyEventDiagnostics(wParam, lParam);
  page_.AddDiagnostics({diagnostics[0], diagnostics[1]});
  if (!pendingModifier_) return;
  const auto marker = std::find_if(kMarkers.begin(), kMarkers.end(),
                                   [&info](const Marker& m) { return m.keyName == info.KeyName; });
  if (marker != kMarkers.end())
    page_.AddContentLine(*pendingModifier_ + info.KeyName + " CODE:" + std::string(marker->code), true);
  pendingModifier_.reset();
}

} // namespace vorlix
