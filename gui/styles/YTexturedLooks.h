#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YColorization.h"
#include "gui/styles/YStateImageSet.h"

class YStyle;
class YXMLItem;

// The look records a textured style definition fills, one per element kind, and the per-kind
// table that the painters and measures read. Every reader fills its record for the style that owns
// it (its scale and resources); sizes are converted for the scale as they are read.

// The caption bar of a panel-like look, in one of three sizes.
struct YCaptionLook {
  YStateImageSet set;
  bool captiontextcolorbw = true;
  std::int32_t captionfont = 0;
  std::int32_t captionheight = 0;
  std::int32_t topborder = 0;
  std::int32_t captionimageheight = 0;
  // The caption bar's content, its button row, inset from the bar's image.
  YEdges contentborder;
  // Pixels, not scaled.
  std::int32_t captiontextoffset = 0;
  bool backgroundundercaption = false;
  bool painthighcaption = true;
  bool centertext = true;

  // oversampling is that of the panel's first normal image: from 2 on the metrics are given at
  // that many times their size.
  void Read(YXMLItem& element, YStyle& style, std::int32_t oversampling);
};

// "window", "panel", "control", "display", "editor", "edit", "menu".
struct YPanelLook {
  YStateImageSet image;
  YCaptionLook smallCaption;
  YCaptionLook normalCaption;
  YCaptionLook largeCaption;

  void Clear();
  void Read(YXMLItem& element, YStyle& style);
};

// "button", "captionbutton".
struct YButtonLook {
  YStateImageSet image;
  std::int32_t contentmovex = 0;
  std::int32_t contentmovey = 0;

  void Read(YXMLItem& element, YStyle& style);
};

// "checkbox", "radiobutton": the face and the marks of the check states on, off and grayed.
struct YCheckLook {
  YStateImageSet image;
  YStateImageSet on;
  YStateImageSet off;
  YStateImageSet grayed;
  std::int32_t contentspace = 2;

  void Clear();
  void Read(YXMLItem& element, YStyle& style);
};

// "tracker", "vtracker", "progressbar".
struct YTrackerLook {
  bool vertical = false;
  YStateImageSet image;
  YStateImageSet selector;
  YStateImageSet valuebutton;
  YStateImageSet pointer;
  std::int32_t selectoroverlay = 0;
  std::int32_t bordersize = 0;
  std::int32_t valuebordersize = 0;
  std::int32_t resizepointerx = 1;
  std::int32_t resizepointery = 1;
  bool enablevaluebutton = false;
  bool enablepointer = false;

  void Clear();
  void Read(YXMLItem& element, YStyle& style);
  // Narrows the track rectangle (inclusive corners) and lays out the value button (empty
  // {0, 0, -1, -1} unless one fits) and the pointer; start and end bound the pointer centre's
  // travel. style gives the scale of the value button's least height.
  void ComputeGeometry(YStyle& style, YRect& rect, YSize& pointerSize, YRect& valueButtonRect, std::int32_t& start,
                       std::int32_t& end, bool withValueButton) const;
};

// "knob", "rotator" and their variants in controls, displays and editors.
struct YKnobLook {
  bool enabled = false;
  YStateImageSet image;
  YStateImageSet imagecenter;
  YStateImageSet selector;
  YStateImageSet imagearc;
  YStateImageSet imagebackground;
  YStateImageSet valuebutton;
  // Radians.
  double baseangle = 0.7853981633974483;
  double selectorratio = 0.5;
  std::int32_t valuebuttonoffsetx = 0;
  std::int32_t valuebuttonoffsety = 0;
  bool hascenter = false;
  bool hasarc = false;
  bool hasbackground = false;
  bool enablevaluebutton = false;
  bool enablepointer = false;
  bool enablemultiimage = false;
  bool centertext = true;
  bool uppercasename = true;
  // Written by the knob painter before each paint; the states of image, imagecenter and imagearc
  // read them through their links.
  double knobvalue = 0;
  double arcorigin = 0;
  std::int32_t fontlabel = 1;
  std::int32_t fontunits = 0;
  YColorization label;
  YColorization units;
  std::uint8_t valuealpha = 255;
  std::int32_t valuelightness = 0;

