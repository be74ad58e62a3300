#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/memory/YBuffer.h"
#include "foundation/text/YString.h"

class YStream;

// Collects small writes (YBX commands, encoded text) so that the target stream sees one call per
// buffer-full. Destroying the buffer writes what it still holds; owners that must see a failure
// call Flush themselves first.
class YWriteBuffer {
 public:
  static constexpr std::int32_t kDefaultCapacity = 1024;

  explicit YWriteBuffer(YStream& target, std::int32_t capacity = kDefaultCapacity);
  YWriteBuffer(const YWriteBuffer&) = delete;
  YWriteBuffer& operator=(const YWriteBuffer&) = delete;
  ~YWriteBuffer();

  // Puts a record of `count` bytes that is never split (one byte, a UTF-16 unit, a tag with its
  // fixed payload): the held bytes are written first when no more than `count` bytes of room are
  // left. A record larger than the whole buffer goes to the target directly.
  // A save puts thousands of them, so the copy that fits is done here without a call.
  void PutRecord(const void* bytes, std::int32_t count) {
    if (count < capacity - used) {
      std::memcpy(data + used, bytes, static_cast<std::size_t>(count));
      used += count;
    } else {
      PutRecordFlushing(bytes, count);
    }
  }
  void PutByte(std::uint8_t byte) {
    if (used + 1 < capacity) {
      data[used++] = byte;
    } else {
      PutRecordFlushing(&byte, 1);
    }
  }
  // Puts a block of any size (a name, a text, a payload): copied when it fits below the capacity,
  // otherwise the held bytes are written and then the block directly, not through the buffer.
  void PutBlock(const void* bytes, std::int64_t count) {
    if (count > 0 && count < capacity - used) {
      CopyInto(data + used, static_cast<const std::uint8_t*>(bytes), static_cast<std::int32_t>(count));
      used += static_cast<std::int32_t>(count);
    } else if (count > 0) {
      PutBlockFlushing(bytes, count);
    }
  }
  // The free bytes behind those held when more than count of them are left (the room a record
  // of count bytes takes without a flush), else null. A writer fills them in place, with no copy
  // through the stack that a record would make, and then claims what it wrote.
  std::uint8_t* RoomFor(std::int64_t count) { return count < capacity - used ? data + used : nullptr; }
  void Claim(std::int32_t count) { used += count; }
  // Writes the held bytes to the target and empties the buffer.
  void Flush();

  YStream& GetTarget() const { return target; }
  std::int32_t GetCapacity() const { return capacity; }
  std::int32_t GetUsed() const { return used; }

 private:
  // At least one byte. Names and short texts, most blocks a save puts, go in two overlapping
  // words without a call.
  static void CopyInto(std::uint8_t* to, const std::uint8_t* from, std::int32_t count) {
    if (count < 4) {
      to[0] = from[0];
      if (count > 1) to[1] = from[1];
      if (count > 2) to[2] = from[2];
    } else if (count < 8) {
      CopyOverlapping<std::uint32_t>(to, from, count);
    } else if (count <= 16) {
      CopyOverlapping<std::uint64_t>(to, from, count);
    } else {
      std::memcpy(to, from, static_cast<std::size_t>(count));
    }
  }
  // The first and the last word of count bytes, count from one to two words.
  template <class Word>
  static void CopyOverlapping(std::uint8_t* to, const std::uint8_t* from, std::int32_t count) {
    Word head;
    Word tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - static_cast<std::int32_t>(sizeof tail), sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - static_cast<std::int32_t>(sizeof tail), &tail, sizeof tail);
  }
  void PutRecordFlushing(const void* bytes, std::int32_t count);
  void PutBlockFlushing(const void* bytes, std::int64_t count);

  YStream& target;
  YBuffer storage;
  std::uint8_t* data;
  std::int32_t capacity;
  std::int32_t used = 0;
};

// Writes a string's text through the buffer: UTF-16 texts as UTF-8, borrowed 8-bit texts byte for
// byte, with one 0 byte behind when `terminate` is set. The bytes go as one block (PutBlock).
void WriteStringBytes(const YString& text, YWriteBuffer& out, bool terminate);
