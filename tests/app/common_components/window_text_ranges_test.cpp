// The text ranges of an open KJV window as pages use them (the view's
// "TextRanges"), on the recording toolkit: ranges from the selection and the
// window's place, ranges selected in the window, and a window without its
// engine window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "program_fixture.h"
#include "reswindow/control_text_ranges.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "reswindow/textrange/window_text_range.h"

namespace program_testing {
namespace {

// Counts occurrences, not lines: two in one line give 2. The search resumes one character after
// each hit, so overlapping hits count as well ("aa" in "aaa" gives 2).
int LinesWith(const std::string& log, const std::string& wanted) {
  int count = 0;
  for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1)) ++count;
  return count;
}

class WindowTextRanges : public ::testing::Test {
 protected:
  // A failed ASSERT here ends only SetUp. Google Test then skips the test body but still runs
  // TearDown, so TearDown has to cope with members that were never filled.
  void SetUp() override {
    // The jump has to come first: the lookup by resource ID below finds the window that this
    // command opened.
    ASSERT_TRUE(frontend::implementation<shell::CommandExecutor>().executeCommandString(
        "jump|res=SAMPLE:KJV|ref=bible.64.3.16"));
    kjv_ = dynamic_cast<reswindow::VResourceController*>(
        program_.windows().resourceControllerForResourceID("SAMPLE:KJV"));
    ASSERT_NE(kjv_, nullptr);
    ASSERT_NE(kjv_->textView(), nullptr);
    page_ = program_.page();
    page_->setGlobal("Window", platform::ScriptValue::hostObject(kjv_->shared_from_this()));
    // Every later Run uses the same script context, so kjv, ranges, windowRanges and verse stay
    // available to the tests. ranges comes from the resource the librarian opens, windowRanges
    // from the open window's view; the tests compare the two. The closing 'ok' gives Run a string
    // to return.
    Run("var kjv = Application.Librarian.OpenResource('SAMPLE:KJV');"
        "var ranges = kjv.TextRanges, windowRanges = Window.View.TextRanges;"
        "var verse = ranges.CreateRangeFromReference('bible.64.3.16'); 'ok'");
  }
  void TearDown() override {
    // page_ is still null when an assertion ended SetUp before the page was made.
    if (page_) page_->setGlobal("Application", platform::ScriptValue::null());
  }

  // The script's value as text; a failure fails the test.
  std::string Run(const std::string& script) {
    const auto result = page_->evaluate(script, "window_text_ranges.js");
    if (result.failed()) {
      // ADD_FAILURE is used because ASSERT macros need a void function. The test carries on with
      // an empty string, so a comparison after it may fail too.
      ADD_FAILURE() << script << ": " << result.failure().message;
      return {};
    }
    return result.value().asString();
  }

  ResourceDisplay& Display() { return *kjv_->textView()->kardoResourceDisplay(); }

  // Selects a saved range or position in the window through its display.
  void SelectInWindow(const std::string& saved) {
    // The ASSERTs in this helper return only from the helper, not from the test that called it.
    // Callers therefore check the window's selection themselves afterwards.
    std::unique_ptr<::WindowTextRange> range = Display().CreateWindowTextRange();
    ASSERT_NE(range, nullptr);
    // The wide string is a named variable so that the buffer behind c_str() lives through the call
    // below.
    const unicode::ustring wide = UTF8ToUString(saved.data(), saved.size());
    ASSERT_TRUE(range->SetFromString(wide.c_str())) << saved;
    ASSERT_EQ(0, range->SelectInWindow());
  }

  // The window display's text of a saved range in a format.
  std::string DisplayText(const std::string& saved, const char16_t* format) {
    std::unique_ptr<::WindowTextRange> range = Display().CreateWindowTextRange();
    const unicode::ustring wide = UTF8ToUString(saved.data(), saved.size());
    EXPECT_TRUE(range->SetFromString(wide.c_str())) << saved;
    WideStrArrayHolder text;
    // A result of 0 means success. The text is converted to UTF-8 before the holder goes out of
    // scope.
    EXPECT_EQ(0, Display().GetText(range.get(), format, text.receive()));
    return UnicodeRangeToUTF8(text.view());
  }

  // Members are destroyed in reverse order, so the page goes before the program that made it. The
  // log capture starts after the program is constructed, and therefore covers SetUp and the test
  // but not that construction.
  ProgramInProcess program_;
  vestamar::test::CapturedLog log_{1, vestamar::test::CapturedLog::StandardError::kSwallow};
  reswindow::VResourceController* kjv_ = nullptr;
  std::unique_ptr<platform::ScriptContext> page_;
};

