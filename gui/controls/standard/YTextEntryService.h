#pragma once

#include <functional>
#include <memory>

#include "foundation/text/YString.h"

class YCharacterFilter;
class YControl;
class YValueEntryAids;

// What a value editor asks of the dialog in which the user types a value.
struct YTextEntryRequest {
  YControl* owner = nullptr;
  // "ValueByText" for a value, "EditDialog" for the maximum of an interval.
  YString windowName;
  YString prompt;
  YString text;
  // The characters that may be typed; never null.
  const YCharacterFilter* filter = nullptr;
  // Placed next to (below) this control; null leaves the placement to the dialog.
  YControl* placeBelow = nullptr;
  // Runs with the confirmed text; the dialog never calls it after it was destroyed.
  std::function<void(const YString& text)> onConfirm;
};

// One open text-entry dialog; destroying it closes the dialog.
class YTextEntryDialog {
 public:
  virtual ~YTextEntryDialog() = default;
  // Where the value adds the aids that suit its unit; null for a dialog that takes none.
  virtual YValueEntryAids* GetEntryAids() = 0;
  // Shows the dialog modeless.
  virtual void Show() = 0;
};

// The text entry the value editors open ("Enter new value"); the editor dialogs install the real
// one. GUI thread only.
class YTextEntryService {
 public:
  virtual std::unique_ptr<YTextEntryDialog> CreateTextEntry(const YTextEntryRequest& request) = 0;

 protected:
  ~YTextEntryService() = default;
};

// Null while none is installed: then no text entry opens.
YTextEntryService* GetTextEntryService();
void SetTextEntryService(YTextEntryService* service);
