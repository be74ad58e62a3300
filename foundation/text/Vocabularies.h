#pragma once

#include "foundation/text/YKeywordTable.h"

// The keyword lists of the enumerated settings that are stored as words. A value is stored as the
// keyword at its index, so the spelling and the order of every list belong to the stored form of
// settings, presets, host chunks, GUI descriptions and style definitions: never reorder, respell,
// insert or remove a keyword. Each comment names the settings keys that are read through the list.
// A list that only one layer above reads lives beside its owner (the equalizer band's type and
// dynamics words in product/pellary, the spectrum analyzer's channel modes and windows, a
// multiparameter's modes and value modes).
namespace Vocabularies {

// "SmoothingType" of an envelope control point and of a step-shape.
extern YKeywordTable<2> ControlPointSmoothing;

// The trigger source of the audio-envelope modulator.
extern YKeywordTable<2> EnvelopeTriggerSource;

// "Domain" of a parameter link's transformation.
extern YKeywordTable<2> LinkDomain;

// "Mode" of the signal generator.
extern YKeywordTable<2> SignalGeneratorMode;

// "AdaptionAlgorithm" of the auto-equalizer and its typed value.
extern YKeywordTable<2> AdaptionAlgorithm;

// "ColorizeAlgorithm" of image adjustments; colourisation of style templates.
extern YKeywordTable<3> ColorizeAlgorithm;

// "Mode" of the random modulator.
extern YKeywordTable<3> RandomMode;

// "TVOBy" of a chain processor's note triggers.
extern YKeywordTable<3> TVOBy;

// "PitchDetectionMode" of the tuner and its typed value.
extern YKeywordTable<3> PitchDetectionMode;

// "DetectionMode" of custom-sample analysis and its typed value.
extern YKeywordTable<3> SampleDetectionMode;

// "fontlayout" of style text; "align" of help mark-up and its typed value.
extern YKeywordTable<3> HorizontalAlign;

// "valign" of help mark-up and its typed value.
extern YKeywordTable<3> VerticalAlign;

// The check-state typed value of GUI descriptions.
extern YKeywordTable<3> CheckState;

// "FollowerMode" of a modulator.
extern YKeywordTable<4> FollowerMode;

// "TransientMode" of a modulator.
extern YKeywordTable<4> TransientMode;

// "inversion" of style shape templates.
extern YKeywordTable<4> Inversion;

// "captiontype" of controls and its typed value.
extern YKeywordTable<4> CaptionType;

// "ActionOn" and "ActionOff" of MIDI-triggered modulators.
extern YKeywordTable<7> MIDIAction;

// The thread-priority typed value of GUI descriptions (levels 0 to 6).
extern YKeywordTable<7> ThreadPriority;

// "font" of controls and directory settings, "captionfont", "fontlabel" and "fontunits" of style templates, and the typed value.
extern YKeywordTable<8> Font;

// "gradienttype" of style shape templates.
extern YKeywordTable<8> GradientType;

// "AttackMode" and "ReleaseMode" of the level follower.
extern YKeywordTable<8> FollowerTimeMode;

// "target" of a child of a corner layout.
extern YKeywordTable<8> CornerTarget;

// "ADSRTempoSync" of the ADSR.
extern YKeywordTable<8> ADSRTempoSync;

// "Mode" of a MIDI controller mapping.
extern YKeywordTable<11> MIDIControllerMode;

// "cornertype" of style shape templates.
extern YKeywordTable<11> CornerType;

// "alignment" of captions and "layoutplacement" of controls.
// The index is a bit code: bits 0-1 the horizontal part (0 center, 1 left, 2 right), bits 2-3 the
// vertical part (0 center, 1 top, 2 bottom); "yyy" and "xxx" only fill the unused codes 3 and 7.
extern YKeywordTable<11> Alignment;

// "Type" of an envelope control point and of a step-shape.
extern YKeywordTable<13> ControlPointType;

// "GUIPanelType" of a multiparameter.
extern YKeywordTable<19> MultiParameterPanelType;

// "GUIEditorMode2" (and the old "GUIEditorMode") of a multiparameter: the look of its control.
extern YKeywordTable<33> MultiParameterEditorMode;

// "icon" of captions, list-box items, help mark-up images and the icon typed value.
// Readers turn -1 into 0, so an unknown name gives the first icon.
extern YKeywordTable<138> Icon;

// The style metrics by name: the metric attributes of style definitions and the lengths of help
// mark-up ("width=MaxStdIconSizeX"); the index is the metric's.
extern YKeywordTable<50> StyleMetric;

// The modulator's and the level detector's words, and the pass filters of an equalizer band set.

// "Mode" of a modulator.
extern YKeywordTable<5> ModulatorMode;

// "ReleaseTimeMode" of a modulator's envelopes and of the level detector.
extern YKeywordTable<6> ReleaseTimeMode;

// "HighPassType" of an equalizer band set: off, then 6 dB per octave and 12 to 120 in steps of 12.
extern YKeywordTable<12> HighPassType;

// "LowPassType" of an equalizer band set, the same slopes.
extern YKeywordTable<12> LowPassType;

}  // namespace Vocabularies
