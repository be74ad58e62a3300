#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/text/YString.h"
#include "gui/editors/equalizer/YEqBandParameters.h"
#include "plugin/parameters/YBandSetParameter.h"

class YEqResponseView;
class YParameterOwner;

// The band parameters of an equalizer view, one set per band, and what they tell the view: every
// change sets the view's changed mark and posts BandChangedEvent, unless a post is pending. On the
// audio thread, and during a host set (a PostDeferral), the post is only wanted and the next Tick
// on the GUI thread makes it, so neither takes the global lock.
class YEqBandParameterList : public YBandSetLink {
 public:
  struct BandChangeRecord : YEventRecord {
    YParameterBase* parameter = nullptr;
  };
  static constexpr std::int32_t kMaxBands = 32;

  virtual ~YEqBandParameterList() = default;
  // Marks the view's parameters named and registers each band's seven host parameters with the
  // plug-in under the group "EQ n" (n from 1), joined to the prefix with " - " when there is one.
  void RegisterParameters(YParameterOwner& plugin);

  // Once per view: one set per band of the view (its BandCount), the seven host parameters named
  // "Enable n", "Frequency n" … "Harmonics semitones n" with their ranges, defaults and labels. A
  // non-empty prefix replaces the list's. A band count outside 1 … 32 raises "Index out of range."
  // before anything changes.
  void Build(YEqResponseView& view, const YString& prefix);
  // Points every band's parameters at its record in the view's band set.
  void Bind();
  // GUI thread: makes the post that a change on the audio thread wanted.
  void Tick();

  std::int32_t GetCount() const { return static_cast<std::int32_t>(Sets.size()); }
  YEqBandParameters& operator[](std::int32_t index) { return *Sets[static_cast<std::size_t>(index)]; }

  // YBandSetLink.
  void OnBandParameterChanged(YParameterBase& parameter) override;
  void TakeOverBandValues() override;

  std::int32_t Tag = 0;
  // Bit 0: the band parameters are counted among the host's (flag Counted).
  std::uint8_t Options = 0;
  YEqResponseView* View = nullptr;
  YString Prefix;
  std::vector<std::unique_ptr<YEqBandParameters>> Sets;
  YEventOf<BandChangeRecord> BandChangedEvent;
  // Told of every change and take-over after the view, on the same thread (not owned): the band
  // set that designs the filters from the bands.
  YBandSetLink* Listener = nullptr;

 private:
  void Post(YParameterBase* parameter);

  std::atomic<bool> postWanted{false};
  std::atomic<YParameterBase*> wantedBy{nullptr};
};
