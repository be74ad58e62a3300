#pragma once

#include <atomic>
#include <cstdint>

// The one random generator of the framework (random shapes, envelope identities, preset
// randomisation, the expression function "rand"): a 48-bit linear congruential generator,
// state = (state * 25214903917 + 11) mod 2^48, seeded at load with the millisecond tick count.
// It takes no lock: each draw advances the state by one compare-and-exchange, so concurrent
// draws never return the same step, and one caller alone sees the plain sequence. Tests set the state directly to get known draws.
extern std::atomic<std::uint64_t> SharedRandomState;

// Seeds the state from the millisecond tick count; runs once at load.
void InitSharedRandomState();

// Advances the state and returns its bits 16 to 47.
std::uint32_t NextSharedRandom();

// One step of the same generator on a state of the caller's own (a voice's): advances it and
// returns its bits 16 to 47.
std::uint32_t NextRandom48(std::uint64_t& state);

// A draw in [low, high]: low + (draw mod (high - low + 1)); low when high is below low.
std::int32_t NextSharedRandomInRange(std::int32_t low, std::int32_t high);

// A draw scaled to [0, 1): the 32 bits divided by 2^32 - 1, with the largest draw giving 0.
double NextSharedRandomUnit();
