#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/graphics/YRect.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YBarItemSides.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/standard/YTabSetItem.h"

class YPopupMenu;
class YRepeaterButton;

// A row of captioned tabs ("tabset") with one selected, whose index lives in an integer that may
// be the caller's. Fit-all stretches the tabs over the width; the scrolling layout keeps their
// natural widths, shifts the row by a scroll offset and adds "Left" and "Right" buttons at the
// ends. Every user selection posts the changed event. The style paints the tab frames, the tab set
// the captions. GUI thread only.
class YTabSet : public YControl {
 public:
  // Style metrics: pixels before and after a caption, and the overlap of neighbours.
  static constexpr std::int32_t kLeftSizeMetric = 12;
  static constexpr std::int32_t kRightSizeMetric = 13;
  static constexpr std::int32_t kOverlapMetric = 14;

  YTabSet(YControl* parent, const YString& name, bool fitAll);
  ~YTabSet() override;

  // "fitallbuttons", then a tab per "item" child of "items" (added to the node when absent).
  void ReadDefinition(YXMLItem& node) override;
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override { return fitAll ? 0 : kStretchesBoth; }
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  // Scrolls the selected tab into view and refreshes the buttons; guarded against re-entrance.
  void Actualise() override;
  std::int32_t WantsMouseWheel() override { return 1; }
  std::int32_t PreFilterEvent(YControl*, YInputEvent*) override { return 0; }
  std::int32_t OnEvent(YInputEvent* event) override;
  // "link" over a tab that is not the selected one.
  std::int32_t GetCursorShape(YPoint point) override;
  // "selected": the clamped index.
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  void ExportHelp(YXMLItem& node) override;
  virtual void PaintTab(YDrawer& drawer, std::int32_t index, const YRect& rect, std::uint8_t state);
  // The tab menu of the scrolling layout: one item per tab.
  virtual void ShowContextMenu();
  // A command of 0 or more selects that tab and posts the changed event, also when it was
  // selected already.
  void OnTabMenuClosed(std::int32_t command);

  void AddTab(const YCaptionRef& caption);
  std::int32_t GetTabCount() const { return std::int32_t(tabs.size()); }
  const YTabSetItem& GetTab(std::int32_t index) const { return *tabs[std::size_t(index)]; }
  YTabSetItem& GetTab(std::int32_t index) { return *tabs[std::size_t(index)]; }
  // The tab's place in control coordinates, inclusive; the client rectangle without tabs.
  YRect GetTabRect(std::int32_t index) const;
  // The first tab (lowest index) under the point, or -1.
  std::int32_t GetTabAt(YPoint point) const;
  void EnsureTabVisible(std::int32_t index);
  void UpdateScrollButtons();
  // Writes the value into the selection variable (clamped); nothing more when it holds it already.
  void SelectTab(std::int32_t value, bool notify);
  // The selection lives in the caller's variable from now on (null: the tab set's own again).
  void BindSelection(std::int32_t* variable);
  // The selection clamped to the tabs, 0 without any.
  std::int32_t GetSelectedTab() const;
  std::int32_t GetScrollOffset() const { return scrollOffset; }
  std::int32_t GetHotTab() const { return hotTab; }
  bool IsFitAll() const { return fitAll; }
  YRepeaterButton* GetLeftButton() const { return leftButton; }
  YRepeaterButton* GetRightButton() const { return rightButton; }
  YPopupMenu* GetContextMenu() const { return contextMenu.get(); }

 private:
  // Scaled; 0 without a style.
  YBarItemSides GetItemSides() const;
  std::int32_t Clamp(std::int32_t index) const;
  std::int32_t ScrollLeft(YControlEventArgs&);
  std::int32_t ScrollRight(YControlEventArgs&);

  std::vector<std::unique_ptr<YTabSetItem>> tabs;
  std::int32_t ownSelection = 0;
  std::int32_t* selection = &ownSelection;
  std::int32_t hotTab = -1;
  std::int32_t scrollOffset = 0;
  std::int32_t actualiseDepth = 0;
  YRepeaterButton* leftButton = nullptr;
  YRepeaterButton* rightButton = nullptr;
  std::unique_ptr<YPopupMenu> contextMenu;
  bool fitAll;
};
