#include "foundation/text/Vocabularies.h"

namespace Vocabularies {

constexpr const char* kControlPointSmoothing[] = {"Mode 1", "Mode 2"};
constinit YKeywordTable<2> ControlPointSmoothing{kControlPointSmoothing};

constexpr const char* kEnvelopeTriggerSource[] = {"MIDI", "Audio"};
constinit YKeywordTable<2> EnvelopeTriggerSource{kEnvelopeTriggerSource};

constexpr const char* kLinkDomain[] = {"Off", "Linear frequency"};
constinit YKeywordTable<2> LinkDomain{kLinkDomain};

constexpr const char* kSignalGeneratorMode[] = {"Normal", "Harmonics"};
constinit YKeywordTable<2> SignalGeneratorMode{kSignalGeneratorMode};

constexpr const char* kAdaptionAlgorithm[] = {"Default", "Optimized"};
constinit YKeywordTable<2> AdaptionAlgorithm{kAdaptionAlgorithm};

constexpr const char* kColorizeAlgorithm[] = {"Full brightness", "Linear brightness", "Brightness only saturated"};
constinit YKeywordTable<3> ColorizeAlgorithm{kColorizeAlgorithm};

constexpr const char* kRandomMode[] = {"Smooth", "Steps", "Change on MIDI note"};
constinit YKeywordTable<3> RandomMode{kRandomMode};

constexpr const char* kTVOBy[] = {"Note-on velocity", "Constant", "Length"};
constinit YKeywordTable<3> TVOBy{kTVOBy};

constexpr const char* kPitchDetectionMode[] = {"Robust", "Spectrum", "Loudest frequency"};
constinit YKeywordTable<3> PitchDetectionMode{kPitchDetectionMode};

constexpr const char* kSampleDetectionMode[] = {"Quick", "Accurate by detection", "Accurate by pitch"};
constinit YKeywordTable<3> SampleDetectionMode{kSampleDetectionMode};

constexpr const char* kHorizontalAlign[] = {"Left", "Center", "Right"};
constinit YKeywordTable<3> HorizontalAlign{kHorizontalAlign};

constexpr const char* kVerticalAlign[] = {"Top", "Center", "Bottom"};
constinit YKeywordTable<3> VerticalAlign{kVerticalAlign};

constexpr const char* kCheckState[] = {"off", "on", "grayed"};
constinit YKeywordTable<3> CheckState{kCheckState};

constexpr const char* kFollowerMode[] = {"Linear", "Squared", "Logarithmic", "Direct"};
constinit YKeywordTable<4> FollowerMode{kFollowerMode};

constexpr const char* kTransientMode[] = {"Enhanced", "Basic", "Enhanced (attack only)", "Basic (attack only)"};
constinit YKeywordTable<4> TransientMode{kTransientMode};

constexpr const char* kInversion[] = {"Not inverted", "Inverted", "By the parent", "Automatic"};
constinit YKeywordTable<4> Inversion{kInversion};

constexpr const char* kCaptionType[] = {"none", "small", "normal", "large"};
constinit YKeywordTable<4> CaptionType{kCaptionType};

constexpr const char* kMIDIAction[] = {"Start single", "Start", "Start forced", "Start legato",
                                       "Stop single",  "Stop",  "Ignore"};
constinit YKeywordTable<7> MIDIAction{kMIDIAction};

constexpr const char* kThreadPriority[] = {"Idle", "Lowest", "Low", "Normal", "High", "Highest", "Critical"};
constinit YKeywordTable<7> ThreadPriority{kThreadPriority};

constexpr const char* kFont[] = {"normal", "bold", "italic", "small", "large1", "large2", "large3", "large4"};
constinit YKeywordTable<8> Font{kFont};

constexpr const char* kGradientType[] = {
    "Vertical",   "Vertical inverted",   "Vertical double",   "Vertical double inverted",
    "Horizontal", "Horizontal inverted", "Horizontal double", "Horizontal double inverted"};
constinit YKeywordTable<8> GradientType{kGradientType};

constexpr const char* kFollowerTimeMode[] = {"Slowest", "Slow",    "Medium", "Fast",
                                             "Fastest", "Extreme", "Custom", "Custom (logarithmic)"};
constinit YKeywordTable<8> FollowerTimeMode{kFollowerTimeMode};

constexpr const char* kCornerTarget[] = {"corner0", "corner1", "corner2", "corner3", "left", "top", "right", "bottom"};
constinit YKeywordTable<8> CornerTarget{kCornerTarget};

constexpr const char* kADSRTempoSync[] = {
    "Off", "Straight", "Straight & Triplets (4)", "Straight & Triplets (8)", "Straight & Triplets (16)", "1/16",
    "1/8", "1/4"};
constinit YKeywordTable<8> ADSRTempoSync{kADSRTempoSync};

constexpr const char* kMIDIControllerMode[] = {
    "Key",    "Key (in octave)",      "Linear",   "Logarithmic",   "On/Off",        "On/Off (all octaves)",
    "Switch", "Switch (all octaves)", "Velocity", "Velocity (on)", "Velocity (off)"};
constinit YKeywordTable<11> MIDIControllerMode{kMIDIControllerMode};

constexpr const char* kCornerType[] = {"Normal",
                                       "Round",
                                       "Round exterior",
                                       "Round left line",
                                       "Round right line",
                                       "Round left & right line",
                                       "Round top line",
                                       "Round bottom line",
                                       "Round top & bottom line",
                                       "Triangle",
                                       "Triangle exterior"};
constinit YKeywordTable<11> CornerType{kCornerType};

constexpr const char* kAlignment[] = {"center,center", "left,center", "right,center", "yyy",
                                      "center,top",    "left,top",    "right,top",    "xxx",
                                      "center,bottom", "left,bottom", "right,bottom"};
constinit YKeywordTable<11> Alignment{kAlignment};

constexpr const char* kControlPointType[] = {"Mode 1",   "Mode 2", "Mode 3", "Free 1", "Double 1",  "Double 2", "Smooth 1",
                                          "Smooth 2", "Stairs", "Pulses", "Saw",    "Triangles", "Sines"};
constinit YKeywordTable<13> ControlPointType{kControlPointType};

constexpr const char* kMultiParameterPanelType[] = {
    "Panel 1",   "Panel 2",   "Panel 3",   "Panel no title",   "Control 1", "Control 2", "Control 3",
    "Control no title", "Display 1", "Display 2", "Display 3", "Display no title", "Edit 1", "Edit 2",
    "Edit 3",    "Edit no title", "Color",  "Rectangle", "None"};
constinit YKeywordTable<19> MultiParameterPanelType{kMultiParameterPanelType};

constexpr const char* kMultiParameterEditorMode[] = {"Normal",
                                                   "Big",
                                                   "Button",
                                                   "Button (label next to it)",
                                                   "Button (label aligned)",
                                                   "Slider",
                                                   "Slider (label next to it)",
                                                   "Slider (label aligned)",
                                                   "Check-box",
                                                   "Check-boxes",
                                                   "Check-boxes horiz",
                                                   "Check-boxes horiz below",
                                                   "Switcher",
                                                   "Switcher (no arrows)",
                                                   "Selector",
                                                   "Selector (big)",
                                                   "Title button",
                                                   "Title enable button",
                                                   "XY-pad 1",
                                                   "XY-pad 2",
                                                   "XY-pad 3",
                                                   "XY-pad 4",
                                                   "Spacer",
                                                   "Delimiter",
                                                   "Meter up horizontal",
                                                   "Meter down horizontal",
                                                   "Meter up",
                                                   "Meter down",
                                                   "Bars start",
                                                   "Bars start horizontal",
                                                   "Bars end",
                                                   "Order",
                                                   "Order big"};
constinit YKeywordTable<33> MultiParameterEditorMode{kMultiParameterEditorMode};

constexpr const char* kIcon[] = {"left",       "right",          "up",           "down",          "leftthin",
                                 "rightthin",  "upthin",         "downthin",     "righttriangle", "lefttriangle",
                                 "uptriangle", "downtriangle",   "add",          "delete",        "duplicate",
                                 "report",     "list",           "eye",          "rotate-left",   "rotate-right",
                                 "reorder",    "sort",           "sortdown",     "minus",         "mul",
                                 "div",        "close",          "maximize",     "unmaximize",    "minimize",
                                 "help",       "collapse",       "collapseh",    "fullscreen",    "showpopup",
                                 "load",       "save",           "saveas",       "download",      "upload",
                                 "export",     "import",         "directory",    "directoryup",   "drive",
                                 "ok",         "cancel",         "enable",       "pencil",        "selector",
                                 "eraser",     "hand",           "aim",          "arrow",         "undo",
                                 "redo",       "snaphorizontal", "snapvertical", "grid",          "fadeout",
                                 "fadein",     "lock",           "unlock",       "clipboardcopy", "clipboardpaste",
                                 "play",       "mute",           "pause",        "record",        "start",
                                 "stop",       "repeat",         "rewindleft",   "rewindright",   "nextsong",
                                 "prevsong",   "input",          "sidechain",    "output",        "invertphase",
                                 "panic",      "sound",          "zoomin",       "zoomout",       "zoomdefault",
                                 "parallel",   "serial",         "swap",         "feedback",      "bullet1",
                                 "bullet2",    "bullet3",        "checkboxoff",  "checkboxon",    "checkboxgrayed",
                                 "www",        "mail",           "message",      "phone",         "video",
                                 "audio",      "midi",           "facebook",     "twitter",       "youtube",
                                 "thumbup",    "thumbdown",      "starfull",     "starempty",     "heartfull",
                                 "heartempty", "presets",        "randomize",    "process",       "settings",
                                 "menu",       "reset",          "meters",       "metervu",       "analyse",
                                 "normalize",  "search",         "dragndrop",    "keyboard",      "tap",
                                 "eq",         "graph",          "clock",        "layout",        "morphing",
                                 "network",    "link",           "bypass",       "user",          "signal",
                                 "pin",        "bell",           "stepsequencer"};
constinit YKeywordTable<138> Icon{kIcon};

constexpr const char* kModulatorMode[] = {"Normal", "Envelope", "MIDI Envelope", "Random", "Pitch"};
constinit YKeywordTable<5> ModulatorMode{kModulatorMode};

constexpr const char* kReleaseTimeMode[] = {"Manual", "Automatic", "Automatic fast", "Linear 1", "Linear 2", "Opto"};
constinit YKeywordTable<6> ReleaseTimeMode{kReleaseTimeMode};

constexpr const char* kHighPassType[] = {"Off",   "HP 6",  "HP 12", "HP 24",  "HP 36",  "HP 48",
                                         "HP 60", "HP 72", "HP 84", "HP 96", "HP 108", "HP 120"};
constinit YKeywordTable<12> HighPassType{kHighPassType};

constexpr const char* kLowPassType[] = {"Off",   "LP 6",  "LP 12", "LP 24",  "LP 36",  "LP 48",
                                        "LP 60", "LP 72", "LP 84", "LP 96", "LP 108", "LP 120"};
constinit YKeywordTable<12> LowPassType{kLowPassType};

constexpr const char* kStyleMetric[] = {
    "XSpaceInYContent", "YSpaceInYContent", "XBorderInYContent", "YBorderInYContent",
    "DefLayoutSpace", "DefGridLayoutSpace", "ScrollerLayoutSpace", "LabelSpace",
    "DefaultListBoxItemHeight", "ListBoxItemCheckBoxSize", "DefaultTreeItemHeight",
    "TreeItemCheckBoxSize", "TabSetLeftSize", "TabSetRightSize", "TabSetOverlapSize",
    "MenuBarLeftSize", "MenuBarRightSize", "MenuBarOverlapSize", "MaxStdIconSizeX",
    "MaxStdIconSizeY", "MaxStdBitmapSizeX", "MaxStdBitmapSizeY", "HSplitterSize", "VSplitterSize",
    "WindowBorderSizeX", "WindowBorderSizeY", "NoColor2ForTextAndShapes", "AutoColorInvertLimit",
    "AutoColorInvertPhysical", "BarMeterLineSize", "BarMeterAlpha", "BarMeterBackgroundAlpha",
    "BarMeterColorize", "BarMeterMinLightness", "SelectorGradient", "SelectorAlpha",
    "ValueButtonAlpha", "ValueButtonColorize", "GraphGridAlpha", "GraphGridSmallAlpha",
    "GraphUnitsAlpha", "PointGraphAlpha", "PointGraphAxisAlpha", "UnitAlphaValueButton",
    "UnitAlphaSwitcher", "UnitAlphaTracker", "UnitAlphaProgressBar", "UnitColorizeValueButton",
    "UnitColorizeSwitcher", "UnitColorizeTracker"};
constinit YKeywordTable<50> StyleMetric{kStyleMetric};

}  // namespace Vocabularies
