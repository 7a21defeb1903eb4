// Splitting at one delimiter: no empty pieces from runs or ends.
#include "core/unicode/split_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a sentinel piece first, reads the results from index 1 and checks the sentinel itself, so a
// SplitString that cleared or overwrote the vector fails here for each case.
std::vector<std::u16string> Split(const std::u16string& text, const char* delimiter) {
  std::vector<unicode::ustring> pieces{unicode::ustring(u"kept", 4)};  // appended to, never cleared
  SplitString(unicode::ustring(text.c_str(), static_cast<unicode::ustring::size_type>(text.size())), delimiter, pieces);
  std::vector<std::u16string> result;
  for (std::size_t i = 1; i < pieces.size(); ++i) result.emplace_back(pieces[i].c_str(), pieces[i].size());
  EXPECT_EQ(std::u16string(pieces[0].c_str(), pieces[0].size()), u"kept");
  return result;
}

TEST(SplitString, PiecesBetweenDelimiters) {
  struct Case {
    std::u16string text;
    const char* delimiter;
    std::vector<std::u16string> pieces;
  };
  // With a space as delimiter, two leading, two inner and one trailing space still give just a and
  // b. Empty and all-delimiter texts add nothing, and a text without the delimiter comes back as
  // one piece.
  const Case cases[] = {
      {u"  a  b ", " ", {u"a", u"b"}},
      {u"", " ", {}},
      {u"   ", " ", {}},
      {u"one", " ", {u"one"}},
      {u"/Librarian//HiddenResources/", "/", {u"Librarian", u"HiddenResources"}},
      {u"a:b;c", ":", {u"a", u"b;c"}},
      {u"\u00E9\tx\t\t", "\t", {u"\u00E9", u"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(Split(c.text, c.delimiter), c.pieces);
  }
}

}  // namespace
