// Writes a few query terms and options into <folder>/query_term as the
// starting corpus of fuzz_query_term: a mode byte, then the XML.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

// Puts a mode byte in front of a piece of XML and writes the result as a seed file, one for each
// kind of term, options or range the main function lists. The XML starts at index 1, so
// QueryTermSeed(2, "<b/>") gives five bytes, the first of them 2, and empty XML would give the
// mode byte alone.
std::vector<std::uint8_t> QueryTermSeed(std::uint8_t mode, const std::string& xml) {
  // Sized at once: g++ 12 misreads an insert after one element (-Warray-bounds).
  std::vector<std::uint8_t> bytes(1 + xml.size());
  bytes[0] = mode;
  std::copy(xml.begin(), xml.end(), bytes.begin() + 1);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_query_term_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_query_term_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "query_term";
  using vestamar::test::writeFile;
  writeFile(folder / "text", QueryTermSeed(2, "<term xml:lang='en'>God's love <span xml:lang='de'>Gott</span></term>"));
  // Two three-byte characters are followed by a four-byte one, U+20000, which takes a surrogate
  // pair in UTF-16.
  writeFile(folder / "chinese", QueryTermSeed(2, "<term xml:lang='zh'>\xE4\xB8\x8A\xE5\xB8\x9D\xF0\xA0\x80\x80</term>"));
  // The language is on the first span only; in the second, a comment and an empty element follow
  // the text.
  writeFile(folder / "japanese",
            QueryTermSeed(2, "<term><span xml:lang='ja'>\xE7\xA5\x9E</span><span>x<!-- c --><b/></span></term>"));
  // The doubled backslash is one backslash in the file, so the first pattern there has an escaped
  // dot.
  writeFile(folder / "expression", QueryTermSeed(1, "<term>/^a\\.b.*$/ /li.ht/ beginn* l?ght</term>"));
  writeFile(folder / "topic", QueryTermSeed(0, "<term type='topic' match='prefix'>Lov</term>"));
  writeFile(folder / "reference",
            QueryTermSeed(2, "<not-term type='reference' match='any' case='yes' index='a b'>bible.1.1</not-term>"));
  // The score bounds include a negative minimum.
  writeFile(folder / "options",
            QueryTermSeed(0, "<qel-search-query><options><term-list/><document-level name='book'/>"
                             "<scores min='-5' max='20000'/></options><query/></qel-search-query>"));
  // References are nested, the inner one with a blank ref; resource a occurs at both levels, and
  // another id is empty. The non-ASCII text is a Greek capital with a breathing mark, a curly
  // apostrophe and a lone final sigma.
  writeFile(folder / "range",
            QueryTermSeed(0,
                          "<qel-search-query><range apply-to='result'><resource resource-id='a'/>"
                          "<reference ref='Gen.1  topic.\xE1\xBC\x88'><reference ref=' '>"
                          "<resource resource-id='a'/><resource resource-id=''/></reference></reference></range>"
                          "<options><term-list/><document-level name='section'/></options>"
                          "<term type='text'>don\xE2\x80\x99t</term><term type='topic'>\xCF\x82</term>"
                          "</qel-search-query>"));
  return 0;
}
