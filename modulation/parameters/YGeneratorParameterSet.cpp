#include "modulation/parameters/YGeneratorParameterSet.h"

#include <atomic>
#include <new>

#include "modulation/generator/YSignalGenerator.h"

namespace {

// The block of the last set freed, for the next set made. A set is one large block: freed, it has
// the allocator merge its free small blocks, and the next set's few hundred small allocations (its
// parameters' events) then take the allocator's slow path. Freed with the library.
class KeptBlock {
 public:
  constexpr KeptBlock() = default;
  KeptBlock(const KeptBlock&) = delete;
  KeptBlock& operator=(const KeptBlock&) = delete;
  ~KeptBlock() { ::operator delete(block.exchange(nullptr)); }

  void* Take() { return block.exchange(nullptr); }
  // False when a block is kept already.
  bool Keep(void* freed) {
    void* none = nullptr;
    return block.compare_exchange_strong(none, freed);
  }

 private:
  std::atomic<void*> block{nullptr};
};

constinit KeptBlock kept;

}  // namespace

static_assert(alignof(YGeneratorParameterSet) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

void* YGeneratorParameterSet::operator new(std::size_t size) {
  if (void* block = kept.Take()) return block;
  return ::operator new(size);
}

void YGeneratorParameterSet::operator delete(void* block) {
  if (!kept.Keep(block)) ::operator delete(block);
}

YGeneratorParameterSet::YGeneratorParameterSet(YSignalGenerator& generator)
    : CustomShape(generator.Custom.Envelope, generator),
      ShapeTransformation(generator.Custom.Transform, generator),
      AmplitudeTransformation(generator.Custom.AmplitudeTransform, generator) {}

void YGeneratorParameterSet::ApplyPending() {
  ForEachBoundPointSet([](YGraphPointParameterSet& set) { set.ApplyPending(); });
}
