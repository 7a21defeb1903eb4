// The GUI tests' second process: another AT-SPI client that reads and drives
// the program under test, another GTK client reading the clipboard, or a
// second instance of an application handing over a URL
// ("gui_helper <mode> ..."). A program of its own, kept small, because a test
// asks it something many times and each answer waits for it to start.
#include "gui/gui_helpers.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  return vestamar::gui::RunHelper(argc - 1, argv + 1);
}
