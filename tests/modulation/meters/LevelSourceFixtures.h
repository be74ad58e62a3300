/*
 * Gives level source tests an owner whose answers can be changed at any time through plain fields,
 * and a source already set up, reserved and given a ring.
 */
#pragma once

#include <cstdint>

#include "modulation/meters/YLevelSourceOwner.h"
#include "modulation/meters/YMultiChannelLevelSource.h"

struct FakeLevelOwner : YLevelSourceOwner {
  std::int32_t GetAnalysisBlockLength() const override { return blockLength; }
  bool HistoryScrolls() const override { return scrolls; }
  void SetScrollPosition(std::int32_t position) override { scrollPosition = position; }

  std::int32_t blockLength = 256;
  bool scrolls = false;
  std::int32_t scrollPosition = -1;
};

// A multichannel source set up for inputs of up to 1024 samples and analysis blocks up to 1024.
struct LevelSourceFixture {
  explicit LevelSourceFixture(std::int32_t channels, float floor = 0.0f, std::int32_t history = 8) : source(owner, floor) {
    source.Setup(channels, 2560.0);
    source.Reserve(1024, 1024);
    source.SetHistoryLength(history);
  }
  // Must stay before source: members are constructed in declaration order, and source is handed
  // this owner.
  FakeLevelOwner owner;
  YMultiChannelLevelSource source;
};
