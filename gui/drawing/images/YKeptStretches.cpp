/*
 * Keeps stretched samples in a short vector that Find searches in order, and books their pixels
 * twice: per object in keptPixels and across objects in the atomic allKeptPixels. Find and Add
 * stamp entries from one counter, which DropOldest compares. Add hands out zeroed storage for the
 * caller to fill.
 */
#include "gui/drawing/images/YKeptStretches.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
std::atomic<std::int64_t> allKeptPixels{0};
}  // namespace

YKeptStretches::~YKeptStretches() { allKeptPixels.fetch_sub(keptPixels, std::memory_order_relaxed); }

std::int64_t YKeptStretches::AllKeptPixels() { return allKeptPixels.load(std::memory_order_relaxed); }

const std::uint32_t* YKeptStretches::Find(const Key& key) {
  for (Entry& entry : entries) {
    if (entry.key == key) {
      entry.lastUse = ++uses;
      return entry.samples.data();
    }
  }
  return nullptr;
}

// entries must not be empty, as the minimum found is dereferenced at once.
void YKeptStretches::DropOldest() {
  const auto oldest = std::min_element(entries.begin(), entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
  const auto pixels = static_cast<std::int64_t>(oldest->samples.size());
  keptPixels -= pixels;
  allKeptPixels.fetch_sub(pixels, std::memory_order_relaxed);
  entries.erase(oldest);
}

std::uint32_t* YKeptStretches::Add(const Key& key) {
  const std::int64_t pixels = std::int64_t{key.width} * key.height;
  if (key.width <= 0 || key.height <= 0 || pixels > kBudgetPixels) return nullptr;
  while (!entries.empty() && (entries.size() >= kMaxEntries || AllKeptPixels() + pixels > kBudgetPixels)) DropOldest();
  // What may throw comes before the count.
  entries.reserve(kMaxEntries);
  std::vector<std::uint32_t> samples(static_cast<std::size_t>(pixels));
  // Another thread may have added since the loop looked, so the new sum decides and is taken back
  // when it passes the budget.
  if (allKeptPixels.fetch_add(pixels, std::memory_order_relaxed) + pixels > kBudgetPixels) {
    allKeptPixels.fetch_sub(pixels, std::memory_order_relaxed);
    return nullptr;
  }
  keptPixels += pixels;
  Entry& entry = entries.emplace_back();
  entry.key = key;
  entry.lastUse = ++uses;
  entry.samples = std::move(samples);
  return entry.samples.data();
}
