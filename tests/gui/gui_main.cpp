// The GUI tests' program. The second process some of them need is
// gui_helper (helper/gui_helper_main.cpp).
//
// Without a display or a session bus no case can run: the program then fails
// with one line instead of letting every case skip, and a case that skips
// anyway fails the run, so a report of GUI tests passed means they ran.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "gui/gui_helpers.h"
#include "platform/ui/gtk/gtk_toolkit.h"

namespace {

// Prints the counts of cases run, passed and skipped when the program ends.
class Counts : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    std::printf("gui_tests: %d cases run, %d passed, %d skipped\n", unit.test_to_run_count(),
                unit.successful_test_count(), unit.skipped_test_count());
    std::fflush(stdout);
  }
};

// Each test starts with this process's user time caught up with the server's
// (see CatchUpUserTime): a window it presents takes the focus whatever the
// test before it left.
class FreshUserTime : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { vestamar::gui::CatchUpUserTime(); }
};

// One line naming what is missing, or empty when everything is there.
std::string missingEnvironment() {
  const char* display = g_getenv("DISPLAY");
  if (!platform::ui::initializeGtk())
    return std::string("no display (DISPLAY=") + (display != nullptr ? display : "unset") +
           "); run through tests/gui/run_gui_test.sh, or leave the GUI tests out with ctest -LE gui";
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
    return "no session bus (DBUS_SESSION_BUS_ADDRESS unset); run through tests/gui/run_gui_test.sh";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // gdk_test_simulate_* sends core X events, which GDK reads only with its
  // core device manager (XInput 2 would ignore them). GDK chooses the manager
  // once, when the display is opened, so the choice is made here, before
  // anything opens it.
  g_setenv("GDK_CORE_DEVICE_EVENTS", "1", TRUE);
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) {
    if (const std::string missing = missingEnvironment(); !missing.empty()) {
      std::fprintf(stderr, "gui_tests: %s\n", missing.c_str());
      return 1;
    }
  }
  ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  unit.listeners().Append(new Counts);
  unit.listeners().Append(new FreshUserTime);
  const int status = RUN_ALL_TESTS();
  if (status == 0 && unit.skipped_test_count() > 0) {
    std::fprintf(stderr, "gui_tests: %d cases skipped; GUI tests must run, not skip\n", unit.skipped_test_count());
    return 1;
  }
  return status;
}
