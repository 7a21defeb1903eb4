// The resource window's toolbar as data: which identifiers make items, the
// default and allowed lists, the toolbars' own identifiers, the texts with
// and without a translation, the menus of the items and their menu forms,
// validation, and the swap between the two forms of the reference box.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "reswindow/resource_toolbar.h"

namespace resource_toolbar_test {
namespace {

using reswindow::MakeResourceToolbarItem;
using reswindow::ResourceToolbarItem;
using reswindow::ToolbarAction;
using reswindow::ToolbarControl;
using reswindow::ToolbarItemSource;
using reswindow::ToolbarMenuItem;
namespace id = reswindow::toolbar_item;

// Unwraps the optional so the tests below can read fields directly. The check is an EXPECT, not an
// ASSERT, because ASSERT only works in a function returning void. The default source stands for a
// window with no translation, no navigation units and no active indexes.
ResourceToolbarItem Item(const std::string& identifier, const ToolbarItemSource& source = {}) {
  std::optional<ResourceToolbarItem> item = MakeResourceToolbarItem(identifier, source);
  EXPECT_TRUE(item.has_value()) << identifier;
  // A refused identifier yields a default-built item, so the caller's checks go on and fail one by
  // one instead of reading an empty optional.
  return item.value_or(ResourceToolbarItem{});
}

// A separator is written as "-" whatever its title holds, so one vector comparison checks texts,
// order and the place of the separators together.
std::vector<std::string> Titles(const std::vector<ToolbarMenuItem>& entries) {
  std::vector<std::string> titles;
  for (const ToolbarMenuItem& entry : entries) titles.push_back(entry.separator ? "-" : entry.title);
  return titles;
}

// Separators keep their place here too, so index i in this list and in Titles means the same
// entry.
std::vector<int> Tags(const std::vector<ToolbarMenuItem>& entries) {
  std::vector<int> tags;
  for (const ToolbarMenuItem& entry : entries) tags.push_back(entry.tag);
  return tags;
}

TEST(ResourceToolbar, OnlyTheToolbarsIdentifiersMakeItems) {
  // Near misses as well as plain strangers: the bare prefix, a capital letter and a trailing blank
  // are each refused, so the lookup must compare whole identifiers exactly. The toolbar's own
  // identifier, with or without its number, is no item either.
  for (const char* identifier : {"com.kardo.vestamar.restoolbar", "com.kardo.vestamar.restoolbar_0", "",
                                 "com.kardo.vestamar.res.links", "com.kardo.vestamar.res.Textbox",
                                 "com.kardo.vestamar.res.", "NSToolbarFlexibleSpaceItem",
                                 "com.kardo.vestamar.res.textbox "}) {
    SCOPED_TRACE(identifier);
    EXPECT_FALSE(MakeResourceToolbarItem(identifier, {}).has_value());
  }
  // Every identifier either list names (the flexible space aside) makes its
  // own item.
  std::vector<std::string> all = reswindow::AllowedToolbarItemIdentifiers();
  // Go stands in the default lists but not in the allowed one. With it added, the 13 allowed
  // entries become 14 and cover both default lists except the flexible space.
  all.push_back(id::kGo);
  for (const std::string& identifier : all) {
    SCOPED_TRACE(identifier);
    // Comparing the identifier catches two entries mapped to the same item, which a mere check for
    // a value would let through.
    EXPECT_EQ(identifier, Item(identifier).identifier);
  }
}

TEST(ResourceToolbar, ItemLists) {
  // The comparison includes the order, since the list is the layout from left to right. The text
  // form has 12 entries.
  EXPECT_EQ((std::vector<std::string>{id::kTextBox, id::kGo, id::kActiveIndex, id::kRefTarget, id::kLinks,
                                      id::kPrevious, id::kNext, id::kBack, id::kForward, id::kToggleContents,
                                      id::kFlexibleSpace, id::kZoom}),
            reswindow::DefaultToolbarItemIdentifiers(false));
  // The combo form differs in two places only: the combo box takes the text box's place at index
  // 0, and the reference locations come in at index 2, right after Go. That makes 13 entries, and
  // the swap test at the end relies on exactly this difference.
  EXPECT_EQ((std::vector<std::string>{id::kComboBox, id::kGo, id::kRefLocations, id::kActiveIndex, id::kRefTarget,
                                      id::kLinks, id::kPrevious, id::kNext, id::kBack, id::kForward,
                                      id::kToggleContents, id::kFlexibleSpace, id::kZoom}),
            reswindow::DefaultToolbarItemIdentifiers(true));
  // The allowed list: no Go and no flexible space, the locator only here.
  EXPECT_EQ((std::vector<std::string>{id::kTextBox, id::kActiveIndex, id::kRefTarget, id::kLinks, id::kPrevious,
                                      id::kNext, id::kBack, id::kForward, id::kToggleContents, id::kToggleLocator,
                                      id::kZoom, id::kRefLocations, id::kComboBox}),
            reswindow::AllowedToolbarItemIdentifiers());
}

TEST(ResourceToolbar, TwoWindowsToolbarsDifferByTheTrailingNumber) {
  const std::string first = reswindow::NextResourceToolbarIdentifier();
  const std::string second = reswindow::NextResourceToolbarIdentifier();
  const std::string stem = "com.kardo.vestamar.restoolbar_";
  // These two must be ASSERTs: substr throws when its start lies beyond the end of the string, so
  // the numbers may only be cut out once the stem is known to be there.
  ASSERT_EQ(stem, first.substr(0, stem.size()));
  ASSERT_EQ(stem, second.substr(0, stem.size()));
  // Only the step of one is checked, not the numbers themselves, so the result does not depend on
  // how many identifiers were drawn earlier in the same process.
  EXPECT_EQ(std::stoi(first.substr(stem.size())) + 1, std::stoi(second.substr(stem.size())));
}

// Label, tooltip, control, image, action and size of every item, without a
// translation: the keys themselves.
TEST(ResourceToolbar, TheItemsWithoutTranslation) {
  // One row of expected values per item. An empty string or a zero means the item leaves that
  // property unset, and such values are compared like the others.
  struct Case {
    const char* identifier;
    const char* label;
    // Empty for the three view items; for the rest it equals the label, except that Back and
    // Forward add their key shortcut.
    const char* toolTip;
    ToolbarControl control;
    const char* image;
    ToolbarAction action;
    // Pop-ups are 38 by 24, views give a width only, and plain image buttons leave both sizes at
    // 0.
    double width;
    double height;
    // Only Previous, Next, Back and Forward have a delay, 0.6. The comparison below is exact, so a
    // delay reached by arithmetic could miss it by a rounding error.
    double menuDelay;
    // Names the view an item hosts, so it is filled only in rows whose control is kView.
    const char* view;
  };
  constexpr ToolbarControl kView = ToolbarControl::kView;
  constexpr ToolbarControl kButton = ToolbarControl::kImageButton;
  constexpr ToolbarControl kPopUp = ToolbarControl::kPopUpButton;
  const Case cases[] = {
      {id::kTextBox, "Passage", "", kView, "", ToolbarAction::kPassageTextModified, 300, 0, 0, "passageText1"},
      {id::kComboBox, "Passage", "", kView, "", ToolbarAction::kPassageTextModified, 300, 0, 0, "passageCombo"},
      {id::kActiveIndex, "Active Index", "Active Index", kPopUp, "ToolbarActiveIndex.png", ToolbarAction::kNone, 38,
       24, 0, ""},
      {id::kRefTarget, "Set Reference Target", "Set Reference Target", kButton, "ToolbarReferenceTarget_Off.png",
       ToolbarAction::kToggleRefTarget, 0, 0, 0, ""},
      {id::kGo, "Go", "Go", kButton, "ToolbarGo.png", ToolbarAction::kGo, 0, 0, 0, ""},
      {id::kRefLocations, "Reference Locations", "Reference Locations", kPopUp, "ToolbarReferenceLocations.png",
       ToolbarAction::kNone, 38, 24, 0, ""},
      {id::kLinks, "Set Link", "Set Link", kPopUp, "ToolbarWindowLink_Off.png", ToolbarAction::kSetLink, 38, 24, 0,
       ""},
      // No navigation units given: no "Article", so no action.
      {id::kPrevious, "Previous", "Previous", kPopUp, "ToolbarPrevious.png", ToolbarAction::kNone, 38, 24, 0.6, ""},
      {id::kNext, "Next", "Next", kPopUp, "ToolbarNext.png", ToolbarAction::kNone, 38, 24, 0.6, ""},
      {id::kBack, "Back", "Back (\u2318[)", kPopUp, "ToolbarBack.png", ToolbarAction::kBack, 38, 24, 0.6, ""},
      {id::kForward, "Forward", "Forward (\u2318])", kPopUp, "ToolbarForward.png", ToolbarAction::kForward, 38, 24,
       0.6, ""},
      {id::kToggleContents, "Toggle Contents Pane", "Toggle Contents Pane", kButton,
       "ToolbarToggleContentsPane_L.png", ToolbarAction::kToggleContentPane, 0, 0, 0, ""},
      {id::kZoom, "Zoom", "", kView, "", ToolbarAction::kSetScale, 100, 0, 0, "zoomMenu"},
      {id::kToggleLocator, "Toggle Locator Pane", "Toggle Locator Pane", kButton, "object", ToolbarAction::kDummy, 0,
       0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    const ResourceToolbarItem item = Item(c.identifier);
    EXPECT_EQ(c.label, item.label);
    EXPECT_EQ(c.label, item.paletteLabel);
    // The command key is filled in even without a translation: the key "Back (%C[)" serves as the
    // text, and its %C still becomes the U+2318 sign.
    EXPECT_EQ(c.toolTip, item.toolTip);
    EXPECT_EQ(c.control, item.control);
    EXPECT_EQ(c.image, item.image);
    EXPECT_EQ(c.action, item.action);
    EXPECT_EQ(c.width, item.width);
    EXPECT_EQ(c.height, item.height);
    EXPECT_EQ(c.menuDelay, item.menuDelay);
    EXPECT_EQ(c.view, item.view);
    // Pop-ups with their own action send it to the controller; so do
    // buttons and the views.
    if (c.action != ToolbarAction::kNone) {
      // The check goes one way. Rows with kNone, such as the active index pop-up, say nothing here
      // about their target.
      EXPECT_TRUE(item.targetsController);
    }
    // Menu forms carry the item's label; four items have none.
    const bool noForm = c.identifier == std::string(id::kTextBox) || c.identifier == std::string(id::kComboBox) ||
                        c.identifier == std::string(id::kGo) || c.identifier == std::string(id::kToggleLocator);
    // Checks both directions: a form on one of the four fails just as a missing form elsewhere
    // does. The identifiers are compared through std::string because == on two C strings would
    // compare addresses. A failure ends the whole test, so later rows are not run.
    ASSERT_EQ(noForm, !item.menuForm.has_value());
    if (item.menuForm) {
      EXPECT_EQ(c.label, item.menuForm->title);
    }
  }
}

TEST(ResourceToolbar, TranslatedTextsAndTheCommandKeyInTheTooltips) {
  const std::map<std::string, std::string> french{
      {"Back", "Retour"}, {"Back (%C[)", "Retour (%C[)"}, {"Set Link", "Lier"}, {"Article", "Article FR"}};
  ToolbarItemSource source;
  // Captures the table by reference, so the table must outlive the source; both are locals of this
  // test.
  source.localize = [&french](const std::string& key) {
    const auto found = french.find(key);
    // An empty string is how the callback reports a missing key. The item code then falls back to
    // the key, which the checks on Forward and the reference target below confirm.
    return found == french.end() ? std::string() : found->second;
  };
  const ResourceToolbarItem back = Item(id::kBack, source);
  EXPECT_EQ("Retour", back.label);
  // The placeholder is replaced after the lookup: "Back (%C[)" is looked up with %C still in it,
  // gives "Retour (%C[)", and only then receives the sign. Filling it first would miss the table.
  EXPECT_EQ("Retour (\u2318[)", back.toolTip);
  EXPECT_EQ("Retour", back.menuForm->title);
  const ResourceToolbarItem links = Item(id::kLinks, source);
  EXPECT_EQ("Lier", links.label);
  EXPECT_EQ("Lier", links.toolTip);
  // Keys the table lacks stay themselves; the forward tooltip is filled too.
  EXPECT_EQ("Forward (\u2318])", Item(id::kForward, source).toolTip);
  EXPECT_EQ("Set Reference Target", Item(id::kRefTarget, source).label);
  // The navigation unit to check is the translated "Article".
  source.navigationEntries = {{"Article", 0, false}, {"Article FR", 0, false}};
  const ResourceToolbarItem previous = Item(id::kPrevious, source);
  EXPECT_FALSE(previous.menu.items[0].on);
  EXPECT_TRUE(previous.menu.items[1].on);
  // The button has an action only because the translated unit was found; without a match it would
  // be kNone.
  EXPECT_EQ(ToolbarAction::kSetJumpSettings, previous.action);
}

TEST(ResourceToolbar, NavigationMenusAndTheirArticleUnit) {
  ToolbarItemSource source;
  // Each entry is title, unit and check mark. The chapter arrives checked to show that an existing
  // mark survives, and "Resource" has -1 to show that a unit need not equal its position.
  source.navigationEntries = {{"Article", 0, false}, {"Bible Book", 1, false}, {"Bible Chapter", 2, true},
                              {"Resource", -1, false}};
  for (const bool next : {false, true}) {
    SCOPED_TRACE(next ? "next" : "previous");
    const ResourceToolbarItem item = Item(next ? id::kNext : id::kPrevious, source);
    // The menu's title is the item's identifier, not its visible label.
    EXPECT_EQ(next ? id::kNext : id::kPrevious, item.menu.title);
    EXPECT_EQ((std::vector<std::string>{"Article", "Bible Book", "Bible Chapter", "Resource"}),
              Titles(item.menu.items));
    EXPECT_EQ((std::vector<int>{0, 1, 2, -1}), Tags(item.menu.items));
    // "Article" is checked beside what was checked, and its action is the
    // button's.
    EXPECT_TRUE(item.menu.items[0].on);
    EXPECT_TRUE(item.menu.items[2].on);
    EXPECT_FALSE(item.menu.items[1].on);
    for (const ToolbarMenuItem& entry : item.menu.items) {
      EXPECT_EQ(ToolbarAction::kSetJumpSettings, entry.action);
      EXPECT_TRUE(entry.targetsController);
    }
    // The button's action depends on the "Article" entry being present; the second half of this
    // test removes it and expects kNone.
    EXPECT_EQ(ToolbarAction::kSetJumpSettings, item.action);
    // The menu form: the button's action, the item's image, untargeted
    // copies stepping by their unit.
    const ToolbarMenuItem& form = *item.menuForm;
    EXPECT_EQ(ToolbarAction::kSetJumpSettings, form.action);
    EXPECT_TRUE(form.targetsController);
    EXPECT_EQ(item.image, form.image);
    EXPECT_EQ(Titles(item.menu.items), Titles(form.submenu));
    // The copies are renumbered 9000 plus position, whatever their unit. "Resource" has tag -1 in
    // the button's menu but 9003 here, as the fourth entry.
    EXPECT_EQ((std::vector<int>{9000, 9001, 9002, 9003}), Tags(form.submenu));
    for (std::size_t i = 0; i < form.submenu.size(); ++i) {
      // The same titles act differently in the two menus: in the button's menu an entry sets the
      // jump unit, in the menu form it makes the step itself.
      EXPECT_EQ(next ? ToolbarAction::kNext : ToolbarAction::kPrevious, form.submenu[i].action);
      EXPECT_FALSE(form.submenu[i].targetsController);
      // The marks are copied after "Article" was checked, so the first copy is on although its
      // source entry came in unchecked.
      EXPECT_EQ(item.menu.items[i].on, form.submenu[i].on);
    }
  }
  // Without an "Article" unit nothing is checked and the buttons send
  // nothing.
  source.navigationEntries = {{"Bible Book", 1, false}, {"Resource", -1, false}};
  for (const char* identifier : {id::kPrevious, id::kNext}) {
    SCOPED_TRACE(identifier);
    const ResourceToolbarItem item = Item(identifier, source);
    EXPECT_EQ(ToolbarAction::kNone, item.action);
    EXPECT_EQ(ToolbarAction::kNone, item.menuForm->action);
    for (const ToolbarMenuItem& entry : item.menu.items) EXPECT_FALSE(entry.on);
  }
}

TEST(ResourceToolbar, LinkActiveIndexZoomAndHistoryMenus) {
  ToolbarItemSource source;
  // Each entry is title, tag and check mark. Tags 3 and 5 differ from the positions 0 and 1, so
  // the next checks can tell which of the two a menu uses.
  source.activeIndexEntries = {{"Bible", 3, true}, {"Strong's", 5, false}};
  const ResourceToolbarItem active = Item(id::kActiveIndex, source);
  EXPECT_EQ((std::vector<int>{3, 5}), Tags(active.menu.items));
  EXPECT_EQ(ToolbarAction::kSetActiveIndex, active.menu.items[0].action);
  EXPECT_EQ((std::vector<std::string>{"Bible", "Strong's"}), Titles(active.menuForm->submenu));
  // The button's menu keeps the given tags 3 and 5, while the form counts from 9000 by position,
  // as the navigation menus do.
  EXPECT_EQ((std::vector<int>{9000, 9001}), Tags(active.menuForm->submenu));
  EXPECT_TRUE(active.menuForm->submenu[0].on);
  EXPECT_FALSE(active.menuForm->submenu[1].on);
  EXPECT_EQ("ToolbarActiveIndex.png", active.menuForm->image);

  const ResourceToolbarItem links = Item(id::kLinks);
  EXPECT_EQ((std::vector<std::string>{"Set A", "Set B", "Set C", "No Link", "-", "Clear All Links"}),
            Titles(links.menu.items));
  // Tags cannot tell the sets apart in the button's menu, since all six are 0. Only the menu form
  // below gives them distinct numbers.
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0}), Tags(links.menu.items));
  // Index 3 is "No Link", the state a new item starts in.
  EXPECT_TRUE(links.menu.items[3].on);
  EXPECT_EQ("ToolbarWindowLink_B.png", links.menu.items[1].image);
  EXPECT_EQ("", links.menu.items[5].image);
  EXPECT_EQ((std::vector<std::string>{"Link A", "Link B", "Link C", "No Link", "-", "Clear All Links"}),
            Titles(links.menuForm->submenu));
  // Sets A to C are 1 to 3, "No Link" is 0 and "Clear All Links" is -1. The separator also reads
  // 0, so a tag of 0 alone does not identify "No Link".
  EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 0, -1}), Tags(links.menuForm->submenu));
  for (const ToolbarMenuItem& entry : links.menuForm->submenu)
    if (!entry.separator) {
      EXPECT_EQ(ToolbarAction::kSetLink, entry.action);
    }

  // Zoom: percent tags, "Automatic" 0; the form itself sends nothing.
  const ResourceToolbarItem zoom = Item(id::kZoom);
  EXPECT_EQ(ToolbarAction::kNone, zoom.menuForm->action);
  EXPECT_EQ("", zoom.menuForm->image);
  EXPECT_EQ((std::vector<std::string>{"Automatic", "400%", "300%", "250%", "200%", "175%", "150%", "125%", "100%",
                                      "75%", "50%"}),
            Titles(zoom.menuForm->submenu));
  // The tag is the number in the title, so "175%" gives 175; 0 is free to mean "Automatic" because
  // no zoom step uses it.
  EXPECT_EQ((std::vector<int>{0, 400, 300, 250, 200, 175, 150, 125, 100, 75, 50}), Tags(zoom.menuForm->submenu));
  for (const ToolbarMenuItem& entry : zoom.menuForm->submenu) EXPECT_EQ(ToolbarAction::kSetScale, entry.action);

  // The history and reference locations menus start empty; the reference
  // target's form starts checked.
  for (const char* identifier : {id::kBack, id::kForward, id::kRefLocations}) {
    SCOPED_TRACE(identifier);
    const ResourceToolbarItem item = Item(identifier);
    EXPECT_TRUE(item.menu.items.empty());
    // The flag tells an empty submenu, to be filled later, from a form that has no submenu; the
    // empty list alone would look the same for both.
    EXPECT_TRUE(item.menuForm->hasSubmenu);
    EXPECT_TRUE(item.menuForm->submenu.empty());
  }
  EXPECT_EQ(ToolbarAction::kSelectReferenceLocation, Item(id::kRefLocations).menuForm->action);
  EXPECT_TRUE(Item(id::kRefTarget).menuForm->on);
}

