#pragma once

#include <cstdint>

#include "foundation/streams/YStream.h"
#include "foundation/text/YString.h"

namespace platform {
struct BufferedFile;
}

// The buffered stream over a disk file; every file the framework reads or writes as a stream goes
// through it. The size is measured once at open, so IsEnd costs one position query; writes do not
// change it.
class YFileStream : public YStream {
 public:
  // Open flags.
  static constexpr std::uint8_t kRead = 1;
  static constexpr std::uint8_t kWrite = 2;
  // With kWrite: a new, empty file; an existing one is deleted first.
  static constexpr std::uint8_t kCreate = 4;
  // With kCreate: fails when the name exists instead of deleting it, so a temporary file can never
  // take over somebody else's.
  static constexpr std::uint8_t kExclusive = 8;

  // Raises what Open raises; the stream does not exist then.
  YFileStream(const YString& name, std::uint8_t flags);
  YFileStream(const YFileStream&) = delete;
  YFileStream& operator=(const YFileStream&) = delete;
  ~YFileStream() override;

  // Closes first. An empty name reopens the file of the previous open. Returns the size.
  std::int64_t Open(const YString& name, std::uint8_t flags);
  // Closing a closed stream does nothing.
  void Close();
  const YString& GetName() const { return name; }

  void Write(const void* data, std::int64_t length) override;
  std::int64_t Read(void* buffer, std::int64_t length) override;
  // Returns 0; ask GetPosition for the new position.
  std::int64_t Seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t GetPosition() override;
  void Flush() override;
  // Against the size measured at open.
  bool IsEnd() override;
  // Cuts or extends the file to the current position.
  void Truncate() override;
  std::int64_t GetSize() override;
  bool IsOpen() override;

  // Flushes and waits until the system has written the file to the disk; false when it failed
  // (the last error tells why).
  bool SyncToDisk();

 protected:
  // A stream over handles it does not own and never closes (the standard input and output).
  YFileStream(platform::BufferedFile* readHandle, platform::BufferedFile* writeHandle);

  void CheckOpen() const;

  platform::BufferedFile* readHandle = nullptr;
  platform::BufferedFile* writeHandle = nullptr;

 private:
  YString name;
  std::int64_t size = 0;
  bool ownsHandles = true;
};

// The size of the named file; -1 when it cannot be opened.
std::int64_t GetFileSize(const YString& name);
