#pragma once

#include <cstdint>

#include "foundation/streams/YStream.h"
#include "foundation/text/YString.h"
#include "platform/PlatformFileHandles.h"

// A read-only stream over a whole file mapped into memory: reads copy straight out of the view,
// without a system call each. The position always lies within 0 to the size.
//
// The file must not be cut shorter by anybody while it is mapped: on this system reading a page
// past the new end stops the process with SIGBUS rather than failing the read.
class YMappedFile : public YStream {
 public:
  YMappedFile() = default;
  YMappedFile(const YMappedFile&) = delete;
  YMappedFile& operator=(const YMappedFile&) = delete;
  ~YMappedFile() override;

  // Maps the whole file; raises on failure, keeping the name. An empty file cannot be mapped.
  void Open(const YString& name);
  // Releases view and file and empties the name.
  void Close();
  const YString& GetName() const { return name; }
  // The mapped bytes; null while closed.
  const std::uint8_t* GetView() const { return view; }

  std::int64_t Read(void* buffer, std::int64_t length) override;
  // Clamps the target to 0..size and returns it.
  std::int64_t Seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t GetPosition() override { return position; }
  bool IsEnd() override { return position >= size; }
  std::int64_t GetSize() override { return size; }
  bool IsOpen() override { return view != nullptr; }

 private:
  YString name;
  std::intptr_t descriptor = platform::kNoFileDescriptor;
  const std::uint8_t* view = nullptr;
  std::int64_t size = 0;
  std::int64_t position = 0;
};
