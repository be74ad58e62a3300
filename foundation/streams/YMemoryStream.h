#pragma once

#include <cstdint>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/YStream.h"

// The growable in-memory stream, the system's scratch medium: whole files are built here before
// they are written, and loaders copy a source here before they parse it. It can also read memory
// that it does not own (embedded data, a host's chunk) in place.
//
// Invariant: 0 <= position <= size <= capacity (the storage buffer's size).
class YMemoryStream : public YStream {
 public:
  YMemoryStream() = default;
  YMemoryStream(const YMemoryStream&) = delete;
  YMemoryStream& operator=(const YMemoryStream&) = delete;
  ~YMemoryStream() override;

  // A stream filled by one write is allocated exactly; one filled by many grows to powers of two.
  void Write(const void* data, std::int64_t length) override;
  std::int64_t Read(void* buffer, std::int64_t length) override;
  // Unlike the generic line reader this one stores 0 bytes; only LF ends a line.
  std::int32_t ReadLine(char* buffer, std::int64_t size) override;
  // The target is clamped to 0..size: seeking never grows the stream.
  std::int64_t Seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t GetPosition() override { return position; }
  void Flush() override {}
  bool IsEnd() override { return position >= size; }
  std::int64_t GetSize() override { return size; }

  // Reads the caller's bytes in place; they must outlive the stream's use of them and are never
  // written, reallocated or freed by it.
  void Attach(const void* data, std::int64_t length);
  void AttachBuffer(const YBuffer& buffer) { Attach(buffer.GetData(), buffer.GetSize()); }
  // Frees owned storage or forgets attached storage; the stream is empty afterwards.
  void FreeBuffer();
  // Hands the storage, shrunk to exactly the valid bytes, to the caller; the stream is left empty.
  // Attached storage comes back attached, never reallocated.
  YBuffer TakeBuffer();

  const std::uint8_t* GetData() const { return storage.GetData(); }
  std::int64_t GetCapacity() const { return storage.GetSize(); }
  bool IsExternal() const { return storage.IsExternal(); }

 private:
  YBuffer storage;
  std::int64_t size = 0;
  std::int64_t position = 0;
};