TEST(ResourceToolbar, Validation) {
  // The two flags are the window's state going in; enabled and image are the expected answer. An
  // empty image means the result names none, as for the items other than the reference target.
  struct Case {
    const char* identifier;
    bool referenceTarget;
    bool substitute;
    bool enabled;
    const char* image;
  };
  const Case cases[] = {
      // The link set pop-up is enabled as its menu form is.
      {id::kLinks, false, false, true, ""},
      {id::kToggleLocator, false, false, false, ""},
      {id::kBack, false, false, true, ""},
      {id::kTextBox, false, false, true, ""},
      {id::kRefTarget, false, false, true, "ToolbarReferenceTarget_Off.png"},
      {id::kRefTarget, true, false, true, "ToolbarReferenceTarget_On.png"},
      // A substitute page in place of the text disables every item.
      {id::kGo, false, true, false, ""},
      {id::kLinks, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.identifier) + (c.referenceTarget ? " target" : "") + (c.substitute ? " page" : ""));
    // The braces fill the state by position, reference target first and substitute page second.
    // Both are bool, so swapping them would still compile and give wrong cases.
    const reswindow::ToolbarItemValidation result =
        reswindow::ValidateResourceToolbarItem(c.identifier, {c.referenceTarget, c.substitute});
    EXPECT_EQ(c.enabled, result.enabled);
    EXPECT_EQ(c.image, result.image);
  }
}

