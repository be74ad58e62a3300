#pragma once

#include <cstdint>

#include "foundation/streams/YMemoryStream.h"
#include "storage/streams/YBZIP2Stream.h"
#include "storage/streams/YSizeStream.h"
#include "storage/streams/YZLIBStream.h"

// The stream through which one entry of a large resource library is read: a window onto the
// mapped file from the entry's start (or the library's stream, seeked there), a decompressor when
// the entry is compressed, and a limit at the entry's size on top. It reads the library's view or
// stream, so it must be deleted before the library.
class YLargeResourceEntryStream : public YStream {
 public:
  enum class Packing { kRaw, kZLIB, kBZIP2 };

  YLargeResourceEntryStream() = default;
  YLargeResourceEntryStream(const YLargeResourceEntryStream&) = delete;
  YLargeResourceEntryStream& operator=(const YLargeResourceEntryStream&) = delete;
  ~YLargeResourceEntryStream() override;

  // The caller has checked that start lies within the view (0 <= start <= viewSize) and size >= 0.
  // Without a view, the source is seeked to start and read from there.
  void Attach(const std::uint8_t* view, std::int64_t viewSize, YStream* source, std::int64_t start,
              std::int64_t size, Packing packing, bool transform);

  // The stream through which the entry is read: the limit layer, behind the check of Read.
  YStream& GetStream() { return *this; }

  YStream* GetSubstream() override { return &limit; }
  // Through the limit layer. The writer stores every byte of an entry's "filesize", so a source
  // that runs dry before them raises "Resource library file is corrupt." instead of handing out a
  // shortened entry as if it were whole.
  std::int64_t Read(void* buffer, std::int64_t length) override;
  std::int64_t Seek(std::int64_t offset, std::int32_t origin) override { return limit.Seek(offset, origin); }
  std::int64_t GetPosition() override { return limit.GetPosition(); }
  bool IsEnd() override { return limit.IsEnd(); }
  std::int64_t GetSize() override { return limit.GetSize(); }
  bool IsOpen() override { return limit.IsOpen(); }

 private:
  void Detach();

  YMemoryStream window;
  YBZIP2Stream bzip2;
  YZLIBStream zlib;
  YSizeStream limit;
  YStream* source = nullptr;
  std::int64_t entryStart = 0;
  std::int64_t entrySize = 0;
};
