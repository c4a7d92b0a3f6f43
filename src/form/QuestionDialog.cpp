#include "form/QuestionDialog.h"

#include <stdexcept>

namespace vorlix {

namespace {

using enum ControlKind;

constexpr int kButtonWidth = 86;
constexpr int kButtonGap = 6;
constexpr int kButtonTop = 112;

constexpr Place AnswerPlace(std::size_t index, std::size_t count) {
  const int row = static_cast<int>(count) * kButtonWidth + static_cast<int>(count - 1) * kButtonGap;
  const int left = (QuestionDialog::kWidth - row) / 2;
  return {left + static_cast<int>(index) * (kButtonWidth + kButtonGap), kButtonTop, kButtonWidth, 28};
}

constexpr ControlRow kControls[] = {
    {.name = "img_messagebase",
     .kind = kPicture,
     .place = {0, 0, QuestionDialog::kWidth, QuestionDialog::kHeight}},
    {.name = "lbl_caption", .kind = kLabel, .place = {22, 12, 251, 24}, .fontPixels = 14, .bold = true},
    {.name = "lbl_message",
     .kind = kLabel,
     .place = {16, 44, 263, 62},
     .fontPixels = 13,
     .centred = true,
     .wordWrap = true},
};

} // namespace

QuestionDialog::QuestionDialog(Skins& skins, Host& host, std::string caption, const std::string& text,
                               std::initializer_list<std::string_view> answers, Default defaultAnswer)
    : Dialog(skins, host, std::move(caption), kWidth, kHeight), count_(answers.size()),
      answer_(answers.size() - 1), defaultAnswer_(defaultAnswer) {
  if (answers.size() < 2 || answers.size() > kMaxAnswers)
    throw std::invalid_argument("a question has two or three answers");
  AddControls(kControls);
  std::vector<ControlRow> buttons;
  std::size_t index = 0;
  for (std::string_view answer : answers) {
    ControlRow button = DialogButton(kAnswerButtons[index], AnswerPlace(index, count_), answer);
    // Three answers share the width of one message box: "Don't Save" fits at this size.
    button.fontPixels = 13;
    buttons.push_back(button);
    ++index;
  }
  AddControls(buttons);
  controls.SetCaption("lbl_caption", Caption());
  controls.SetCaption("lbl_message", text);
  LoadPicture("img_messagebase", "other");
  for (std::size_t i = 0; i < count_; ++i)
    Bind(kAnswerButtons[i], ControlEvent::kClick, [this, i] {
      answer_ = i;
      Close(i + 1 == count_ ? Result::kCancel : Result::kOk);
    });
}

std::size_t QuestionDialog::Answer() const { return GetResult() == Result::kNone ? count_ - 1 : answer_; }

std::size_t QuestionDialog::Ask(Skins& skins, Host& host, std::string caption, const std::string& text,
                                std::initializer_list<std::string_view> answers, Default defaultAnswer) {
  QuestionDialog dialog(skins, host, std::move(caption), text, answers, defaultAnswer);
  host.ShowModal(dialog);
  return dialog.Answer();
}

} // namespace vorlix
