#pragma once

#include <functional>
#include <utility>

#include "gui/windows/YTimer.h"

// Runs a body on its first tick, inside whatever loop is running then.
struct OneShot : YTimer {
  explicit OneShot(std::function<void()> body) : body(std::move(body)) {}
  void Fire() override {
    Stop();
    body();
  }
  std::function<void()> body;
};
