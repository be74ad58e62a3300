#include "foundation/memory/YBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/system/YException.h"

static std::uint8_t* AllocateBytes(std::int64_t byteCount) {
  auto* bytes = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(byteCount)));
  if (bytes == nullptr) throw std::bad_alloc();
  return bytes;
}

YBuffer::YBuffer(const YBuffer& other) : size(other.size) {
  if (size > 0) {
    data = AllocateBytes(size);
    std::memcpy(data, other.data, static_cast<std::size_t>(size));
  }
}

YBuffer::YBuffer(YBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)),
      size(std::exchange(other.size, 0)),
      external(std::exchange(other.external, false)) {}

YBuffer& YBuffer::operator=(const YBuffer& other) {
  if (this != &other) {
    YBuffer copy(other);
    *this = std::move(copy);
  }
  return *this;
}

YBuffer& YBuffer::operator=(YBuffer&& other) noexcept {
  if (this != &other) {
    Clear();
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
    external = std::exchange(other.external, false);
  }
  return *this;
}

YBuffer::~YBuffer() {
  if (!external) std::free(data);
}

void YBuffer::Clear() {
  if (!external) std::free(data);
  data = nullptr;
  size = 0;
  external = false;
}

void YBuffer::Attach(const void* bytes, std::int64_t byteCount) {
  Clear();
  data = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
  size = byteCount;
  external = true;
}

void YBuffer::SetSize(std::int64_t byteCount) {
  if (byteCount <= 0) {
    Clear();
    return;
  }
  if (external) {
    // Someone else's bytes are copied, never reallocated.
    std::uint8_t* own = AllocateBytes(byteCount);
    if (size > 0) std::memcpy(own, data, static_cast<std::size_t>(size < byteCount ? size : byteCount));
    data = own;
  } else {
    auto* grown = static_cast<std::uint8_t*>(std::realloc(data, static_cast<std::size_t>(byteCount)));
    if (grown == nullptr) throw std::bad_alloc();
    data = grown;
  }
  size = byteCount;
  external = false;
}

std::int64_t YBuffer::GetStringLength(std::int64_t offset) const {
  if (offset < 0 || offset >= size) throw YException("Invalid buffer GetStringLength call.");
  const void* zero = std::memchr(data + offset, 0, static_cast<std::size_t>(size - offset));
  if (zero == nullptr) throw YException("Not a terminated string for GetStringLength.");
  return static_cast<const std::uint8_t*>(zero) - (data + offset);
}
