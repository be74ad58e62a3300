#include "gui/drawing/images/PreparedPixels.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "gui/drawing/images/ImageLimits.h"
#include "platform/PlatformMemory.h"

namespace {

struct Block {
  std::unique_ptr<std::uint32_t[]> pixels;
  std::int64_t count = 0;
};

std::atomic<Block*> waiting{nullptr};
// The count of the last block made, set before the block waits.
std::atomic<std::int64_t> waitingCount{0};

struct DropAtUnload {
  ~DropAtUnload() { PreparedPixels::Drop(); }
} dropAtUnload;

}  // namespace

void PreparedPixels::Prepare(std::int32_t width, std::int32_t height) {
  if (waiting.load(std::memory_order_acquire) != nullptr) return;
  const std::int64_t count = LimitedPixelCount(width, height);
  if (count <= 0) return;
  auto block = std::make_unique<Block>();
  block->pixels.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(count)]);
  if (block->pixels == nullptr) return;
  block->count = count;
  const std::size_t bytes = static_cast<std::size_t>(count) * 4;
  platform::PrefaultLargeBlock(block->pixels.get(), bytes);
  // Writing them also faults the pages in where the kernel refused to.
  std::memset(block->pixels.get(), 0xFF, bytes);
  waitingCount.store(count, std::memory_order_release);
  Block* none = nullptr;
  if (waiting.compare_exchange_strong(none, block.get(), std::memory_order_acq_rel)) block.release();
}

std::uint32_t* PreparedPixels::Take(std::int64_t count) {
  // Every bitmap asks: the count read first keeps the others from taking the block in and out.
  if (waiting.load(std::memory_order_acquire) == nullptr || waitingCount.load(std::memory_order_acquire) != count)
    return nullptr;
  std::unique_ptr<Block> block(waiting.exchange(nullptr, std::memory_order_acq_rel));
  if (block == nullptr) return nullptr;
  if (block->count != count) {
    // Another block came in between: it waits again unless a third one did.
    Block* none = nullptr;
    if (waiting.compare_exchange_strong(none, block.get(), std::memory_order_acq_rel)) block.release();
    return nullptr;
  }
  return block->pixels.release();
}

void PreparedPixels::Drop() { delete waiting.exchange(nullptr, std::memory_order_acq_rel); }

bool PreparedPixels::IsWaiting() { return waiting.load(std::memory_order_acquire) != nullptr; }
