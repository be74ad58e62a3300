/*
 * Builds the host parameters of a view's bands, registers them with the plug-in and carries their
 * changes back to the view. Build comes first: it fills the sets and the View pointer that
 * registration, Bind and TakeOverBandValues work on. A change arrives through
 * OnBandParameterChanged, which marks the view and then either posts the event at once or leaves
 * the post to Tick by way of two atomics. In both cases the listener is told last.
 */
#include "gui/editors/equalizer/YEqBandParameterList.h"

#include <algorithm>

#include "dsp/filters/YFilterSection.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/GlobalReferenceLock.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

constexpr std::int32_t kBandTypes = 10;  // Peak to Notch: the all-pass is not offered

YString Numbered(const char* name, const YString& suffix) {
  YString text = YString::Literal(name);
  text.Append(suffix);
  return text;
}

}  // namespace

// Sets beyond the view's BandCount are not registered. With the prefix "Main", the first band's
// parameters land in the group "Main - EQ 1".
void YEqBandParameterList::RegisterParameters(YParameterOwner& plugin) {
  std::int32_t count = GetCount();
  if (View != nullptr) {
    View->ParametersNamed = true;
    count = std::min(count, View->BandCount);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    YString band("EQ ");
    band.Append(FormatInteger(i + 1, 10, 0, u' '));
    const YString group = YString::AppendWithDash(Prefix, band);
    // The Counted flag stays as Build set it; a version the parameter has already is kept.
    for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) {
      // Slots below kHostCount never make the dynamic slots, so registering allocates none of
      // them.
      YParameter& parameter = (*this)[i].Get(slot);
      plugin.AddHostParameter(&parameter, group, parameter.Version, -1, true);
    }
  }
}

// Appends to Sets without emptying it, which is why it runs once per view. The new parameters keep
// their own variables until Bind points them at the bands.
void YEqBandParameterList::Build(YEqResponseView& view, const YString& prefix) {
  const std::int32_t count = view.BandCount;
  if (count < 1 || count > kMaxBands) throw YException("Index out of range.");
  View = &view;
  if (!prefix.IsEmpty()) Prefix = prefix;
  const YString shortName("~");
  const YString help;
  const char* const labels[YEqBandParameters::kHostCount] = {"Enable", "Frequency", "Gain",     "Q",
                                                             "Type",   "Harmonics", "Semitones"};
  for (std::int32_t n = 1; n <= count; ++n) {
    YString suffix(" ");
    suffix.Append(FormatInteger(n, 10, 0, u' '));
    auto set = std::make_unique<YEqBandParameters>();
    YEqBandParameters& p = *set;
    Sets.push_back(std::move(set));
    p.Enable.SetupBoolParameter(nullptr, Numbered("Enable", suffix), shortName, help, true, 0, true);
    // Spreads the default frequencies evenly over the three decades above kMinX, clear of both
    // ends: two bands get kMinX + 1 and kMinX + 2, a factor of ten apart in Hz.
    p.Frequency.Value.Default = YEqResponseView::kMinX + 3.0 * n / (count + 1);
    p.Frequency.Value.Put(p.Frequency.Value.Default);
    p.Frequency.SetupContinuousParameter(nullptr, Numbered("Frequency", suffix), shortName, help);
    p.Gain.SetupContinuousParameter(nullptr, Numbered("Gain", suffix), shortName, help);
    p.Q.SetupContinuousParameter(nullptr, Numbered("Q", suffix), shortName, help);
    p.Type.Value.SetItems(YFilterSection::SectionTypeNames, kBandTypes);
    p.Type.SetupEnumParameter(nullptr, Numbered("Type", suffix), shortName, help, YFilterSection::Peak);
    p.Harmonics.SetupContinuousParameter(nullptr, Numbered("Harmonics", suffix), shortName, help);
    p.Semitones.SetupContinuousParameter(nullptr, Numbered("Harmonics semitones", suffix), shortName, help);
    for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) {
      YParameter& parameter = p.Get(slot);
      // The labels follow the slot order of YEqBandParameters::Get; a change to one order needs
      // the same change to the other.
      parameter.HostName = YTinyString(YString::Literal(labels[slot]));
      parameter.Tag = Tag;
      if ((Options & 1) != 0) parameter.SetFlags(YParameterBase::Counted, true);
    }
    // The continuous ones ramp in short sub-blocks; the switch and the type apply at once.
    for (YParameter* continuous : {static_cast<YParameter*>(&p.Frequency), static_cast<YParameter*>(&p.Gain),
                                   static_cast<YParameter*>(&p.Q)}) {
      continuous->SetFlags(YParameterBase::ShortSubBlocks, true);
      continuous->SetFlags(YParameterBase::Stepped, false);
    }
    // From here on a change to this set reaches OnBandParameterChanged. Dynamic slots made later
    // take the same link from the set.
    p.Link(this);
  }
}

// The parameters keep addresses of band fields, so this has to run again whenever the view's band
// objects are replaced.
void YEqBandParameterList::Bind() {
  if (View == nullptr) return;
  YEqBandSet& bands = View->BandLayer.Bands;
  // The three counts can differ, and neither the sets nor the bands check an index, so the
  // smallest one limits the loop.
  const std::int32_t count = std::min({View->BandCount, bands.GetCount(), GetCount()});
  for (std::int32_t i = 0; i < count; ++i) (*this)[i].Bind(bands[i]);
}

void YEqBandParameterList::OnBandParameterChanged(YParameterBase& parameter) {
  if (View != nullptr) View->ProcessingDirty.store(true, std::memory_order_release);
  // Neither the audio thread nor a host set (which defers its posts) waits for the global lock.
  if (YAudioThreadScope::IsAudioThread() || YParameterBase::PostDeferral::IsActive()) {
    // Stored before the flag, whose release store makes it visible to the Tick that sees the flag
    // set. Several changes between two ticks leave one post, for the parameter stored last.
    wantedBy.store(&parameter, std::memory_order_relaxed);
    postWanted.store(true, std::memory_order_release);
  } else {
    Post(&parameter);
  }
  if (Listener != nullptr) Listener->OnBandParameterChanged(parameter);
}

void YEqBandParameterList::Tick() {
  // Reading and clearing in one step keeps a change that arrives during Post: it sets the flag
  // again and the next Tick serves it.
  if (postWanted.exchange(false, std::memory_order_acq_rel)) Post(wantedBy.load(std::memory_order_relaxed));
}

void YEqBandParameterList::Post(YParameterBase* parameter) {
  GlobalReferenceLocker locker;
  // While one event is pending, further changes add none. The record therefore names one changed
  // parameter, not all of them, and a handler has to read the current state from the bands.
  if (BandChangedEvent.GetHandlerCount() > 0 && BandChangedEvent.GetPendingCount() == 0) {
    BandChangeRecord record;
    record.parameter = parameter;
    BandChangedEvent.Post(&GlobalEventQueue(), record);
  }
}

void YEqBandParameterList::TakeOverBandValues() {
  if (View == nullptr) return;
  YEqBandSet& bands = View->BandLayer.Bands;
  for (std::int32_t i = 0; i < bands.GetCount(); ++i) bands[i].RefreshProcessingValues();
  // Told after the loop, so the listener finds the applied values already up to date.
  if (Listener != nullptr) Listener->TakeOverBandValues();
}
