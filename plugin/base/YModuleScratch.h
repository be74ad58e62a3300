#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/threads/YCriticalSection.h"

// Scratch rows of samples that the modules of one instance share: a container runs its modules
// one after another on the blocks' thread, never two at once, so a module that writes every row
// before it reads it in a call finds nothing of another module's there. Rows lie one row length
// apart, float rows first; every row is zero when made.
class YModuleScratch {
 public:
  struct Size {
    std::int32_t samples = 0;
    std::int32_t floatRows = 0;
    std::int32_t doubleRows = 0;

    bool Covers(const Size& other) const {
      return other.samples <= samples && other.floatRows <= floatRows && other.doubleRows <= doubleRows;
    }
  };

  explicit YModuleScratch(const Size& size);

  const Size& GetSize() const { return size; }
  float* FloatRow(std::int32_t row) { return floats.GetItems() + static_cast<std::ptrdiff_t>(row) * size.samples; }
  double* DoubleRow(std::int32_t row) { return doubles.GetItems() + static_cast<std::ptrdiff_t>(row) * size.samples; }

 private:
  Size size;
  YAlignedArray<float, 0> floats;
  YAlignedArray<double, 0> doubles;
};

// Where the modules of one instance find the scratch they share. A set-up takes the block that
// covers its size, or makes one covering both and leaves that for the set-ups after it. A module
// keeps the block it took (owned in common) until its own next set-up, so a block is freed only
// where none of its modules runs. Set-up threads only.
class YModuleScratchSlot {
 public:
  std::shared_ptr<YModuleScratch> Take(const YModuleScratch::Size& size);
  // The slot lets its block go; modules that took it keep it.
  void Clear();

 private:
  YCriticalSection lock;
  std::shared_ptr<YModuleScratch> block;
};