TEST_F(WindowTextRanges, AVersesTextIsTheWindowsTextInEveryFormat) {
  // The saved string carries the page's range over to the window's display, which rebuilds its own
  // range from it.
  const std::string saved = Run("ranges.SaveRangeToString(verse)");
  for (const char16_t* format : {u"plain", u"plain-lang", u"html-fragment", u"rich-text|fields=yes|refs=yes"}) {
    const std::string name = UnicodeRangeToUTF8(std::u16string_view(format));
    SCOPED_TRACE(name);
    const std::string pageText = Run("verse.Text('" + name + "')");
    // Without this check, two empty texts would pass the comparison below.
    EXPECT_NE(pageText.find("loved"), std::string::npos) << pageText;
    EXPECT_EQ(pageText, DisplayText(saved, format));
  }
}

TEST_F(WindowTextRanges, TheSelectionGivesItsWords) {
  // "God so loved": the verse's second to fourth words, by their elements.
  const std::string saved = Run(
      "var words = verse.Elements, godSoLoved = words.Item(1).Range.Duplicate();"
      "godSoLoved.SetEndPoint(ranges.Constants.rdTextRangeEndToEnd, words.Item(3).Range);"
      "ranges.SaveRangeToString(godSoLoved)");
  SelectInWindow(saved);
  ASSERT_EQ(kjv_->textView()->selectedText(), "God so loved");
  // The script variable selected is reused by the checks that follow.
  EXPECT_EQ(Run("var selected = windowRanges.CreateRangeFromSelection(); selected.Text('plain')"), "God so loved");
  EXPECT_EQ(Run("String(selected.IsEqualTo(godSoLoved))"), "true");
  EXPECT_EQ(Run("String(selected.Parent !== kjv && selected.Parent.ResourceID === 'SAMPLE:KJV')"), "true")
      << "a resource object of its own";
  EXPECT_EQ(Run("windowRanges.ConvertRangeToPosition(selected)"), Run("ranges.ConvertRangeToPosition(godSoLoved)"));
}

TEST_F(WindowTextRanges, WithoutASelectionTheRangeIsTheWindowsPlace) {
  // An empty selection where the window is.
  const std::string place = kjv_->getPosition().value_or("");
  ASSERT_FALSE(place.empty());
  // Replaces the last dotted part with 0: a place "x.12.34" would become "x.12.0". The check above
  // stops the test when the window reports no position, which value_or turns into an empty string.
  SelectInWindow(place.substr(0, place.rfind('.')) + ".0");
  ASSERT_FALSE(kjv_->textView()->hasSelection());
  // The position is read again after selecting, while the check below uses the one read before.
  // Both must equal the same range, so the empty selection may not have changed the window's
  // place.
  EXPECT_EQ(Run("var here = windowRanges.CreateRangeFromSelection();"
                "String(here.IsEqualTo(ranges.CreateRangeFromPosition('" + kjv_->getPosition().value_or("") + "')))"),
            "true");
  EXPECT_EQ(Run("String(windowRanges.CreateRangeFromPosition('" + place + "').IsEqualTo(here))"), "true");
}

TEST_F(WindowTextRanges, SelectRangeSelectsAVerseButNoOtherResourcesRange) {
  const std::string verse17 = Run(
      "var next = ranges.CreateRangeFromReference('bible.64.3.17'); windowRanges.SelectRange(next);"
      "next.Text('plain')");
  ASSERT_NE(verse17.find("For God sent not his Son"), std::string::npos) << verse17;
  EXPECT_EQ(kjv_->textView()->selectedText(), verse17);

  // The WEB's John 3:16: the window keeps its selection.
  Run("windowRanges.SelectRange(Application.Librarian.OpenResource('SAMPLE:WEB').TextRanges"
      ".CreateRangeFromReference('bible.64.3.16')); 'ok'");
  EXPECT_EQ(kjv_->textView()->selectedText(), verse17);
  EXPECT_EQ(LinesWith(log_.text(), "VResourceControlTextRanges cannot select a range of another resource"), 1);
  // Null, by contrast, does throw. If it did not, the script would return 'no error' and the
  // search for the message would fail.
  EXPECT_NE(Run("try { windowRanges.SelectRange(null); 'no error' } catch (e) { String(e) }").find("selectionRange != nil"),
            std::string::npos);
}

TEST_F(WindowTextRanges, AWindowWithoutItsEngineWindowGivesNoRange) {
  // A window made but never opened over a file has no engine window.
  std::shared_ptr<reswindow::ResourceController> made =
      frontend::implementation<reswindow::ResourceWindows>().makeResourceController();
  auto unopened = std::dynamic_pointer_cast<reswindow::VResourceController>(made);
  ASSERT_NE(unopened, nullptr);
  unopened->setResourceID("SAMPLE:KJV");
  int opened = 0;
  // The opener counts its calls, so the test can show that no resource is opened when there is no
  // window to take a selection from.
  reswindow::VResourceControlTextRanges ranges(unopened, [&](const std::string&) {
    ++opened;
    return frontend::implementation<shell::ResourceManager>().openResource("SAMPLE:KJV");
  });
  EXPECT_EQ(ranges.createRangeFromSelection(), nullptr);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(LinesWith(log_.text(), "VResourceControlTextRanges has no text window to make a range from the selection"),
            1);
}

}  // namespace
}  // namespace program_testing
