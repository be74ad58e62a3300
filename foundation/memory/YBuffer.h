#pragma once

#include <cstdint>

// A plain block of bytes: either owned (from the C heap, freed exactly once) or external (somebody
// else's bytes, never freed or reallocated here).
class YBuffer {
 public:
  YBuffer() = default;
  YBuffer(const YBuffer& other);
  YBuffer(YBuffer&& other) noexcept;
  YBuffer& operator=(const YBuffer& other);
  YBuffer& operator=(YBuffer&& other) noexcept;
  ~YBuffer();

  std::uint8_t* GetData() const { return data; }
  std::int64_t GetSize() const { return size; }
  bool IsExternal() const { return external; }

  void Clear();
  // Refers to the caller's bytes, which must outlive this buffer's use of them.
  void Attach(const void* bytes, std::int64_t byteCount);
  // Resizes an owned (or empty) block, keeping the common prefix; new bytes are undefined.
  void SetSize(std::int64_t byteCount);
  // Length of the zero-terminated 8-bit text at offset; raises when the offset is outside the
  // buffer or no zero byte follows inside it.
  std::int64_t GetStringLength(std::int64_t offset) const;

 private:
  std::uint8_t* data = nullptr;
  std::int64_t size = 0;
  bool external = false;
};
