#include "foundation/system/MessageBox.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "foundation/text/UTF8Sequences.h"

namespace {

// UTF-8 for the terminal; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const YString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.GetLength()) + 1);
  auto put = [&bytes](std::uint8_t byte) { bytes += static_cast<char>(byte); };
  ForEachCodePoint(text, UnpairedSurrogate::Replace, [&put](std::uint32_t codePoint) { PutUTF8(codePoint, put); });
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
