#pragma once

#include <cstdint>
#include <vector>

// Process-wide objects built in a fixed order when the library loads and torn down in the reverse
// order when it unloads. C++ orders static objects only within one file, so one sequence in one
// file runs every step; each step's teardown is registered before the next step starts.
class YStartupSequence {
 public:
  using Action = void (*)();
  // Told of every step as it starts and as its teardown runs.
  using Observer = void (*)(const char* step, bool tearingDown);

  YStartupSequence() = default;
  YStartupSequence(const YStartupSequence&) = delete;
  YStartupSequence& operator=(const YStartupSequence&) = delete;
  ~YStartupSequence() { TearDown(); }

  // Runs start now (null: nothing to build) and keeps teardown (null: nothing to release) for
  // TearDown. An exception from start leaves the step out and passes on.
  void Run(const char* step, Action start, Action teardown);
  // The teardowns, last step first; a second call does nothing.
  void TearDown();

  // The names of the steps that ran, in their order.
  const std::vector<const char*>& GetSteps() const { return names; }
  void SetObserver(Observer newObserver) { observer = newObserver; }

 private:
  std::vector<const char*> names;
  std::vector<Action> teardowns;
  Observer observer = nullptr;
};
