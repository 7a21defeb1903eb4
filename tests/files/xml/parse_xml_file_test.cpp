/*
 * Feeds XML to ParseXmlFile and ParseXml in chunks of various sizes and compares the resulting
 * documents by their text. Empty or malformed input must give a null document and a logged
 * warning, while an exception from the file itself must pass through to the caller.
 */
#include "files/xml/parse_xml_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "core/util/op.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/captured_log.h"

namespace {

using Memory = input::MemFile<util::op::Noop>;

Memory Over(std::string_view text) {
  return Memory(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<io::offset_t>(text.size()));
}

std::string XmlOf(const XmlDom::XmlDocument& document) {
  XmlDom::XmlString xml = document.GetXml();
  return xml.IsNull() ? "<null>" : xml.chars();
}

TEST(ParseXmlFile, AnyChunkSizeGivesTheWholeDocument) {
  std::string text = "<catalog>";
  for (int i = 0; i < 100; ++i) text += "<entry n='" + std::to_string(i) + "'>  text  </entry>\n";
  text += "</catalog>";
  Memory whole = Over(text);
  const std::string expected = XmlOf(XmlDom::ParseXmlFile(whole));
  // Without this check, a parser that failed at each chunk size would give equal "<null>" texts
  // and pass.
  ASSERT_NE(expected, "<null>");
  EXPECT_EQ(expected.find("</entry>\n"), std::string::npos);  // blanks dropped
  // The text is 3109 bytes long, so chunks of 1 to 100 split tags and values across reads, while
  // 4096 and 1000000 take the file in one go.
  for (io::offset_t chunk : {1u, 2u, 5u, 100u, 4096u, 1000000u}) {
    Memory file = Over(text);
    EXPECT_EQ(XmlOf(XmlDom::ParseXmlFile(file, chunk)), expected) << chunk;
    EXPECT_TRUE(file.atEnd());
  }
  // ParseXml with a chunk larger than the file reads only what is there.
  Memory file = Over(text);
  std::vector<char> buffer(text.size() + 100);
  EXPECT_EQ(XmlOf(ParseXml(file, buffer.data(), static_cast<io::offset_t>(buffer.size()))), expected);
}

TEST(ParseXmlFile, FailuresGiveNullAndAWarning) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  Memory empty = Over("");
  EXPECT_TRUE(XmlDom::ParseXmlFile(empty).IsNull());
  Memory broken = Over("<a><b></a>");
  EXPECT_TRUE(XmlDom::ParseXmlFile(broken, 3).IsNull());
  Memory some = Over("<a/>");
  char buffer[4];
  EXPECT_TRUE(ParseXml(some, buffer, 0).IsNull());  // a zero chunk never advances
  const std::string text = log.text();
  size_t warnings = 0;
  for (size_t at = text.find("WARNING"); at != std::string::npos; at = text.find("WARNING", at + 1)) ++warnings;
  // One warning for each of the three failures above.
  EXPECT_EQ(warnings, 3u) << text;
  EXPECT_NE(text.find("XmlDom  Failed to create valid XML Document in ParseXml\n"), std::string::npos) << text;
}

// A file whose reads fail part-way: the error reaches the caller and nothing leaks.
class FailingFile : public input::File {
 public:
  explicit FailingFile(io::offset_t length) { setLength(length); }

 protected:
  void rawRead(void* dest, io::offset_t bytes) override {
    // The read at position 0 gives blanks and a later one throws. With 10 bytes in chunks of 4,
    // the error therefore comes once parsing is under way.
    if (position() > 0) throw io::Exception();
    std::memset(dest, ' ', bytes);
  }
};

TEST(ParseXmlFile, ReadErrorsPassThrough) {
  FailingFile file(10);
  EXPECT_THROW(XmlDom::ParseXmlFile(file, 4), io::Exception);
}

}  // namespace
