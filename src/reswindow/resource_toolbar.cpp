/*
 * Describes toolbar items as plain values, each built from its identifier. MakeResourceToolbarItem
 * picks the builder; the builder starts from ImageButton, PopUp or ViewItem, which share Basic,
 * and then adds what is special to the item. Where there is a menu form it is made late, since it
 * takes over the item's label and, for some items, its action and finished menu entries. The
 * default lists and SwapReferenceBox agree on positions: the reference box at 0 and, in the combo
 * form, the reference locations at 2.
 */
#include "reswindow/resource_toolbar.h"

#include <cstddef>
#include <utility>

namespace reswindow {

namespace {

namespace id = toolbar_item;

// Menu form entries that copy a menu carry these tags plus their index.
constexpr int kCopiedEntryTagBase = 9000;
// U+2318, the command key sign, in the history tooltips.
constexpr const char* kCommandKeySign = "\xE2\x8C\x98";

// Fills the one "%C" of a localized format with the command key sign.
std::string FillCommandKey(std::string format) {
  // Runs on the translated text, so a translation may put the sign elsewhere or leave it out;
  // without "%C" the text is returned unchanged.
  const std::size_t at = format.find("%C");
  if (at != std::string::npos) format.replace(at, 2, kCommandKeySign);
  return format;
}

ToolbarMenuItem Entry(std::string title, ToolbarAction action, bool targetsController, int tag = 0, bool on = false,
                      std::string image = {}) {
  ToolbarMenuItem item;
  item.title = std::move(title);
  item.action = action;
  item.targetsController = targetsController;
  item.tag = tag;
  item.on = on;
  item.image = std::move(image);
  return item;
}

ToolbarMenuItem Separator() {
  ToolbarMenuItem item;
  item.separator = true;
  return item;
}

// The menu form of an item: titled with its label, sent to the controller.
ToolbarMenuItem MenuForm(const ResourceToolbarItem& item, ToolbarAction action, std::string image) {
  // Reads the label from the item, so the item must have its label before its form is made.
  return Entry(item.label, action, true, 0, false, std::move(image));
}

// The flag is set apart from the entries, so a form whose submenu is still empty is nevertheless
// marked as having one.
void WithSubmenu(ToolbarMenuItem& form, std::vector<ToolbarMenuItem> entries) {
  form.hasSubmenu = true;
  form.submenu = std::move(entries);
}

// Copies of menu entries for a menu form: untargeted, tagged 9000 + index.
std::vector<ToolbarMenuItem> CopiedEntries(const std::vector<ToolbarMenuItem>& entries, ToolbarAction action) {
  std::vector<ToolbarMenuItem> copies;
  copies.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    copies.push_back(Entry(entries[i].title, action, false, kCopiedEntryTagBase + static_cast<int>(i), entries[i].on));
  return copies;
}

// Sets what all kinds of item share; the label serves for the palette too. Action, target, image
// and sizes keep their defaults until the caller fills them in.
ResourceToolbarItem Basic(const std::string& identifier, const std::string& label, std::string toolTip,
                          ToolbarControl control) {
  ResourceToolbarItem item;
  item.identifier = identifier;
  item.label = label;
  item.paletteLabel = label;
  item.toolTip = std::move(toolTip);
  item.control = control;
  return item;
}

// The label doubles as the tooltip.
ResourceToolbarItem ImageButton(const std::string& identifier, const std::string& label, std::string image,
                                ToolbarAction action) {
  ResourceToolbarItem item = Basic(identifier, label, label, ToolbarControl::kImageButton);
  item.image = std::move(image);
  item.action = action;
  item.targetsController = true;
  return item;
}

// Leaves the action at kNone and the target off, because not every pop-up has an action of its
// own; a builder that needs them sets them afterwards.
ResourceToolbarItem PopUp(const std::string& identifier, const std::string& label, std::string toolTip,
                          std::string image, double menuDelay) {
  ResourceToolbarItem item = Basic(identifier, label, std::move(toolTip), ToolbarControl::kPopUpButton);
  item.image = std::move(image);
  item.width = kPopUpButtonWidth;
  item.height = kPopUpButtonHeight;
  item.menuDelay = menuDelay;
  return item;
}

// Gives a width only; the height stays 0, which leaves it to the view.
ResourceToolbarItem ViewItem(const std::string& identifier, const std::string& label, std::string toolTip,
                             std::string view, double width, ToolbarAction action) {
  ResourceToolbarItem item = Basic(identifier, label, std::move(toolTip), ToolbarControl::kView);
  item.view = std::move(view);
  item.width = width;
  item.action = action;
  item.targetsController = true;
  return item;
}

// Shared by the text box and the combo box, which differ in identifier and view alone.
ResourceToolbarItem ReferenceBoxItem(const std::string& identifier, const Localizer& localize, const char* view) {
  return ViewItem(identifier, Localize(localize, "Passage"), "", view, kReferenceBoxWidth,
                  ToolbarAction::kPassageTextModified);
}

ResourceToolbarItem ActiveIndexItem(const ToolbarItemSource& source) {
  const std::string label = Localize(source.localize, "Active Index");
  ResourceToolbarItem item = PopUp(id::kActiveIndex, label, label, "ToolbarActiveIndex.png", 0);
  item.targetsController = true;
  // Here the entries keep their own tags and are sent to the controller. The button itself gets no
  // action, so a choice is made through its menu.
  for (const MenuEntry& entry : source.activeIndexEntries)
    item.menu.items.push_back(Entry(entry.title, ToolbarAction::kSetActiveIndex, true, entry.tag, entry.on));
  ToolbarMenuItem form = MenuForm(item, ToolbarAction::kSetActiveIndex, "ToolbarActiveIndex.png");
  // Copied from the finished menu, so both lists have the same order and check marks, and a form
  // entry's tag minus 9000 is its index in the pop-up's menu.
  WithSubmenu(form, CopiedEntries(item.menu.items, ToolbarAction::kSetActiveIndex));
  item.menuForm = std::move(form);
  return item;
}

ResourceToolbarItem RefTargetItem(const Localizer& localize) {
  ResourceToolbarItem item = ImageButton(id::kRefTarget, Localize(localize, "Set Reference Target"),
                                         kRefTargetOffImage, ToolbarAction::kToggleRefTarget);
  ToolbarMenuItem form = MenuForm(item, ToolbarAction::kToggleRefTarget, kRefTargetOffImage);
  form.on = true;
  item.menuForm = std::move(form);
  return item;
}

ResourceToolbarItem GoItem(const Localizer& localize) {
  return ImageButton(id::kGo, Localize(localize, "Go"), "ToolbarGo.png", ToolbarAction::kGo);
}

ResourceToolbarItem RefLocationsItem(const Localizer& localize) {
  const std::string label = Localize(localize, "Reference Locations");
  ResourceToolbarItem item = PopUp(id::kRefLocations, label, label, "ToolbarReferenceLocations.png", 0);
  ToolbarMenuItem form = MenuForm(item, ToolbarAction::kSelectReferenceLocation, "ToolbarReferenceLocations.png");
  // Starts empty, as does the pop-up's own menu: no locations are known from the source at this
  // point.
  WithSubmenu(form, {});
  item.menuForm = std::move(form);
  return item;
}

ResourceToolbarItem LinksItem(const Localizer& localize) {
  const std::string label = Localize(localize, "Set Link");
  ResourceToolbarItem item = PopUp(id::kLinks, label, label, "ToolbarWindowLink_Off.png", 0);
  item.action = ToolbarAction::kSetLink;
  item.targetsController = true;
  constexpr ToolbarAction kLink = ToolbarAction::kSetLink;
  // These entries all carry tag 0 and differ by title and image. The menu form's entries below
  // have no images and carry distinct tags instead: 1 to 3 for the sets, 0 for no link and -1 for
  // clearing all.
  item.menu.items = {Entry("Set A", kLink, true, 0, false, "ToolbarWindowLink_A.png"),
                     Entry("Set B", kLink, true, 0, false, "ToolbarWindowLink_B.png"),
                     Entry("Set C", kLink, true, 0, false, "ToolbarWindowLink_C.png"),
                     Entry("No Link", kLink, true, 0, true, "ToolbarWindowLink_Off.png"),
                     Separator(),
                     Entry("Clear All Links", kLink, true)};
  ToolbarMenuItem form = MenuForm(item, kLink, "ToolbarWindowLink_Off.png");
  WithSubmenu(form, {Entry("Link A", kLink, false, 1), Entry("Link B", kLink, false, 2),
                     Entry("Link C", kLink, false, 3), Entry("No Link", kLink, false, 0), Separator(),
                     Entry("Clear All Links", kLink, false, -1)});
  item.menuForm = std::move(form);
  return item;
}

// Previous or Next: its own navigation menu; the "Article" unit is checked
// and its action is the button's.
ResourceToolbarItem NavigationItem(const std::string& identifier, const ToolbarItemSource& source, bool next) {
  const std::string label = Localize(source.localize, next ? "Next" : "Previous");
  // Not const, since it is used twice: copied into the pop-up, then moved into the menu form.
  std::string image = next ? "ToolbarNext.png" : "ToolbarPrevious.png";
  ResourceToolbarItem item = PopUp(identifier, label, label, image, kHeldMenuDelay);
  item.targetsController = true;
  item.menu.title = identifier;
  // Compared with the entry titles below, so the unit is recognised only if its title was
  // translated to the same word.
  const std::string article = Localize(source.localize, "Article");
  for (const MenuEntry& entry : source.navigationEntries) {
    ToolbarMenuItem unit = Entry(entry.title, ToolbarAction::kSetJumpSettings, true, entry.tag, entry.on);
    if (unit.title == article) {
      // Checked whatever the source says, while the other units keep the state they came with. If
      // no title matches, the button's action stays kNone, and the form's with it.
      unit.on = true;
      item.action = unit.action;
    }
    item.menu.items.push_back(std::move(unit));
  }
  // Has to follow the loop, which may have set the item's action.
  ToolbarMenuItem form = MenuForm(item, item.action, std::move(image));
  // The copies send Next or Previous themselves, whereas the pop-up's own entries send the jump
  // setting. The unit chosen in the form is told by its tag, 9000 plus its index.
  WithSubmenu(form, CopiedEntries(item.menu.items, next ? ToolbarAction::kNext : ToolbarAction::kPrevious));
  item.menuForm = std::move(form);
  return item;
}

// Back or Forward: empty menus that the history fills.
ResourceToolbarItem HistoryItem(const std::string& identifier, const Localizer& localize, bool forward) {
  const std::string label = Localize(localize, forward ? "Forward" : "Back");
  // The whole pattern is the translation key, "%C" included, so it is looked up first and filled
  // afterwards: "Back (%C[)" ends with the key sign followed by "[".
  std::string toolTip = FillCommandKey(Localize(localize, forward ? "Forward (%C])" : "Back (%C[)"));
  std::string image = forward ? "ToolbarForward.png" : "ToolbarBack.png";
  ResourceToolbarItem item = PopUp(identifier, label, std::move(toolTip), image, kHeldMenuDelay);
  item.action = forward ? ToolbarAction::kForward : ToolbarAction::kBack;
  item.targetsController = true;
  ToolbarMenuItem form = MenuForm(item, item.action, std::move(image));
  // Marked as a submenu though still empty, like the button's own menu.
  WithSubmenu(form, {});
  item.menuForm = std::move(form);
  return item;
}

ResourceToolbarItem ToggleContentsItem(const Localizer& localize) {
  ResourceToolbarItem item = ImageButton(id::kToggleContents, Localize(localize, "Toggle Contents Pane"),
                                         "ToolbarToggleContentsPane_L.png", ToolbarAction::kToggleContentPane);
  // Built from the finished item, so the form has the same title, action and image as the button.
  item.menuForm = MenuForm(item, ToolbarAction::kToggleContentPane, "ToolbarToggleContentsPane_L.png");
  return item;
}

ResourceToolbarItem ZoomItem(const Localizer& localize) {
  ResourceToolbarItem item = ViewItem(id::kZoom, Localize(localize, "Zoom"), Localize(localize, ""), kZoomMenuView,
                                      kZoomWidth, ToolbarAction::kSetScale);
  // The form has neither action nor target of its own; the zoom entries in its submenu carry the
  // action.
  ToolbarMenuItem form = Entry(item.label, ToolbarAction::kNone, false);
  WithSubmenu(form, ZoomMenuItems());
  item.menuForm = std::move(form);
  return item;
}

ResourceToolbarItem ToggleLocatorItem(const Localizer& localize) {
  return ImageButton(id::kToggleLocator, Localize(localize, "Toggle Locator Pane"), "object", ToolbarAction::kDummy);
}

}  // namespace

// The colon belongs to the selector name and stands for its one argument. The switch has no
// default, so a compiler can warn when a new action lacks a name; the last return serves values
// outside the enumeration.
const char* ToolbarActionName(ToolbarAction action) {
  switch (action) {
    case ToolbarAction::kNone: return "";
    case ToolbarAction::kPassageTextModified: return "performPassageTextModified:";
    case ToolbarAction::kToggleRefTarget: return "performToggleRefTarget:";
    case ToolbarAction::kGo: return "performGo:";
    case ToolbarAction::kSetLink: return "setLink:";
    case ToolbarAction::kSetActiveIndex: return "performSetActiveIndex:";
    case ToolbarAction::kSelectReferenceLocation: return "performSelectReferenceLocation:";
    case ToolbarAction::kSetJumpSettings: return "setJumpSettings:";
    case ToolbarAction::kPrevious: return "performPrevious:";
    case ToolbarAction::kNext: return "performNext:";
    case ToolbarAction::kBack: return "performBack:";
    case ToolbarAction::kForward: return "performForward:";
    case ToolbarAction::kToggleContentPane: return "toggleContentPane:";
    case ToolbarAction::kSetScale: return "performSetScale:";
    case ToolbarAction::kDummy: return "dummyAction:";
  }
  return "";
}

std::string Localize(const Localizer& localize, const std::string& key) {
  // Calling an empty std::function would throw, so it is tested first.
  if (!localize) return key;
  std::string text = localize(key);
  return text.empty() ? key : text;
}

// The identifiers are compared by content, as one side is a std::string. Navigation and active
// index items get the whole source because they need its menu entries; the others need at most the
// localizer. The flexible space is not known here and gives nothing.
std::optional<ResourceToolbarItem> MakeResourceToolbarItem(const std::string& identifier,
                                                           const ToolbarItemSource& source) {
  const Localizer& localize = source.localize;
  if (identifier == id::kTextBox) return ReferenceBoxItem(identifier, localize, kPassageTextView);
  if (identifier == id::kComboBox) return ReferenceBoxItem(identifier, localize, kPassageComboView);
  if (identifier == id::kActiveIndex) return ActiveIndexItem(source);
  if (identifier == id::kRefTarget) return RefTargetItem(localize);
  if (identifier == id::kGo) return GoItem(localize);
  if (identifier == id::kRefLocations) return RefLocationsItem(localize);
  if (identifier == id::kLinks) return LinksItem(localize);
  if (identifier == id::kPrevious) return NavigationItem(identifier, source, false);
  if (identifier == id::kNext) return NavigationItem(identifier, source, true);
  if (identifier == id::kBack) return HistoryItem(identifier, localize, false);
  if (identifier == id::kForward) return HistoryItem(identifier, localize, true);
  if (identifier == id::kToggleContents) return ToggleContentsItem(localize);
  if (identifier == id::kZoom) return ZoomItem(localize);
  if (identifier == id::kToggleLocator) return ToggleLocatorItem(localize);
  return std::nullopt;
}

// The two lists differ only in the box at 0 and the reference locations at 2. Keep those places in
// step with SwapReferenceBox, which edits by index.
std::vector<std::string> DefaultToolbarItemIdentifiers(bool useComboBox) {
  if (useComboBox)
    return {id::kComboBox, id::kGo,   id::kRefLocations, id::kActiveIndex,    id::kRefTarget,     id::kLinks, id::kPrevious,
            id::kNext,     id::kBack, id::kForward,      id::kToggleContents, id::kFlexibleSpace, id::kZoom};
  return {id::kTextBox, id::kGo,      id::kActiveIndex,    id::kRefTarget,     id::kLinks, id::kPrevious,
          id::kNext,    id::kBack,    id::kForward,        id::kToggleContents, id::kFlexibleSpace, id::kZoom};
}

std::vector<std::string> AllowedToolbarItemIdentifiers() {
  return {id::kTextBox, id::kActiveIndex,    id::kRefTarget,     id::kLinks, id::kPrevious,     id::kNext,
          id::kBack,    id::kForward,        id::kToggleContents, id::kToggleLocator, id::kZoom, id::kRefLocations,
          id::kComboBox};
}

std::string NextResourceToolbarIdentifier() {
  static int counter = 0;
  // The counter is read and then raised, so the first toolbar ends in "_0" and the next in "_1".
  // It has no lock, which fits use from the main thread only.
  return std::string(id::kToolbarStem) + "_" + std::to_string(counter++);
}

std::vector<ToolbarMenuItem> ZoomMenuItems() {
  std::vector<ToolbarMenuItem> entries{Entry("Automatic", ToolbarAction::kSetScale, false, 0)};
  // The tag is the percentage itself, so "150%" carries 150, and 0 is left free for "Automatic".
  // The entries have no target.
  for (const int percent : {400, 300, 250, 200, 175, 150, 125, 100, 75, 50})
    entries.push_back(Entry(std::to_string(percent) + "%", ToolbarAction::kSetScale, false, percent));
  return entries;
}

ToolbarItemValidation ValidateResourceToolbarItem(const std::string& identifier, const ToolbarValidationState& state) {
  ToolbarItemValidation result;
  // The link set pop-up works as its menu form does, so it is enabled like
  // it; the locator's action is answered by nothing.
  result.enabled = !state.substituteShown && identifier != id::kToggleLocator;
  // Other items keep an empty image, which means no change. The reference target gets its image
  // even while disabled, so it still shows the current state.
  if (identifier == id::kRefTarget) result.image = state.isReferenceTarget ? kRefTargetOnImage : kRefTargetOffImage;
  return result;
}

// Edits the list by fixed positions without looking at what is there, so the reference box must be
// at 0 and, in the combo form, the reference locations at 2. The flag records which form is shown
// and is updated only after the edits.
bool SwapReferenceBox(bool useComboBox, bool& comboBoxVisible, ToolbarItemList& items) {
  if (useComboBox && !comboBoxVisible) {
    // With text box, Go, active index: removing 0 leaves Go, active index; the combo box goes in
    // front, and index 2 is then the place right after Go, where the reference locations belong.
    items.removeItemAt(0);
    items.insertItemAt(id::kComboBox, 0);
    items.insertItemAt(id::kRefLocations, 2);
    comboBoxVisible = true;
    return true;
  }
  if (!useComboBox && comboBoxVisible) {
    // The higher index goes first: removing 0 beforehand would move the reference locations to 1,
    // and index 2 would then hit the item behind them.
    items.removeItemAt(2);
    items.removeItemAt(0);
    items.insertItemAt(id::kTextBox, 0);
    comboBoxVisible = false;
    return true;
  }
  // The form already matches, so a repeated call changes nothing.
  return false;
}

}  // namespace reswindow