// The item list as a plain vector.
class Items final : public reswindow::ToolbarItemList {
 public:
  explicit Items(std::vector<std::string> items) : items_(std::move(items)) {}
  // The index must be below the list's size. The cast is there because iterator offsets are signed
  // while the index is not.
  void removeItemAt(std::size_t index) override { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
  // The index refers to the list as it stands at this call, after any earlier removal. An index
  // equal to the size appends.
  void insertItemAt(const std::string& identifier, std::size_t index) override {
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), identifier);
  }
  // Public so that the test can compare the whole list after a swap.
  std::vector<std::string> items_;
};

TEST(ResourceToolbar, TheReferenceBoxSwapsBetweenItsForms) {
  Items items(reswindow::DefaultToolbarItemIdentifiers(false));
  // Passed to each swap and updated by it, so it must live across the calls; it starts false to
  // match the text form's list above.
  bool comboVisible = false;
  // Asking for the form already shown returns false, meaning nothing was changed.
  EXPECT_FALSE(reswindow::SwapReferenceBox(false, comboVisible, items));
  EXPECT_TRUE(reswindow::SwapReferenceBox(true, comboVisible, items));
  EXPECT_TRUE(comboVisible);
  // The swap gives the combo form's default list.
  EXPECT_EQ(reswindow::DefaultToolbarItemIdentifiers(true), items.items_);
  // A repeated request must not insert the combo box or the reference locations a second time; the
  // final list comparison would show a leftover copy.
  EXPECT_FALSE(reswindow::SwapReferenceBox(true, comboVisible, items));
  EXPECT_TRUE(reswindow::SwapReferenceBox(false, comboVisible, items));
  EXPECT_FALSE(comboVisible);
  // The way back removes the reference locations as well as exchanging the box, taking the list
  // from 13 entries to the original 12 in their original order.
  EXPECT_EQ(reswindow::DefaultToolbarItemIdentifiers(false), items.items_);
}

}  // namespace
}  // namespace resource_toolbar_test
