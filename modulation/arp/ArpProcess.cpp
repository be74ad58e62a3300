/*
 * Plays the arpeggiator for one audio block: finds the steps that fall into it, turns the held
 * keys and the pattern matrices into notes, and sends each note-on with its note-off. Process is
 * the entry; RunBlock first delivers the note-offs left by earlier blocks, then fixes the block's
 * start in beats and walks from step to step. A note-off beyond the block goes to the pending
 * list, whose offsets are kept relative to the start of the coming block. StepIndex, NextStepTime
 * and the row counters carry the pattern from call to call.
 */
#include <algorithm>
#include <cmath>

#include "foundation/events/YEventQueue.h"
#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/RelaxedAccess.h"
#include "modulation/arp/YArp.h"
#include "plugin/base/PostEventOutsideBlocks.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

constexpr double kSame = 1e-10;
constexpr double kRowFactors[YArpMatrices::kFactorRows] = {1.0, 0.75, 0.5, 0.25};
constexpr std::int32_t kOctaveShifts[YArpMatrices::kOctaveRows] = {2, 1, 0, -1, -2};
// Longer notes than this many samples end as if they lasted this long; it keeps every offset sum
// inside 32 bits.
constexpr double kLongestNote = 1e9;

// Steps per beat of each rate: 2^(index / 2), times 1.5 for the triplet (odd) indexes.
double StepsPerBeat(std::int32_t index) {
  // Index 3 gives 2 × 1.5 = 3 steps per beat, index 4 gives 4.
  const double whole = static_cast<double>(1 << (index / 2));
  return (index & 1) != 0 ? whole * 1.5 : whole;
}

// Every second step is delayed by this fraction of a step: 100 % a third, 200 % a half.
double ShuffleDelay(double u) {
  if (std::fabs(u) < kSame) return u;
  if (u > 1.0) return u * 0.16666666666666669 + 0.16666666666666663;
  return u * 0.3333333333333333;
}

// The first set row of the column, top to bottom; -1 for none.
template <std::int32_t Rows>
std::int32_t FirstSetRow(const std::uint8_t (&matrix)[Rows][YArpMatrices::kSteps], std::int32_t column) {
  for (std::int32_t row = 0; row < Rows; ++row) {
    if (matrix[row][column] != 0) return row;
  }
  return -1;
}

// The remainder in 0 to m - 1 of an integral double; the grid may lie before the song start.
std::int32_t PositiveRemainder(double value, std::int32_t m) {
  // fmod keeps the sign of its first argument: -3 with m = 8 stays -3 and then becomes 5.
  double r = std::fmod(value, static_cast<double>(m));
  if (r < 0.0) r += m;
  return std::clamp(static_cast<std::int32_t>(r), 0, m - 1);
}

}  // namespace

std::uint32_t YArp::NextRandom() {
  // A linear congruential step modulo 2^48. The upper 32 bits are returned because the low bits of
  // such a generator repeat after short periods.
  RandomState = (RandomState * 25214903917ull + 11ull) & ((std::uint64_t{1} << 48) - 1);
  return static_cast<std::uint32_t>(RandomState >> 16);
}

void YArp::Process(std::int32_t n) {
  if (n < 0) return;
  if (!RelaxedLoad(EnabledValue)) {
    // Switched off with notes sounding: they end now rather than hang at the host.
    if (pending.empty()) return;
    for (YMIDINoteEvent& noteOff : pending) noteOff.offset = 0;
    GuardedOnAudioThread("YArp::Process", [&] { DeliverPendingNoteOffs(1); });
    return;
  }
  // A lock that cannot be taken ends the pass; what was sent and advanced so far stays.
  GuardedOnAudioThread("YArp::Process", [&] { RunBlock(n); });
}

void YArp::SendNoteEvent(YMIDINoteEvent& note, bool toHost) {
  plugin.ForwardNote(note, true);
  plugin.ProcessNotePerformCore(note, true);
  if (toHost) plugin.SendNote(note.offset, note.channel, note.key, note.velocity, note.kind == YMIDINoteEvent::NoteOn);
}

void YArp::PendNoteOff(const YMIDINoteEvent& noteOff, std::int32_t n) {
  if (pending.size() < pending.capacity()) {
    pending.push_back(noteOff);
    // Offsets are kept from the start of the next block: 700 in a block of 512 is stored as 188.
    pending.back().offset -= n;
    return;
  }
  // No room, and the audio thread grows nothing: the note ends at the block's last sample.
  pendingFull.store(true, std::memory_order_release);
  YMIDINoteEvent early = noteOff;
  early.offset = std::max(n - 1, 0);
  SendNoteEvent(early);
}

