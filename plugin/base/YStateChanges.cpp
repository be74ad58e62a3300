/*
 * Skips a load or save whose outcome is already known by comparing the change count with the one
 * its memo recorded.
 */
#include "plugin/base/YStateChanges.h"

#include <algorithm>

namespace {

// The changes whose load or save runs on this thread now.
thread_local const YStateChanges* operatingHere = nullptr;

}  // namespace

void YStateChanges::Note() {
  // Run counts the operation's own changes once at its end.
  if (operatingHere == this) return;
  count.fetch_add(1, std::memory_order_seq_cst);
}

bool YStateChanges::Run(Memo& memo, const std::function<bool()>& operation) {
  // Cleared first, so an operation that fails or throws leaves no reusable memo.
  memo.valid = false;
  memo.bytes.clear();
  const std::uint32_t before = count.load(std::memory_order_seq_cst);
  const YStateChanges* outer = operatingHere;
  operatingHere = this;
  struct Restore {
    const YStateChanges* outer;
    ~Restore() { operatingHere = outer; }
  } restore{outer};
  const bool done = operation();
  operatingHere = outer;
  // The count is still the one before only when no other thread noted a change meanwhile: else
  // the state is not the bytes' alone.
  std::uint32_t expected = before;
  // From a count of 7, an undisturbed operation leaves 8 and a memo for 8. One note from another
  // thread makes it 8 early, the exchange fails, the add gives 9 and the memo stays invalid.
  const bool alone = count.compare_exchange_strong(expected, before + 1, std::memory_order_seq_cst);
  if (!alone) count.fetch_add(1, std::memory_order_seq_cst);
  memo.count = before + 1;
  memo.valid = done && alone && !memo.bytes.empty();
  return done;
}

bool YStateChanges::Load(const std::uint8_t* bytes, std::int64_t length, const std::function<bool()>& load) {
  const std::lock_guard<std::mutex> hold(operations);
  // The sizes are compared before the contents, so std::equal never reads past the caller's bytes.
  if (length > 0 && loaded.Holds(count.load(std::memory_order_seq_cst)) &&
      static_cast<std::int64_t>(loaded.bytes.size()) == length &&
      std::equal(loaded.bytes.begin(), loaded.bytes.end(), bytes)) {
    return true;
  }
  return Run(loaded, [&] {
    if (!load()) return false;
    // Copied inside the operation because Run validates only a memo that already has bytes.
    if (length > 0) loaded.bytes.assign(bytes, bytes + length);
    return true;
  });
}

bool YStateChanges::Save(std::vector<std::uint8_t>& bytes, const std::function<bool(std::vector<std::uint8_t>&)>& save) {
  const std::lock_guard<std::mutex> hold(operations);
  if (!saved.Holds(count.load(std::memory_order_seq_cst)) && !Run(saved, [&] { return save(saved.bytes); })) return false;
  bytes = saved.bytes;
  return true;
}
