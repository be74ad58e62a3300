/*
 * Designs the sections that the curves draw and tracks when they are out of date. A band or format
 * change refreshes the processing values and sets ProcessingDirty; ComputeCurve later works in
 * three stages, copying the bands that count, designing them into the private work list and
 * swapping that list with Sections. It then sets CurveDirty, which InvalidateGraph turns into one
 * repaint. SampleRate must be at least 1 before ComputeCurve designs anything.
 */
#include "gui/editors/equalizer/YEqResponseView.h"

#include <algorithm>
#include <cmath>

#include "foundation/threads/YLocker.h"
#include "gui/editors/graph/YGraphEditor.h"

YEqResponseView::YEqResponseView() {
  BandLayer.Bands.MinX = kMinX;
  BandLayer.Bands.MaxX = kMaxX;
  BandLayer.Bands.MinY = -24.0;
  BandLayer.Bands.MaxY = 24.0;
  BandLayer.HandleFlags = static_cast<std::uint8_t>((BandLayer.HandleFlags & ~YEqBandLayer::kDynamicHandles) |
                                                    YEqBandLayer::kSignedDynamicGain);
  // The layer shares these fields by address, so a value it writes there reaches IsListeningToBand
  // without a copy.
  BandLayer.EditedBandIndex = &EditedBand;
  BandLayer.ListenFlag = &Listening;
  BandLayer.OnBandChanged.AddHandler(this, &YEqResponseView::OnBandChanged);
}

YEqResponseView::~YEqResponseView() = default;

const YBitmap (&YEqResponseView::PointImages())[kPointImageCount] {
  static const YBitmap images[kPointImageCount];
  return images;
}

void YEqResponseView::GetLevelRange(double& low, double& high) const {
  if (SymmetricLevel) {
    // The sign is dropped, so −12 and 12 both give −12 to 12; a value that is not finite falls
    // back to 24.
    const double range = LevelRangeSource != nullptr && std::isfinite(*LevelRangeSource) ? std::fabs(*LevelRangeSource) : 24.0;
    low = -range, high = range;
  } else {
    low = LevelLow, high = LevelHigh;
  }
}

void YEqResponseView::SetSampleRate(std::int32_t channelCount, double rate) {
  {
    YLocker locker(Lock);
    Channels = channelCount;
    SampleRate = std::isfinite(rate) ? rate : 0.0;
    YEqBandSet& bands = BandLayer.Bands;
    for (std::int32_t i = 0; i < bands.GetCount(); ++i) bands[i].RefreshProcessingValues();
  }
  // Raised after the new rate is stored; raised earlier, it could be consumed by a design still
  // using the old rate.
  ProcessingDirty = true;
}

void YEqResponseView::OnBandChanged(YEqBandEventArgs& args) {
  YEqBandSet& bands = BandLayer.Bands;
  if (args.band < 0 || args.band >= bands.GetCount()) return;
  bands[args.band].RefreshProcessingValues();
  ProcessingDirty = true;
}

void YEqResponseView::ResetProcessingState(ProcessingState& state) {
  std::fill(state.Entries.begin(), state.Entries.end(), std::array<double, 4>{});
  std::fill(std::begin(state.Block), std::end(state.Block), 0.0);
}

void YEqResponseView::InvalidateGraph() {
  if (!CurveDirty) return;
  CurveDirty = false;
  if (GraphControl != nullptr) GraphControl->Invalidate();
}

void YEqResponseView::Update() {
  HighPass.On = false;
  LowPass.On = false;
  if (!IsListeningToBand() && !MouseListen) {
    if (HighPassFrequency != nullptr) {
      HighPass.Design(PassFilter::HighPass, *HighPassFrequency, HighPassOrder != nullptr ? *HighPassOrder : 0,
                      SampleRate);
    }
    if (LowPassFrequency != nullptr) {
      LowPass.Design(PassFilter::LowPass, *LowPassFrequency, LowPassOrder != nullptr ? *LowPassOrder : 0, SampleRate);
    }
  }
  // Post takes the global lock for the pending check and the queueing.
  if (ChangedEvent.GetHandlerCount() > 0 && ChangedEvent.GetPendingCount() == 0) {
    ViewRecord record;
    record.view = this;
    ChangedEvent.Post(&GlobalEventQueue(), record);
  }
}

void YEqResponseView::Idle() { BandParameters.Tick(); }

void YEqResponseView::ComputeCurve() {
  if (!(SampleRate >= 1.0)) return;
  // The bands are copied under the lock and designed outside it; only the swap takes it again.
  bool channelMark = false;
  {
    YLocker locker(Lock);
    BandLayer.DataLock = Lock;
    YEqBandSet& bands = BandLayer.Bands;
    const std::int32_t count = std::min(BandCount, bands.GetCount());
    std::int32_t first = 0, last = count - 1;
    // Clamped because the index may be out of range: with 3 bands, EditedBand 5 selects band 2.
    if (IsListeningToBand() && count > 0) first = last = std::clamp(EditedBand, 0, count - 1);
    bandCopies.clear();
    bandOrigins.clear();
    if (!MouseListen && Amount - 1e-10f > 0.0f) {
      for (std::int32_t i = first; i <= last; ++i) {
        if (!bands[i].Enabled || bands[i].Mute) continue;
        bandCopies.push_back(bands[i]);
        bandOrigins.push_back(&bands[i]);
      }
    }
  }
  std::int32_t index = 0;
  work.Truncate(0);
  if (MouseListen) {
    work.Resize(1, true);
    YEqDisplaySection& entry = work[0];
    // The last argument is Q: 20 at width 0, about 3.2 at 0.5 and 0.05 at 1. The frequency stays
    // just under half the rate, at most 15968 Hz for 32 kHz.
    entry.section.Design(YFilterSectionDesign::BandPass, 0.0, std::min(0.499 * SampleRate, ListenFrequency), SampleRate,
                         20.0 - 19.95 * std::pow(std::clamp(ListenWidth, 0.0, 1.0), 0.25));
    entry.channels[0] = entry.channels[1] = true;
    index = 1;
  }
  for (std::size_t i = 0; i < bandCopies.size(); ++i) {
    const std::int32_t start = index;
    DesignBandSections(bandCopies[i], work, index, Amount);
    // Placing a section records the address of the temporary copy, which the next call overwrites.
    // The live band's address replaces it, since a snapshot compares it with SoloBand and reads
    // its Mute.
    for (std::int32_t k = start; k < index; ++k) work[k].band = bandOrigins[i];
    if (Channels >= 2 && !(bandCopies[i].L && bandCopies[i].R)) channelMark = true;
  }
  {
    YLocker locker(Lock);
    // Update changes the pass filters that a snapshot copies under the same lock, so it belongs
    // inside, together with the list and its count.
    Update();
    Sections.Swap(work);
    SectionCount = index;
    CurveDirty = true;
    if (TrackChannelDifference) ChannelsDiffer = channelMark;
  }
}
