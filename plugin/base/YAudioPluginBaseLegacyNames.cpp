/*
 * Finds the host row for a parameter name the table may no longer hold, going from exact lookups
 * to guesses. TranslateLegacyParameterName drives it: the rewriting functions change one string in
 * place, each working on what the previous one left, with lookups in the name index between them.
 * When no rewritten form fits, FindMostSimilarRow compares words. Rows found by the direct finds
 * at the start return silently; whatever comes later adds a line to the plug-in's replacement log,
 * which LogParameterReplacement empties.
 */
#include "foundation/text/AsciiUnits.h"
#include "plugin/base/LegacyParameterNames.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/text/LeadingInteger.h"
#include "foundation/text/SplitWords.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "foundation/text/YTextSearch.h"
#include "plugin/base/YAudioPluginBase.h"
#include "values/editing/YDialogService.h"

namespace {

// "Value", "MaxValue" and "Range" of a modulator or multiparameter became the values of its
// first parameter; the name itself for any other text.
YString FirstParameterValueName(const YString& rest) {
  for (const char* value : {"Value", "MaxValue", "Range"}) {
    if (rest == YString::Literal(value)) {
      YString renamed("Parameter 1 ");
      renamed.Append(rest);
      return renamed;
    }
  }
  return rest;
}

// Moves the first bracketed part in front of the word before the bracket; false when the name
// holds no "(" with a ")" after it.
bool MoveFirstBracket(YString& name) {
  // "Filter Gain (dB)" has its bracket at 12 and the word before it at 7; five units go from 11
  // on, and "dB " put in at 7 gives "Filter dB Gain".
  const std::int32_t open = name.Find(YString("("), 0);
  if (open < 0) return false;
  const std::int32_t close = name.Find(YString(")"), open + 1);
  if (close < 0) return false;
  const YString inner = name.Mid(open + 1, close - open - 1);
  // The start of the word before the bracket: a capital after a blank or a control character.
  std::int32_t wordStart = 0;
  for (std::int32_t p = open - 1; p >= 1; --p) {
    if (name[p - 1] <= 32 && name[p] >= u'A' && name[p] <= u'Z') {
      wordStart = p;
      break;
    }
  }
  // The unit before the bracket (normally a blank) goes with it.
  const std::int32_t cut = std::max(open - 1, 0);
  name.Delete(cut, close - cut + 1);
  YString moved(inner);
  moved.Append(u' ');
  // The word starts at or before the cut, so its index still holds after the deletion.
  name.Insert(wordStart, moved);
  return true;
}

}  // namespace

// Compares only the units both texts have: "LFO" passes for "LFO ", and an empty text passes for
// any prefix.
bool StartsWithLegacyPrefix(const YString& name, const YString& prefix) {
  const std::int32_t n = std::min(name.GetLength(), prefix.GetLength());
  for (std::int32_t i = 0; i < n; ++i) {
    if (name[i] != prefix[i]) return false;
  }
  return true;
}

void RewriteLegacyName(YString& name) {
  name.ReplaceAll(YString("Equalizer band"), YString("EQ"));
  const YString velocityMax(" - Velocity max");
  const std::int32_t length = name.GetLength();
  if (length >= velocityMax.GetLength() &&
      name.CompareNoCaseAt(length - velocityMax.GetLength(), velocityMax, 0, velocityMax.GetLength()) == 0) {
    // The 12 units are "Velocity max" without the separator, so "Pad - Velocity max" becomes "Pad
    // - Enable".
    name.Delete(length - 12, 12);
    name.Append(YString("Enable"));
  }
  // Every pass removes one ")", so this ends.
  while (MoveFirstBracket(name)) {
  }
  const YString controller("MIDI controllers - Controller ");
  const YString noteController("MIDI note controllers - Note controller ");
  // At most one of these two replacements applies, as the first leaves a name that cannot match
  // the second: "MIDI controllers - Controller 3" becomes "MIDI controllers - 3".
  if (StartsWithLegacyPrefix(name, controller)) {
    name.ReplaceRange(0, controller.GetLength(), YString("MIDI controllers - "));
  }
  if (StartsWithLegacyPrefix(name, noteController)) {
    name.ReplaceRange(0, noteController.GetLength(), YString("MIDI note controllers - "));
  }
}

// "MultiParameter 3 - Value" becomes "MultiParameters - Param 3 - Value", while a bare
// "MultiParameter 12" ends as "Param 12", too short for the group name. Names already in the new
// form hold "MultiParameters", with no blank after the "r", and stay unchanged.
void RewriteLegacyMultiParameterName(YString& name) {
  const std::int32_t at = name.FindNoCase(YString("MultiParameter "), 0);
  if (at < 0) return;
  name.ReplaceRange(at, 15, YString("Param "));
  if (at == 0 && name.GetLength() > 9) name.Insert(0, YString("MultiParameters - "));
}

// "LFO 2 - Value" and "Modulators - LFO 2 - Value" both become "Modulators - Mod 2 - Parameter 1
// Value". The name is left alone when the result is false.
bool RewriteLegacyLFOName(YString& name) {
  const bool shortForm = StartsWithLegacyPrefix(name, YString("LFO "));
  if (!shortForm && !StartsWithLegacyPrefix(name, YString("Modulators - LFO "))) return false;
  name.Delete(0, name[0] == u'L' ? 4 : 17);
  // The modulator's number, then the separator " - ".
  const std::int64_t number = LeadingInteger(name, std::int64_t{1} << 31);
  // One or two digits and the three units of the separator; the number has to be read before this
  // cut.
  name.Delete(0, number > 9 ? 5 : 4);
  name = StartFormat(YString("Modulators - Mod {0} - {1}"))
             .ArgInt(number)
             .ArgString(FirstParameterValueName(name))
             .GetResult();
  return true;
}

