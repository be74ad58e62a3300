#pragma once

#include <vector>

#include "FakeAutoEqModule.h"
#include "foundation/threads/YLocker.h"
#include "product/autoeq/PellaryAutoEqEngine.h"
#include "product/autoeq/PellaryAutoEqSwitches.h"

// An engine bound to a fake module as the module binds it, set up at the module's rate. Not shown
// (as a module's set-up leaves it with the editor closed), its analyzer is made only when read.
struct BoundEngine {
  explicit BoundEngine(int bands = 8, bool shown = true) : module(bands) {
    engine.bandSet = &module;
    engine.Initialize(&module, true);
    engine.AnalyzerSettings().visible = shown;
    engine.SetSampleRate(module.rate, true);
    module.EnsureBands();
  }
  // Blocks of 512 stereo samples of x, the same on both channels, as the block processing feeds
  // them while it holds the processing lock.
  void Feed(const std::vector<float>& x) {
    for (std::size_t start = 0; start + 512 <= x.size(); start += 512) {
      float* block[] = {const_cast<float*>(x.data() + start), const_cast<float*>(x.data() + start)};
      YLocker locker(&module.processing);
      engine.FeedCapture(block, 2, nullptr, 0, 512);
    }
  }

  FakeAutoEqModule module;
  PellaryAutoEqEngine engine;
  PellaryAutoEqSwitches switches{engine};
};
