/*
 * Defines the keyword tables that link stored choices to their words, each built over an array
 * private to this source. YEqualizer, for one, saves its pass types through GetKeyword and loads
 * them through StoreKeyword.
 */
#include "modulation/modulators/ModulatorKeywords.h"

namespace {

constexpr const char* kModulatorMode[] = {"Normal", "Envelope", "MIDI Envelope", "Random", "Pitch"};

constexpr const char* kReleaseTimeMode[] = {"Manual", "Automatic", "Automatic fast", "Linear 1", "Linear 2", "Opto"};

constexpr const char* kFollowerMode[] = {"Linear", "Squared", "Logarithmic", "Direct"};

// Same order as kStepRules in LevelDetectorSteps.h, so the two must change together: index 6,
// "Custom", goes with StepCustomAttack and StepCustomRelease.
constexpr const char* kFollowerTimeMode[] = {"Slowest", "Slow",    "Medium", "Fast",
                                             "Fastest", "Extreme", "Custom", "Custom (logarithmic)"};

constexpr const char* kTransientMode[] = {"Enhanced", "Basic", "Enhanced (attack only)", "Basic (attack only)"};

constexpr const char* kEnvelopeTriggerSource[] = {"MIDI", "Audio"};

constexpr const char* kRandomMode[] = {"Smooth", "Steps", "Change on MIDI note"};

constexpr const char* kMIDIAction[] = {"Start single", "Start", "Start forced", "Start legato",
                                       "Stop single",  "Stop",  "Ignore"};

// From index 2 on, the slope is 12 × (index - 1): index 5 gives 48. YEqualizer falls back to index
// 2, "HP 12", when the stored word is missing or unknown.
constexpr const char* kHighPassType[] = {"Off",   "HP 6",  "HP 12", "HP 24",  "HP 36",  "HP 48",
                                         "HP 60", "HP 72", "HP 84", "HP 96", "HP 108", "HP 120"};

constexpr const char* kLowPassType[] = {"Off",   "LP 6",  "LP 12", "LP 24",  "LP 36",  "LP 48",
                                        "LP 60", "LP 72", "LP 84", "LP 96", "LP 108", "LP 120"};

}  // namespace

// constinit rejects any run-time initialization at compile time, so these tables are ready before
// dynamic initializers elsewhere can use them.
constinit YKeywordTable<5> ModulatorModeKeywords{kModulatorMode};
constinit YKeywordTable<6> ReleaseTimeModeKeywords{kReleaseTimeMode};
constinit YKeywordTable<4> FollowerModeKeywords{kFollowerMode};
constinit YKeywordTable<8> FollowerTimeModeKeywords{kFollowerTimeMode};
constinit YKeywordTable<4> TransientModeKeywords{kTransientMode};
constinit YKeywordTable<2> EnvelopeTriggerSourceKeywords{kEnvelopeTriggerSource};
constinit YKeywordTable<3> RandomModeKeywords{kRandomMode};
constinit YKeywordTable<7> MIDIActionKeywords{kMIDIAction};
constinit YKeywordTable<12> HighPassTypeKeywords{kHighPassType};
constinit YKeywordTable<12> LowPassTypeKeywords{kLowPassType};
