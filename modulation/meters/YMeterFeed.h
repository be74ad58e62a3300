#pragma once

#include <cstdint>
#include <memory>

#include "foundation/graphics/YColor.h"
#include "foundation/text/YString.h"
#include "modulation/meters/YMeterInput.h"
#include "modulation/meters/YMeterView.h"

class YMeterContainer;

// Carries one of a modulator mode's signals to a meters display. Its user calls Create, then AddTo,
// then the setters; the block processing calls the feeds, which do nothing until the feed is added
// and then pass data on only while one of its views is shown (always when it has none). Every
// operation but Create and AddTo does nothing until then.
//
// Threads: Create, AddTo, Detach and the setters run on the GUI thread while no block runs (the
// meters display deletes the objects after Detach); the feeds run on the audio thread and never
// allocate or wait.
class YMeterFeed {
 public:
  YMeterFeed() = default;
  virtual ~YMeterFeed() = default;
  YMeterFeed(const YMeterFeed&) = delete;
  YMeterFeed& operator=(const YMeterFeed&) = delete;

  // Builds the source, the display objects and their links; a second call builds them anew.
  virtual void Create(const YString& name, const YString& meterName) = 0;
  // Hands the source and the views to the display, which owns them from then on.
  void AddTo(YMeterContainer& display);
  // Forgets the objects; the display deletes them.
  void Detach();
  void SetVisible(bool on);
  void SetColour(YColor colour);
  void SetCustomColour(bool on);
  void SetText1(const YString& text);
  void SetText2(const YString& text);
  void FeedBlock(std::int32_t channel, const float* samples, std::int32_t count);
  // count samples of one value, in pieces of at most 64.
  void FeedConstant(std::int32_t channel, float value, std::int32_t count);
  void FeedChannels(const float* const* channels, std::int32_t count, std::int32_t channelCount);
  void SetOption(bool on);

  bool IsCreated() const { return RelaxedLoad(created); }
  YMeterInput* GetSource() const { return source; }
  YMeterView* GetChannelMeter() const { return channelMeter; }
  YMeterView* GetMeter() const { return meter; }

  static constexpr std::int32_t kConstantPiece = 64;

 protected:
  // Create's part for every kind: the new objects replace any the feed still owns.
  void Adopt(std::unique_ptr<YMeterInput> newSource, std::unique_ptr<YMeterView> newChannelMeter,
             std::unique_ptr<YMeterView> newMeter);

 private:
  bool IsShown() const;
  template <class Setter>
  void ForEachView(Setter&& set);

  bool created = false;
  std::unique_ptr<YMeterInput> ownedSource;
  std::unique_ptr<YMeterView> ownedChannelMeter;
  std::unique_ptr<YMeterView> ownedMeter;
  YMeterInput* source = nullptr;
  YMeterView* channelMeter = nullptr;
  YMeterView* meter = nullptr;
  std::int32_t channelLimit = 8;
  std::int32_t maximumBlock = 4096;
};
