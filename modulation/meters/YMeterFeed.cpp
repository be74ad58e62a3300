/*
 * Passes sample blocks to a meter source and settings to its views, before and after their
 * ownership moves to a display. Adopt takes the objects, AddTo hands them over and opens the feed,
 * and Detach closes it again. Feeding and setter calls outside that span do nothing, so settings
 * made before AddTo are not remembered.
 */
#include "modulation/meters/YMeterFeed.h"

#include <algorithm>

#include "modulation/meters/YMeterContainer.h"

void YMeterFeed::Adopt(std::unique_ptr<YMeterInput> newSource, std::unique_ptr<YMeterView> newChannelMeter,
                       std::unique_ptr<YMeterView> newMeter) {
  ownedSource = std::move(newSource);
  ownedChannelMeter = std::move(newChannelMeter);
  ownedMeter = std::move(newMeter);
  // These plain pointers stay usable after AddTo has moved the owning ones into the display.
  source = ownedSource.get();
  channelMeter = ownedChannelMeter.get();
  meter = ownedMeter.get();
}

void YMeterFeed::AddTo(YMeterContainer& display) {
  if (source == nullptr) return;
  channelLimit = std::max(display.ChannelLimit, 0);
  maximumBlock = std::max(display.MaximumBlock, 0);
  if (ownedSource != nullptr) display.AddSource(std::move(ownedSource));
  if (ownedChannelMeter != nullptr || ownedMeter != nullptr) {
    display.AddViews(std::move(ownedChannelMeter), std::move(ownedMeter));
  }
  // Set last, after the limits and the handover, because the feeding methods test it before they
  // use either.
  RelaxedStore(created, true);
}

// Deletes nothing, since the display owns the objects by now; it must run before the display
// destroys them, or the pointers would dangle.
void YMeterFeed::Detach() {
  if (!IsCreated()) return;
  RelaxedStore(created, false);
  source = nullptr;
  channelMeter = nullptr;
  meter = nullptr;
}

template <class Setter>
void YMeterFeed::ForEachView(Setter&& set) {
  if (!IsCreated()) return;
  if (channelMeter != nullptr) set(*channelMeter);
  if (meter != nullptr) set(*meter);
}

void YMeterFeed::SetVisible(bool on) {
  ForEachView([on](YMeterView& view) { view.SetVisible(on); });
}

void YMeterFeed::SetColour(YColor colour) {
  if (!IsCreated() || meter == nullptr) return;
  // Setting both makes the given colour the default as well, not a deviation from it.
  meter->Colour = colour;
  meter->DefaultColour = colour;
}

void YMeterFeed::SetCustomColour(bool on) {
  if (IsCreated() && meter != nullptr) meter->CustomColour = on;
}

void YMeterFeed::SetText1(const YString& text) {
  ForEachView([&text](YMeterView& view) { view.Text1 = text; });
}

void YMeterFeed::SetText2(const YString& text) {
  ForEachView([&text](YMeterView& view) { view.Text2 = text; });
}

void YMeterFeed::SetOption(bool on) {
  ForEachView([on](YMeterView& view) { view.Option = on; });
}

bool YMeterFeed::IsShown() const {
  // A feed without views counts as shown so that its source still receives data.
  if (channelMeter == nullptr && meter == nullptr) return true;
  return (channelMeter != nullptr && channelMeter->IsShown()) || (meter != nullptr && meter->IsShown());
}

void YMeterFeed::FeedBlock(std::int32_t channel, const float* samples, std::int32_t count) {
  if (!IsCreated() || count <= 0 || !IsShown()) return;
  // Samples beyond maximumBlock are dropped, not split into further blocks.
  source->AddBlock(channel, samples, std::min(count, maximumBlock));
}

void YMeterFeed::FeedConstant(std::int32_t channel, float value, std::int32_t count) {
  if (!IsCreated() || count <= 0 || !IsShown()) return;
  float piece[kConstantPiece];
  std::fill(std::begin(piece), std::end(piece), value);
  // Unlike FeedBlock this delivers the full count, in pieces from a small stack array that needs
  // no allocation; the last piece may be shorter.
  for (std::int32_t left = count; left > 0; left -= kConstantPiece) {
    source->AddBlock(channel, piece, std::min(left, kConstantPiece));
  }
}

void YMeterFeed::FeedChannels(const float* const* channels, std::int32_t count, std::int32_t channelCount) {
  if (!IsCreated() || count <= 0 || !IsShown()) return;
  // With a channel limit of 8, a call with 12 channels passes on the first 8.
  source->AddChannels(channels, std::min(count, maximumBlock), std::min(channelCount, channelLimit));
}
