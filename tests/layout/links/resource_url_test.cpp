#include "layout/links/resource_url.h"

#include <gtest/gtest.h>

#include <string>

#include "core/unicode/utf8.h"
#include "layout/links/link_attributes.h"

namespace {

std::string UrlText(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// The result is true when word and target both end up non-empty, yet a false result still reports
// what was found: "|target=x|word=" leaves target as x. Percent escapes are decoded after the
// split at the bars, so a%7Cb yields a|b instead of ending the word at a.
TEST(LinkAttributesTest, ParsesTheFourNamesAndNeedsWordAndTarget) {
  struct Case {
    const char16_t* text;
    bool want;
    const char16_t* n;
    const char16_t* word;
    const char16_t* ref;
    const char16_t* target;
  };
  const Case cases[] = {
      {u"", false, u"", u"", u"", u""},
      {u"|word=logos|target=HVR:NA26", true, u"", u"logos", u"", u"HVR:NA26"},
      {u"|n=2|word=logos|ref=bible.43.1.1|target=HVR:NA26", true, u"2", u"logos", u"bible.43.1.1", u"HVR:NA26"},
      {u"|word=logos", false, u"", u"logos", u"", u""},
      {u"|target=x|word=", false, u"", u"", u"", u"x"},
      {u"plain", false, u"", u"", u"", u""},
      {u"|word=a%7Cb|target=t%3Du", true, u"", u"a|b", u"", u"t=u"},
      {u"|Word=w|Target=t", false, u"", u"", u"", u""},  // names are exact
  };
  for (const Case& c : cases) {
    HvrUtil::LinkAttributes attributes;
    // Stale text in the fields shows that the parser overwrites them even when it fails: "plain"
    // returns false and must leave four empty strings.
    attributes.n = u"stale";
    attributes.word = u"stale";
    attributes.ref = u"stale";
    attributes.target = u"stale";
    EXPECT_EQ(HvrUtil::ParseLinkAttributes(attributes, c.text), c.want) << UrlText(c.text);
    EXPECT_EQ(attributes.n, unicode::ustring(c.n)) << UrlText(c.text);
    EXPECT_EQ(attributes.word, unicode::ustring(c.word)) << UrlText(c.text);
    EXPECT_EQ(attributes.ref, unicode::ustring(c.ref)) << UrlText(c.text);
    EXPECT_EQ(attributes.target, unicode::ustring(c.target)) << UrlText(c.text);
  }
}

TEST(LinkAttributesTest, ClearEmptiesEveryField) {
  HvrUtil::LinkAttributes attributes;
  attributes.n = u"1";
  attributes.word = u"w";
  attributes.ref = u"r";
  attributes.target = u"t";
  attributes.Clear();
  EXPECT_TRUE(attributes.n.empty() && attributes.word.empty() && attributes.ref.empty() && attributes.target.empty());
}

TEST(ResourceUrlTest, IdentifierAndFileNameAreEscaped) {
  struct Case {
    const char16_t* id;
    const char16_t* file;
    const char16_t* want;
  };
  // An empty identifier gives an empty address whatever the file name, while an empty file name
  // still leaves the closing slash. A percent sign in the input is itself escaped, so a%2F..%2Fb
  // becomes a%252F..%252Fb and decoding once gives back the name as it was.
  const Case cases[] = {
      {u"HVR:NA26", u"map.bmp", u"qelres://HVR:NA26/map.bmp"},
      {u"A/B", u"x\\y", u"qelres://A%2FB/x%5Cy"},
      {u"", u"map.bmp", u""},
      {u"", u"", u""},
      {u"HVR:KJV", u"", u"qelres://HVR:KJV/"},
      {u"HVR:KJV", u"a\tb", u"qelres://HVR:KJV/a%09b"},
      {u"HVR:KJV", u"line\nfeed", u"qelres://HVR:KJV/line%0Afeed"},
      {u"HVR:Ünï", u"Καρτ€.png", u"qelres://HVR:Ünï/Καρτ€.png"},
      {u"HVR:KJV", u"100%.bmp", u"qelres://HVR:KJV/100%25.bmp"},
      {u"HVR:KJV", u"a%2F..%2Fb", u"qelres://HVR:KJV/a%252F..%252Fb"},
      {u"HVR:KJV", u"a?b#c", u"qelres://HVR:KJV/a%3Fb%23c"},
      {u"HVR:KJV", u"../x", u"qelres://HVR:KJV/..%2Fx"},
      {u"HVR:KJV", u"sp ace&amp", u"qelres://HVR:KJV/sp ace&amp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UrlText(HvrUtil::MakeResourceUrl(c.id, c.file)), UrlText(c.want)) << UrlText(c.id) << " " << UrlText(c.file);
}

// Escaping works on one UTF-16 unit at a time. U+1F600 is the pair D83D DE00, and each half is
// written as three bytes, ED A0 BD and ED B8 80, not as the four bytes of ordinary UTF-8. With
// flags 0, control characters, 0x7F and non-ASCII text are escaped even if the set is empty;
// kKeepNonAscii spares 0x7F too.
TEST(ResourceUrlTest, EscapesFollowTheSetAndItsFlags) {
  using HvrUtil::UrlEscapeSet;
  struct Case {
    const char16_t* text;
    const char16_t* characters;
    std::uint32_t flags;
    const char16_t* want;
  };
  const Case cases[] = {
      {u"é", u"", 0, u"%C3%A9"},
      {u"€", u"", 0, u"%E2%82%AC"},
      {u"\U0001F600", u"", 0, u"%ED%A0%BD%ED%B8%80"},  // each surrogate on its own
      {u"\x7F~", u"", 0, u"%7F~"},
      {u"é\x7F", u"", UrlEscapeSet::kKeepNonAscii, u"é\x7F"},
      {u"a\tb", u"", UrlEscapeSet::kKeepControls, u"a\tb"},
      {u"a\tb", u"", 0, u"a%09b"},
      {u"50%", u"%", 0, u"50%25"},
      {u"%%", u"%", 0, u"%25%25"},  // an escape is never escaped again
      {u"%41", u"%", 0, u"%2541"},
      {u"abc", u"xyz", 0, u"abc"},
      {u"", u"%", 0, u""},
      {u"x/y", u"/", 0, u"x%2Fy"},
  };
  for (const Case& c : cases) {
    // The escaper rewrites its argument, so every row works on a copy of its own.
    unicode::ustring text(c.text);
    HvrUtil::UrlEscapeInPlace(text, UrlEscapeSet{c.characters, c.flags});
    EXPECT_EQ(UrlText(text), UrlText(c.want)) << UrlText(c.text);
  }
}

}  // namespace
