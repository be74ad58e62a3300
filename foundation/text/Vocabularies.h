#pragma once

#include "foundation/text/YKeywordTable.h"

// The keyword lists of the enumerated settings that are stored as words. A value is stored as the
// keyword at its index, so the spelling and the order of every list belong to the stored form of
// settings, presets, host chunks, GUI descriptions and style definitions: never reorder, respell,
// insert or remove a keyword. Each comment names the settings keys that are read through the list.
// The lists here are read by more than one layer. A list that only one layer above reads lives
// beside its owner (a control point's types in dsp/curves, the style files' shapes and metrics in
// gui/styles, the modulators' and the pass filters' words in modulation/modulators, a MIDI
// controller's modes, the equalizer band's type and dynamics words in product/pellary, the
// spectrum analyzer's channel modes and windows, a multiparameter's modes, panels and looks).
namespace Vocabularies {

// "Domain" of a parameter link's transformation.
extern YKeywordTable<2> LinkDomain;

// "ColorizeAlgorithm" of image adjustments; colourisation of style templates.
extern YKeywordTable<3> ColorizeAlgorithm;

// "PitchDetectionMode" of the tuner and its typed value.
extern YKeywordTable<3> PitchDetectionMode;

// "DetectionMode" of a signal generator's sample analysis and its typed value.
extern YKeywordTable<3> HarmonicDetectionMode;

// "fontlayout" of style text; "align" of help mark-up and its typed value.
extern YKeywordTable<3> HorizontalAlign;

// "valign" of help mark-up and its typed value.
extern YKeywordTable<3> VerticalAlign;

// The check-state typed value of GUI descriptions.
extern YKeywordTable<3> CheckState;

// "captiontype" of controls and its typed value.
extern YKeywordTable<4> CaptionType;

// The thread-priority typed value of GUI descriptions (levels 0 to 6).
extern YKeywordTable<7> ThreadPriority;

// "font" of controls and directory settings, "captionfont", "fontlabel" and "fontunits" of style templates, and the typed value.
extern YKeywordTable<8> Font;

// "alignment" of captions and "layoutplacement" of controls.
// The index is a bit code: bits 0-1 the horizontal part (0 center, 1 left, 2 right), bits 2-3 the
// vertical part (0 center, 1 top, 2 bottom); "yyy" and "xxx" only fill the unused codes 3 and 7.
extern YKeywordTable<11> Alignment;

// "icon" of captions, list-box items, help mark-up images and the icon typed value.
// Readers turn -1 into 0, so an unknown name gives the first icon.
extern YKeywordTable<138> Icon;

}  // namespace Vocabularies
