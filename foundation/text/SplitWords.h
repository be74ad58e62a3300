#pragma once

#include "foundation/text/YString.h"

class YStringList;

// Appends the words of text to list: a word is a maximal run of ASCII letters and digits, every
// other unit separates. With keepNumbers a word takes the runs of digits only that follow it,
// each joined with one space, so "LFO 1 Rate" gives "LFO 1" and "Rate", while "Band 1a" gives
// "Band" and "1a".
void SplitWords(YStringList& list, const YString& text, bool keepNumbers);
