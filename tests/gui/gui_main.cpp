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
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
