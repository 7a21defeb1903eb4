// What the search index builder indexes: plain data, filled by a reader of
// the corpus file format or by an importer, and checked by the builder
// before anything is written.
//
// Every position is a UTF-16 offset into the text of the article it belongs
// to; a span is [start, start + length). Numbers of articles, units,
// chapters and books count from 0 in corpus order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vestamar::ixbuild {

struct TextSpan {
  std::uint32_t start = 0;
  std::uint32_t length = 0;

  std::uint32_t end() const { return start + length; }
};

// A level-0 unit (a verse): the documents that postings are numbered in.
// Units of one article follow each other in text order without overlapping;
// every word must lie inside one, and every reference share text with one
// (an empty reference span lie inside one).
struct Unit {
  std::u16string id;  // "Gen.1.1"; for messages and the importers' checks
  TextSpan span;
  // The coarser levels the unit belongs to, numbered across the corpus and
  // never decreasing from one unit to the next.
  std::uint32_t chapter = 0;
  std::uint32_t book = 0;
};

// A named span of text such as "title" or "jesus"; a word's field set is
// the set of field names whose spans hold the word's start.
struct FieldSpan {
  std::u16string name;
  TextSpan span;
};

// A word that is not part of the text but stands over a span of it, such as
// the Strong's number of a tagged word written as a word of the field
// "lemma". Its field set is the names at its span's start plus `field`. It
// is found as any word is but is not counted in its unit's norm.
struct TaggedWord {
  std::u16string text;   // "H0430"
  TextSpan span;         // the text word it belongs to
  std::u16string field;  // "lemma"
  // Its field set is `field` alone, without the names at its span's start:
  // for words kept apart from a field that holds the whole text.
  bool ownFieldOnly = false;
};

// A data type reference over a span: "bible.1.1.1-1.1.3", "strongs+h.430".
// The data type is the text before the first "."; it must be declared in
// Corpus::dataTypes. A span that runs over several units gives a hit in each.
struct ReferenceSpan {
  std::u16string reference;
  TextSpan span;
};

// A topic term of a topic list that an article belongs to.
struct TopicRef {
  std::u16string list;  // "topics"
  std::u16string term;
};

struct Article {
  std::u16string name;      // "Gen.1"; for messages
  std::u16string language;  // a language tag, "en", "de", "grc"
  std::u16string text;
  std::vector<Unit> units;
  // Word spans, ascending and not overlapping, as FindWords gives them
  // (word_breaks.h); the word's text is the span of the article text.
  std::vector<TextSpan> words;
  // Ascending by span start; each inside one unit.
  std::vector<TaggedWord> taggedWords;
  std::vector<FieldSpan> fields;
  std::vector<ReferenceSpan> references;
  std::vector<TopicRef> topics;
};

enum class DataTypeIndexKind : std::uint8_t {
  kPoints,  // "1P": single references (Strong's numbers)
  kRanges,  // "1R": references that cover spans (Bible references)
};

struct DataTypeSpec {
  std::u16string name;  // "bible", "strongs+h", "hvr-morph+el": ASCII without "."
  DataTypeIndexKind kind = DataTypeIndexKind::kPoints;
  bool navigation = false;  // also listed in the navigation index "navindex"
  // The sub-index's name (at most 9 ASCII characters); empty: `name`, which
  // must then fit. The meta index maps the data type's name to it.
  std::u16string indexName = {};
  // For codes that are no dotted numbers (morphology codes, points only):
  // whether key a sorts before key b (both without the data type), as the
  // data type's comparison orders them when the index is read. Unset: keys
  // are dotted references.
  std::function<bool(std::u16string_view, std::u16string_view)> keyBefore = {};

  const std::u16string& storedName() const { return indexName.empty() ? name : indexName; }
};

struct Corpus {
  std::vector<Article> articles;
  std::vector<DataTypeSpec> dataTypes;
};

}  // namespace vestamar::ixbuild
