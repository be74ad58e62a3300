#pragma once

#include <cstdint>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

class YControl;

// What the control base needs of message boxes: the framework's message boxes install the real
// one. GUI-thread only.
class YControlDialogService {
 public:
  virtual void ShowErrorBox(YControl* owner, const YString& text) = 0;
  // 1 for yes, anything else for no.
  virtual std::int32_t AskQuestion(YControl* owner, const YCaptionRef& question) = 0;

 protected:
  ~YControlDialogService() = default;
};

// Null while none is installed.
YControlDialogService* GetControlDialogService();
void SetControlDialogService(YControlDialogService* service);

// Through the installed service; without one the text is logged and a question answered 1.
void ShowErrorBox(YControl* owner, const YString& text);
std::int32_t AskQuestion(YControl* owner, const YCaptionRef& question);
