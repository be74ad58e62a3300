#pragma once

#include "plugin/parameters/YBandSetSyncBatch.h"
#include "plugin/parameters/YParameterBase.h"

// The band set of an equalizer, as its band parameters reach it.
class YBandSetLink {
 public:
  // A band parameter changed: the set raises its bands-changed flag, so that the filters are
  // designed again, and posts its change event unless one is pending. Any thread; never waits
  // on the audio thread.
  virtual void OnBandParameterChanged(YParameterBase& parameter) = 0;
  // Every band's processing values (frequency, gain, width, depth) become its stored ones.
  virtual void TakeOverBandValues() = 0;

 protected:
  ~YBandSetLink() = default;
};

// A parameter kind as a band parameter: every edit, every applied value and every take-over of
// the stored values tells the band set (a take-over inside a YBandSetSyncBatch, once at its end).
// Unlinked it is the plain kind.
template <class Kind>
class YBandSetParameter : public Kind {
 public:
  using Kind::Kind;

  bool SetNormalized(double x) override {
    const bool changed = Kind::SetNormalized(x);
    Tell();
    return changed;
  }
  void ApplyNormalized(double x) override {
    Kind::ApplyNormalized(x);
    Tell();
  }
  void SyncApplied() override {
    Kind::SyncApplied();
    if (BandSet == nullptr) return;
    if (YBandSetSyncBatch* batch = YBandSetSyncBatch::Active()) {
      batch->Add(*BandSet, *this);
      return;
    }
    BandSet->TakeOverBandValues();
    Tell();
  }

  YBandSetLink* BandSet = nullptr;

 private:
  void Tell() {
    if (BandSet != nullptr) BandSet->OnBandParameterChanged(*this);
  }
};
