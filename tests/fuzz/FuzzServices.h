#pragma once

#include <cstdint>

#include "foundation/threads/YTimerService.h"
#include "values/editing/YDialogService.h"

// The host services a fuzz target's plug-in meets: timers that never run and dialogs that answer
// at once, so that no input waits for a user.
class NoTimers final : public YTimerService {
 public:
  void Start(YTimerClient*, std::uint32_t) override {}
  void Stop(YTimerClient*) override {}
};

class QuietDialogs final : public YDialogService {
 public:
  bool ShowTextDialog(const YString&, const YString&, const YString&) override { return true; }
  void ShowInformation(const YString&, const YString&) override {}
  bool ShowEditDialogMultiLine(const YString&, YString&) override { return true; }
  void ShowWarning(const YString&) override {}
};
