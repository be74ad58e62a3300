#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/AlignedFloats.h"
#include "foundation/text/YString.h"
#include "modulation/meters/YLevelRecord.h"

class YLevelSourceOwner;
class YLockable;
struct YStoreContext;

// The numbers behind a meter: blocks of samples per channel are cut into analysis blocks of the
// owner's length; the peak of each gives the current level, the maximum since reset and one entry
// of the history ring. The base measures nothing itself (ProcessBlock); the multichannel source
// does, and derived sources add ballistics and display curves.
//
// Threads: Setup and Reserve run while processing is stopped. SetChannelInput and Process run on
// the audio thread: they neither allocate nor wait; a history entry is written only when the
// history lock is free at that moment and skipped otherwise. SetHistoryLength, ClearHistory and
// AlignHistory are called with the history lock held; CopyHistory only tries it. Levels are read
// from any thread.
class YLevelSource {
 public:
  YLevelSource(YLevelSourceOwner& owner, float floor);
  virtual ~YLevelSource();
  YLevelSource(const YLevelSource&) = delete;
  YLevelSource& operator=(const YLevelSource&) = delete;

  // A level source stores nothing, so meters write no subtree for it.
  virtual bool HasSettings() const { return false; }
  virtual void Store(const YStoreContext&) {}

  // n channels and time constant T (below 0 counts as 0): c = exp(−10 / T), 0 for T near 0, and a
  // hold length of int(2T); the histories are discarded.
  virtual void Setup(std::int32_t channels, double timeConstant);
  // Storage for inputs of up to maximumInput samples per call and for analysis blocks of up to
  // maximumAnalysis samples. A longer analysis block takes the history-free path; a longer input
  // is measured up to this length.
  void Reserve(std::int32_t maximumInput, std::int32_t maximumAnalysis);
  virtual void Reset();
  virtual void ClearHistory();
  // Clears the fill position; then, for a position a ≥ 0, rotates the ring so that the newest
  // entry lies just before a (or frees a ring not longer than a) and makes a the write position.
  virtual void AlignHistory(std::int32_t position);

  // Buffers one channel's samples (null: none); the last channel's call processes them all.
  void SetChannelInput(std::int32_t channel, const float* samples, std::int32_t count);
  // Measures count samples of each channel (a null pointer, or none, for silent channels).
  void Process(const float* const* channels, std::int32_t count, std::int32_t channelCount);

  // The decibel number of a gain ("-inf" for silence), with the unit on request.
  static YString FormatValue(double value, bool withUnit);
  void SetHistoryLength(std::int32_t length);
  // The bar position and the history value of a level; identity here.
  virtual double DisplayCurve(double level) const { return level; }
  virtual double HistoryCurve(double level) const { return level; }

  double Level() const;
  virtual double HeldLevel() const { return overall.GetHeld(); }
  virtual bool OffersMaximum() const { return true; }
  double Maximum() const { return overall.GetMaximum(); }
  // The ring as it lies into out, the oldest entry at the returned write position. With a
  // scrolling owner the position goes to the owner and 0 is returned. False, and out unchanged,
  // while the history lock is busy; the caller tries again on its next refresh.
  bool CopyHistory(std::vector<float>& out, std::int32_t& writePosition);

  virtual double ChannelLevel(std::int32_t) const { return Level(); }
  virtual double ChannelHeld(std::int32_t) const { return HeldLevel(); }
  virtual double ChannelMaximum(std::int32_t) const { return Maximum(); }

  // The overall level squared becomes x², the maximum follows; returns x².
  double SetLevel(double x);
  // Writes HistoryCurve(Level()) into the ring.
  void PushHistory();

  std::int32_t GetChannelCount() const { return channelCount; }
  double GetTimeConstant() const { return timeConstant; }
  float GetFloor() const { return floor; }
  std::int32_t GetHistoryLength() const { return overall.GetHistoryLength(); }
  std::int32_t GetWritePosition() const { return overall.GetWritePosition(); }
  const YLevelRecord& GetOverall() const { return overall; }

  // Guards the rings; null when the source is used from one thread.
  YLockable* HistoryLock = nullptr;

 protected:
  // Measures one analysis block (or the whole input without history).
  virtual void ProcessBlock(const float* const* channels, std::int32_t count, std::int32_t channelCount) {
    (void)channels, (void)count, (void)channelCount;
  }
  // The decay weight for T and the hold length.
  static double DecayFor(double timeConstant);
  static std::int32_t HoldLengthFor(double timeConstant);

  YLevelSourceOwner& owner;
  YLevelRecord overall;

 private:
  struct ChannelBuffers {
    AlignedFloats input;
    AlignedFloats accumulation;
    const float* inputPointer = nullptr;
    const float* blockPointer = nullptr;
  };
  bool TryLockHistory();
  void UnlockHistory();

  float floor;
  std::int32_t channelCount = 0;
  double timeConstant = 0.0;
  std::unique_ptr<ChannelBuffers[]> buffers;
  std::int32_t bufferCount = 0;
  // Pointer arrays for Process, sized with the buffers.
  std::unique_ptr<const float*[]> inputPointers;
  std::unique_ptr<const float*[]> blockPointers;
  std::int32_t inputCapacity = 0;
  std::int32_t analysisCapacity = 0;
  // Shared with the GUI thread, which clears it and changes the history under the lock.
  std::int32_t fillPosition = 0;
  std::int32_t historyLength = 0;
  std::int32_t seenBlockLength = 0;
};
