#pragma once

#include <cstdint>

// The bits of a control's twelve flag bytes, by what they mean.
namespace flags {

struct Bit {
  std::uint8_t byte;
  std::uint8_t mask;
};

constexpr std::int32_t kByteCount = 13;

constexpr Bit kDesktop{0, 0x01};
constexpr Bit kEnabled{0, 0x02};
constexpr Bit kMayBeShown{0, 0x04};
constexpr Bit kVisible{0, 0x08};
constexpr Bit kPlaced{0, 0x10};
constexpr Bit kLaidOut{0, 0x20};
constexpr Bit kInLayout{0, 0x40};
constexpr Bit kHasNativeWindow{0, 0x80};
constexpr Bit kKnownToManager{1, 0x01};
constexpr Bit kTabStop{1, 0x02};
constexpr Bit kDialog{1, 0x04};
constexpr Bit kActive{1, 0x08};
constexpr Bit kCloseOnEscape{1, 0x10};
constexpr Bit kCollapsable{1, 0x20};
constexpr Bit kCollapseResizesWindow{1, 0x40};
constexpr Bit kExpandGrewWidth{1, 0x80};
constexpr Bit kExpandGrewHeight{2, 0x01};
constexpr Bit kPlacedByLayout{2, 0x02};
constexpr Bit kKeepRatioX{2, 0x04};
constexpr Bit kKeepRatioY{2, 0x08};
constexpr Bit kKeptOnDeleteChildren{2, 0x10};
constexpr Bit kPlacementChanged{2, 0x20};
constexpr Bit kDetectMinimalWidth{2, 0x40};
constexpr Bit kDetectMinimalHeight{2, 0x80};
constexpr Bit kRatiosFollowMinimal{3, 0x01};
constexpr Bit kFixedSize{3, 0x02};
constexpr Bit kMinimalSizesValid{3, 0x04};
constexpr Bit kKeepsBothAxes{3, 0x08};
constexpr Bit kExactMinimalWidth{3, 0x10};
constexpr Bit kExactMinimalHeight{3, 0x20};
constexpr Bit kLosesSizeOnRestyle{3, 0x40};
// The same bit: the measuring pass grows the control to its minimal size.
constexpr Bit kGrowToMinimal{3, 0x40};
constexpr Bit kFreeChildren{3, 0x80};
constexpr Bit kLayoutsMeasure{4, 0x01};
constexpr Bit kNoScroll{4, 0x02};
constexpr Bit kOverlay{4, 0x04};
constexpr Bit kSizeConversions{4, 0x08};
constexpr Bit kPlastic{4, 0x10};
constexpr Bit kPlasticAdaptsSize{4, 0x20};
constexpr Bit kFramePart{4, 0x40};
constexpr Bit kRound{5, 0x01};
constexpr Bit kTextShadow{5, 0x02};
constexpr Bit kUpperCase{5, 0x04};
constexpr Bit kNoStateRepaint{5, 0x08};
constexpr Bit kMouseTransparent{5, 0x10};
constexpr Bit kRepaintsOnHover{5, 0x20};
constexpr Bit kShowsPressed{5, 0x40};
constexpr Bit kPaintScratch{5, 0x80};
constexpr Bit kPaintScratchKept{6, 0x01};
constexpr Bit kHighlighted{6, 0x02};
constexpr Bit kOffsetDrawerSwitch{6, 0x04};
constexpr Bit kOpenGLWindow{6, 0x08};
constexpr Bit kHelpKeys{6, 0x10};
constexpr Bit kUseParentHelp{6, 0x20};
constexpr Bit kShowSubControlHelp{6, 0x40};
// The help export walks the control's attached objects and children.
constexpr Bit kHelpExportDescends{6, 0x80};
constexpr Bit kHelpRoot{7, 0x01};
constexpr Bit kListInParentHelp{7, 0x02};
// The help export skips the control and its subtree.
constexpr Bit kHelpExportExcluded{7, 0x04};
constexpr Bit kLeftHeld{7, 0x08};
constexpr Bit kMiddleHeld{7, 0x10};
constexpr Bit kRightHeld{7, 0x20};
constexpr Bit kClickable{7, 0x40};
constexpr Bit kMenuShown{7, 0x80};
constexpr Bit kAskBeforeClosing{8, 0x01};
constexpr Bit kAcceptsInput{8, 0x02};
constexpr Bit kChildrenInherit{8, 0x04};
constexpr Bit kInheritsEnabled{8, 0x08};
constexpr Bit kHovered{8, 0x10};
constexpr Bit kWindowDragRunning{8, 0x20};
constexpr Bit kNoCaptureOnPress{8, 0x40};
constexpr Bit kHostedChild{8, 0x80};
constexpr Bit kModeless{9, 0x01};
constexpr Bit kEmbedded{9, 0x02};
constexpr Bit kBeingMoved{9, 0x04};
constexpr Bit kShouldBeShown{9, 0x08};
constexpr Bit kResizableX{9, 0x10};
constexpr Bit kResizableY{9, 0x20};
constexpr Bit kSizeable{9, 0x40};
// The same bit: the window asks its content whether it can stretch.
constexpr Bit kAskStretchFlags{9, 0x40};
constexpr Bit kTopLevel{9, 0x80};
constexpr Bit kMovable{10, 0x01};
constexpr Bit kMoveToScreenCentre{10, 0x02};
constexpr Bit kWindowSystemOption{10, 0x04};
constexpr Bit kEndOnDeactivation{10, 0x10};
constexpr Bit kStyleOption20{10, 0x20};
// The help export writes no sections of the control's own and leaves it to the control's hook.
constexpr Bit kHelpExportInParent{10, 0x08};
constexpr Bit kAcceptsFiles{10, 0x40};
constexpr Bit kAutoSaveState{10, 0x80};
constexpr Bit kSaveOnlyOnResult{11, 0x01};
constexpr Bit kSaveWindowPosition{11, 0x02};
constexpr Bit kSaveWindowSize{11, 0x04};
constexpr Bit kEnableSaveState{11, 0x08};
constexpr Bit kSaveSubControlState{11, 0x10};
constexpr Bit kAutoStateLoaded{11, 0x20};
constexpr Bit kStateLoaded{11, 0x40};
// The control's help goes into the written help document.
constexpr Bit kHelpDocument{11, 0x80};
// A press in the window brings it to the front; off, the press reaches the control and the window
// stays where it is.
constexpr Bit kActivateOnClick{12, 0x01};
// The cursor over the control is its parent's for the same point.
constexpr Bit kTakesParentCursor{12, 0x02};

// The defaults of a new control, byte by byte (kEndOnDeactivation comes from a process-wide switch).
constexpr std::uint8_t kDefaults[kByteCount] = {
    0x02 | 0x04 | 0x08,        // enabled, may be shown, visible
    0x02 | 0x10,               // tab stop, close on Escape
    0x40 | 0x80,               // detect minimal sizes
    0x40 | 0x80,               // layout options
    0x01,                      // layouts measure
    0x02 | 0x04 | 0x40,        // painting options, shows pressed
    0x04 | 0x10 | 0x40 | 0x80, // offset drawer switch, help keys, help options
    0x02,                      // listed in the help walk
    0x02 | 0x04,               // accepts input, children inherit
    0x10 | 0x20 | 0x40 | 0x80, // resizable, sizeable, top level
    0x01 | 0x02 | 0x20 | 0x80, // movable, centred, style option, auto-save
    0x02 | 0x04 | 0x08 | 0x10, // save position, size, state, sub-control state
    0x01,                      // activate on click
};

}  // namespace flags
