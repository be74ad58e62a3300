#pragma once

#include "foundation/text/YString.h"

// The renames of parameter rows between framework versions, as rewrites of an old row name. Each
// works on text alone and keeps every position inside the text, so a malformed stored name
// ("LFO " alone, "(" without ")", a three-digit number) changes into some other name and never
// reads or writes outside it.

// True when the name's first min(its length, the prefix's length) units equal the prefix's: a
// name that is itself the beginning of the prefix counts as starting with it.
bool StartsWithLegacyPrefix(const YString& name, const YString& prefix);

// The rules every old name goes through, in order: "Equalizer band" (any case) becomes "EQ"; a
// final " - Velocity max" becomes " - Enable"; each bracketed part moves in front of the word
// before it ("Gain (Band 1)" becomes "Band 1 Gain"); the MIDI controller prefixes lose their
// repeated word.
void RewriteLegacyName(YString& name);
// "MultiParameter 3 Value" becomes "MultiParameters - Param 3 Value".
void RewriteLegacyMultiParameterName(YString& name);
// "LFO 2 - Value" and "Modulators - LFO 2 - Value" become "Modulators - Mod 2 - Parameter 1
// Value"; false, changing nothing, for a name of neither form.
bool RewriteLegacyLFOName(YString& name);
// In "MultiParameters - Param 1 - Value" the value name after the number becomes "Parameter 1
// Value" (also "MaxValue" and "Range"); false, changing nothing, without "MultiParameters - Param ".
bool RewriteLegacyMultiParameterValueName(YString& name);
