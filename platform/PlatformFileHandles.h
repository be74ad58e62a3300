#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Files opened by their path bytes (UTF-8 on this system), zero-terminated. Every call that fails
// leaves the system's error code for LastErrorText, so the caller quotes it right after the call.

// A buffered file. Reading and writing may alternate freely on one handle; the switch between the
// two directions is made safe inside.
struct BufferedFile;

enum class FileAccess {
  kRead,            // an existing file, for reading
  kReadWrite,       // an existing file, for reading and writing
  kCreate,          // a new empty file for reading and writing; an existing one is emptied
  kCreateExclusive  // as kCreate, but fails when the name exists (also as a link)
};

// Null on failure. Others may read and write the file meanwhile; the handle is not inherited by
// programs this process starts.
BufferedFile* OpenBufferedFile(const char* path, FileAccess access);
// Flushes and closes; false when the flush or the close failed. Null is ignored.
bool CloseBufferedFile(BufferedFile* file);

// The number of bytes read; fewer at the end or on an error (ask HasFileError).
std::size_t ReadBufferedFile(BufferedFile* file, void* buffer, std::size_t count);
// The number of bytes taken; fewer on an error.
std::size_t WriteBufferedFile(BufferedFile* file, const void* data, std::size_t count);
bool IsFileAtEnd(BufferedFile* file);
bool HasFileError(BufferedFile* file);

// Origin 0 from the start, 1 from the current position, 2 from the end. False on failure, and
// for an unknown origin (invalid argument).
bool SeekBufferedFile(BufferedFile* file, std::int64_t offset, std::int32_t origin);
// -1 on failure.
std::int64_t GetBufferedFilePosition(BufferedFile* file);
bool FlushBufferedFile(BufferedFile* file);
// Writes out what is buffered, then cuts or extends the file to length bytes.
bool SetBufferedFileLength(BufferedFile* file, std::int64_t length);
// Writes out what is buffered and waits until the system has it on the disk.
bool SyncBufferedFile(BufferedFile* file);

// The process's standard input and output; never close them.
BufferedFile* GetStandardInput();
BufferedFile* GetStandardOutput();

// Whole files mapped for reading.

// The handle value of no open file.
constexpr std::intptr_t kNoFileDescriptor = -1;
// An existing file opened for reading; kNoFileDescriptor on failure.
std::intptr_t OpenFileForMapping(const char* path);
// -1 on failure.
std::int64_t GetDescriptorFileSize(std::intptr_t descriptor);
void CloseFileDescriptor(std::intptr_t descriptor);

enum class MapResult {
  kMapped,
  kNoMapping,  // the file cannot be mapped at all (an empty file, a file system without mappings)
  kNoView      // no room in the address space for it
};
// Maps size bytes of the file read-only; *view is null unless kMapped.
MapResult MapWholeFile(std::intptr_t descriptor, std::int64_t size, const void** view);
void UnmapWholeFile(const void* view, std::int64_t size);

}  // namespace platform
