// The string's copies into byte buffers, apart from the string itself: the buffer stands above
// the string (its errors carry one).
#include "foundation/memory/YBuffer.h"
#include "foundation/text/Folding.h"
#include "foundation/text/YString.h"

template <int N>
YBuffer YStringT<N>::ToCharBuffer(bool terminate) const {
  YBuffer buffer;
  const std::int64_t size = static_cast<std::int64_t>(length) + (terminate ? 1 : 0);
  if (kind == kBorrowed) {
    buffer.Attach(borrowed, size);
    return buffer;
  }
  buffer.SetSize(size);
  std::uint8_t* bytes = buffer.GetData();
  const char16_t* units = Units();
  for (std::int32_t i = 0; i < length; ++i) bytes[i] = CharToEightBit(units[i]);
  if (terminate) bytes[length] = 0;
  return buffer;
}

template <int N>
YBuffer YStringT<N>::ToWideBuffer(bool terminate) const {
  YBuffer buffer;
  const std::int64_t size = 2 * (static_cast<std::int64_t>(length) + (terminate ? 1 : 0));
  if (kind != kBorrowed) {
    buffer.Attach(Units(), size);
    return buffer;
  }
  buffer.SetSize(size);
  auto* units = reinterpret_cast<char16_t*>(buffer.GetData());
  CopyUnitsTo(units, 0, length);
  if (terminate) units[length] = 0;
  return buffer;
}

template YBuffer YStringT<60>::ToCharBuffer(bool) const;
template YBuffer YStringT<24>::ToCharBuffer(bool) const;
template YBuffer YStringT<4>::ToCharBuffer(bool) const;
template YBuffer YStringT<60>::ToWideBuffer(bool) const;
template YBuffer YStringT<24>::ToWideBuffer(bool) const;
template YBuffer YStringT<4>::ToWideBuffer(bool) const;
