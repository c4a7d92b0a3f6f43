#include "form/MessageDialog.h"

#include <algorithm>
#include <array>

namespace vorlix {

namespace {

using enum ControlKind;

// Characters of the 13-pixel message font that fit the 263-pixel line, with room for wide ones.
constexpr int kCharactersPerLine = 36;

// The box at `height`: what a taller box adds goes to the message.
constexpr std::array<ControlRow, 4> MessageControls(int height) {
  const int extra = height - MessageDialog::kHeight;
  return {{
      {.name = "img_messagebase", .kind = kPicture, .place = {0, 0, MessageDialog::kWidth, height}},
      {.name = "lbl_caption", .kind = kLabel, .place = {22, 12, 251, 24}, .fontPixels = 14, .bold = true},
      {.name = "lbl_message",
       .kind = kLabel,
       .place = {16, 50, 263, 56 + extra},
       .fontPixels = 13,
       .centred = true,
       .wordWrap = true},
      DialogButton("btn_ok", {107, 112 + extra, 80, 28}, "OK"),
  }};
}
constexpr auto kShortControls = MessageControls(MessageDialog::kHeight);
constexpr auto kTallControls = MessageControls(MessageDialog::kTallHeight);

} // namespace

MessageDialog::MessageDialog(Skins& skins, Host& host, std::string caption, const std::string& text)
    : Dialog(skins, host, std::move(caption), kWidth, NeedsTallBox(skins, text) ? kTallHeight : kHeight) {
  const bool tall = Height() == kTallHeight;
  AddControls(tall ? kTallControls : kShortControls);
  controls.SetCaption("lbl_caption", Caption());
  controls.SetCaption("lbl_message", text);
  LoadPicture("img_messagebase", tall ? kTallPicture : "other");
  Bind("btn_ok", ControlEvent::kClick, [this] { btn_okClick(); });
}

int MessageDialog::WrappedLines(std::string_view text, int perLine) {
  const auto characters = [](std::string_view word) {
    // UTF-8 continuation bytes belong to the character before them.
    return static_cast<int>(std::count_if(word.begin(), word.end(), [](char byte) {
      return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
  };
  int lines = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
    ++lines;
    int column = 0;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      const std::size_t blank = paragraph.find(' ', at);
      const std::string_view word =
          paragraph.substr(at, blank == std::string_view::npos ? blank : blank - at);
      at = blank == std::string_view::npos ? paragraph.size() : blank + 1;
      const int length = characters(word);
      if (length == 0) continue;
      const int needed = column == 0 ? length : column + 1 + length;
      if (needed <= perLine) {
        column = needed;
        continue;
      }
      if (column > 0) ++lines;
      // A word longer than a line is broken across lines.
      lines += (length - 1) / perLine;
      column = (length - 1) % perLine + 1;
    }
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

bool MessageDialog::NeedsTallBox(Skins& skins, std::string_view text) {
  return WrappedLines(text, kCharactersPerLine) > kShortLines && skins.Exists(kTallPicture);
}

} // namespace vorlix
