/*
 * Formats read-out values as percent or decibel text; both functions share one signature and
 * ignore the owner.
 */
#include "analyzer/axes/ValueTextFormatters.h"

#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"

void PercentValueText(YString& out, const void*, double value) { out = PercentToText(value); }

void DecibelValueText(YString& out, const void*, double value) {
  out = StartFormat("{+0.2} dB").ArgDouble(value).GetResult();
}
