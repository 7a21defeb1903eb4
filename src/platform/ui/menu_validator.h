// Sends menu actions through a responder chain and validates menu entries on
// the way: the first target of the chain that takes an entry's action is its
// target; an entry with no target is disabled. The chain is the key window's
// (first responder, controller, delegate) followed by the application's
// delegate; the program supplies it.
//
//   ActionTarget app;
//   app.on("openAboutWindow:", [&](MenuEntry&) { about.show(); });
//   MenuValidator validator(model, [&] { return std::vector<MenuTarget*>{&app}; });
//   validator.choose("Help/About");  // validates the menu, then acts
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/menu_model.h"

namespace platform::ui {

class MenuTarget {
 public:
  virtual ~MenuTarget() = default;
  virtual bool respondsToAction(std::string_view action) const = 0;
  // Asked only of the target that takes the entry's action; may change the
  // entry's title and state. Answers whether the entry is enabled.
  virtual bool validateMenuEntry(MenuEntry& entry) {
    (void)entry;
    return true;
  }
  virtual void performAction(std::string_view action, MenuEntry& sender) = 0;
};

// A target over a table of actions, for controllers that are not targets
// themselves.
class ActionTarget : public MenuTarget {
 public:
  void on(std::string action, std::function<void(MenuEntry&)> perform);
  bool respondsToAction(std::string_view action) const override;
  bool validateMenuEntry(MenuEntry& entry) override { return validate ? validate(entry) : true; }
  void performAction(std::string_view action, MenuEntry& sender) override;

  std::function<bool(MenuEntry&)> validate;  // empty: every entry enabled

 private:
  std::map<std::string, std::function<void(MenuEntry&)>, std::less<>> actions_;
};

class MenuValidator {
 public:
  using Chain = std::function<std::vector<MenuTarget*>()>;
  MenuValidator(MenuModel& model, Chain chain) : model_(model), chain_(std::move(chain)) {}

  MenuModel& model() { return model_; }
  // The first target of the chain that takes the action; null for none.
  MenuTarget* targetFor(std::string_view action) const;

  // Sets the entry's enabled flag and answers it. An entry without action is
  // enabled when it holds a submenu; separators are not.
  bool validate(MenuEntry& entry) const;
  // The entries of one menu, as when it opens (submenus open on their own).
  void validateMenu(Menu& menu) const;
  // Every menu of the bar and their submenus, each once.
  void validateAll() const;

  // Validates the entry, then sends its action when it is enabled. Answers
  // whether the action was sent.
  bool perform(MenuEntry& entry) const;
  // The user chooses the entry at a path: its menu opens (and is
  // validated), then the entry acts when enabled. Throws platform::Error
  // when there is no such entry.
  bool choose(std::string_view path) const;
  // A key equivalent typed in the key window: the first entry with it
  // (menus in bar order, submenus depth first), validated first. Answers
  // whether an action was sent; false lets the key go to the window.
  bool performKeyEquivalent(std::string_view key, unsigned modifiers) const;

 private:
  MenuModel& model_;
  Chain chain_;
};

}  // namespace platform::ui
