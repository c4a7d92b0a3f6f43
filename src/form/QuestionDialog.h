#pragma once

#include "form/Dialog.h"
#include "form/Host.h"
#include "form/MessageDialog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// A question before work is thrown away, in the message box's look: the text and two or three
// answers; the last answer is the one that changes nothing (Escape and the window's close give it).
class QuestionDialog : public Dialog {
public:
  // The answer Return (and Space, on the button that has the focus at the start) gives: the first,
  // or the safe last one where the first destroys work, so a key pressed by habit loses nothing.
  enum class Default : std::uint8_t { kFirstAnswer, kSafeAnswer };

  // The message box's size: both wear the same background picture.
  static constexpr int kWidth = MessageDialog::kWidth;
  static constexpr int kHeight = MessageDialog::kHeight;
  static constexpr std::size_t kMaxAnswers = 3;
  static constexpr std::array<std::string_view, kMaxAnswers> kAnswerButtons{"btn_answer1", "btn_answer2",
                                                                            "btn_answer3"};

  QuestionDialog(Skins& skins, Host& host, std::string caption, const std::string& text,
                 std::initializer_list<std::string_view> answers,
                 Default defaultAnswer = Default::kFirstAnswer);

  // The answer given, as an index into the answers; the last one when the dialog was closed
  // without one.
  std::size_t Answer() const;

  // Shows the question modally and returns the answer's index.
  static std::size_t Ask(Skins& skins, Host& host, std::string caption, const std::string& text,
                         std::initializer_list<std::string_view> answers,
                         Default defaultAnswer = Default::kFirstAnswer);

  std::string_view DefaultButton() const override {
    return defaultAnswer_ == Default::kSafeAnswer ? EscapeButton() : kAnswerButtons[0];
  }
  std::string_view EscapeButton() const override { return kAnswerButtons[count_ - 1]; }

private:
  std::size_t count_;
  std::size_t answer_;
  Default defaultAnswer_;
};

} // namespace vorlix
