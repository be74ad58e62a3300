#pragma once

// Trees and codecs for the tests of a signal generator's stored form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "modulation/generator/YCustomSampleCodec.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "support/Trees.h"

// A tree from XML text.
inline void ReadTree(YXMLItem& tree, const std::string& xml) {
  BytesStream stream(xml);
  ASSERT_TRUE(tree.ReadXML(stream));
}

inline void Save(YSignalGenerator& g, YXMLItem& tree) { g.Store(YStoreContext{YStoreContext::kSaving, &tree}); }
inline void Load(YSignalGenerator& g, YXMLItem& tree) { g.Store(YStoreContext{0, &tree}); }

// An encoder that is no FLAC: "FAKE", the frame count, the floats. Its decoder reads the same form
// back, at most the frame limit, and rejects anything else as the FLAC reader does.
class FakeSampleCodec : public YCustomSampleCodec {
 public:
  bool CanEncode() const override { return true; }
  void Encode(const float* samples, std::int32_t frames, YStream& stream) override {
    stream.Write("FAKE", 4);
    stream.Write(&frames, 4);
    stream.Write(samples, frames * 4);
    ++encoded;
  }
  void Decode(YStream& stream, std::int32_t frameLimit, YSampleBuffer& buffer) override {
    char mark[4] = {};
    std::int32_t frames = 0;
    if (stream.Read(mark, 4) != 4 || std::memcmp(mark, "FAKE", 4) != 0 || stream.Read(&frames, 4) != 4 ||
        frames < 0) {
      throw YException(YString::Literal("Could not load FLAC file."));
    }
    lastLimit = frameLimit;
    const std::int32_t kept = std::min(frames, frameLimit);
    YSampleBuffer decoded;
    decoded.Allocate(1, kept);
    if (kept > 0 && stream.Read(decoded.GetChannel(0), kept * 4) != kept * 4) {
      throw YException(YString::Literal("Could not load FLAC file."));
    }
    buffer.TakeOver(decoded);
  }
  int encoded = 0;
  std::int32_t lastLimit = 0;
};

// Installs a codec for one test and puts the previous one back.
class InstalledCodec {
 public:
  explicit InstalledCodec(YCustomSampleCodec* codec) : previous(SetCustomSampleCodec(codec)) {}
  ~InstalledCodec() { SetCustomSampleCodec(previous); }
  InstalledCodec(const InstalledCodec&) = delete;
  InstalledCodec& operator=(const InstalledCodec&) = delete;

 private:
  YCustomSampleCodec* previous;
};
