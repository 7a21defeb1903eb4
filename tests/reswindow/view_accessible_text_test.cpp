// The KJV excerpt's window as a screen reader reads it, headless on the fake
// toolkit: the shown text, the caret after a jump, the caret and selection
// set from outside, where characters are drawn and the character at a
// point, and the text built again after the window moves to other text.
#include <gtest/gtest.h>

#include <string>

#include "controller_fixture.h"
#include "layout/display/fedit.h"
#include "platform/view/host_view.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "verse_text.h"

namespace {

using reswindow_testing::WithoutVerseNumber;

using reswindow_testing::ControllerFixture;

// The characters [start, end) of UTF-8 text.
std::string Characters(const std::string& text, int start, int end) {
  std::string out;
  int at = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool first = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (first && i > 0) ++at;
    if (at >= end) break;
    if (at >= start) out.push_back(text[i]);
  }
  return out;
}

class ViewAccessibleTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = fixture_.OpenKjv();
    ASSERT_TRUE(window_->isOpen());
    text_ = window_->textView()->hostView().accessibleText();
    ASSERT_NE(text_, nullptr);
  }

  ControllerFixture fixture_;
  std::shared_ptr<reswindow::VResourceController> window_;
  platform::AccessibleText* text_ = nullptr;
};

TEST_F(ViewAccessibleTextTest, TheCaretStandsAtTheVerseAJumpLandsOn) {
  ASSERT_TRUE(window_->goToReference("bible.64.3.16", "", "bible-verse"));
  const std::string& text = text_->text();
  EXPECT_NE(text.find("For God so loved the world"), std::string::npos) << text.substr(0, 400);
  const int caret = text_->caretOffset();
  EXPECT_EQ(WithoutVerseNumber(Characters(text, caret, caret + 40)).rfind("For God so loved", 0), 0u)
      << Characters(text, caret, caret + 40);
  // Another verse: the text is built again where the window loaded another
  // article, and the caret follows.
  ASSERT_TRUE(window_->goToReference("bible.1.1.1", "", "bible-verse"));
  const int genesis = text_->caretOffset();
  EXPECT_EQ(WithoutVerseNumber(Characters(text_->text(), genesis, genesis + 30)).rfind("In the beginning", 0), 0u)
      << Characters(text_->text(), genesis, genesis + 30);
}

TEST_F(ViewAccessibleTextTest, CaretAndSelectionSetFromOutsideReachTheWindow) {
  ASSERT_TRUE(window_->goToReference("bible.64.3.16", "", "bible-verse"));
  const int caret = text_->caretOffset();
  ASSERT_TRUE(text_->setCaretOffset(caret + 4));
  EXPECT_EQ(text_->caretOffset(), caret + 4);
  EXPECT_EQ(text_->selection(), (std::pair<int, int>{caret + 4, caret + 4})) << "no selection";

  ASSERT_TRUE(text_->setSelection(caret + 10, caret + 4));
  EXPECT_EQ(text_->selection(), (std::pair<int, int>{caret + 4, caret + 10}));
  EXPECT_TRUE(window_->textView()->hasSelection());
  EXPECT_EQ(window_->textView()->selectedText(), Characters(text_->text(), caret + 4, caret + 10));

  int length = 0;
  for (const char c : text_->text()) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  EXPECT_FALSE(text_->setCaretOffset(-1));
  EXPECT_FALSE(text_->setCaretOffset(length + 1));
  EXPECT_FALSE(text_->setSelection(0, length + 1));
}

TEST_F(ViewAccessibleTextTest, ACharactersBoxLeadsBackToIt) {
  ASSERT_TRUE(window_->goToReference("bible.64.3.16", "", "bible-verse"));
  const int caret = text_->caretOffset();
  for (const int offset : {caret, caret + 1, caret + 8}) {
    SCOPED_TRACE(offset);
    const platform::ViewRect box = text_->characterExtents(offset);
    ASSERT_GT(box.width, 0);
    ASSERT_GT(box.height, 0);
    EXPECT_EQ(text_->offsetAtPoint({box.x + box.width / 2, box.y + box.height / 2}), offset);
    const auto [first, end] = text_->lineAt(offset);
    EXPECT_LE(first, offset);
    EXPECT_GT(end, offset);
  }
  EXPECT_EQ(text_->offsetAtPoint({-50, -50}), -1) << "outside the text";
  EXPECT_EQ(text_->characterExtents(-1).width, 0);
}

}  // namespace
