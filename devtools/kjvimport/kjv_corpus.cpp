#include "kjvimport/kjv_corpus.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/datatypes/data_type_reference.h"
#include "core/unicode/utf8.h"
#include "ixbuild/word_breaks.h"
#include "kjvimport/kjv_title.h"

namespace vestamar::kjvimport {
namespace {

std::u16string Wide(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The data-type reference text of `values` under the data-type name `name`
// ("bible.1.1.1", "strongs+h.430").
std::u16string Reference(const char16_t* name, std::initializer_list<std::int32_t> values) {
  std::optional<DataTypeReference> reference = DataTypeReference::ParseName(UnicodeRangeToUTF8(name));
  for (const std::int32_t value : values) reference->start.push_back(DataTypeReferenceValue::FromNumber(value));
  return reference->FormatWide();
}

std::u16string ChapterName(const Verse& verse) {
  // "Gen.1.1" -> "Gen.1"
  return Wide(std::string_view(verse.osisId).substr(0, verse.osisId.rfind('.')));
}

}  // namespace

std::u16string LemmaWord(char testament, std::uint32_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return Wide(std::string(1, testament) + digits);
}

ixbuild::Corpus MakeCorpus(const BibleText& text, bool verseLabels) {
  ixbuild::Corpus corpus;
  // The Strong's numbers are navigation types as well as the verses: the
  // resource then answers which numbers a selection holds, and a jump to a
  // number (its WordLink verb) finds the words tagged with it.
  corpus.dataTypes = {{kBibleDataType, ixbuild::DataTypeIndexKind::kRanges, true},
                      {kHebrewStrongsDataType, ixbuild::DataTypeIndexKind::kPoints, true},
                      {kGreekStrongsDataType, ixbuild::DataTypeIndexKind::kPoints, true}};
  const std::u16string language = Wide(text.language);
  std::uint32_t bookIndex = 0;
  const Verse* previous = nullptr;
  // Per article, the spans of its verse numbers.
  std::vector<std::vector<ixbuild::TextSpan>> labels;
  for (const Verse& verse : text.verses) {
    const bool newBook = previous == nullptr || verse.book != previous->book;
    if (newBook || verse.chapter != previous->chapter) {
      if (newBook && previous != nullptr) ++bookIndex;
      ixbuild::Article& article = corpus.articles.emplace_back();
      article.name = ChapterName(verse);
      article.language = language;
      // The title's header list comes first in an article's positions; its
      // heading holds no words of the text.
      article.text = ChapterHeading(verse);
    }
    ixbuild::Article& article = corpus.articles.back();
    article.text.push_back(kVerseSeparator);
    const auto paragraph = static_cast<std::uint32_t>(article.text.size());
    if (verseLabels) {
      const std::u16string label = VerseLabel(verse);
      labels.resize(corpus.articles.size());
      labels.back().push_back({paragraph, static_cast<std::uint32_t>(label.size())});
      article.text += label;
    }
    const auto start = static_cast<std::uint32_t>(article.text.size());
    article.text += verse.text;

    ixbuild::Unit& unit = article.units.emplace_back();
    unit.id = Wide(verse.osisId);
    unit.span = {paragraph, static_cast<std::uint32_t>(article.text.size()) - paragraph};
    // A verse without text or number (one a version leaves out, keeping its
    // number) stands over its paragraph's end mark, as the title's book
    // index puts it: the separator before the next verse, or one added at
    // the end.
    if (unit.span.length == 0) {
      unit.span.length = 1;
      const bool lastOfArticle =
          &verse == &text.verses.back() || (&verse + 1)->book != verse.book || (&verse + 1)->chapter != verse.chapter;
      if (lastOfArticle) article.text.push_back(kVerseSeparator);
    }
    unit.chapter = static_cast<std::uint32_t>(corpus.articles.size() - 1);
    unit.book = bookIndex;

    article.references.push_back(
        {Reference(kBibleDataType, {static_cast<std::int32_t>(verse.book), static_cast<std::int32_t>(verse.chapter),
                                    static_cast<std::int32_t>(verse.verse)}),
         unit.span});
    if (!verse.text.empty())
      article.fields.push_back({kBibleTextField, {start, static_cast<std::uint32_t>(verse.text.size())}});
    for (const FieldRange& field : verse.fields)
      article.fields.push_back({field.name, {start + field.offset, field.length}});
    for (const StrongsSpan& span : verse.strongs) {
      const char16_t* type = span.testament == 'H' ? kHebrewStrongsDataType : kGreekStrongsDataType;
      article.references.push_back(
          {Reference(type, {static_cast<std::int32_t>(span.number)}), {start + span.offset, span.length}});
    }
    // A word of the field "lemma" needs text under it; a number tagged twice
    // over one span is one word.
    std::vector<ixbuild::TaggedWord> lemmas;
    for (const StrongsSpan& span : verse.strongs)
      if (span.length != 0)
        lemmas.push_back({LemmaWord(span.testament, span.number), {start + span.offset, span.length}, kLemmaField});
    std::sort(lemmas.begin(), lemmas.end(), [](const auto& a, const auto& b) {
      return std::tie(a.span.start, a.span.length, a.text) < std::tie(b.span.start, b.span.length, b.text);
    });
    lemmas.erase(std::unique(lemmas.begin(), lemmas.end(),
                             [](const auto& a, const auto& b) {
                               return a.text == b.text && a.span.start == b.span.start &&
                                      a.span.length == b.span.length;
                             }),
                 lemmas.end());
    for (ixbuild::TaggedWord& lemma : lemmas) article.taggedWords.push_back(std::move(lemma));
    previous = &verse;
  }
  for (std::size_t at = 0; at < corpus.articles.size(); ++at) {
    ixbuild::Article& article = corpus.articles[at];
    article.words = ixbuild::FindWords(article.text, article.language);
    const std::uint32_t firstVerse = article.units.front().span.start;
    std::erase_if(article.words, [&](const ixbuild::TextSpan& word) { return word.start < firstVerse; });
    // Verse numbers are no words of the text.
    if (at >= labels.size()) continue;
    std::erase_if(article.words, [&](const ixbuild::TextSpan& word) {
      return std::any_of(labels[at].begin(), labels[at].end(), [&](const ixbuild::TextSpan& label) {
        return word.start >= label.start && word.start < label.end();
      });
    });
  }
  return corpus;
}

}  // namespace vestamar::kjvimport
