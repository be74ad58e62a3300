/*
 * Describes both sides of an embedded editor. The host checks the platform type, hands the view
 * its frame and attaches it to a parent window; removed ends that. Size changes run both ways: the
 * view asks through resizeView, and the host reports the new size through onSize.
 */
#pragma once

#include "platform/vst3/VST3Base.h"

// The editor view and what the host offers around it.
namespace vst3 {

// Holds edges, not a size: left 10, top 20, right 110, bottom 70 means 100 by 50. Convert when
// going to or from NativeRect, which stores width and height.
struct ViewRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
static_assert(sizeof(ViewRect) == 16);

// The platform type of an X11 parent window, passed to attached as the window id itself.
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// Declared ahead because the view takes a frame and the frame takes a view.
class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16 key, std::int16_t keyCode, std::int16_t modifiers) = 0;
  virtual tresult onKeyUp(char16 key, std::int16_t keyCode, std::int16_t modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  // The rect is passed by mutable pointer so that the view can change a proposed size to one it
  // accepts.
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

 protected:
  ~IPlugView() = default;
};

class IPlugFrame : public FUnknown {
 public:
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

 protected:
  ~IPlugFrame() = default;
};

class IPlugViewContentScaleSupport : public FUnknown {
 public:
  virtual tresult setContentScaleFactor(float factor) = 0;

 protected:
  ~IPlugViewContentScaleSupport() = default;
};

class IParameterFinder : public FUnknown {
 public:
  // Answers which parameter lies at a point of the view, with its id written through resultTag.
  virtual tresult findParameter(std::int32_t x, std::int32_t y, ParamID* resultTag) = 0;

 protected:
  ~IParameterFinder() = default;
};

inline constexpr InterfaceID kIPlugViewID = MakeID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr InterfaceID kIPlugFrameID = MakeID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr InterfaceID kIPlugViewContentScaleSupportID = MakeID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr InterfaceID kIParameterFinderID = MakeID(0x0F618302, 0x215D4587, 0xA512073C, 0x77B9D383);

}  // namespace vst3
