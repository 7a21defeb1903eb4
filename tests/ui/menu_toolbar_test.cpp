// The menu model and its validation through a responder chain, the toolbar
// and the modal session, over the recording backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_validator.h"

namespace {

using namespace platform::ui;

// An Edit menu with Copy (Cmd-C) and Paste, a Window menu with a Links
// holder, and a chain of a window controller over the application delegate.
struct MenuFixture {
  // The validator works on this model and its chain callback holds the fixture's address, so model
  // and targets are declared ahead of it and the fixture must not be moved or copied.
  MenuModel model;
  ActionTarget window;  // first in the chain
  ActionTarget app;
  // Read each time the callback builds the chain, so a test can take the window out after the
  // fixture has been constructed.
  bool windowInChain = true;
  MenuValidator validator{model, [this] {
                            std::vector<MenuTarget*> chain;
                            if (windowInChain) chain.push_back(&window);
                            chain.push_back(&app);
                            return chain;
                          }};
  std::vector<std::string> acted;

  MenuFixture() {
    model.menus.push_back(Menu::make("Edit", "Edit",
                                     {MenuEntry::item("Copy", "Copy", "copy:", "c"),
                                      MenuEntry::item("Paste", "Paste", "paste:", "v"), MenuEntry::separatorEntry(),
                                      MenuEntry::item("Find", "Find", "openSearch:", "f", kKeyCommand | kKeyShift)}));
    // Bookmark1 starts without a title and with tag 1; a validation handler fills in the title
    // from the tag.
    model.menus.push_back(Menu::make(
        "Window", "Window",
        {MenuEntry::holder("Links", "Links", Menu::make("LinksPlaceholder", "", {MenuEntry::item("None", "None", "")})),
         MenuEntry::item("Bookmark1", "", "bookmarkAction:", "", kKeyCommand, 1)}));
    // Both targets take copy:, so the recorded prefix tells which one acted. openSearch: and
    // bookmarkAction: belong to the delegate alone, and nobody takes paste:.
    window.on("copy:", [this](MenuEntry& e) { acted.push_back("window " + e.identifier); });
    app.on("copy:", [this](MenuEntry& e) { acted.push_back("app " + e.identifier); });
    app.on("openSearch:", [this](MenuEntry& e) { acted.push_back("app " + e.identifier); });
    app.on("bookmarkAction:", [this](MenuEntry& e) { acted.push_back("bookmark " + std::to_string(e.tag)); });
  }
};

TEST(MenuValidatorTest, TheFirstTargetOfTheChainTakesAndValidatesTheAction) {
  struct Case {
    bool windowInChain;
    bool windowAllowsCopy;
    bool enabled;
    std::string actor;
  };
  for (const Case& c : std::vector<Case>{{true, true, true, "window Copy"},
                                         // The window takes the action, so its "no" stands even
                                         // though the delegate would take it too.
                                         {true, false, false, ""},
                                         {false, false, true, "app Copy"}}) {
    MenuFixture f;
    f.windowInChain = c.windowInChain;
    f.window.validate = [&](MenuEntry&) { return c.windowAllowsCopy; };
    // choose validates before it acts: the entry's enabled flag is brought up to date, and a
    // refusal returns false with no handler run.
    EXPECT_EQ(f.validator.choose("Edit/Copy"), c.enabled);
    EXPECT_EQ(f.model.find("Edit/Copy")->enabled, c.enabled);
    EXPECT_EQ(f.acted, c.actor.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.actor});
  }
}

TEST(MenuValidatorTest, AnEntryWithoutTargetIsDisabledAndHoldersAreEnabled) {
  MenuFixture f;
  f.validator.validateAll();
  EXPECT_FALSE(f.model.find("Edit/Paste")->enabled);  // nobody takes paste:
  // A holder has a submenu in place of an action, so the absence of a target does not disable it.
  // The None entry inside is an ordinary item and is disabled for want of one.
  EXPECT_TRUE(f.model.find("Window/Links")->enabled);
  EXPECT_FALSE(f.model.find("Window/Links/None")->enabled);
  EXPECT_FALSE(f.validator.choose("Edit/Paste"));
  EXPECT_TRUE(f.acted.empty());
  // A disabled entry is a normal answer, false; a path that names no entry or no menu is an error
  // and throws.
  EXPECT_THROW(f.validator.choose("Edit/Nothing"), platform::Error);
  EXPECT_THROW(f.validator.choose("Nothing/Copy"), platform::Error);
}

