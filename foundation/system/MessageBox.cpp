#include "foundation/system/MessageBox.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// UTF-8 for the terminal; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const YString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.GetLength()) + 1);
  for (std::int32_t i = 0; i < text.GetLength(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xE000) {
      const char16_t low = text[i + 1];
      if (code < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        code = 0xFFFD;
      }
    }
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (code >> 18));
      bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  bytes += '\n';
  return bytes;
}

void WriteToStandardError(const YString& text) {
  const std::string bytes = ToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

std::atomic<YMessageBoxPresenter> installedPresenter{WriteToStandardError};
// A count rather than a flag, so a box shown while another is open does not clear it early.
std::atomic<int> openBoxes{0};

struct OpenBox {
  OpenBox() { openBoxes.fetch_add(1, std::memory_order_acq_rel); }
  ~OpenBox() { openBoxes.fetch_sub(1, std::memory_order_acq_rel); }
};

}  // namespace

void ShowMessageBox(const YString& text) {
  const OpenBox open;
  installedPresenter.load(std::memory_order_acquire)(text);
}

void ShowErrorMessage(const YString& text) { ShowMessageBox(text); }

bool IsMessageBoxOpen() noexcept { return openBoxes.load(std::memory_order_acquire) > 0; }

YMessageBoxPresenter SetMessageBoxPresenter(YMessageBoxPresenter presenter) noexcept {
  return installedPresenter.exchange(presenter != nullptr ? presenter : WriteToStandardError,
                                     std::memory_order_acq_rel);
}
