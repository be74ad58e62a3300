#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "files/selector/FileSelectionBody.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/windows/YTimer.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

namespace selector_test {

// Stands in for the user at file selection windows: each answer gets the newest one's body.
class FileWindowAnswers : public YTimer {
 public:
  using Answer = std::function<void(YFileSelectionWindow& window, YFileSelectionForm& form)>;
  FileWindowAnswers() { Start(1); }
  ~FileWindowAnswers() override { Stop(); }
  std::deque<Answer> answers;
  std::vector<std::string> seen;

 private:
  void Fire() override {
    auto* window = dynamic_cast<YFileSelectionWindow*>(dialog_test::NewestWindow());
    if (window == nullptr || answers.empty()) return;
    // A new window may take the address of the one before: the answered one is marked.
    YFileSelectionForm& form = *GetFileSelectionForm(*window);
    if (!form.GetCustomPanel().GetHelpText().IsEmpty()) return;
    form.GetCustomPanel().SetHelpText(YString("answered"));
    seen.push_back(Printable(window->GetName()) + " " + Printable(window->GetCaptionText()));
    Answer answer = std::move(answers.front());
    answers.pop_front();
    answer(*window, form);
  }
};

}  // namespace selector_test
