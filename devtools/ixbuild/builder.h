// The search index builder: writes a complete "IX" search index of a corpus
// through the fixture writers of tests/support. Tool code, never linked into
// the product.
//
// The index holds the level maps "article" (first), "verse", "chapter" and
// "book" (format 1 maps from level 0 in a version 1 file), the meta index
// "text" with its languages, field sets and norms, the word index "words"
// with its variant and stemmer tables, a data type index per declared data
// type, the navigation index "navindex" and the topic index "topics".
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "ixbuild/corpus.h"

namespace vestamar::ixbuild {

struct BuildOptions {
  std::uint16_t version = 3;  // of the "IX" file: 1, 2 or 3
  int termFormat = 2;         // term encoding of every tree: 0, 2 or 4
  bool vzcs = false;          // wrap the file in a "VZCS" zlib block file
  bool variantTables = true;  // the four variant tables of the word index
  bool stemmerTable = true;   // the word index's stemmers by language
  bool norms = true;          // per-unit norms in the meta index
  // A level map "section" (formats 2 and 3), which basic searches ask for:
  // none, one section per verse (Bibles without section headings) or one
  // per article (a dictionary's entries).
  enum class Sections { kNone, kVerses, kArticles };
  Sections sections = Sections::kNone;
};

// A corpus the builder refuses (a span outside its article, a word outside
// every unit, an undeclared data type, ...), or a file that cannot be written.
class BuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The index file's bytes. Throws BuildError.
std::vector<std::uint8_t> BuildIndex(const Corpus& corpus, const BuildOptions& options);

// Builds the index and writes it to `file` through a temporary file in the
// same folder, so that a failure leaves no file behind. Throws BuildError.
void WriteIndexFile(const Corpus& corpus, const BuildOptions& options, const std::filesystem::path& file);

}  // namespace vestamar::ixbuild
