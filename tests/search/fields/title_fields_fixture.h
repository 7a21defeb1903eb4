// A title with fields for the field look-ups: one article, a book index
// whose information lists Greek and Hebrew (and, when asked, Serbian in
// Latin letters), and one phrase index, which every language reads, of
// five keys as UTF-8 with its letter map. Languages come from a fixed list.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../layout/title/title_fixture.h"
#include "core/unicode/utf8.h"
#include "layout/title/title.h"
#include "search/fields/text_field_references.h"
#include "support/book_index_writer.h"
#include "support/byte_writer.h"

namespace field_testing {

struct FixedLanguage {
  std::uint16_t id;
  const char* tag;
};
inline constexpr FixedLanguage kFixedLanguages[] = {
    {1032, "el"}, {1037, "he"}, {1033, "en-US"}, {2074, "sr-Latn"}, {1800, "x-sym"}};
inline constexpr std::uint16_t kGreek = 1032;
inline constexpr std::uint16_t kHebrew = 1037;
inline constexpr std::uint16_t kSerbianLatin = 2074;
inline constexpr std::uint16_t kSymbols = 1800;

inline void FixedIdsByPrefix(const char* prefix, int capacity, std::uint16_t* ids, int* count) {
  *count = 0;
  for (const FixedLanguage& language : kFixedLanguages) {
    if (*count < capacity && std::strncmp(language.tag, prefix, std::strlen(prefix)) == 0)
      ids[(*count)++] = language.id;
  }
}

inline const char* FixedTagOf(int id) {
  for (const FixedLanguage& language : kFixedLanguages) {
    if (language.id == id) return language.tag;
  }
  return nullptr;
}

inline constexpr KardoRes::FieldLanguageList kFixedLanguageList{&FixedIdsByPrefix, &FixedTagOf};

inline std::string Utf8Of(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// The keys, in byte order, and the blocks of their first letters.
inline std::vector<std::u16string> FieldKeys() {
  return {u"ab", u"grace", u"gracious", u"lord\u02BCs", u"\u03BB\u03CC\u03B3\u03BF\u03C2"};
}

inline std::vector<vestamar::test::PhraseEntry> FieldPhrases() {
  std::vector<vestamar::test::PhraseEntry> phrases;
  for (const std::u16string& key : FieldKeys()) {
    vestamar::test::ByteWriter bytes;
    bytes.text(UnicodeRangeToUTF8(key)).u8(0);
    phrases.push_back({bytes.take(), 1, 1});
  }
  return phrases;
}

inline std::vector<vestamar::test::MapEntry> FieldLetters() {
  return {{u'a', 0, 1}, {u'g', 1, 2}, {u'l', 3, 1}, {0x03BB, 4, 1}};
}

struct FieldTitleOptions {
  bool hasFields = true;
  bool phrases = true;
  bool serbian = false;
  std::uint32_t titleOptions = 0;  // the title data's option word
  std::string refMapName;
};

inline FieldTitleOptions WithoutFields() {
  FieldTitleOptions options;
  options.hasFields = false;
  return options;
}
inline FieldTitleOptions WithoutPhrases() {
  FieldTitleOptions options;
  options.phrases = false;
  return options;
}
inline FieldTitleOptions WithSerbian() {
  FieldTitleOptions options;
  options.serbian = true;
  return options;
}

// The title, opened. `book` gives further lists of the book index (or its
// own languages and phrase index); the article index is the title's.
inline std::unique_ptr<title_testing::TitleFiles> MakeFieldTitle(
    FieldTitleOptions options = {}, std::optional<vestamar::test::BookIndexSpec> book = std::nullopt) {
  auto spec = title_testing::TitleWith({title_testing::TextArticle(u"In the beginning was the Word")});
  if (options.hasFields) spec.titleData->titleFlags |= 0x0002;
  spec.titleData->options |= options.titleOptions;
  spec.titleData->refMapName = options.refMapName;
  vestamar::test::TitleFileBytes written = vestamar::test::titleFile(spec);
  vestamar::test::BookIndexSpec index = book ? *book : vestamar::test::BookIndexSpec{};
  if (!index.articles) index.articles = title_testing::BookFor(written.recordOffsets).articles;
  if (!index.languages) {
    index.languages = std::vector<std::uint16_t>{kGreek, kHebrew};
    if (options.serbian) index.languages->push_back(kSerbianLatin);
  }
  if (options.phrases && !index.phrases) {
    index.phrases = FieldPhrases();
    index.phraseLetters = FieldLetters();
  }
  auto files = std::make_unique<title_testing::TitleFiles>(std::move(written.bytes),
                                                           vestamar::test::bookIndexFile(index).build());
  files->object->Open();
  return files;
}

}  // namespace field_testing
