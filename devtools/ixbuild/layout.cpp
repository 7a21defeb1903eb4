#include "ixbuild/layout.h"

#include <algorithm>
#include <map>
#include <set>

#include "ixbuild/builder.h"
#include "ixbuild/text_form.h"

namespace vestamar::ixbuild::detail {
namespace {

// Term format 0 counts a term's units in 16 bits, and so do the entries of
// the languages and field-set tables; every text the index stores keeps to it.
constexpr std::size_t kMaxTermUnits = 0xFFFF;

[[noreturn]] void Refuse(const Article& article, const std::string& what) {
  throw BuildError("article \"" + Utf8(article.name) + "\": " + what);
}

bool InText(const Article& article, const TextSpan& span) {
  return span.start <= article.text.size() && span.length <= article.text.size() - span.start;
}

std::string SpanText(const TextSpan& span) { return std::to_string(span.start) + "+" + std::to_string(span.length); }

void CheckDataTypes(const Corpus& corpus) {
  static const std::set<std::u16string> kReserved = {u"text", u"words", u"navindex", u"topics"};
  std::set<std::u16string> seen;
  for (const DataTypeSpec& type : corpus.dataTypes) {
    const auto ascii = [](const std::u16string& text) {
      return std::all_of(text.begin(), text.end(), [](char16_t c) { return c > u' ' && c < 0x7F && c != u'.'; });
    };
    const std::u16string& stored = type.storedName();
    if (type.name.empty() || !ascii(type.name) || stored.size() > 9 || !ascii(stored))
      throw BuildError("data type \"" + Utf8(type.name) +
                       "\": a name of ASCII characters without \".\", stored under a name of 1 to 9 ASCII characters");
    if (kReserved.count(stored) != 0 || kReserved.count(type.name) != 0)
      throw BuildError("data type \"" + Utf8(type.name) + "\": the name is taken");
    if (!seen.insert(type.name).second) throw BuildError("data type \"" + Utf8(type.name) + "\" declared twice");
    if (stored != type.name && !seen.insert(stored).second)
      throw BuildError("data type \"" + Utf8(type.name) + "\": its stored name is taken");
  }
}

// Units in text order and inside the text; their chapters and books count
// on from the unit before (`previous`, null for the corpus's first unit) by
// steps of 0 or 1, and a new book begins a new chapter.
void CheckUnits(const Article& article, const UnitPlace* previous) {
  if (article.units.empty()) Refuse(article, "no units");
  std::uint32_t end = 0;
  bool first = previous == nullptr;
  std::uint32_t chapter = previous ? previous->unit[kChapterLevel] : 0;
  std::uint32_t book = previous ? previous->unit[kBookLevel] : 0;
  for (const Unit& unit : article.units) {
    if (!InText(article, unit.span)) Refuse(article, "unit \"" + Utf8(unit.id) + "\" lies outside the text");
    if (unit.span.start < end) Refuse(article, "unit \"" + Utf8(unit.id) + "\" overlaps the unit before it");
    end = unit.span.end();
    const bool sameChapter = unit.chapter == chapter && unit.book == book;
    const bool nextChapter = !first && unit.chapter == chapter + 1 && (unit.book == book || unit.book == book + 1);
    if (!sameChapter && !nextChapter)
      Refuse(article, "unit \"" + Utf8(unit.id) +
                          "\": chapters and books count on from 0 by steps of 1, and a new book begins a new chapter");
    chapter = unit.chapter;
    book = unit.book;
    first = false;
  }
}

}  // namespace

std::pair<std::size_t, std::size_t> UnitsTouching(const Article& article, const TextSpan& span) {
  const std::vector<Unit>& units = article.units;
  // Units are in text order without overlaps, so their ends ascend too.
  auto first = std::upper_bound(units.begin(), units.end(), span.start,
                                [](std::uint32_t p, const Unit& unit) { return p < unit.span.end(); });
  auto last = first;
  if (span.length == 0) {
    if (last != units.end() && last->span.start <= span.start) ++last;
  } else {
    while (last != units.end() && last->span.start < span.end()) ++last;
  }
  return {static_cast<std::size_t>(first - units.begin()), static_cast<std::size_t>(last - units.begin())};
}

std::int64_t UnitAt(const Corpus& corpus, const Layout& layout, std::size_t article, std::uint32_t position) {
  const std::vector<Unit>& units = corpus.articles[article].units;
  auto after = std::upper_bound(units.begin(), units.end(), position,
                                [](std::uint32_t p, const Unit& unit) { return p < unit.span.start; });
  if (after == units.begin()) return -1;
  const auto index = static_cast<std::size_t>(after - units.begin()) - 1;
  if (position >= units[index].span.end()) return -1;
  return layout.firstUnit[article] + static_cast<std::int64_t>(index);
}

namespace {

// Renumbers the field sets so that the most used get the smallest numbers:
// a posting list stores every hit's field set in the width of its largest
// number, so the sets of most hits should need the fewest bits. The empty
// set stays 0; sets used equally often keep the order they were met in.
void NumberFieldSetsByUse(Layout& layout) {
  std::vector<std::uint64_t> uses(layout.fieldSets.size(), 0);
  for (const auto* perArticle : {&layout.wordFields, &layout.taggedWordFields, &layout.referenceFields})
    for (const std::vector<std::uint32_t>& fields : *perArticle)
      for (const std::uint32_t field : fields) ++uses[field];
  std::vector<std::uint32_t> order(layout.fieldSets.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin() + 1, order.end(), [&](std::uint32_t a, std::uint32_t b) { return uses[a] > uses[b]; });
  std::vector<std::uint32_t> renumbered(order.size());
  std::vector<std::u16string> sets(order.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) {
    renumbered[order[i]] = i;
    sets[i] = std::move(layout.fieldSets[order[i]]);
  }
  layout.fieldSets = std::move(sets);
  for (auto* perArticle : {&layout.wordFields, &layout.taggedWordFields, &layout.referenceFields})
    for (std::vector<std::uint32_t>& fields : *perArticle)
      for (std::uint32_t& field : fields) field = renumbered[field];
}

}  // namespace

Layout LayOut(const Corpus& corpus) {
  CheckDataTypes(corpus);
  Layout layout;
  std::map<std::u16string, std::uint32_t> languages, fieldSets;
  layout.fieldSets.push_back(u"");
  fieldSets[u""] = 0;
  std::uint64_t runningText = 0;  // text of the articles before, for chapter and book offsets
  std::uint64_t chapterStart = 0, bookStart = 0;
  for (std::size_t a = 0; a < corpus.articles.size(); ++a) {
    const Article& article = corpus.articles[a];
    if (article.language.empty() || article.language.size() > kMaxTermUnits)
      Refuse(article, "no language, or a language tag too long for a table entry");
    if (article.text.size() > 0x7FFFFFFF) Refuse(article, "the text is too long");
    CheckUnits(article, layout.units.empty() ? nullptr : &layout.units.back());
    const auto [language, added] =
        languages.emplace(article.language, static_cast<std::uint32_t>(layout.languages.size()));
    if (added) layout.languages.push_back(article.language);
    layout.articleLanguage.push_back(language->second);
    layout.firstUnit.push_back(static_cast<std::uint32_t>(layout.units.size()));

    for (const Unit& unit : article.units) {
      const std::uint64_t at = runningText + unit.span.start;
      const bool newBook = layout.units.empty() || unit.book != layout.units.back().unit[kBookLevel];
      const bool newChapter = layout.units.empty() || unit.chapter != layout.units.back().unit[kChapterLevel];
      if (newBook) bookStart = at;
      if (newChapter) chapterStart = at;
      if (at - bookStart > 0xFFFFFFFF) Refuse(article, "the book's text is too long");
      UnitPlace place;
      place.unit[kUnitLevel] = static_cast<std::uint32_t>(layout.units.size());
      place.unit[kArticleLevel] = static_cast<std::uint32_t>(a);
      place.unit[kChapterLevel] = unit.chapter;
      place.unit[kBookLevel] = unit.book;
      place.offset[kArticleLevel] = unit.span.start;
      place.offset[kChapterLevel] = static_cast<std::uint32_t>(at - chapterStart);
      place.offset[kBookLevel] = static_cast<std::uint32_t>(at - bookStart);
      place.length = unit.span.length;
      layout.units.push_back(place);
    }
    runningText += article.text.size();

    for (const FieldSpan& field : article.fields) {
      if (field.name.empty() || field.name.find(u' ') != std::u16string::npos)
        Refuse(article, "a field name is empty or holds a space");
      if (!InText(article, field.span)) Refuse(article, "field \"" + Utf8(field.name) + "\" lies outside the text");
    }
    // The set of field names whose spans hold `position`, with `extra` when
    // given, by its number.
    auto fieldSet = [&](const Article& of, std::uint32_t position, const std::u16string* extra = nullptr) -> std::uint32_t {
      if (of.fields.empty() && extra == nullptr) return 0;
      std::set<std::u16string> names;
      if (extra != nullptr) names.insert(*extra);
      for (const FieldSpan& field : of.fields)
        if (position >= field.span.start && position < field.span.end()) names.insert(field.name);
      std::u16string set;
      for (const std::u16string& name : names) set += (set.empty() ? u"" : u" ") + name;
      if (set.size() > kMaxTermUnits) Refuse(of, "field names too long for a table entry");
      const auto [number, isNew] = fieldSets.emplace(set, static_cast<std::uint32_t>(layout.fieldSets.size()));
      if (isNew) layout.fieldSets.push_back(set);
      return number->second;
    };
    std::vector<std::uint32_t>& wordFields = layout.wordFields.emplace_back();
    wordFields.reserve(article.words.size());
    std::uint32_t end = 0;
    for (const TextSpan& word : article.words) {
      if (word.length == 0 || !InText(article, word) || word.start < end)
        Refuse(article, "word " + SpanText(word) + " is empty, outside the text or out of order");
      if (word.length > kMaxTermUnits) Refuse(article, "word " + SpanText(word) + " is too long for a term");
      end = word.end();
      const std::int64_t unit = UnitAt(corpus, layout, a, word.start);
      if (unit < 0 || word.end() > article.units[unit - layout.firstUnit[a]].span.end())
        Refuse(article, "word \"" + Utf8(std::u16string_view(article.text).substr(word.start, word.length)) +
                            "\" does not lie inside one unit");
      ++layout.units[unit].wordCount;
      wordFields.push_back(fieldSet(article, word.start));
    }
    std::vector<std::uint32_t>& taggedFields = layout.taggedWordFields.emplace_back();
    std::uint32_t lastStart = 0;
    for (const TaggedWord& word : article.taggedWords) {
      const std::string what = "tagged word \"" + Utf8(word.text) + "\" at " + SpanText(word.span);
      if (word.text.empty() || word.text.size() > kMaxTermUnits) Refuse(article, what + ": empty or too long");
      if (word.field.empty() || word.field.find(u' ') != std::u16string::npos)
        Refuse(article, what + ": the field name is empty or holds a space");
      if (word.span.length == 0 || !InText(article, word.span) || word.span.start < lastStart)
        Refuse(article, what + ": empty, outside the text or out of order");
      lastStart = word.span.start;
      const std::int64_t unit = UnitAt(corpus, layout, a, word.span.start);
      if (unit < 0 || word.span.end() > article.units[unit - layout.firstUnit[a]].span.end())
        Refuse(article, what + ": does not lie inside one unit");
      static const Article kNoFields;
      taggedFields.push_back(fieldSet(word.ownFieldOnly ? kNoFields : article, word.span.start, &word.field));
    }

    std::vector<std::uint32_t>& referenceFields = layout.referenceFields.emplace_back();
    for (const ReferenceSpan& reference : article.references) {
      if (!InText(article, reference.span))
        Refuse(article, "reference \"" + Utf8(reference.reference) + "\" lies outside the text");
      if (reference.reference.size() > kMaxTermUnits) Refuse(article, "a reference is too long for a term");
      const std::size_t dot = reference.reference.find(u'.');
      const std::u16string type = reference.reference.substr(0, dot);
      const bool declared = std::any_of(corpus.dataTypes.begin(), corpus.dataTypes.end(),
                                        [&](const DataTypeSpec& spec) { return spec.name == type; });
      if (dot == std::u16string::npos || dot + 1 == reference.reference.size() || !declared)
        Refuse(article, "reference \"" + Utf8(reference.reference) + "\" is not of a declared data type");
      const auto [first, last] = UnitsTouching(article, reference.span);
      const bool sharesText =
          std::any_of(article.units.begin() + first, article.units.begin() + last, [&](const Unit& unit) {
            return reference.span.length == 0 ||
                   (unit.span.start < reference.span.end() && unit.span.end() > reference.span.start);
          });
      if (!sharesText) Refuse(article, "reference \"" + Utf8(reference.reference) + "\" lies in no unit");
      referenceFields.push_back(fieldSet(article, reference.span.start));
    }
    for (const TopicRef& topic : article.topics) {
      if (topic.list.empty() || topic.term.empty()) Refuse(article, "a topic without a list or a term");
      if (topic.list.size() > kMaxTermUnits || topic.term.size() > kMaxTermUnits)
        Refuse(article, "a topic is too long for a term");
    }
  }
  NumberFieldSetsByUse(layout);
  layout.count[kUnitLevel] = static_cast<std::uint32_t>(layout.units.size());
  layout.count[kArticleLevel] = static_cast<std::uint32_t>(corpus.articles.size());
  if (!layout.units.empty()) {
    layout.count[kChapterLevel] = layout.units.back().unit[kChapterLevel] + 1;
    layout.count[kBookLevel] = layout.units.back().unit[kBookLevel] + 1;
  }
  return layout;
}

}  // namespace vestamar::ixbuild::detail
