// The clean-up and escaping of text that leaves the engine for the screen,
// HTML pages and RTF.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/readable_text.h"
#include "support/tagged_text.h"
#include "text/richtext/clean_rendered_text.h"
#include "text/richtext/escape_rtf_specials.h"
#include "text/richtext/render_text_as_html.h"

namespace {

using unicode::ustring;
using vestamar::test::kCancelRun;
using vestamar::test::LanguageRun;
using vestamar::test::readableText;

// Runs an operation that rewrites its argument in place and returns the result as a standard
// string. CleanRenderedText and RenderTextAsHtml share this signature, so one helper serves both.
std::u16string Apply(void (*operation)(ustring&), const std::u16string& text) {
  ustring s(text.data(), text.data() + text.size());
  operation(s);
  return std::u16string(s.c_str(), s.size());
}

struct TextCase {
  const char* name;
  std::u16string text;
  std::u16string expected;
};

// Each case's text through `operation` gives its expected text (shown
// readably first, so a failure names the units that differ).
template <std::size_t N>
void ExpectEachCase(void (*operation)(ustring&), const TextCase (&cases)[N]) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string result = Apply(operation, c.text);
    EXPECT_EQ(readableText(c.expected.c_str()), readableText(result.c_str()));
    // The comparison above reads only up to a terminator; this one covers the full length.
    EXPECT_EQ(c.expected, result);
  }
}

TEST(CleanRenderedText, TagsNormalFormAndZeroWidthSpaces) {
  // In the last case a tag character separates "e" from the combining acute. The two can compose
  // into U+00E9 only once the tag is gone, so tags must be removed before normalising. 0xDB40
  // 0xDC80 is U+E0080, the first code point after the tag block, and stays.
  const TextCase cases[] = {
      {"empty", u"", u""},
      {"three zero-width spaces", u"\u200B\u200B\u200B", u""},
      {"zero-width spaces between letters", u"a\u200Bb\u200B", u"ab"},
      {"e and a combining acute", u"e\u0301", u"\u00E9"},
      {"tag character removed",
       u"a\xDB40\xDC65"
       u"b",
       u"ab"},
      {"whole language run removed", LanguageRun("he") + u"x" + kCancelRun, u"x"},
      {"pair above the tags stays", u"a\xDB40\xDC80", u"a\xDB40\xDC80"},
      {"lone high unit before a letter stays", u"\xDB40z", u"\xDB40z"},
      {"other units stay", u"a\u200Cb\uFEFF", u"a\u200Cb\uFEFF"},
      {"composed after the tags go", u"e\xDB40\xDC65\u0301", u"\u00E9"},
  };
  ExpectEachCase(CleanRenderedText, cases);
}

// The language run has to become a span before the clean-up removes tag characters, or the
// language would be lost. A tag character that belongs to no run leaves nothing behind.
TEST(RenderTextAsHtml, EscapesKeepsRunsAsSpansAndCleans) {
  const TextCase cases[] = {
      {"empty", u"", u""},
      {"entities", u"a<b & \"c\"", u"a&lt;b &amp; &quot;c&quot;"},
      {"language run as a span", u"see " + LanguageRun("he") + u"\u05D0" + kCancelRun + u" here",
       u"see <span xml:lang=\"he\">\u05D0</span> here"},
      {"zero-width space and decomposed letter", u"caf\u200Be\u0301", u"caf\u00E9"},
      {"stray tag character", u"x\xDB40\xDC41y", u"xy"},
  };
  ExpectEachCase(RenderTextAsHtml, cases);
}

// The function changes the string in place and returns its new length. An empty or null set of
// specials leaves the text as it was.
TEST(EscapeRtfSpecials, EscapesEachSpecialOnce) {
  struct Case {
    std::string text;
    const char* specials;
    char escape;
    std::string expected;
  };
  const Case cases[] = {
      {"plain text", kRtfSpecials, '\\', "plain text"},
      {"\\", kRtfSpecials, '\\', "\\\\"},
      {"a{b}\\c", kRtfSpecials, '\\', "a\\{b\\}\\\\c"},
      {"{{}}", kRtfSpecials, '\\', "\\{\\{\\}\\}"},
      {"", kRtfSpecials, '\\', ""},
      // An inserted escape is not examined again, even when it is special.
      {"a{", "{^", '^', "a^{"},
      {"^", "{^", '^', "^^"},
      {"a{b", "", '\\', "a{b"},
      {"a{b", nullptr, '\\', "a{b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    // For a{b}\c the text has 6 characters and 3 specials, so the result and the return value are
    // both 9 long.
    EXPECT_EQ(static_cast<int>(c.expected.size()), EscapeRtfSpecials(text, c.specials, c.escape));
    EXPECT_EQ(c.expected, text);
  }
}

// The set of specials is a C string, so a search that included its terminator would match a NUL in
// the text. Here only the brace gains an escape, taking the length from 3 to 4.
TEST(EscapeRtfSpecials, ANulIsNeverSpecial) {
  // The explicit length keeps the NUL and the brace; without it the string would end after "a".
  std::string text("a\0{", 3);
  EXPECT_EQ(4, EscapeRtfSpecials(text, kRtfSpecials, '\\'));
  EXPECT_EQ(std::string("a\0\\{", 4), text);
}

}  // namespace
