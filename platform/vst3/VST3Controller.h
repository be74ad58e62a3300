/*
 * Describes parameters, units and programs to the host and carries edits between the two sides.
 * The host gives the controller a handler through setComponentHandler; the controller reports user
 * edits and structural changes through it, while the host sets values with setParamNormalized.
 * Parameter values cross this boundary normalized to 0 … 1, and the two conversion methods relate
 * them to plain values. The optional abilities are separate interfaces found through
 * queryInterface, so a caller has to cope with their absence.
 */
#pragma once

#include "platform/vst3/VST3Component.h"
#include "platform/vst3/VST3View.h"

// The edit controller: parameters, MIDI mapping, units and programs, and the host's component
// handler with its context menu.
namespace vst3 {

struct ParameterInfo {
  enum Flags : std::int32_t {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // 0 means a continuous parameter; n above 0 means n + 1 discrete values, so a switch has 1 and a
  // list of five entries has 4.
  std::int32_t stepCount;
  ParamValue defaultNormalizedValue;
  std::int32_t unitId;
  std::int32_t flags;
};
// The id and three 256-byte texts end at 772; stepCount fills the gap up to 776, a multiple of 8,
// so the double needs no padding before it.
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, stepCount) == 772 && offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

inline constexpr std::int32_t kRootUnitId = 0;
inline constexpr std::int32_t kNoParentUnitId = -1;
// Zero is a usable list id, so a zero-filled UnitInfo does not say "no programs": programListId
// has to be set to -1. A zero unitId, by contrast, already names the root unit.
inline constexpr std::int32_t kNoProgramListId = -1;

struct UnitInfo {
  std::int32_t id;
  std::int32_t parentUnitId;
  String128 name;
  std::int32_t programListId;
};
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264);

struct ProgramListInfo {
  std::int32_t id;
  String128 name;
  std::int32_t programCount;
};
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);

// Bits to be combined in one restartComponent call: changed buses and changed latency together are
// 2 | 8 = 10.
enum RestartFlags : std::int32_t {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
};

class IComponentHandler : public FUnknown {
 public:
  virtual tresult beginEdit(ParamID id) = 0;
  // Belongs between beginEdit and endEdit for the same id, which lets the host treat one drag of a
  // control as a single gesture when it records automation.
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(std::int32_t flags) = 0;

 protected:
  ~IComponentHandler() = default;
};

class IComponentHandler2 : public FUnknown {
 public:
  virtual tresult setDirty(TBool state) = 0;
  virtual tresult requestOpenEditor(FIDString name) = 0;
  virtual tresult startGroupEdit() = 0;
  // Closes what startGroupEdit opened; the edits between the two calls form one group for the
  // host.
  virtual tresult finishGroupEdit() = 0;

 protected:
  ~IComponentHandler2() = default;
};

struct ContextMenuItem {
  enum Flags : std::int32_t { kIsSeparator = 1, kIsDisabled = 2, kIsChecked = 4 };
  String128 name;
  std::int32_t tag;
  std::int32_t flags;
};
static_assert(sizeof(ContextMenuItem) == 264 && offsetof(ContextMenuItem, tag) == 256);

class IContextMenuTarget : public FUnknown {
 public:
  virtual tresult executeMenuItem(std::int32_t tag) = 0;

 protected:
  ~IContextMenuTarget() = default;
};

class IContextMenu : public FUnknown {
 public:
  virtual std::int32_t getItemCount() = 0;
  virtual tresult getItem(std::int32_t index, ContextMenuItem* item, IContextMenuTarget** target) = 0;
  // Ties the item to the target whose executeMenuItem receives the item's tag when the user picks
  // it. Items that share a target therefore need different tags.
  virtual tresult addItem(const ContextMenuItem* item, IContextMenuTarget* target) = 0;
  virtual tresult removeItem(const ContextMenuItem* item, IContextMenuTarget* target) = 0;
  virtual tresult popup(std::int32_t x, std::int32_t y) = 0;

 protected:
  ~IContextMenu() = default;
};

// The parameter id is passed by pointer because 0 is a valid ParamID; a null pointer can then
// stand for a menu that concerns no parameter. With no result code, a null return is the only sign
// of failure.
class IComponentHandler3 : public FUnknown {
 public:
  // The menu belongs to the caller, who releases it.
  virtual IContextMenu* createContextMenu(IPlugView* view, const ParamID* id) = 0;

