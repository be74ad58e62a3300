/*
 * Defines the shared keyword tables that match a stored word to an index. Each table wraps a
 * constexpr array of string literals, and a word's position in that array, counted from 0, is its
 * value. The tables are constinit, so they are ready before any dynamic initialiser runs, whatever
 * the order of the files. Readers reach them through the extern declarations in the header.
 */
#include "foundation/text/Vocabularies.h"

namespace Vocabularies {

// The array is const at namespace scope and so has internal linkage: other files reach the words
// only through the table.
constexpr const char* kLinkDomain[] = {"Off", "Linear frequency"};
// The template argument equals the number of words in the array above it, and the extern
// declaration carries the same number in its type, so all three must agree. constinit fixes the
// start value only; it does not make the table const.
constinit YKeywordTable<2> LinkDomain{kLinkDomain};

// A value is the whole phrase, spaces included: index 2 is "Brightness only saturated".
constexpr const char* kColorizeAlgorithm[] = {"Full brightness", "Linear brightness", "Brightness only saturated"};
constinit YKeywordTable<3> ColorizeAlgorithm{kColorizeAlgorithm};

constexpr const char* kPitchDetectionMode[] = {"Robust", "Spectrum", "Loudest frequency"};
constinit YKeywordTable<3> PitchDetectionMode{kPitchDetectionMode};

// Two phrases begin with "Accurate", so only the full text tells index 1 from index 2.
constexpr const char* kHarmonicDetectionMode[] = {"Quick", "Accurate by detection", "Accurate by pitch"};
constinit YKeywordTable<3> HarmonicDetectionMode{kHarmonicDetectionMode};

// Left is 0, Center 1 and Right 2. The horizontal bits of Alignment count differently (center 0,
// left 1, right 2), so an index of one list must not be used for the other.
constexpr const char* kHorizontalAlign[] = {"Left", "Center", "Right"};
constinit YKeywordTable<3> HorizontalAlign{kHorizontalAlign};

constexpr const char* kVerticalAlign[] = {"Top", "Center", "Bottom"};
constinit YKeywordTable<3> VerticalAlign{kVerticalAlign};

// Three states do not fit a bool: "grayed" is 2, and a plain non-zero test would take it for "on".
constexpr const char* kCheckState[] = {"off", "on", "grayed"};
constinit YKeywordTable<3> CheckState{kCheckState};

constexpr const char* kCaptionType[] = {"none", "small", "normal", "large"};
constinit YKeywordTable<4> CaptionType{kCaptionType};

// Ordered from least to most urgent, so comparing indices compares priorities; "Normal" sits in
// the middle at 3.
constexpr const char* kThreadPriority[] = {"Idle", "Lowest", "Low", "Normal", "High", "Highest", "Critical"};
constinit YKeywordTable<7> ThreadPriority{kThreadPriority};

// The large fonts are consecutive, from "large1" at 4 to "large4" at 7.
constexpr const char* kFont[] = {"normal", "bold", "italic", "small", "large1", "large2", "large3", "large4"};
constinit YKeywordTable<8> Font{kFont};

// An index is horizontal + 4 * vertical: "left,top" is 1 + 4 * 1 = 5, and "right,bottom" is 2 + 4
// * 2 = 10, the last entry. Without the fillers the words behind them would move down and their
// bits would decode to another place.
constexpr const char* kAlignment[] = {"center,center", "left,center", "right,center", "yyy",
                                      "center,top",    "left,top",    "right,top",    "xxx",
                                      "center,bottom", "left,bottom", "right,bottom"};
constinit YKeywordTable<11> Alignment{kAlignment};

// Written five to a row, so an index is 5 * row + column, both counted from 0: "load" opens row 7
// and is 35, "stepsequencer" is 5 * 27 + 2 = 137. Directions do not follow one order: "left" comes
// before "right", but "righttriangle" (8) before "lefttriangle" (9).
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

}  // namespace Vocabularies
