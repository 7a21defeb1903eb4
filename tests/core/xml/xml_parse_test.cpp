/*
 * Feeds good, broken and hostile input to the whole-buffer parser and to the chunked PushParser,
 * then checks the tree, the caller's buffer and the log. Both parsers report failure by a null
 * document, not by throwing, so the tests look at IsNull before they use a result. Input goes in
 * through writable vectors, because a parse of kind 1 may change the bytes it is given. A fixture
 * puts files with marker texts on disk and checks that no marker turns up in a parsed tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/xml/push_parser.h"
#include "core/xml/xml_dom.h"
#include "support/captured_log.h"
#include "xml_test_support.h"

namespace {

using namespace XmlDom;
using xmltest::Parse;
using xmltest::Str;

const std::string kXhtml = "http://www.w3.org/1999/xhtml";
const std::string kRenamed = "http://www.w3.org/1999/xhtm_";

// Works for ASCII only, since every character simply gets a zero high byte after the FF FE byte
// order mark: "<" becomes 3C 00.
std::vector<char> Utf16Le(const std::string& ascii) {
  std::vector<char> bytes = {'\xFF', '\xFE'};
  for (char c : ascii) {
    bytes.push_back(c);
    bytes.push_back(0);
  }
  return bytes;
}

// The UTF-32 mark FF FE 00 00 starts with the same two bytes as the UTF-16 one, so a parser has to
// look at all four to tell them apart.
std::vector<char> Utf32Le(const std::string& ascii) {
  std::vector<char> bytes = {'\xFF', '\xFE', 0, 0};
  for (char c : ascii) bytes.insert(bytes.end(), {c, 0, 0, 0});
  return bytes;
}

TEST(XmlParse, XhtmlNamespaceIsRenamedInUtf8Only) {
  const std::string text = "<html xmlns='" + kXhtml + "'><p xmlns:h='" + kXhtml + "'/></html>";
  std::vector<char> buffer(text.begin(), text.end());
  XmlDocument document = ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
  ASSERT_FALSE(document.IsNull());
  // Both occurrences change, in the caller's buffer too.
  const std::string changed(buffer.begin(), buffer.end());
  // The new address differs only in its last character and is 28 characters long like the old one,
  // so the rename fits in place and the size passed to the parser stays right.
  EXPECT_EQ(changed.find(kXhtml), std::string::npos);
  EXPECT_NE(changed.find(kRenamed + "'><p"), std::string::npos);
  document.RegisterNamespace("h", kRenamed.c_str());
  EXPECT_EQ(document.SelectNodes("/h:html/h:p").GetLength(), 1u);

  // The wide encodings keep the original address, so the query has to register kXhtml here, where
  // the UTF-8 case above needed kRenamed.
  std::vector<char> utf16 = Utf16Le(text);
  XmlDocument wide = ParseXmlMemory(utf16.data(), static_cast<int>(utf16.size()), 2);
  ASSERT_FALSE(wide.IsNull());
  wide.RegisterNamespace("h", kXhtml.c_str());
  EXPECT_EQ(wide.SelectNodes("/h:html").GetLength(), 1u);

  std::vector<char> utf32 = Utf32Le(text);
  XmlDocument wider = ParseXmlMemory(utf32.data(), static_cast<int>(utf32.size()), 3);
  ASSERT_FALSE(wider.IsNull());
  wider.RegisterNamespace("h", kXhtml.c_str());
  EXPECT_EQ(wider.SelectNodes("/h:html").GetLength(), 1u);

  // Kind 0 gets the very same UTF-8 bytes and leaves them alone, so the rename depends on the last
  // argument and not on the text alone.
  std::vector<char> plain(text.begin(), text.end());
  EXPECT_FALSE(ParseXmlMemory(plain.data(), static_cast<int>(plain.size()), 0).IsNull());
  EXPECT_EQ(std::string(plain.begin(), plain.end()), text);
}

TEST(XmlParse, NamespaceStepStopsAtLengthAndNul) {
  // The address has 28 characters, so length 28 just holds it and 27 cuts off its last letter. In
  // the third case the NUL at index 1 ends the search before the address, although length 30
  // covers it; the two-argument string constructor is needed there to keep that NUL. Length 56
  // holds two addresses, and both must change.
  struct Case {
    std::string text;
    int length;
    bool changed;
    std::string after;
  } cases[] = {
      {kXhtml, 28, true, kRenamed},
      {kXhtml, 27, false, kXhtml},  // not wholly inside the length
      {std::string("a\0", 2) + kXhtml, 30, false, std::string("a\0", 2) + kXhtml},
      {kXhtml + kXhtml, 56, true, kRenamed + kRenamed},
      {"no namespace here", 17, false, "no namespace here"},
  };
  for (Case& c : cases) {
    std::vector<char> buffer(c.text.begin(), c.text.end());
    EXPECT_EQ(DisableXhtmlNamespace(buffer.data(), c.length), c.changed) << c.text;
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.after);
  }
  EXPECT_FALSE(DisableXhtmlNamespace(nullptr, 10));
}

TEST(XmlParse, BlankTextIsDroppedUnlessKept) {
  const std::string text = "<a>\n  <b/>\n  <c> x </c>\n</a>";
  XmlDocument dropped = Parse(text);
  // The root holds blank, b, blank, c, blank: five children when blanks are kept, two when they
  // are dropped. The text " x " is not blank as a whole, so its outer spaces stay.
  EXPECT_EQ(dropped.GetDocumentElement().GetChildNodes().GetLength(), 2u);
  std::vector<char> buffer(text.begin(), text.end());
  XmlDocument kept = ParseXmlMemoryKeepBlanks(buffer.data(), static_cast<int>(buffer.size()), 1);
  EXPECT_EQ(kept.GetDocumentElement().GetChildNodes().GetLength(), 5u);
  EXPECT_EQ(Str(kept.GetDocumentElement().FindChildElement("c").GetRawText()), " x ");
}

TEST(XmlParse, BadInputGivesANullDocument) {
  // The last input is a UTF-16 byte order mark followed by half a character.
  const char* inputs[] = {"", "<a>", "<a></b>", "text", "<a/><b/>", "\xff\xfe<"};
  for (const char* input : inputs) EXPECT_TRUE(Parse(input).IsNull()) << input;
  char text[] = "<a/>";
  EXPECT_TRUE(ParseXmlMemory(text, -1, 1).IsNull());
  EXPECT_TRUE(ParseXmlMemory(nullptr, 4, 1).IsNull());
}

TEST(XmlParse, LibraryErrorsGoToTheLog) {
  // The capture has to be in place before the parse, because libxml reports errors while it is
  // parsing.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(Parse("<a>").IsNull());
  const std::string text = log.text();
  EXPECT_NE(text.find("ERROR                XmlDom  libxml reported error: "), std::string::npos) << text;
}

// Documents come from pages and the network: nothing they name is loaded.
class XmlExternalContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address makes up the folder name, and TearDown removes the folder with all
    // that is in it.
    folder_ = std::filesystem::temp_directory_path() /
              ("vestamar-xxe-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "secret.txt") << "TOPSECRET";
    std::ofstream(folder_ / "evil.dtd") << "<!ENTITY leak \"FROMDTD\">";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Url(const char* name) const { return "file://" + (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(XmlExternalContent, EntitiesAndDtdsAreNotRead) {
  // Covers the ways a document can name outside content: an entity by file URL, by plain path and
  // over HTTP, an external DTD, and a DTD pulled in through a parameter entity.
  const std::string documents[] = {
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + Url("secret.txt") + "\">]><r>&x;</r>",
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + (folder_ / "secret.txt").string() + "\">]><r>a&x;</r>",
      "<!DOCTYPE r SYSTEM \"" + Url("evil.dtd") + "\"><r>&leak;</r>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + Url("evil.dtd") + "\"> %p;]><r>&leak;</r>",
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>",
  };
  for (const std::string& text : documents) {
    // A load that was tried and failed can still leave a message on stderr, so silence is checked
    // as well as the content.
    testing::internal::CaptureStderr();
    XmlDocument document = Parse(text);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText, "") << text;
    if (document.IsNull()) continue;  // refusing the document is fine too
    // Serialised text may show just the reference &x;, so the raw text, where an expansion would
    // appear, is searched too.
    const std::string all = Str(document.GetXml()) + Str(document.GetDocumentElement().GetRawText());
    EXPECT_EQ(all.find("TOPSECRET"), std::string::npos) << text;
    EXPECT_EQ(all.find("FROMDTD"), std::string::npos) << text;
    // Copying the tree does not pull the entities in either.
    XmlNode copy = document.GetDocumentElement().CloneNode(true);
    EXPECT_EQ(Str(copy.GetRawText()).find("TOPSECRET"), std::string::npos);
  }
}

TEST_F(XmlExternalContent, PushParserDoesNotReadThemEither) {
  const std::string text = "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + Url("secret.txt") + "\">]><r>&x;</r>";
  PushParser parser;
  parser.Feed(text.data(), text.size());
  XmlDocument document = parser.Finish();
  if (!document.IsNull()) {
    EXPECT_EQ(Str(document.GetXml()).find("TOPSECRET"), std::string::npos);
  }
}

TEST(XmlPushParser, ChunksGiveTheSameDocumentAsOneParse) {
  std::string text = "<?xml version='1.0'?>\n<library>\n";
  for (int i = 0; i < 200; ++i)
    text += "  <book id='" + std::to_string(i) + "'><title>T\xC3\xA9" + std::to_string(i) + "</title></book>\n";
  text += "</library>\n";
  const std::string whole = Str(Parse(text).GetXml());
  // Str turns null into this marker, so a failed reference parse stops the test here instead of
  // serving as the expected text.
  ASSERT_NE(whole, "<null>");
  // The titles contain a two-byte UTF-8 character, so chunks of one byte split it between two
  // calls to Feed. The last size passes everything in one call.
  for (size_t chunk : {size_t{1}, size_t{3}, size_t{7}, size_t{64}, size_t{4096}, text.size()}) {
    PushParser parser;
    for (size_t at = 0; at < text.size(); at += chunk)
      ASSERT_TRUE(parser.Feed(text.data() + at, std::min(chunk, text.size() - at))) << chunk;
    XmlDocument document = parser.Finish();
    ASSERT_FALSE(document.IsNull()) << chunk;
    EXPECT_EQ(Str(document.GetXml()), whole) << chunk;
  }
}

TEST(XmlPushParser, DetectsUtf16FromTinyChunks) {
  std::vector<char> bytes = Utf16Le("<a>x</a>");
  PushParser parser;
  // Even the two-byte order mark arrives in separate calls, so the encoding cannot be settled on
  // the first one.
  for (char byte : bytes) parser.Feed(&byte, 1);
  XmlDocument document = parser.Finish();
  ASSERT_FALSE(document.IsNull());
  EXPECT_EQ(Str(document.GetDocumentElement().GetText()), "x");
}

TEST(XmlPushParser, BrokenOrEmptyInputGivesNull) {
  for (const char* text : {"", "<a>", "<a></b>", "<a/>junk<"}) {
    PushParser parser;
    // The result of Feed is not checked: "<a>" is good XML as far as it goes, and only Finish can
    // tell that the end tag never came.
    parser.Feed(text, std::char_traits<char>::length(text));
    EXPECT_TRUE(parser.Finish().IsNull()) << text;
  }
  PushParser parser;
  parser.Feed("<a/>", 4);
  EXPECT_FALSE(parser.Finish().IsNull());
  EXPECT_TRUE(parser.Finish().IsNull());  // only once
}

}  // namespace
