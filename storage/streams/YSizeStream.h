#pragma once

#include <cstdint>

#include "foundation/streams/YStream.h"

// A window of fixed size onto another stream: an embedded part (a resource library entry) read as
// a stream of its own that starts at 0 and ends at the part's size, and a writer that cannot write
// past that size. The window starts wherever the substream stands at Init and moves it along with
// every read and write; nobody else may move the substream meanwhile.
//
// Invariant: 0 <= position <= size.
class YSizeStream : public YStream {
 public:
  YSizeStream() = default;
  YSizeStream(const YSizeStream&) = delete;
  YSizeStream& operator=(const YSizeStream&) = delete;
  // Forgets the substream, which it never owns.
  ~YSizeStream() override = default;

  // A negative size counts as 0.
  void Init(YStream* substream, std::int64_t size);

  YStream* GetSubstream() override { return substream; }
  // Writes what fits; when that was not everything, raises "The stream cannot be written, because
  // its size is out of range." (code 0x100) with the part that fitted written.
  void Write(const void* data, std::int64_t length) override;
  std::int64_t Read(void* buffer, std::int64_t length) override;
  // Only a seek to the current position is accepted (whatever the origin); any other raises
  // "Seeking operation is forbidden for the size-stream." (code 0x100).
  std::int64_t Seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t GetPosition() override { return position; }
  void Flush() override;
  bool IsEnd() override { return position == size; }
  std::int64_t GetSize() override { return size; }
  bool IsOpen() override { return substream != nullptr; }

 private:
  YStream* substream = nullptr;
  std::int64_t position = 0;
  std::int64_t size = 0;
};
