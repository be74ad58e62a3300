#pragma once

#include "gui/controls/standard/YButton.h"
#include "gui/windows/YTimer.h"

// A button that repeats its click while it is held: at once, after the first delay, then every
// period 0.9 times the one before (truncated), down to the shortest period.
class YRepeaterButton : public YButton {
 public:
  YRepeaterButton(YControl* parent, const YString& name, const YCaptionRef& caption);
  // With the handler of its action.
  template <class Object, YHandlerOf<YControlEventArgs> Method>
  YRepeaterButton(YControl* parent, const YString& name, const YCaptionRef& caption, Object* target, Method method)
      : YRepeaterButton(parent, name, caption) {
    ActionEvent().AddHandler(target, method);
  }

  void UpdatePlacement() override;
  bool OnPress(YPoint position) override;
  // Releasing stops the repeat without a further click.
  void OnRelease(YPoint position) override;
  void OnKeyPress(YPoint position) override;
  void OnKeyRelease(YPoint position) override;

  std::int32_t GetCurrentPeriod() const { return currentPeriod; }
  bool IsRepeating() const { return repeatTimer.IsRunning(); }

 private:
  void StartRepeat(YPoint position);
  std::int32_t OnRepeatTimer(YTimerTickArgs&);

  YTimer repeatTimer;
  std::int32_t currentPeriod = 0;
  std::int32_t shortestPeriod = 40;
  std::int32_t firstDelay = 500;
};
