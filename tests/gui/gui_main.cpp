// The GUI tests' program. Besides running the tests, it is the second process
// some of them need ("--gui-helper <mode> ..."): another GTK client reading
// the clipboard, or a second instance of an application handing over a URL.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/gui_helpers.h"

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--gui-helper") == 0) return vestamar::gui::RunHelper(argc - 2, argv + 2);
  // gdk_test_simulate_* sends core X events, which GDK reads only with its
  // core device manager (XInput 2 would ignore them). GDK chooses the manager
  // once, when the first test opens the display, so the choice is made here,
  // before any test runs, and holds whatever order the tests run in.
  g_setenv("GDK_CORE_DEVICE_EVENTS", "1", TRUE);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