  // Empties image, imagecenter, selector and valuebutton.
  void Clear();
  void Read(YXMLItem& element, YStyle& style, bool isRotator);
};

// "hscrollbar", "vscrollbar".
struct YScrollBarLook {
  YStateImageSet image;
  YStateImageSet locator;
  YStateImageSet imagedark;
  YStateImageSet locatordark;
  YSize arrowSize;
  YSize minimalLocatorSize;
  std::int32_t scrollBarSize = 0;

  void Clear();
  void Read(YXMLItem& element, YStyle& style);
};

// "tabset", "menubar": the bar, an item and the selected item.
struct YItemListLook {
  YStateImageSet image;
  YStateImageSet item;
  YStateImageSet selecteditem;

  void Clear();
  void Read(YXMLItem& element, YStyle& style);
};

// The items of list-like controls ("listcontrol") and of menus ("menu").
struct YListItemLook {
  YStateImageSet selector;
  YStateImageSet selecteditem;

  void Read(YXMLItem& element, YStyle& style);
};

// "controlcheckbox": the check icons of list and tree items.
struct YControlCheckBoxLook {
  YAlphaMask iconOn;
  YAlphaMask iconOff;
  YAlphaMask iconGrayed;
  std::uint8_t alpha = 255;
};

// "treecontrol".
struct YTreeLook {
  bool invertlinecolor = false;
  std::int32_t parentcrossoffset = 3;

  void Read(YXMLItem& element);
};

// "splitter".
struct YSplitterLook {
  YStateImageSet vimage;
  YStateImageSet himage;
};

// The kinds painted as panels with their caption strips: window, panel, control, display, editor,
// edit and menu.
constexpr bool IsPanelLookKind(std::int32_t kind) {
  return (kind >= style::kLookWindow && kind <= style::kLookEditor) || kind == style::kLookEdit ||
         kind == style::kLookMenu;
}

// What a look kind paints with: the content placement of its main set and the set.
struct YLookEntry : YContentPlacement {
  YStateImageSet* set = nullptr;
};

// Every record of a textured definition, the ten look pointers and the look table.
struct YTexturedLooks {
  // The records take some 170 KB, which a style's first making gets fresh from the system: their
  // pages are made in one call before the records are written, not faulted one by one.
  static void* operator new(std::size_t byteCount);
  static void operator delete(void* block);

  YPanelLook window;
  YPanelLook panel;
  YPanelLook control;
  YPanelLook display;
  YPanelLook editor;
  YPanelLook edit;
  YPanelLook menu;
  YStateImageSet value;
  YStateImageSet selector;
  YButtonLook button;
  YButtonLook captionButton;
  YCheckLook radioButton;
  YCheckLook checkBox;
  YTrackerLook tracker;
  YTrackerLook vtracker;
  YTrackerLook progressBar;
  YKnobLook knob;
  // In controls, displays and editors.
  std::array<YKnobLook, 3> knobVariants;
  YKnobLook rotator;
  std::array<YKnobLook, 3> rotatorVariants;
  YScrollBarLook hscrollBar;
  YScrollBarLook vscrollBar;
  YItemListLook tabSet;
  YItemListLook menuBar;
  YControlCheckBoxLook controlCheckBox;
  YListItemLook listItems;
  YListItemLook menuItems;
  YTreeLook tree;
  YSplitterLook splitter;

  YPanelLook* displayLook = nullptr;
  YPanelLook* editorLook = nullptr;
  YStateImageSet* valueSet = nullptr;
  YStateImageSet* selectorSet = nullptr;
  std::array<YKnobLook*, 3> knobLooks{};
  std::array<YKnobLook*, 3> rotatorLooks{};

  std::array<YLookEntry, style::kLookKindCount> table{};
};
