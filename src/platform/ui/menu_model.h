// The program's menus as data: one model that every window with a menu bar
// renders (like a single application menu bar), validated through a
// responder chain (menu_validator.h) each time a menu opens and before a key
// equivalent acts. Main thread only.
//
// Entries are found by paths of identifiers, "Edit/Copy" or
// "Window/Links/Link A"; an identifier is also the entry's accessible id.
// Key equivalents are written as on the Command key; the backends put Ctrl
// where the Command key was.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct Menu;

enum class MenuState { kOff, kOn, kMixed };

// Modifiers of a key equivalent.
inline constexpr unsigned kKeyCommand = 1;  // Ctrl here
inline constexpr unsigned kKeyShift = 2;
inline constexpr unsigned kKeyOption = 4;  // Alt here

struct MenuEntry {
  std::string identifier;
  std::string title;
  // The action sent through the responder chain ("copy:"); empty for an
  // entry that only holds a submenu, and for separators.
  std::string action;
  int tag = 0;
  // A key equivalent: a lower-case letter, a digit or a punctuation mark
  // (","), or the name of a key that types nothing ("Left", "F5"); empty
  // for none.
  std::string key;
  unsigned modifiers = kKeyCommand;
  bool separator = false;
  // Set by validation.
  bool enabled = true;
  MenuState state = MenuState::kOff;
  std::shared_ptr<Menu> submenu;
  // What a context menu's entry acts on (the clicked reference, a command);
  // its target reads it.
  std::any refData;

  static MenuEntry item(std::string identifier, std::string title, std::string action, std::string key = {},
                        unsigned modifiers = kKeyCommand, int tag = 0);
  static MenuEntry holder(std::string identifier, std::string title, std::shared_ptr<Menu> submenu);
  static MenuEntry separatorEntry();
};

struct Menu {
  std::string identifier;
  std::string title;
  std::vector<MenuEntry> entries;

  static std::shared_ptr<Menu> make(std::string identifier, std::string title, std::vector<MenuEntry> entries);
  // Null when no entry has the identifier.
  MenuEntry* entry(std::string_view identifier);
};

class MenuModel {
 public:
  MenuModel() = default;
  MenuModel(const MenuModel&) = delete;
  MenuModel& operator=(const MenuModel&) = delete;

  // The bar, left to right.
  std::vector<std::shared_ptr<Menu>> menus;

  // The entry at a path, or null.
  MenuEntry* find(std::string_view path);
  // The menu that holds the entry at a path (for "Edit/Copy", the Edit
  // menu), or null.
  Menu* menuHolding(std::string_view path);
  // The menu at a path: a menu of the bar ("Edit") or an entry's submenu
  // ("Window/Links"); null when there is none.
  Menu* menuAt(std::string_view path);

  // Gives the entry at a path another submenu (null for none) and tells the
  // renderers. False when there is no such entry.
  bool setSubmenu(std::string_view path, std::shared_ptr<Menu> submenu);

  // Entries were added, removed or given other submenus: renderers rebuild.
  // Titles, states and enabling need no call; renderers read them when a
  // menu opens.
  void changed();
  int observe(std::function<void()> observer);
  void unobserve(int token);

 private:
  std::map<int, std::function<void()>> observers_;
  int nextToken_ = 1;
};

}  // namespace platform::ui
