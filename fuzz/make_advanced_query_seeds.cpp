// Writes query texts into <folder>/advanced_query_lexer and
// <folder>/advanced_query_parser as the starting corpus of both fuzz
// programs (16-bit units, little endian), and into
// <folder>/advanced_query_translation texts (UTF-8 after a 0 byte) and the
// parse goldens' trees (in the byte form of query_tree_bytes.h after a 1).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "query_tree_bytes.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

// Turns hand-written queries and parsed golden trees into the byte files that the fuzz programs
// start from. The main function writes the same eight UTF-16 queries for the lexer and for the
// parser, then hands the translation folder to WriteTranslationSeeds. There a leading 0 or 1 tells
// texts from trees, and EncodeTree makes the tree bytes by looking names up with IndexOf. Names
// and known values are stored as positions in tables, so a change in the order of those tables
// changes what trees written earlier mean.
template <size_t N>
int IndexOf(const std::array<const char*, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<int>(i);
  }
  return -1;
}

// The limit counts bytes, not characters, so a UTF-8 character that straddles it is cut in two at
// the end of the copy.
void AppendText(std::vector<std::uint8_t>& bytes, std::string_view text, size_t most) {
  const size_t length = std::min(text.size(), most);
  bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

// The byte form of a golden tree's element; offsets and lengths are left out,
// the translation does not read them.
void EncodeTree(const XmlDom::XmlNode& node, std::vector<std::uint8_t>& bytes) {
  // Only the children of node are written, not node itself, so the name and attributes of the
  // document's root do not reach the bytes.
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() == 3) {
      const std::string text = child.GetText().chars();
      // The length shares its byte with the marker 0xE0, and 31 already gives 0xFF, so longer text
      // is cut. "grace" becomes 0xE5 and its five bytes; an empty text is the single byte 0xE0.
      const size_t length = std::min<size_t>(text.size(), 31);
      bytes.push_back(static_cast<std::uint8_t>(0xE0 + length));
      AppendText(bytes, text, length);
      continue;
    }
    if (child.GetNodeType() != 1) continue;
    const XmlDom::XmlElement element(child);
    const int name = IndexOf(kTreeElements, element.GetTagName().chars());
    // An element the table lacks is dropped with its whole subtree. Nothing has been written for
    // it yet, so it needs no closing byte either.
    if (name < 0) continue;
    bytes.push_back(static_cast<std::uint8_t>(name));
    const XmlDom::XmlNamedNodeMap attributes = element.GetAttributes();
    for (unsigned i = 0; i < attributes.GetLength(); ++i) {
      const XmlDom::XmlAttr attribute(attributes.GetItem(i));
      const int key = IndexOf(kTreeAttributes, attribute.GetName().chars());
      if (key < 0) continue;
      bytes.push_back(static_cast<std::uint8_t>(0xA0 + key));
      const std::string value = attribute.GetValue().chars();
      // A value in the table takes one byte, its position. Another value is written as the table's
      // size plus its length, then at most 15 bytes of it: with n known values, an unlisted "abc"
      // gives n + 3 and three bytes, which keeps the numbers below n for the known ones.
      const int known = IndexOf(kTreeValues, value);
      if (known >= 0) {
        bytes.push_back(static_cast<std::uint8_t>(known));
      } else {
        const size_t length = std::min<size_t>(value.size(), 15);
        bytes.push_back(static_cast<std::uint8_t>(kTreeValues.size() + length));
        AppendText(bytes, value, length);
      }
    }
    EncodeTree(element, bytes);
    // Closes the element after its attributes and children; without it the next sibling would read
    // as a child.
    bytes.push_back(0x80);
  }
}

void WriteTranslationSeeds(const std::filesystem::path& folder) {
  const std::vector<std::string_view> texts = {"grace XOR law",
                                               "faith IFF works",
                                               "a XOR b XOR c",
                                               "(a XOR b) AND c",
                                               "NOT (a XOR b)",
                                               "a XOR NOT b",
                                               "1 John 3:16",
                                               "Song of Solomon 2:1",
                                               "a NEAR 2 Kings 3:16",
                                               "a WITHIN 3 words 3:16",
                                               "love 1 3:16",
                                               "1 San Juan 3:16",
                                               "light[a] XOR dark; #a BEFORE #1",
                                               "Bible = \"Gen 1:1\" IMPLIES hg = 7225",
                                               "NOT (NOT a AND NOT b)",
                                               "lemma:love XOR title:grace",
                                               "+faith hope -fear XOR sin"};
  int n = 0;
  for (const std::string_view text : texts) {
    std::vector<std::uint8_t> bytes = {0};
    AppendText(bytes, text, text.size());
    vestamar::test::writeFile(folder / ("text" + std::to_string(++n)), bytes);
  }
  n = 0;
  // The iterator's order is unspecified, so the number a tree gets can differ between machines,
  // while the count runs on across all the golden files.
  for (const auto& entry : std::filesystem::directory_iterator(VESTAMAR_PARSE_GOLDENS)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      // Each matching line is parsed as a document of its own, so a golden tree has to stand on
      // one line. A line that does not parse is skipped and uses up no number.
      if (line.rfind("<query", 0) != 0) continue;
      const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(line.data(), static_cast<int>(line.size()), 0);
      if (document.IsNull()) continue;
      std::vector<std::uint8_t> bytes = {1};
      EncodeTree(document.GetDocumentElement(), bytes);
      vestamar::test::writeFile(folder / ("tree" + std::to_string(++n)), bytes);
    }
  }
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_advanced_query_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_advanced_query_seeds <corpus folder>\n";
    return 2;
  }
  const std::vector<std::pair<const char*, std::u16string>> queries = {
      {"boolean", u"love AND world OR (grace ANDNOT law) XOR x IMPLIES y IFF z"},
      {"proximity", u"\"in the beginning\" NEAR God WITHIN 3-7 words light FOLLOWEDBY 5+ verses dark"},
      {"morph", u"(lemma:exact(\"g1\") andequals hg = \"x\")"},
      {"references", u"\"bible\" in \"Gen 1:1\" OR \"bible\" in \"John 3:16\""},
      {"natural", u"+faith hope -fear, lov* !sin"},
      {"labels", u"love[a] NEAR grace[b]; #a = #b; FORALL x[c] (#c BEFORE #a) (#a [gender] #b)"},
      {"markup", u"{he}\u05D1\u05E8\u05D0{/} AND {el}\u03BB\u03CC\u03B3\u03BF\u03C2{/} /ab\\/c/"},
      {"bad", u"\"open [x"},
  };
  for (const char* program : {"advanced_query_lexer", "advanced_query_parser"}) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / program;
    for (const auto& [name, text] : queries) {
      std::vector<std::uint8_t> bytes;
      AppendUtf16LittleEndian(bytes, text);
      vestamar::test::writeFile(folder / name, bytes);
    }
  }
  WriteTranslationSeeds(std::filesystem::path(argv[1]) / "advanced_query_translation");
  return 0;
}
