#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class PellaryBand;
class YLockable;

// What the auto-EQ engine needs of the equalizer module that owns it.
class YAutoEqOwner {
 public:
  virtual double GetSampleRate() const = 0;
  // Held by the audio thread around every block; the engine's analyzer sets up under it.
  virtual YLockable* GetProcessingLock() = 0;
  // Held by loads and band writes; the audio thread only tries it and bypasses meanwhile.
  virtual YLockable* GetSettingsLock() = 0;
  // The module's per-user data folder joined with subPath.
  virtual YString GetUserDataPath(const YString& subPath) const = 0;
  // Bands were written: the module raises its bands-changed and curve-changed flags.
  virtual void OnBandsWritten() = 0;

 protected:
  ~YAutoEqOwner() = default;
};

// The module's equalizer bands as the engine writes them.
class YAutoEqBandSet {
 public:
  virtual std::int32_t GetBandCount() const = 0;
  // Creates the missing bands, with defaults, up to the band count; keeps the others.
  virtual void EnsureBands() = 0;
  virtual PellaryBand& GetBand(std::int32_t index) = 0;
  // The block processing skips the band filters while filtering is off.
  virtual void SetFilteringEnabled(bool on) = 0;
  virtual void SetShapeGraphEnabled(bool on) = 0;

 protected:
  ~YAutoEqBandSet() = default;
};
