// A menu as the window's navigation code fills it: titles, tags and the on
// state, in order. The controller shows them in the toolkit's menus; tests
// read them as they are.
#pragma once

#include <string>
#include <vector>

namespace reswindow {

struct MenuEntry {
  std::string title;
  int tag = 0;
  bool on = false;
  bool operator==(const MenuEntry&) const = default;
};

using MenuEntries = std::vector<MenuEntry>;

}  // namespace reswindow
