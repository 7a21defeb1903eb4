// The builder's corpus file: UTF-8 text, one statement a line.
//
//   # a comment; blank lines are skipped too
//   datatype <name> points|ranges [navigation]
//   book                    the next unit begins a new book (and chapter)
//   chapter                 the next unit begins a new chapter
//   article <name> <language tag>
//   topic <list> <term>     the term is the rest of the line
//   unit <id> [<reference> ...] | <text>
//
// A unit's references span the whole unit. Its text may mark spans:
// <f name>...</f> a field, <r reference>...</r> a reference; marks nest and
// may stay open into the article's next units. "\<" and "\\" stand for
// "<" and "\". An article's text is its units' texts joined by one space;
// its words are found by FindWords.
#pragma once

#include <filesystem>
#include <string_view>

#include "ixbuild/corpus.h"

namespace vestamar::ixbuild {

// Throws BuildError naming the line of the first fault.
Corpus ParseCorpus(std::string_view text);
Corpus ReadCorpusFile(const std::filesystem::path& file);

}  // namespace vestamar::ixbuild
