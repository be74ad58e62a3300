/*
 * Fills, compares and stores the five step matrices of a bank. StoreMatrix carries each of them in
 * both directions, and the callers differ only in key, default filler and the treatment of a value
 * of the wrong size. A matrix at its default leaves no sub-item, and a load that finds none calls
 * the same filler, so the default test and the filler must describe the same content.
 */
#include "modulation/arp/YArpMatrices.h"

#include <algorithm>
#include <cstring>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The row count is deduced from the array reference, which also keeps sizeof at the full grid: 25
// * 32 = 800 bytes for the notes.
template <std::int32_t Rows>
void FillRow(std::uint8_t (&matrix)[Rows][YArpMatrices::kSteps], std::int32_t row) {
  std::memset(matrix, 0, sizeof(matrix));
  std::memset(matrix[row], 1, sizeof(matrix[row]));
}

// Exactly 1 in every cell of the row and 0 everywhere else, as a fresh matrix holds them.
template <std::int32_t Rows>
bool HoldsOnlyRow(const std::uint8_t (&matrix)[Rows][YArpMatrices::kSteps], std::int32_t row) {
  // Stricter than the "not 0" rule for a set cell: a byte of 2 in the default row plays as set but
  // is not default, so such a matrix is written out.
  for (std::int32_t r = 0; r < Rows; ++r) {
    const std::uint8_t expected = r == row ? 1 : 0;
    for (std::uint8_t cell : matrix[r]) {
      if (cell != expected) return false;
    }
  }
  return true;
}

// What a load does with a value whose size is not exact: take what is there, or fall back to the
// default.
enum class ShortValue { ZeroFill, Default };

// One matrix in the sub-item of that name. Loading reads one byte more than the matrix holds, so
// that a longer value is told apart from an exact one.
template <std::int32_t Rows>
void StoreMatrix(const YStoreContext& context, const char* name, std::uint8_t (&matrix)[Rows][YArpMatrices::kSteps],
                 bool isDefault, ShortValue shortValue, void (*setDefault)(std::uint8_t (&)[Rows][YArpMatrices::kSteps])) {
  const YString key = YString::FromLatin1(name);
  if (context.IsSaving()) {
    if (isDefault) return;
    context.item->GetOrAddSubItem(key)->SetValueBuffer(matrix, sizeof(matrix), true);
    return;
  }
  const YXMLItem* item = context.item->FindSubItem(key);
  if (item == nullptr) {
    setDefault(matrix);
    return;
  }
  std::uint8_t bytes[sizeof(matrix) + 1];
  const std::int64_t read = item->ReadValueBuffer(bytes, sizeof(bytes), true, 2);
  const std::int64_t size = sizeof(matrix);
  // An octave matrix holds 5 * 32 = 160 bytes, so the buffer has 161; a read of 161 means the
  // value is too long and gives the default. With ZeroFill every non-empty read is accepted, and a
  // longer value is cut at the matrix size.
  if (read == size || (shortValue == ShortValue::ZeroFill && read > 0)) {
    std::memcpy(matrix, bytes, sizeof(matrix));
  } else {
    setDefault(matrix);
  }
}

void DefaultNotes(std::uint8_t (&m)[YArpMatrices::kNoteRows][YArpMatrices::kSteps]) {
  FillRow(m, YArpMatrices::kDefaultNoteRow);
}
void DefaultOctaves(std::uint8_t (&m)[YArpMatrices::kOctaveRows][YArpMatrices::kSteps]) {
  FillRow(m, YArpMatrices::kDefaultOctaveRow);
}
void DefaultFactors(std::uint8_t (&m)[YArpMatrices::kFactorRows][YArpMatrices::kSteps]) { FillRow(m, 0); }

}  // namespace

void YArpMatrices::SetDefaults() {
  DefaultNotes(Notes);
  DefaultOctaves(Octaves);
  DefaultFactors(Velocities);
  DefaultFactors(Lengths);
  DefaultFactors(Probabilities);
}

bool YArpMatrices::IsNoteDefault() const { return HoldsOnlyRow(Notes, kDefaultNoteRow); }

bool YArpMatrices::IsOctaveDefault() const { return HoldsOnlyRow(Octaves, kDefaultOctaveRow); }

bool YArpMatrices::IsFactorDefault(const std::uint8_t (&matrix)[kFactorRows][kSteps]) { return HoldsOnlyRow(matrix, 0); }

void YArpMatrices::Store(const YStoreContext& context) {
  StoreMatrix(context, "Matrix", Notes, context.IsSaving() && IsNoteDefault(), ShortValue::ZeroFill, DefaultNotes);
  // Decided before the repair below. A matrix that becomes equal to the default only through the
  // repair is therefore still written in full.
  const bool octavesDefault = context.IsSaving() && IsOctaveDefault();
  if (context.IsSaving() && !octavesDefault) {
    // A column without a shift would still play unshifted; stored, it says so.
    for (std::int32_t step = 0; step < kSteps; ++step) {
      bool any = false;
      for (const auto& row : Octaves) any = any || row[step] != 0;
      // Changes the live matrix and not a copy, so a save can set cells in the bank that is
      // playing.
      if (!any) Octaves[kDefaultOctaveRow][step] = 1;
    }
  }
  StoreMatrix(context, "OctaveMatrix", Octaves, octavesDefault, ShortValue::Default, DefaultOctaves);
  StoreMatrix(context, "VelocityMatrix", Velocities, context.IsSaving() && IsFactorDefault(Velocities),
              ShortValue::Default, DefaultFactors);
  StoreMatrix(context, "LengthMatrix", Lengths, context.IsSaving() && IsFactorDefault(Lengths), ShortValue::Default,
              DefaultFactors);
  StoreMatrix(context, "ProbabilityMatrix", Probabilities, context.IsSaving() && IsFactorDefault(Probabilities),
              ShortValue::Default, DefaultFactors);
}
