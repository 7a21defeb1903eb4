// The resource window's toolbar as plain data: the identifiers of its items,
// the default and allowed lists, the make-up of every item (label, tooltip,
// control, image, action, size, the pop-up's menu and the menu form that
// stands for the item when it overflows), the items' validation and the swap
// of the reference box between its text and combo forms. No toolkit here:
// the controller renders these items (resource_controller_toolbar.cpp) and
// tests read them as they are.
//
// Labels and tooltips go through a Localizer: the translation of the English
// text, which is the key; a key without a translation stays itself.
//
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reswindow/navigation/menu_entries.h"

namespace reswindow {

namespace toolbar_item {
inline constexpr const char* kTextBox = "com.kardo.vestamar.res.textbox";
inline constexpr const char* kComboBox = "com.kardo.vestamar.res.combobox";
inline constexpr const char* kActiveIndex = "com.kardo.vestamar.res.activeIndex";
inline constexpr const char* kRefTarget = "com.kardo.vestamar.res.refTarget";
inline constexpr const char* kGo = "com.kardo.vestamar.res.go";
inline constexpr const char* kRefLocations = "com.kardo.vestamar.res.refLocations";
inline constexpr const char* kLinks = "com.kardo.vestamar.res.Links";
inline constexpr const char* kPrevious = "com.kardo.vestamar.res.previous";
inline constexpr const char* kNext = "com.kardo.vestamar.res.next";
inline constexpr const char* kBack = "com.kardo.vestamar.res.back";
inline constexpr const char* kForward = "com.kardo.vestamar.res.forward";
inline constexpr const char* kToggleContents = "com.kardo.vestamar.res.toggleContents";
inline constexpr const char* kZoom = "com.kardo.vestamar.res.zoom";
inline constexpr const char* kToggleLocator = "com.kardo.vestamar.res.toggleLocator";
// The stretch between the Contents item and the zoom; no item of ours.
inline constexpr const char* kFlexibleSpace = "NSToolbarFlexibleSpaceItem";
// The stem of each toolbar's own identifier (no dot before "toolbar").
inline constexpr const char* kToolbarStem = "com.kardo.vestamar.restoolbar";
}  // namespace toolbar_item

// Views of the window that the reference box and zoom items show.
inline constexpr const char* kPassageTextView = "passageText1";
inline constexpr const char* kPassageComboView = "passageCombo";
inline constexpr const char* kZoomMenuView = "zoomMenu";

// The controller's operations that items and their menus send.
enum class ToolbarAction {
  kNone,
  kPassageTextModified,
  kToggleRefTarget,
  kGo,
  kSetLink,
  kSetActiveIndex,
  kSelectReferenceLocation,
  kSetJumpSettings,
  kPrevious,
  kNext,
  kBack,
  kForward,
  kToggleContentPane,
  kSetScale,
  // Answered by nothing: its item stays disabled.
  kDummy,
};

// The selector name of an action ("performGo:"); "" for none.
const char* ToolbarActionName(ToolbarAction action);

using Localizer = std::function<std::string(const std::string& key)>;
// The translation of `key`; the key itself when `localize` is empty or has
// no (non-empty) translation.
std::string Localize(const Localizer& localize, const std::string& key);

// An entry of an item's menu, or an item's menu form (then `submenu` holds
// its entries when `hasSubmenu`).
struct ToolbarMenuItem {
  std::string title;
  ToolbarAction action = ToolbarAction::kNone;
  bool targetsController = false;
  int tag = 0;
  bool on = false;
  std::string image;
  bool separator = false;
  bool hasSubmenu = false;
  std::vector<ToolbarMenuItem> submenu;
};

struct ToolbarMenu {
  std::string title;
  std::vector<ToolbarMenuItem> items;
};

enum class ToolbarControl { kView, kImageButton, kPopUpButton };

inline constexpr double kPopUpButtonWidth = 38;
inline constexpr double kPopUpButtonHeight = 24;
inline constexpr double kReferenceBoxWidth = 300;
inline constexpr double kZoomWidth = 100;
// How long a press on the Previous, Next, Back and Forward buttons is held
// before their menu opens; the other pop-ups open at once.
inline constexpr double kHeldMenuDelay = 0.6;

struct ResourceToolbarItem {
  std::string identifier;
  std::string label;
  std::string paletteLabel;
  std::string toolTip;
  ToolbarControl control = ToolbarControl::kImageButton;
  // The window's view a view item shows (kPassageTextView …).
  std::string view;
  std::string image;
  // The item's action, or the pop-up button's.
  ToolbarAction action = ToolbarAction::kNone;
  bool targetsController = false;
  // Fixed size; a height of 0 is the view's own height.
  double width = 0;
  double height = 0;
  // A pop-up button's menu and how long a press waits before it opens.
  ToolbarMenu menu;
  double menuDelay = 0;
  std::optional<ToolbarMenuItem> menuForm;
};

// What building the items reads from the window.
struct ToolbarItemSource {
  Localizer localize;
  // The active index menu, as the active index fills it.
  MenuEntries activeIndexEntries;
  // The navigation units, as the resource's metadata gives them.
  MenuEntries navigationEntries;
};

// The item for `identifier`; none for an identifier not of the toolbar
// (the stem included).
std::optional<ResourceToolbarItem> MakeResourceToolbarItem(const std::string& identifier,
                                                           const ToolbarItemSource& source);

// The toolbar's lists; the combo form has the reference locations after Go.
std::vector<std::string> DefaultToolbarItemIdentifiers(bool useComboBox);
std::vector<std::string> AllowedToolbarItemIdentifiers();

// "com.kardo.vestamar.restoolbar_<n>" with a process-wide counter from 0,
// one more on each call.
std::string NextResourceToolbarIdentifier();

// The zoom item's text-only entries: "Automatic" (0), then percentages.
std::vector<ToolbarMenuItem> ZoomMenuItems();

// What validation reads of the window, and what it answers for an item.
struct ToolbarValidationState {
  bool isReferenceTarget = false;
  // A page stands in for the text: nothing of the toolbar applies.
  bool substituteShown = false;
};

struct ToolbarItemValidation {
  bool enabled = false;
  // The image the item (and its menu form) shows now; "" leaves it.
  std::string image;
};

ToolbarItemValidation ValidateResourceToolbarItem(const std::string& identifier, const ToolbarValidationState& state);

inline constexpr const char* kRefTargetOnImage = "ToolbarReferenceTarget_On.png";
inline constexpr const char* kRefTargetOffImage = "ToolbarReferenceTarget_Off.png";

// The toolbar's item list as the reference box swap edits it.
class ToolbarItemList {
 public:
  virtual ~ToolbarItemList() = default;
  virtual void removeItemAt(std::size_t index) = 0;
  virtual void insertItemAt(const std::string& identifier, std::size_t index) = 0;
};

// Keeps the first item in step with `useComboBox`: the combo form puts the
// combo box at 0 and the reference locations at 2, the text form the text
// box at 0. Answers whether it swapped (the caller then follows the place).
bool SwapReferenceBox(bool useComboBox, bool& comboBoxVisible, ToolbarItemList& items);

}  // namespace reswindow