TEST(MenuValidatorTest, ValidationMayRetitleAndTheSenderCarriesTheTag) {
  MenuFixture f;
  // The handler gets the entry itself, not a copy, so a title written here stays in the model. It
  // is called for each entry whose action the delegate takes, hence the test of the action first.
  f.app.validate = [](MenuEntry& e) {
    if (e.action != "bookmarkAction:") return true;
    e.title = "Go To Bookmark " + std::to_string(e.tag);
    return false;
  };
  f.validator.validateMenu(*f.model.menuAt("Window"));
  EXPECT_EQ(f.model.find("Window/Bookmark1")->title, "Go To Bookmark 1");
  EXPECT_FALSE(f.validator.choose("Window/Bookmark1"));
  // With no validate function, having a handler for the action is enough to be enabled. The choice
  // below succeeds although the flag was left false, because choose validates anew.
  f.app.validate = {};
  EXPECT_TRUE(f.validator.choose("Window/Bookmark1"));
  EXPECT_EQ(f.acted, std::vector<std::string>{"bookmark 1"});
}

TEST(MenuValidatorTest, KeyEquivalentsAreValidatedFirstAndMatchTheirModifiers) {
  MenuFixture f;
  // No validation has run before this call, so the key press has to validate Copy on its own. Copy
  // was made without naming modifiers and answers to Command alone.
  EXPECT_TRUE(f.validator.performKeyEquivalent("c", kKeyCommand));
  EXPECT_FALSE(f.validator.performKeyEquivalent("f", kKeyCommand));  // Find wants Shift too
  EXPECT_TRUE(f.validator.performKeyEquivalent("f", kKeyCommand | kKeyShift));
  EXPECT_FALSE(f.validator.performKeyEquivalent("v", kKeyCommand));  // disabled: no target
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(f.acted, (std::vector<std::string>{"window Copy", "app Find"}));
}

TEST(MenuModelTest, SubmenusReplaceAndObserversHearOfIt) {
  MenuFixture f;
  int heard = 0;
  const int token = f.model.observe([&] { ++heard; });
  auto links = Menu::make("LinksA", "", {MenuEntry::item("A", "Link A", "copy:")});
  // The path is made of identifiers, not titles: the new entry is found below as A while its title
  // reads Link A.
  EXPECT_TRUE(f.model.setSubmenu("Window/Links", links));
  EXPECT_TRUE(f.model.setSubmenu("Window/Links", links));  // the same: no news
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(f.model.find("Window/Links/A")->title, "Link A");
  // An unknown path is reported by false here and by nullptr from find, in contrast to the
  // validator's choose, which throws.
  EXPECT_FALSE(f.model.setSubmenu("Window/Nothing", links));
  f.model.unobserve(token);
  // A null submenu empties the holder. This is a real change, so the count staying at 1 shows that
  // unobserve took effect.
  f.model.setSubmenu("Window/Links", nullptr);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(f.model.find("Window/Links/A"), nullptr);
}

TEST(FakeMenuBarTest, TheKeyWindowsMenuBarIsChosenFrom) {
  FakeToolkit toolkit;
  MenuFixture f;
  auto window = toolkit.makeWindow({"window1", "One", {0, 0, 100, 100}});
  // The window exists but has no menu bar yet and is not key, so there is nothing to choose from;
  // the same error returns once the bar is taken away.
  EXPECT_THROW(toolkit.choose("Edit/Copy"), platform::Error);
  // The window is given a plain pointer, so the validator must outlive it or be unset first. Here
  // the fixture is declared before the window and is destroyed after it.
  window->setMenuBar(&f.validator);
  window->makeKeyAndOrderFront();
  EXPECT_TRUE(toolkit.choose("Edit/Copy"));
  EXPECT_TRUE(toolkit.window("window1").pressKeyEquivalent("c", kKeyCommand));
  EXPECT_EQ(f.acted, (std::vector<std::string>{"window Copy", "window Copy"}));
  window->setMenuBar(nullptr);
  EXPECT_THROW(toolkit.choose("Edit/Copy"), platform::Error);
}