// True means the prefix was found, not that the name changed. "MultiParameters - Param 3 - Range"
// becomes "MultiParameters - Param 3 - Parameter 1 Range".
bool RewriteLegacyMultiParameterValueName(YString& name) {
  const YString prefix("MultiParameters - Param ");
  const std::int32_t at = name.Find(prefix, 0);
  if (at < 0) return false;
  std::int32_t p = at + prefix.GetLength();
  while (p < name.GetLength() && IsAsciiDigit(name[p])) ++p;
  p += 3;
  if (p < name.GetLength()) {
    const YString rest = name.Mid(p, name.GetLength() - p);
    const YString renamed = FirstParameterValueName(rest);
    if (!(renamed == rest)) name.ReplaceRange(p, name.GetLength() - p, renamed);
  }
  return true;
}

std::int32_t YAudioPluginBase::FindMostSimilarRow(YString name) {
  if (rows.IsEmpty()) return -1;
  auto splitName = [](YString text, YStringList& words) {
    text.ReplaceChar(u'(', u' ');
    text.ReplaceChar(u')', u' ');
    SplitWords(words, text, true);
  };
  // Split once and kept for later calls: entry i belongs to row i, so the lists are right only
  // while the rows stay as they were.
  if (rowWords.IsEmpty()) {
    for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
      auto words = std::make_unique<YStringList>();
      splitName(YString::FromLatin1(rows[i]->name), *words);
      rowWords.Append(words.release());
    }
  }
  YStringList words;
  splitName(static_cast<YString&&>(name), words);
  std::int32_t best = -1;
  std::int32_t bestScore = 0;
  for (std::int32_t i = 0; i < rowWords.GetCount(); ++i) {
    const std::int32_t score = YStringList::CountMatchingWords(words, *rowWords[i]);
    // Strictly greater, so the earliest row wins a tie and a score of 0 never selects one.
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  // A name that shares no word with any row means none of them: an old link or controller
  // must not be moved onto an unrelated parameter.
  return best;
}

std::int32_t YAudioPluginBase::TranslateLegacyParameterName(const YString& received, YString* currentName) {
  YString name(received);
  // The direct finds log nothing, but the caller still learns the name the row has now.
  auto found = [this, currentName](std::int32_t row) {
    if (currentName != nullptr) *currentName = GetParameterName(row, true);
    return row;
  };
  std::int32_t row = FindParameter(name);
  if (row >= 0) return found(row);
  const YString regionSelection("Region selection - ");
  const std::int32_t region = name.Find(regionSelection, 0);
  if (region >= 0) {
    YString legato(name);
    legato.ReplaceRange(region, regionSelection.GetLength(), YString("Legato - "));
    row = FindParameter(legato);
    if (row >= 0) return found(row);
  }

  bool bySimilarity = false;
  // Asks the index directly, because FindParameter may show the user a warning for each candidate
  // that misses. A miss leaves the row as it was.
  auto lookup = [this, &row](const YString& candidate) {
    const std::int32_t* found = LookupParameterName(candidate);
    if (found != nullptr) row = *found;
    return found != nullptr;
  };
  // Being a lambda, its returns end only the search; the logging after it still runs.
  auto search = [&] {
    RewriteLegacyName(name);
    row = FindParameter(name);
    if (row >= 0) return;
    // This must come before RewriteLegacyMultiParameterValueName, which looks for the prefix made
    // here.
    RewriteLegacyMultiParameterName(name);
    RewriteLegacyLFOName(name);
    if (lookup(name)) return;
    if (RewriteLegacyMultiParameterValueName(name) && lookup(name)) return;
    // Bands may have been added to or dropped from the names since, so the first band's prefix is
    // tried both put on and, as nine units, taken off.
    YString withBand("Band 1 - ");
    withBand.Append(name);
    if (lookup(withBand)) return;
    if (StartsWithLegacyPrefix(name, YString("Band 1 - ")) && lookup(name.Mid(9, name.GetLength()))) return;
    const YTextSearch contained(name, true);
    for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
      if (contained.Find(YString::Literal(rows[i]->name), 0) >= 0) {
        row = i;
        return;
      }
    }
    row = FindMostSimilarRow(name);
    bySimilarity = true;
  };
  search();

  // With no row found, the caller's name stays untouched and the log line has nothing after the
  // arrows.
  if (row >= 0) found(row);
  const YString current = GetParameterName(row, true);
  YString& log = GetReplacementLog();
  log.Append(received);
  log.Append(YString("   >>>>   "));
  log.Append(current);
  if (bySimilarity) log.Append(YString("   (similarity!)"));
  log.Append(u'\n');
  return row;
}

void YAudioPluginBase::LogParameterReplacement(YAudioPluginBase& plugin, bool show) {
  YString& log = plugin.GetReplacementLog();
  if (log.IsEmpty()) return;
  if (show && plugin.MayShowReplacementLog()) {
    YString text = log;
    GetDialogService().ShowEditDialogMultiLine(YString("Parameter replacement log"), text);
  }
  // Emptied whether or not it was shown, so no entry appears in two dialogs.
  log = YString();
}
