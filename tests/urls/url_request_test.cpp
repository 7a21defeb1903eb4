/*
 * Checks web::parseUrl on its own and then together with the formatters and parsers of
 * url_forms.h. The first test compares every part that raw text is split into; the others go from
 * parts to a URL and back, or from a URL to the text it carries. Reading a URL takes two steps,
 * parseUrl and then the parser of its own form, and the second needs the first to have succeeded.
 */
#include "platform/web/url_request.h"

#include <gtest/gtest.h>

#include "shell/urls/url_forms.h"

namespace {

struct ParseCase {
  const char* name;
  const char* text;
  bool parses;
  const char* scheme;
  const char* authority;
  const char* path;
  const char* query;
};

TEST(WebUrl, PartsAreDecodedOnceAndMalformedTextIsRefused) {
  // "%2541" must end as "%41": decoding a second time would give "A". In the raw bytes row, C3
  // opens a two-byte letter but "(" cannot continue it.
  const ParseCase cases[] = {
      {"resource entry", "qelres:///home/a/KJV.qelhvr?cover.png", true, "qelres", "", "/home/a/KJV.qelhvr", "cover.png"},
      {"scheme letter case", "QelRes:///a?b", true, "qelres", "", "/a", "b"},
      {"escapes decoded once", "vshell:///My%20Page/%2541.html", true, "vshell", "", "/My Page/%41.html", ""},
      {"UTF-8 escapes", "vtxtimg://%E1%BC%80%CE%B2", true, "vtxtimg", "\xE1\xBC\x80\xCE\xB2", "", ""},
      {"fragment dropped", "vshell:///a.html#top", true, "vshell", "", "/a.html", ""},
      {"authority form", "qelres://SAMPLE/file.png", true, "qelres", "SAMPLE", "/file.png", ""},
      {"no scheme", "/etc/passwd", false, "", "", "", ""},
      {"scheme starting with a digit", "1abc:x", false, "", "", "", ""},
      {"cut escape", "vshell:///a%2", false, "", "", "", ""},
      {"escape of non-hex digits", "vshell:///a%zz", false, "", "", "", ""},
      {"escaped NUL", "vshell:///a%00.html", false, "", "", "", ""},
      {"escape that is not UTF-8", "vshell:///a%FF.html", false, "", "", "", ""},
      {"raw bytes that are not UTF-8", "vshell:///a\xC3(.html", false, "", "", "", ""},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<web::Url> url = web::parseUrl(c.text);
    ASSERT_EQ(c.parses, url.has_value());
    if (!url) continue;
    EXPECT_EQ(c.scheme, url->scheme);
    EXPECT_EQ(c.authority, url->authority);
    EXPECT_EQ(c.path, url->path);
    EXPECT_EQ(c.query, url->query);
    EXPECT_EQ(c.text, url->text);
  }
}

// Every formatter's URL parses back to what it was made of, whatever the
// text holds (spaces, "?", "#", "%", "/" and non-ASCII letters).
TEST(UrlForms, FormattedUrlsParseBackToTheirParts) {
  namespace urls = shell::urls;
  // Left bare in a URL, "?" would start the query, "#" would cut off the rest and "%d" would be a
  // broken escape, so the formatters must escape them. "//" matters for picture texts, which end
  // at a double slash.
  const std::string texts[] = {"plain", "two words", "a?b#c%d", "1/2 Kings//x", "\xE1\xBC\x80\xCE\xB2"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string path = "/lib/" + text + "/KJV.qelhvr";
    const auto resource = web::parseUrl(urls::formatQelresUrl(path, text));
    ASSERT_TRUE(resource);
    const auto entry = urls::parseFileEntryUrl(*resource);
    ASSERT_TRUE(entry);
    EXPECT_EQ(path, entry->path);
    EXPECT_EQ(text, entry->entry);

    const auto picture = web::parseUrl(urls::formatTextImageUrl(text));
    ASSERT_TRUE(picture);
    EXPECT_EQ(text, urls::parseTextImageUrl(*picture));

    const auto page = web::parseUrl(urls::formatShellUrl("Reports/" + text + ".html"));
    ASSERT_TRUE(page);
    EXPECT_EQ("Reports/" + text + ".html", urls::parseShellUrl(*page));
  }
  // A round trip would pass with any escaping both sides agree on; these two pin the exact text.
  EXPECT_EQ("qelres:///home/a/KJV.qelhvr?cover.png", urls::formatQelresUrl("/home/a/KJV.qelhvr", "cover.png"));
  EXPECT_EQ("vtxtimg://John%203", urls::formatTextImageUrl("John 3"));
}

TEST(UrlForms, TextOfAPictureEndsAtAFurtherDoubleSlash) {
  const auto url = web::parseUrl("vtxtimg://John%203//ignored");
  ASSERT_TRUE(url);
  EXPECT_EQ("John 3", shell::urls::parseTextImageUrl(*url));
  const auto withoutSlashes = web::parseUrl("vtxtimg:John");
  ASSERT_TRUE(withoutSlashes);
  EXPECT_FALSE(shell::urls::parseTextImageUrl(*withoutSlashes));
}

}  // namespace