void YArp::DeliverPendingNoteOffs(std::int32_t n) {
  const std::size_t count = pending.size();
  if (count >= 2) {
    // Stable: equal times and channels keep the order in which their notes began.
    for (std::size_t i = 1; i < count; ++i) {
      const YMIDINoteEvent item = pending[i];
      std::size_t j = i;
      for (; j > 0 && (pending[j - 1].offset > item.offset ||
                       (pending[j - 1].offset == item.offset && pending[j - 1].channel > item.channel));
           --j) {
        pending[j] = pending[j - 1];
      }
      pending[j] = item;
    }
  }
  std::size_t sent = 0;
  // Whatever ends the loop (a lock that fails), the delivered ones leave the list.
  struct Compact {
    std::vector<YMIDINoteEvent>& list;
    std::size_t& sent;
    ~Compact() { list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(sent)); }
  } compact{pending, sent};
  while (sent < count && pending[sent].offset < n) {
    YMIDINoteEvent noteOff = pending[sent];
    // Counted before the send, so a note-off whose send raises is dropped from the list and not
    // sent a second time.
    ++sent;
    SendNoteEvent(noteOff);
  }
  for (std::size_t i = sent; i < count; ++i) pending[i].offset -= n;
}

void YArp::PostStepEvent(bool wait) { PostEventOutsideBlocks(StepEvent, YEventRecord{}, wait, stepWaiting); }

void YArp::PostWaitingStepEvent() {
  if (stepWaiting.exchange(false, std::memory_order_acq_rel)) PostStepEvent(YAudioThreadScope::MayWait());
}