TEST(FakeToolbarTest, ItemsAreReadPressedAndValidatedOnIdle) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"window1", "One", {0, 0, 100, 100}});
  FakeToolbar& toolbar = toolkit.window("window1").fakeToolbar();
  int backs = 0;
  int validations = 0;
  bool canGoBack = false;
  // Enabling is decided in this callback from canGoBack, so changing that variable has no effect
  // on the item until the next validation runs.
  toolbar.onValidate = [&](Toolbar& t) {
    ++validations;
    t.setItemEnabled("back", canGoBack);
  };
  ToolbarItem back = ToolbarItem::button("back", "Back", "Back", "back.png", [&] { ++backs; });
  back.holdMenu = [] { return std::vector<MenuItem>{{"h1", "Genesis 1", {}}}; };
  // Setting the items also asks for a validation, which waits for the loop: Back is still enabled
  // until the first turn.
  toolbar.setItems({back, ToolbarItem::separator(),
                    ToolbarItem::custom("referenceItem", "Reference", "", Layout::textField("referenceBox"))});
  // The separator keeps its place in the list and reads as an empty identifier.
  EXPECT_EQ(toolbar.itemIdentifiers(), (std::vector<std::string>{"back", "", "referenceItem"}));
  // The control item's control is one of the window's.
  ASSERT_NE(window->control("referenceBox"), nullptr);
  EXPECT_TRUE(toolbar.isItemEnabled("back"));
  toolkit.fakeLoop().turn();  // idle: validation disables Back
  EXPECT_EQ(validations, 1);
  EXPECT_FALSE(toolbar.isItemEnabled("back"));
  EXPECT_FALSE(toolbar.press("back"));
  // Holding a disabled item opens no menu, even though Back has a holdMenu that would supply one.
  toolbar.hold("back");
  EXPECT_TRUE(toolbar.openMenu().empty());
  canGoBack = true;
  toolbar.setNeedsValidation();
  toolbar.setNeedsValidation();  // coalesced
  toolkit.fakeLoop().turn();
  EXPECT_EQ(validations, 2);
  EXPECT_TRUE(toolbar.press("back"));
  EXPECT_EQ(backs, 1);
  toolbar.hold("back");
  ASSERT_EQ(toolbar.openMenu().size(), 1u);
  EXPECT_EQ(toolbar.openMenuItem(), "back");
  // Pressing an unknown item throws, whereas the label calls below accept one quietly.
  EXPECT_THROW(toolbar.press("forward"), platform::Error);
  // Unknown identifiers change nothing and read empty.
  toolbar.setItemLabel("forward", "x");
  EXPECT_EQ(toolbar.itemLabel("forward"), "");
  // New items drop the old control items' controls.
  toolbar.setItems({back});
  EXPECT_EQ(window->control("referenceBox"), nullptr);
}

TEST(FakeToolbarTest, AValidationPendingWhenTheWindowGoesIsDropped) {
  FakeToolkit toolkit;
  int validations = 0;
  {
    auto window = toolkit.makeWindow({"window1", "One", {0, 0, 100, 100}});
    // The counter lives outside the block, so it can still be read, and could still be raised,
    // after the window is gone.
    window->toolbar()->onValidate = [&](Toolbar&) { ++validations; };
    // Queues a validation that is still waiting when the block ends and destroys the window. The
    // turn afterwards must not call into the destroyed toolbar.
    window->toolbar()->setItems({});
  }
  toolkit.fakeLoop().turn();
  EXPECT_EQ(validations, 0);
}

TEST(FakeModalSessionTest, StopAndAbortEndTheRunWithTheirResponses) {
  // Each pass gets its own toolkit, so no response carries over from stop to abort.
  for (bool stop : {true, false}) {
    FakeToolkit toolkit;
    auto panel = toolkit.makeWindow({"panel", "Progress", {0, 0, 100, 50}});
    auto session = toolkit.beginModalSession(*panel);
    EXPECT_EQ(toolkit.modalWindow(), panel.get());
    // Beginning the session makes the panel key; the test never orders it front itself.
    EXPECT_TRUE(panel->isKey());
    EXPECT_EQ(session->runOnce(), ModalSession::kContinues);
    // Posted and not called directly, so the answer arrives while runOnce turns the loop, and that
    // same call has to return it.
    toolkit.fakeLoop().post([&] { stop ? toolkit.stopModal() : toolkit.abortModal(); });
    EXPECT_EQ(session->runOnce(), stop ? ModalSession::kStopped : ModalSession::kAborted);
    session->abort();  // too late: the first answer stands
    EXPECT_EQ(session->runOnce(), stop ? ModalSession::kStopped : ModalSession::kAborted);
    // The toolkit's modal state lasts as long as the session object, not just until the stop. Once
    // it is gone there is no modal window, and stopModal returns false as it has nothing to end.
    session.reset();
    EXPECT_EQ(toolkit.modalWindow(), nullptr);
    EXPECT_FALSE(toolkit.stopModal());
  }
}

}  // namespace
