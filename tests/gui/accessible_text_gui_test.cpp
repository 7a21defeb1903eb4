// The KJV window as a screen reader reads it, through AT-SPI from another
// process: the engine view is a text whose caret, after a jump to John 3:16,
// stands at the verse, and a caret moved from outside is told of.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/verse_text.h"

namespace {

using reswindow_testing::WithoutVerseNumber;

using namespace std::chrono_literals;
using AccessibleTextGuiTest = vestamar::gui::KjvWindowGuiTest;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(AccessibleTextGuiTest, TheTextViewReadsTheVerseAtTheCaretAndTellsOfCaretMoves) {
  auto controller = OpenKjv(ServicesAt({100, 500, 520, 300}));
  ASSERT_TRUE(controller->isOpen());
  ASSERT_NE(MappedTextView(*controller), nullptr);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  toolkit_->loop().runFor(100ms);

  std::string output;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"text", std::to_string(getpid()), "textView", "4"}, output));
  const std::vector<std::string> lines = Lines(output);
  ASSERT_GE(lines.size(), 5u) << output;
  EXPECT_EQ(lines[0], "text");
  const int caret = std::stoi(lines[1]);
  // The verse's own text, after its number where the resource shows one.
  EXPECT_EQ(WithoutVerseNumber(lines[2]).rfind("For God so loved", 0), 0u) << lines[2];
  EXPECT_NE(lines[3].find("For God so loved the world"), std::string::npos) << "the sentence at the caret: " << lines[3];
  EXPECT_EQ(lines[4], "moved " + std::to_string(caret + 4));
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

// What made GTK complain (each an assertion failure on the terminal, which
// now aborts the run): a screen reader walking the hidden contents outline
// (cell areas of a tree view never realized), navigating (a scroll bar made
// or destroyed while the view drew), and a window made narrower than its
// contents. The run's standard error is checked by run_gui_test.sh.
TEST_F(AccessibleTextGuiTest, WalkingNavigatingAndNarrowingStayQuiet) {
  reswindow::ResourceControllerServices services = ServicesAt({100, 300, 640, 420});
  services.makeContentsPane = reswindow::MakeToolkitContentsPane;
  auto controller = OpenKjv(services);
  controller->setupResource();
  ASSERT_TRUE(controller->isOpen());
  ASSERT_FALSE(controller->contentsShowing()) << "the pane starts hidden";
  ASSERT_NE(MappedTextView(*controller), nullptr);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  toolkit_->loop().runFor(100ms);

  std::string visited;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"walk", std::to_string(getpid()), "resourceWindow"}, visited));
  EXPECT_GT(std::atoi(visited.c_str()), 5) << visited;

  for (const char* reference : {"bible.1.1.1", "bible.64.3.16", "bible.2.20.2", "bible.64.3.17", "bible.1.2.4"}) {
    ASSERT_TRUE(controller->goToReference(reference, "", "bible-verse")) << reference;
    toolkit_->loop().runFor(30ms);
  }
  for (const platform::ViewRect& frame :
       {platform::ViewRect{100, 300, 60, 120}, platform::ViewRect{100, 300, 30, 40}, platform::ViewRect{100, 300, 640, 420}}) {
    controller->window()->setFrame(frame);
    toolkit_->loop().runFor(100ms);
  }
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
