// The sanitiser's quick path (simple markup handed back as it is) must give
// what the parser gives, and must never let through what the parser cleans.
#include "bridge/html_sanitizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

void ExpectBothWaysAgree(const std::vector<std::string>& cases) {
  for (const std::string& html : cases) {
    SCOPED_TRACE(html);
    EXPECT_EQ(bridge::SanitizeHtml(html), bridge::SanitizeHtmlByParsing(html));
  }
}

TEST(HtmlSanitizerQuickPath, GivesWhatTheParserGives) {
  const std::vector<std::string> cases = {
      "Vestamar brings <b>new</b> resources",
      "<p>One</p><p>Two <i>and <em>three</em></i></p>",
      "line<br>break",
      "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x93\x96 &amp; &lt;tags&gt;",
      "<strong><span>deep <sub>1</sub><sup>2</sup></span></strong> <code>x</code>",
      "<b></b>",
      "tab\tand\nnewline",
      "  <small>blank</small>  <big>edges</big>  ",
      "<p> </p> <p>\n</p>",
      "<u>u</u><s>s</s>",
  };
  ExpectBothWaysAgree(cases);
  // Handed back as they are.
  for (const std::string& html : cases) EXPECT_EQ(bridge::SanitizeHtml(html), html);
}

// Markup the quick path must leave to the parser: what it cleans, repairs or
// spells differently.
TEST(HtmlSanitizerQuickPath, LeavesEverythingElseToTheParser) {
  const std::vector<std::string> cases = {
      "<b onclick=\"alert(1)\">x</b>",
      "<script>alert(1)</script>",
      "<b>unclosed",
      "<b><i>crossed</b></i>",
      "</b>stray end",
      "<p>nested <b><p>paragraph</p></b></p>",
      "<B>upper</B>",
      "<b >blank in tag</b>",
      "<img src=x onerror=alert(1)>",
      "a > b",
      "&nbsp;&quot;&#39;&#x41;",
      "& alone",
      "<!-- comment -->",
      "<br/>",
      "</br>",
      // Text without markup is handed back as it is whatever its bytes;
      // with markup, bytes the parser replaces go its way.
      "<b>bad</b> \xc3 utf-8",
      "<b>overlong</b> \xc0\xaf",
      "<b>surrogate</b> \xed\xa0\x80",
      std::string("<b>nul</b> \0 inside", 19),
      "<b>bell</b> \x07",
      "<b>cr</b>\r\n",
      "<a href=\"javascript:alert(1)\">x</a>",
  };
  ExpectBothWaysAgree(cases);
  EXPECT_EQ(bridge::SanitizeHtml("<b onclick=\"alert(1)\">x</b>"), "<b>x</b>");
  EXPECT_EQ(bridge::SanitizeHtml("<script>alert(1)</script>ok"), "ok");
}

// Random runs of tokens, balanced or not: both ways agree on every one.
TEST(HtmlSanitizerQuickPath, AgreesWithTheParserOnRandomMarkup) {
  const std::vector<std::string> tokens = {
      "<b>",  "</b>", "<i>", "</i>",  "<p>",  "</p>", "<span>",   "</span>", "<br>",    "<em>",  "</em>",
      "text", " ",    "\n",  "&amp;", "&lt;", "&gt;", "\xc3\xa9", "<code>",  "</code>", "<sub>", "</sub>"};
  std::mt19937 random(253);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1), count(1, 12);
  for (int run = 0; run < 4000; ++run) {
    std::string html;
    for (std::size_t n = count(random); n > 0; --n) html += tokens[pick(random)];
    ASSERT_EQ(bridge::SanitizeHtml(html), bridge::SanitizeHtmlByParsing(html)) << html;
  }
}

}  // namespace
