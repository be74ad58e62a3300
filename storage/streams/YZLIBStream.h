#pragma once

#include <cstdint>
#include <memory>

#include "storage/streams/YCompressedStream.h"

struct z_stream_s;

// Compresses what is written to it into its substream, or decompresses what is read from it out of
// its substream, in the zlib format (RFC 1950). One direction per opening: Open, then Write
// repeatedly and Finish, or Read until it returns 0; then Close or destroy. The substream is
// never owned.
class YZLIBStream : public YCompressedStream {
 public:
  static constexpr std::int32_t kBufferSize = 4096;
  // The setting every stored form is written and read with: level 9.
  static constexpr std::int32_t kStoredFormSetting = 100;
  // The setting of the state a host saves, which it does on every undo point, preset change and
  // project save: level 3. On the factory state's 31 KB tree it packs 5.8 to 1 in a third of level
  // 9's time (6.5 to 1); levels 1 and 2 take as long and pack less. Every level reads back alike.
  static constexpr std::int32_t kHostStateSetting = 31;
  static constexpr std::int32_t LevelOf(std::int32_t setting) {
    return setting <= 1 ? 0 : setting >= 91 ? 9 : (setting - 1) / 10;
  }
  // False when the bytes cannot begin a stream this class reads without the byte transform: fewer
  // than two, or a header that names no deflate data, too large a window or a preset dictionary.
  // True promises nothing more; it spares a caller that falls back to the plain bytes an inflate
  // bound to fail.
  static bool CanStartStream(const std::uint8_t* bytes, std::int64_t size);

  YZLIBStream();
  YZLIBStream(const YZLIBStream&) = delete;
  YZLIBStream& operator=(const YZLIBStream&) = delete;
  // Discards an unfinished compression without writing it; never raises.
  ~YZLIBStream() override;

  // Closes first. The zlib level is (setting - 1) / 10 clamped to 0..9 (kStoredFormSetting
  // gives level 9). A null substream leaves the stream closed.
  void Open(YStream* substream, bool compress, std::int32_t setting);
  // Closes first, then opens a decompression that starts inside a stream, at the substream's
  // position, where its compressor made a restart point (FullFlush): raw deflate data, read with no
  // header and no check value.
  void OpenAtRestartPoint(YStream* substream);
  // Flushes all compressed bytes into the substream and ends the compression.
  virtual void Finish();
  // A restart point: every byte written so far goes to the substream and the compressor forgets
  // them, so that what follows inflates on its own from the substream's size now.
  void FullFlush();
  // Raises "ZLIB stream has not been terminated." for a compression that was not finished.
  void Close();
  // Resource library entries flagged as transformed pass every compressed piece through the byte
  // transform on its way to or from the substream.
  void SetTransformEnabled(bool enabled) { transformEnabled = enabled; }
  // For a decompression of bytes whose integrity the library itself vouches for (its compiled-in
  // data): inflates without computing the Adler-32 check value, which is then not compared.
  void SkipCheckValue();

  void Write(const void* data, std::int64_t length) override;
  std::int64_t Read(void* buffer, std::int64_t length) override;

 private:
  void OpenWithWindow(YStream* target, bool compressing, std::int32_t setting, int windowBits);
  // Runs deflate with the flush mode until it has written all it holds.
  void Flush(int mode);
  // The output buffer handed to deflate, behind the header while that is still to be written.
  void StartOutput();
  void Transform(std::uint8_t* bytes, std::int64_t count);
  // Passes what the last deflate call left in the output buffer on to the substream.
  void WriteOutput();
  void EndLibraryState();

  std::unique_ptr<z_stream_s> state;
  // A compression runs zlib's raw deflate and writes the header and the check value of the zlib
  // format itself: the library's own check value, a byte a step, took a seventh of a save's deflate.
  // The bytes are those zlib writes.
  std::uint32_t checkValue = 1;
  std::uint8_t header[2] = {};
  std::uint8_t headerLeft = 0;
  std::uint8_t deflateLevel = 0;  // a compression's, whose state is kept for the next at it
  std::uint8_t transformState;
  std::uint8_t input[kBufferSize];
  std::uint8_t output[kBufferSize];
  bool transformEnabled = false;
};
