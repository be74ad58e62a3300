/*
 * Lets the auto-EQ engine run in tests without a real plugin: it answers the engine's queries from
 * plain public fields and records its notifications in others, where a test can read them. The
 * band list starts empty, so EnsureBands has to run before GetBand, which indexes it unchecked.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/threads/YCriticalSection.h"
#include "product/autoeq/YAutoEqOwner.h"
#include "product/pellary/PellaryBand.h"

// The module side of the auto-EQ engine: a band set of a fixed count, the two locks, the rate and
// what the engine told it.
class FakeAutoEqModule final : public YAutoEqOwner, public YAutoEqBandSet {
 public:
  explicit FakeAutoEqModule(int count = 8, double rate = 48000.0) : bandCount(count), rate(rate) {}

  double GetSampleRate() const override { return rate; }
  YLockable* GetProcessingLock() override { return &processing; }
  YLockable* GetSettingsLock() override { return &settings; }
  YString GetUserDataPath(const YString& subPath) const override {
    YString path("/data/user/Kelvory/");
    path.Append(subPath);
    return path;
  }
  void OnBandsWritten() override { ++bandWrites; }

  std::int32_t GetBandCount() const override { return bandCount; }
  // Tops the list up to bandCount, so a repeated call adds nothing and keeps the bands already
  // there.
  void EnsureBands() override {
    while (static_cast<int>(bands.size()) < bandCount) bands.push_back(std::make_unique<PellaryBand>());
  }
  PellaryBand& GetBand(std::int32_t index) override { return *bands[static_cast<std::size_t>(index)]; }
  void SetFilteringEnabled(bool on) override { filtering = on; }
  void SetShapeGraphEnabled(bool on) override { shapeGraph = on; }

  int bandCount;
  double rate;
  YCriticalSection processing;
  YCriticalSection settings;
  // Held by pointer, so a reference from GetBand stays valid when the list grows.
  std::vector<std::unique_ptr<PellaryBand>> bands;
  int bandWrites = 0;
  bool filtering = true;
  bool shapeGraph = true;
};
