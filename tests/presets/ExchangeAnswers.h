#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "files/selector/FileSelectionBody.h"
#include "files/selector/YDirectorySelectionWindow.h"
#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/windows/YTimer.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

namespace presets_test {

// The text with its line feeds as they are.
inline std::string Plain(const YString& text) {
  std::string plain;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) plain += text[i] == u'\n' ? std::string("\n") : Printable(text.Mid(i, 1));
  return plain;
}

// Answers every window the exchange actions open, in order, from the modal loops they run: a file
// window goes to the folder and takes the name (and the information text, when given); a message
// box, a text dialog or a folder window is recorded and closed with the answer.
class ExchangeAnswers : public YTimer {
 public:
  struct Answer {
    std::string folder;  // file windows
    std::string name;
    std::string information;
    std::int32_t result = 1;  // message boxes, text dialogs and folder windows; 0 cancels a file window
  };
  ExchangeAnswers() { Start(1); }
  ~ExchangeAnswers() override { Stop(); }

  std::deque<Answer> answers;
  std::vector<std::string> seen;
  // Called with each window before it is answered.
  std::function<void(YControl& window)> beforeAnswer;

 private:
  void Fire() override {
    YControl* window = dialog_test::NewestWindow();
    // A new window may take the address of one before: the answered ones are marked.
    if (window == nullptr || window->GetHelpText() == YString("answered") || answers.empty()) return;
    Answer answer = answers.front();
    if (beforeAnswer) beforeAnswer(*window);
    if (auto* files = dynamic_cast<YFileSelectionWindow*>(window)) {
      window->SetHelpText(YString("answered"));
      answers.pop_front();
      seen.push_back(Printable(window->GetName()) + " " + Printable(window->GetCaptionText()));
      YFileSelectionForm& form = *GetFileSelectionForm(*files);
      if (auto* info = dynamic_cast<YEdit*>(dialog_test::FindNamed(&form.GetCustomPanel(), "Info"))) {
        seen.push_back("Info: " + Printable(info->GetCaption().Get().GetText()));
        info->SetText(YString::FromLatin1(answer.information.c_str()));
      }
      if (answer.result == 0) {
        form.Close(0);
        return;
      }
      form.GoToPath(YString::FromLatin1(answer.folder.c_str()));
      if (form.IsSaveMode()) {
        form.GetFileNameEdit()->SetText(YString::FromLatin1(answer.name.c_str()));
      } else {
        form.SetFileName(YString::FromLatin1(answer.name.c_str()));
      }
      form.OnOk();
    } else if (auto* box = dynamic_cast<YMessageBox*>(window)) {
      window->SetHelpText(YString("answered"));
      answers.pop_front();
      seen.push_back(Plain(box->GetInfo()->GetCaptionRef()->Get().GetText()));
      box->EndModal(answer.result);
    } else if (dynamic_cast<YDirectorySelectionWindow*>(window) != nullptr) {
      window->SetHelpText(YString("answered"));
      answers.pop_front();
      seen.push_back(Printable(window->GetName()) + " " + Printable(window->GetCaptionText()));
      window->EndModal(answer.result);
    } else if (auto* dialog = dynamic_cast<YEditorDialog*>(window)) {
      window->SetHelpText(YString("answered"));
      answers.pop_front();
      seen.push_back(Printable(window->GetCaptionText()) + ": " + Plain(dialog->GetEditor()->GetText()));
      dialog->EndModal(answer.result);
    }
  }
};

}  // namespace presets_test
