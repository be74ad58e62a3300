/*
 * Holds the format, pass filters and registered displays behind the response graph, and carries
 * changes from the design to the screen. SetFormat brings clients and bands to a new format and
 * raises Changed to ask for a redesign; UpdateFilters builds the pass filters from the bound
 * parameter values. Once Redesigned is raised, the next RefreshDisplays call repaints the displays
 * and posts the change event.
 */
#include "product/pellary/PellaryResponseView.h"

#include <algorithm>
#include <cmath>

#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"
#include "product/pellary/PellaryChannelState.h"

PellaryResponseView::PellaryResponseView() {
  // Dynamics handles on the side of the depth, width handles on both sides.
  Layer.DisplayFlags = static_cast<std::uint8_t>(
      (Layer.DisplayFlags | PellaryBandLayer::DynamicsHandles | PellaryBandLayer::DynamicsHandleByDepth) &
      ~PellaryBandLayer::WidthHandleByWidth);
  // The layer points at these members, so it follows later edits without being told.
  Layer.ListenedBand = &EditedBand;
  Layer.WidthDragged = &WidthDragged;
  Layer.Bands.MinX = MinX;
  Layer.Bands.MaxX = MaxX;
  Layer.Bands.MinY = MinGain;
  Layer.Bands.MaxY = MaxGain;
}

PellaryResponseView::~PellaryResponseView() { NotifyDestroyed(); }

void PellaryResponseView::AddDisplays(PellaryViewDisplays& displays) {
  if (HoldsDisplays(displays)) return;
  displaySet.push_back(&displays);
  // Release pairs with the acquire load in HasEditorDisplays; the audio thread never touches the
  // vector itself.
  displayCount.store(static_cast<std::int32_t>(displaySet.size()), std::memory_order_release);
}

void PellaryResponseView::RemoveDisplays(PellaryViewDisplays& displays) {
  std::erase(displaySet, &displays);
  displayCount.store(static_cast<std::int32_t>(displaySet.size()), std::memory_order_release);
}

bool PellaryResponseView::HoldsDisplays(const PellaryViewDisplays& displays) const {
  return std::find(displaySet.begin(), displaySet.end(), &displays) != displaySet.end();
}

void PellaryResponseView::SetFormat(std::int32_t channels, double sampleRate) {
  YLocker locker(Lock);
  SampleRate = sampleRate;
  ChannelCount = channels;
  // ClientRate starts at 0, so the first real rate reaches the clients; 48000 set twice skips
  // them, though the bands below are still refreshed.
  if (std::fabs(sampleRate - ClientRate) >= 1e-10) {
    ClientRate = sampleRate;
    for (PellaryResponseClient* client : Clients) {
      if (client != nullptr) client->AttachResponse(*this, sampleRate);
    }
  }
  // One channel still gives a 2 × 2 grid; six give 6 × 6.
  const std::int32_t grid = channels < 3 ? 2 : channels;
  for (PellaryBand* band : Layer.Bands.Bands) {
    band->Dynamics.ResizeLinkGrid(grid, grid);
    band->RefreshProcessingValues();
  }
  Changed.store(true);
}

void PellaryResponseView::DesignPassFilter(PassFilter& filter, PassFilter::Side side, const double* frequency,
                                           const std::int32_t* type) const {
  if (frequency == nullptr || type == nullptr) {
    filter.On = false;
    return;
  }
  filter.Design(side, RelaxedLoad(*frequency), RelaxedLoad(*type), SampleRate);
}

void PellaryResponseView::PostChanged() {
  // Redesigns that come while an event is pending share it; the record carries only the view, so
  // no data is lost.
  if (ChangedEvent.GetHandlerCount() == 0 || ChangedEvent.GetPendingCount() != 0) return;
  ViewRecord record;
  record.view = this;
  ChangedEvent.Post(&GlobalEventQueue(), record);
}

bool PellaryResponseView::UpdateFilters() {
  // Switched off first, so the early return for listening leaves both off and still counts as
  // designed.
  HighPass.On = false;
  LowPass.On = false;
  if (IsListeningToBand() || ListenFilterOn) return true;
  DesignPassFilter(HighPass, PassFilter::HighPass, HighPassFrequency, HighPassType);
  DesignPassFilter(LowPass, PassFilter::LowPass, LowPassFrequency, LowPassType);
  return true;
}

void PellaryResponseView::ClearContext(PellaryChannelState& context) {
  for (YAlignedArray<float, 0>& buffer : context.Buffers) buffer.Clear();
  for (YFilterSectionState& state : context.HighPassStates) state = YFilterSectionState();
  for (YFilterSectionState& state : context.LowPassStates) state = YFilterSectionState();
}

void PellaryResponseView::RefreshDisplays() {
  // Read and cleared in one step before the repaint, so a redesign landing during it raises the
  // flag again for the next call.
  if (Redesigned.exchange(false)) {
    if (Listener != nullptr) Listener->OnFiltersRedesigned(*this);
    for (PellaryViewDisplays* displays : displaySet) displays->Repaint();
    // Posted here rather than by the design, which runs on the audio thread and may not wait for
    // the global lock.
    PostChanged();
  }
  // Runs on every call, even without a redesign.
  for (PellaryResponseClient* client : Clients) {
    if (client != nullptr) client->RefreshResponse();
  }
}
