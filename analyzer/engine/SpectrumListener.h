#pragma once

#include <vector>

class YAnalyzerChannel;

// Told on the feeding thread, with the channel's lock held, after every full-rate frame of the
// channels it was added to; it must not take a lock that a reader holds while it waits for the
// channel. It remembers those channels so that either side can go first.
class YSpectrumListener {
 public:
  virtual void OnSpectrumReady(YAnalyzerChannel& channel) = 0;

 protected:
  YSpectrumListener() = default;
  YSpectrumListener(const YSpectrumListener&) = delete;
  YSpectrumListener& operator=(const YSpectrumListener&) = delete;
  virtual ~YSpectrumListener();

 private:
  friend class YAnalyzerChannel;
  std::vector<YAnalyzerChannel*> channels;
};
