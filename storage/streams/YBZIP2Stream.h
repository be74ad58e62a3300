#pragma once

#include <cstdint>
#include <memory>

#include "storage/streams/YCompressedStream.h"

// The bzip2 counterpart of YZLIBStream, used for resource library entries: compresses what is
// written into its substream, or decompresses what is read out of it, one direction per opening.
// The substream is never owned.
class YBZIP2Stream : public YCompressedStream {
 public:
  static constexpr std::int32_t kInputSize = 4096;
  static constexpr std::int32_t kOutputSize = 16384;

  YBZIP2Stream();
  YBZIP2Stream(const YBZIP2Stream&) = delete;
  YBZIP2Stream& operator=(const YBZIP2Stream&) = delete;
  // Discards an unfinished compression without writing it; never raises.
  ~YBZIP2Stream() override;

  // Closes first. The block size in units of 100 000 bytes is (setting - 1) / 10, at most 9: every
  // caller passes 100, block size 9; below 1 the library refuses. A null substream leaves the
  // stream closed.
  void Open(YStream* substream, bool compress, std::int32_t setting);
  // Raises "BZIP2 stream has not been terminated." for a compression that was not finished.
  virtual void Close();
  // Flushes all compressed bytes into the substream and ends the compression.
  virtual void Finish();

  void Write(const void* data, std::int64_t length) override;
  std::int64_t Read(void* buffer, std::int64_t length) override;

 private:
  // The library's stream record, wrapped because bzlib declares it without a tag.
  struct LibraryState;

  void EndLibraryState();
  void WriteOutput();

  std::unique_ptr<LibraryState> state;
  std::uint8_t input[kInputSize];
  std::uint8_t output[kOutputSize];
};
