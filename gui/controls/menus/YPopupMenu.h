#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/lists/YListBox.h"
#include "gui/controls/menus/YMenuItem.h"
#include "gui/controls/menus/YMenuItemList.h"

// The context and drop-down menu: a list box of menu items in a pop-up window of its own, owned by
// the window of the control it is made for. Menus form chains through their submenus; the root of
// a chain either runs modally (the caller waits for the chosen command) or tells its owner control
// (the menu bar) through a window-result event: code 1 an item was chosen, 2 cancelled. The root
// keeps the chosen item and value after the chain closed. GUI thread only.
class YPopupMenu : public YListBox {
 public:
  static constexpr std::uint8_t kNaturalLayout = 0x01;
  // Window-result codes.
  static constexpr std::int64_t kChosen = 1;
  static constexpr std::int64_t kCancelled = 2;

  YPopupMenu(YControl& owner, const YString& name);
  ~YPopupMenu() override;

  // Appends a row; the menu owns it.
  YMenuItem* AddItem(std::unique_ptr<YMenuItem> item);
  YMenuItem* AddItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command);
  YMenuItem* GetMenuItem(std::int32_t row) const;
  // A disabled rule between groups of items; an empty menu stays empty.
  void AddSeparator();

  // The list box attributes, then one item per "item" child ("text", "icon" by standard icon name,
  // "id"); an item with "item" children of its own gets an owned submenu read the same way, with
  // this menu's settings.
  void ReadDefinition(YXMLItem& node) override;

  // Sized in columns so that the menu fits the work area of its monitor.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  // 4 over a row, 5 elsewhere.
  std::int32_t GetCursorShape(YPoint point) override;
  void PaintItemCaption(YDrawer& drawer, std::int32_t row, const YCaptionRef& caption, const YRect& rect,
                        std::uint8_t state) override;
  // The list box's action; releasing the left button then activates the row. Moving the pointer
  // over a row selects it.
  void OnItemMouse(YInputEvent* event, std::int32_t row) override;

  // At the pointer, inside the work area, as the root of a chain. 1 when an item was chosen, else
  // 2 (also when a handler destroyed the menu or its owner meanwhile).
  std::int32_t ShowModal();
  // ShowModal for callers that want the chosen command id: -1 when nothing was chosen.
  std::int32_t RunModal();
  // The same placing, shown modeless.
  void Show();

  // Chosen item: enabled items with a submenu open it (disabled ones only close the open submenu);
  // other enabled items end the chain with their choice stored in its root.
  void ActivateSelectedItem();
  // Closes the open submenu chain and opens the submenu beside the row (none: only closes).
  void OpenSubmenu(YPopupMenu* menu, std::int32_t row);
  void OpenItemSubmenu(std::int32_t row);
  // Closes every submenu below the root.
  static void CloseChain(YPopupMenu& root);
  // Another window came to the front: a modal chain that it is no part of ends with 2.
  void CloseOnDeactivation(YControl* window);

  YPopupMenu* GetRootMenu();
  YMenuItem* GetChosenItem() const { return chosenItem; }
  std::int32_t GetChosenValue() const { return chosenValue; }
  YPopupMenu* GetOpenSubmenu() const { return submenu; }
  YPopupMenu* GetParentMenu() const { return parentMenu; }
  YControl* GetOwnerControl() const { return owner; }
  // Clears the chain fields and makes the owner (null: none, the menu runs modally) the control
  // that hears of the result.
  void PrepareAsRoot(YControl* ownerControl);
  bool HasSubmenus() const { return hasSubmenus != 0; }
  // Measures the menu, gives its native window the measured size and moves it to the screen
  // point, pulled into the work area.
  void MeasureAndPlace(YPoint screenPoint);
  void SetNaturalLayout(bool on) { naturalLayout = on ? kNaturalLayout : 0; }

 private:
  // Places the menu at the screen point, measures it and places it again with its size.
  void PlaceAt(YPoint screenPoint);
  // Ends the chain as cancelled: the owner hears of it, or the root's modal loop ends with 2.
  void CancelChain();
  // On the root: the owner hears of the result code, or the modal loop ends with it.
  void EndChain(std::int64_t code);
  std::int32_t OnKeyDown(YInputEvent* event);

  // Takes over the settings of the menu it is read under.
  void CopySettingsFrom(const YPopupMenu& other);

  YControl& madeFor;
  YMenuItemList* items;
  YMenuItem* chosenItem = nullptr;
  std::int32_t chosenValue = -1;
  std::uint8_t hasSubmenus = 0;
  YPopupMenu* submenu = nullptr;
  YPopupMenu* parentMenu = nullptr;
  YControl* owner = nullptr;
  std::int32_t arrowGap = 12;
  std::uint8_t naturalLayout = 0;
  // Cleared when the menu goes, so a modal loop that outlived it does not touch it.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