 protected:
  ~IComponentHandler3() = default;
};

class IEditController : public IPluginBase {
 public:
  // Takes the stream written by the component's getState, so the controller must read the
  // component's format here. setState and getState below carry the controller's own data; their
  // signatures match those of IComponent, so in a class that derives from both interfaces one
  // override serves both.
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
  virtual std::int32_t getParameterCount() = 0;
  virtual tresult getParameterInfo(std::int32_t index, ParameterInfo* info) = 0;
  // No size is passed: the buffer is a String128, so the text may take at most 127 units plus the
  // terminator.
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* text) = 0;
  virtual tresult getParamValueByString(ParamID id, char16* text, ParamValue* valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  // Updates the controller's copy for the host. Answering with performEdit would send the host's
  // own change back to it.
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  // Returns a view whose reference passes to the caller, or null when there is none for that name.
  virtual IPlugView* createView(FIDString name) = 0;

 protected:
  ~IEditController() = default;
};

class IEditController2 : public FUnknown {
 public:
  virtual tresult setKnobMode(std::int32_t mode) = 0;
  // With onlyCheck nonzero the call just asks whether help exists and must open nothing.
  virtual tresult openHelp(TBool onlyCheck) = 0;
  virtual tresult openAboutBox(TBool onlyCheck) = 0;

 protected:
  ~IEditController2() = default;
};

class IMidiMapping : public FUnknown {
 public:
  // The controller number is wider than a MIDI data byte because 128 and 129 stand for channel
  // aftertouch and pitch bend. An unassigned controller is answered with kResultFalse.
  virtual tresult getMidiControllerAssignment(std::int32_t busIndex, std::int16_t channel, std::int16_t controller,
                                              ParamID* id) = 0;

 protected:
  ~IMidiMapping() = default;
};

class IUnitInfo : public FUnknown {
 public:
  virtual std::int32_t getUnitCount() = 0;
  virtual tresult getUnitInfo(std::int32_t unitIndex, UnitInfo* info) = 0;
  virtual std::int32_t getProgramListCount() = 0;
  virtual tresult getProgramListInfo(std::int32_t listIndex, ProgramListInfo* info) = 0;
  // listId is the id field of a ProgramListInfo, not the listIndex that getProgramListInfo takes;
  // the two may differ. programIndex is a position, from 0 to programCount - 1.
  virtual tresult getProgramName(std::int32_t listId, std::int32_t programIndex, char16* name) = 0;
  virtual tresult getProgramInfo(std::int32_t listId, std::int32_t programIndex, const char* attributeId,
                                 char16* attributeValue) = 0;
  // Yes is kResultTrue, which is 0, so the result must be compared with it; used directly as a
  // condition it reads the wrong way round.
  virtual tresult hasProgramPitchNames(std::int32_t listId, std::int32_t programIndex) = 0;
  virtual tresult getProgramPitchName(std::int32_t listId, std::int32_t programIndex, std::int16_t midiPitch,
                                      char16* name) = 0;
  virtual std::int32_t getSelectedUnit() = 0;
  virtual tresult selectUnit(std::int32_t unitId) = 0;
  virtual tresult getUnitByBus(std::int32_t type, std::int32_t direction, std::int32_t busIndex, std::int32_t channel,
                               std::int32_t* unitId) = 0;
  // A negative programIndex means the first argument is a unit id; otherwise it is a program list
  // id.
  virtual tresult setUnitProgramData(std::int32_t listOrUnitId, std::int32_t programIndex, IBStream* data) = 0;

 protected:
  ~IUnitInfo() = default;
};

inline constexpr InterfaceID kIEditControllerID = MakeID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr InterfaceID kIEditController2ID = MakeID(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
inline constexpr InterfaceID kIUnitInfoID = MakeID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr InterfaceID kIMidiMappingID = MakeID(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
inline constexpr InterfaceID kIComponentHandlerID = MakeID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr InterfaceID kIComponentHandler2ID = MakeID(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
inline constexpr InterfaceID kIComponentHandler3ID = MakeID(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);
inline constexpr InterfaceID kIContextMenuTargetID = MakeID(0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D);
inline constexpr InterfaceID kIContextMenuID = MakeID(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);

}  // namespace vst3
