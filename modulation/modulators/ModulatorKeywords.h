#pragma once

#include "foundation/text/YKeywordTable.h"

// The words the modulators, the level detector and the equalizer band set store their choices in:
// the index is the stored value, so spelling and order belong to the stored form.

// "Mode" of a modulator.
extern YKeywordTable<5> ModulatorModeKeywords;

// "ReleaseTimeMode" of a modulator's envelopes and of the level detector.
extern YKeywordTable<6> ReleaseTimeModeKeywords;

// "FollowerMode" of a modulator.
extern YKeywordTable<4> FollowerModeKeywords;

// "AttackMode" and "ReleaseMode" of the level follower.
extern YKeywordTable<8> FollowerTimeModeKeywords;

// "TransientMode" of a modulator.
extern YKeywordTable<4> TransientModeKeywords;

// The trigger source of the audio-envelope modulator.
extern YKeywordTable<2> EnvelopeTriggerSourceKeywords;

// "Mode" of the random modulator.
extern YKeywordTable<3> RandomModeKeywords;

// "ActionOn" and "ActionOff" of MIDI-triggered modulators.
extern YKeywordTable<7> MIDIActionKeywords;

// "HighPassType" of an equalizer band set: off, then 6 dB per octave and 12 to 120 in steps of 12.
extern YKeywordTable<12> HighPassTypeKeywords;

// "LowPassType" of an equalizer band set, the same slopes.
extern YKeywordTable<12> LowPassTypeKeywords;