void YArp::RunBlock(std::int32_t n) {
  const YTransportRecord& transport = plugin.transportRecord;
  const double ownTempo = Tempo.GetApplied();
  const bool tempoOff = std::fabs(ownTempo - YArpTempoFormat::kOff) < kSame;
  const double tempo = tempoOff ? transport.tempo : ownTempo;
  const double spb = plugin.sampleRate * 60.0 / tempo;

  // Settings from a file or a host stay inside the ranges the engine divides and indexes by.
  const std::int32_t bank = std::clamp(RelaxedLoad(BankValue), 1, kBankCount);
  const YArpMatrices* matrices = FindBank(bank);
  if (matrices == nullptr) {
    // Made on the update step; until then the new bank's default content plays.
    static const YArpMatrices defaults;
    matrices = &defaults;
    wantedBank.store(bank, std::memory_order_release);
  }

  // Comes before the tempo test, so that sounding notes still end when a host gives no usable
  // tempo.
  DeliverPendingNoteOffs(n);
  // A host without a usable tempo (0, negative, not a number) moves nothing on.
  if (!(std::isfinite(spb) && spb > 0.0)) return;

  const double d = StepsPerBeat(std::clamp(RelaxedLoad(RateValue), 0, kRateCount - 1));
  const double s = ShuffleDelay(Shuffle.GetApplied());
  const double lengthFactor = NoteLength.GetApplied() * (NoteLength8 ? 8.0 : 1.0);
  const std::int32_t octaves = std::clamp(RelaxedLoad(OctavesValue), 1, 5);
  const std::int32_t sequenceLength = std::clamp(RelaxedLoad(SequenceLengthValue), 1, 32);
  const std::int32_t steps = std::clamp(RelaxedLoad(StepsValue), 1, 32);
  const std::int32_t channel = std::max(std::clamp(RelaxedLoad(ChannelValue), 0, 16), 1) - 1;

  const bool playing = (transport.flags & YTransportRecord::Playing) != 0;
  double B = StoredPosition;
  // Four samples behind the host's position, so a step exactly at the block's start still lies
  // ahead, about four samples in.
  if (tempoOff && playing && std::isfinite(transport.position)) B = transport.position - 4.0 / std::max(1.0, spb);
  if (playing && std::isfinite(B)) {
    // Without AutoReset the grid and the step follow the song position in every block while the
    // host plays. At 4 steps per beat and B = 2.1, B * d is 8.4: the next step lies at 9 / 4 =
    // 2.25 beats and has index 9 of 16.
    if (!AutoReset) {
      StoredPosition = B;
      NextStepTime = std::trunc(std::ceil(B * d)) / d;
      StepIndex = PositiveRemainder(std::trunc(B * d) + 1.0, steps);
    } else if (std::fabs(StoredPosition - B) >= 1.0) {
      StoredPosition = B;
      NextStepTime = std::trunc(std::ceil(B * d)) / d;
    }
  }
  // Moves on even while the host stands still, so the arpeggiator runs on its own; B keeps the
  // block's start.
  StoredPosition += n / spb;
  if (!std::isfinite(B)) return;

  const double c = std::trunc(std::ceil(B * d));
  // A grid line passed by less than a tenth of a step still counts as the current one: at B * d =
  // 8.05, g is 8 and not 9. A restart under shuffle uses g2, which turns a g of 9 into the even 8.
  const double g = c - B * d > 0.9 ? c - 1.0 : c;
  const double g2 = std::trunc(g / 2.0) * 2.0;

  std::int32_t held[128] = {};
  std::int32_t h = -1;
  std::int32_t taken = 0;
  for (std::int32_t pass = 0; pass < kMaximumStepsPerCall; ++pass) {
    if (AutoReset && HeldChanged && (std::fabs(s) < kSame || StepIndex % 2 == 0)) {
      // A restart that waited for an even step within this call starts on that step: the grid of
      // the block start lies before the step just played.
      if (taken == 0) NextStepTime = (std::fabs(s) < kSame ? g : g2) / d;
      StepIndex = 0;
      std::fill(std::begin(Counters), std::end(Counters), 0);
      HeldChanged = false;
    }
    if (StepIndex == 0) {
      for (YPluginFeature* lfo : plugin.GetLfos()) lfo->OnArpeggiatorReset();
    }
    const double offset = std::max(0.0, std::trunc((NextStepTime - B) * spb));
    if (offset >= n) break;
    const std::int32_t o = static_cast<std::int32_t>(offset);
    const double k = NextStepTime * d;
    // The step after an even index is delayed by s, the one after an odd index lies on the grid.
    // With d = 4 and s = 1/3, step 8 is followed by 9.333 / 4 beats; from there k - s is 9 again
    // and the next step is 10 / 4. Rounding to whole steps stops errors from adding up.
    const double following =
        StepIndex % 2 == 0 ? (std::nearbyint(k) + 1.0 + s) / d : (std::nearbyint(k - s) + 1.0) / d;
    if (h < 0) {
      h = 0;
      for (std::int32_t key = 0; key < 128; ++key) {
        if (HeldCounts[key] > 0) held[h++] = key;
      }
    }
    if (h > 0) {
      // The mask works as a remainder just while kSteps is a power of two.
      const std::int32_t column = StepIndex & (YArpMatrices::kSteps - 1);
      const std::int32_t velocityRow = FirstSetRow(matrices->Velocities, column);
      const std::int32_t lengthRow = FirstSetRow(matrices->Lengths, column);
      const std::int32_t probabilityRow = FirstSetRow(matrices->Probabilities, column);
      const double velocityFactor = velocityRow < 0 ? 0.0 : kRowFactors[velocityRow];
      const double noteLengthFactor = lengthRow < 0 ? 0.0 : kRowFactors[lengthRow];
      // Row 0 gives level 4 and an empty column 0. The draw below plays a key in level + 1 of 5
      // cases, so the top row always plays and an empty column about one time in five.
      const std::uint32_t level = probabilityRow < 0 ? 0u : static_cast<std::uint32_t>(4 - probabilityRow);
      std::int32_t shifts[YArpMatrices::kOctaveRows];
      std::int32_t shiftCount = 0;
      for (std::int32_t row = 0; row < YArpMatrices::kOctaveRows; ++row) {
        if (matrices->Octaves[row][column] != 0) shifts[shiftCount++] = kOctaveShifts[row];
      }
      if (shiftCount == 0) shifts[shiftCount++] = 0;

      // U counts the places a run can visit: 3 keys over 2 octaves give 6. Up and back takes 10
      // places when the ends are played once (A2) and 12 when they are played twice (A3). The
      // sequence length cuts each of them short.
      const std::int32_t U = h * octaves;
      const std::int32_t A = std::min(U, sequenceLength);
      const std::int32_t A2 = std::min(2 * U - 2, sequenceLength);
      const std::int32_t A3 = std::min(2 * U, sequenceLength);
      const std::int32_t a1 = std::min(U, 2) - 1;
      const double lengthInBeats = (following - NextStepTime) * lengthFactor * noteLengthFactor;
      // Two samples short of the computed length, so that a full-length note ends before the next
      // step begins, and at least one sample long: 6000 gives 5998.
      const double ell = std::max(std::min(std::trunc(lengthInBeats * spb), kLongestNote), 3.0) - 2.0;
      const std::int32_t noteOffDelay = static_cast<std::int32_t>(ell);

      for (std::int32_t j = 0; j < YArpMatrices::kNoteRows; ++j) {
        if (matrices->Notes[j][column] == 0) continue;
        std::int32_t t = 0;
        std::int32_t i0 = 0;
        std::int32_t i1 = 0;
        const auto fromCounter = [&](std::int32_t v, bool down) {
          if (down) {
            // With h = 3 and 2 octaves, v = 4 means key 1 an octave up when rising; when falling
            // it is key 1 without a shift.
            i0 = i1 = h - 1 - v % h;
            t = 12 * (octaves - 1 - v / h);
          } else {
            i0 = i1 = v % h;
            t = 12 * (v / h);
          }
        };
        const auto upCounter = [&](std::int32_t& counter) {
          const std::int32_t v = counter >= A ? 0 : counter;
          counter = v + 1;
          return v;
        };
        const auto alternatingCounter = [&](std::int32_t& counter) {
          std::int32_t v = counter;
          // Every second place is played, then the others: with A = 6 the run is 0, 2, 4, 1, 3, 5
          // and again from 0.
          if (v >= A) v = v % 2 != 0 ? 0 : a1;
          counter = v + 2;
          return v;
        };
        if (j <= 12) {
          // The first 13 rows transpose the lowest held key, from 12 semitones up in row 0 to none
          // in row 12.
          t = 12 - j;
        } else if (j <= 16) {
          i0 = i1 = (j - 12) % h;
        } else if (j == 17) {
          std::uint32_t r = NextRandom();
          if (r >= static_cast<std::uint32_t>(U)) r %= static_cast<std::uint32_t>(U);
          i0 = i1 = static_cast<std::int32_t>(r % static_cast<std::uint32_t>(h));
          t = 12 * static_cast<std::int32_t>(r / static_cast<std::uint32_t>(h));
        } else if (j == 18) {
          fromCounter(upCounter(Counters[0]), false);
        } else if (j == 19) {
          fromCounter(alternatingCounter(Counters[1]), false);
        } else if (j == 20) {
          fromCounter(upCounter(Counters[2]), true);
        } else if (j == 21) {
          fromCounter(alternatingCounter(Counters[3]), true);
        } else if (j == 22 || j == 23) {
          std::int32_t& counter = Counters[j == 22 ? 4 : 5];
          const std::int32_t cap = j == 22 ? A2 : A3;
          const std::int32_t v = counter >= cap ? 0 : counter;
          counter = v + 1;
          // Places from U on are mirrored. With U = 6, row 22 goes from 5 to 10 - 6 = 4, and row
          // 23 to 11 - 6 = 5, which repeats the top place.
          fromCounter(v < U ? v : (j == 22 ? 2 * U - 2 - v : 2 * U - 1 - v), false);
        } else {
          i1 = h - 1;
        }
        for (std::int32_t i = i0; i <= i1; ++i) {
          const std::int32_t key = held[i];
          const double velocity = (IgnoreVelocity ? 1.0 : Velocities[key]) * velocityFactor;
          // One draw per key, ahead of the octave loop, so a key's octave copies sound or stay out
          // together.
          if (NextRandom() % 5u > level) continue;
          for (std::int32_t x = 0; x < shiftCount; ++x) {
            const std::int32_t m = key + t + 12 * shifts[x];
            if (m < 0 || m > 127) continue;
            YMIDINoteEvent note;
            note.offset = o;
            note.position = NextStepTime;
            note.channel = static_cast<std::int8_t>(channel);
            note.key = static_cast<std::int8_t>(m);
            note.kind = YMIDINoteEvent::NoteOn;
            note.velocity = velocity;
            // Copied before the send, which gets the note by reference, so that nothing a receiver
            // changes reaches the note-off.
            YMIDINoteEvent noteOff = note;
            SendNoteEvent(note);
            noteOff.offset = o + noteOffDelay;
            noteOff.position = NextStepTime + lengthInBeats;
            noteOff.kind = YMIDINoteEvent::NoteOff;
            if (noteOff.offset < n) {
              SendNoteEvent(noteOff);
            } else {
              PendNoteOff(noteOff, n);
            }
          }
        }
      }
    }
    // Runs without held keys too, so the pattern keeps its place in time.
    NextStepTime = following;
    StepIndex = (StepIndex + 1) % steps;
    ++taken;
  }
  if (taken > 0) PostStepEvent(false);
}
