#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

#include "ixbuild/postings.h"
#include "ixbuild/sections.h"
#include "searchindex/index_manager.h"
#include "searchindex/stemmer/stemmer.h"
#include "searchindex/word_index.h"
#include "support/word_index_writer.h"

namespace vestamar::ixbuild::detail {
namespace {

using TextOperation = std::function<void(const char16_t*, std::int32_t, char16_t*, std::int32_t,
                                         std::unique_ptr<char16_t[]>&, std::int32_t&)>;

// The variant keys of a word, made by the reader's own text operations so
// that a query word folds to exactly the keys stored.
class VariantForms {
 public:
  explicit VariantForms(const std::vector<std::u16string>& languages) : languages_(languages) {
    for (const std::u16string& tag : languages) {
      const std::int32_t type = Stemmer::StemmerTypeForLanguage(tag.c_str());
      stemmers_.push_back(type != 0 ? Stemmer::CreateStemmer(type) : nullptr);
    }
  }

  // Case-folded, folded and mark-reduced, mark-reduced, stem.
  std::array<std::u16string, 4> Of(std::u16string_view word, std::uint32_t language) const {
    const char16_t* tag = languages_[language].c_str();
    const std::u16string folded = Apply(
        word, [&](auto&&... args) { SearchUtil::CWordIndex::FoldCase(std::forward<decltype(args)>(args)..., tag); });
    const std::u16string reduced =
        Apply(word, [&](auto&&... args) { index_.ReduceMark(std::forward<decltype(args)>(args)..., tag); });
    const std::u16string foldedReduced =
        Apply(folded, [&](auto&&... args) { index_.ReduceMark(std::forward<decltype(args)>(args)..., tag); });
    Stemmer::CStemmer* stemmer = stemmers_[language].get();
    const std::u16string stem =
        Apply(word, [&](auto&&... args) { index_.NormalizeTerm(stemmer, std::forward<decltype(args)>(args)..., tag); });
    return {folded, foldedReduced, reduced, stem};
  }

  // (language number, stemmer type) of every language with a stemmer.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> StemmerTable() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table;
    for (std::size_t i = 0; i < languages_.size(); ++i) {
      const std::int32_t type = Stemmer::StemmerTypeForLanguage(languages_[i].c_str());
      if (type != 0) table.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(type));
    }
    return table;
  }

 private:
  static std::u16string Apply(std::u16string_view text, const TextOperation& operation) {
    std::u16string buffer(2 * text.size() + 8, u'\0');
    std::unique_ptr<char16_t[]> allocated;
    std::int32_t length = 0;
    operation(text.data(), static_cast<std::int32_t>(text.size()), buffer.data(),
              static_cast<std::int32_t>(buffer.size()), allocated, length);
    return std::u16string(allocated ? allocated.get() : buffer.data(), static_cast<std::size_t>(length));
  }

  const std::vector<std::u16string>& languages_;
  std::vector<std::unique_ptr<Stemmer::CStemmer>> stemmers_;
  // A word index of the current version with no file: its text operations
  // are those of every word index the builder writes.
  SearchUtil::CIndexManager manager_;
  SearchUtil::CWordIndex index_{&manager_, nullptr};
};

// Drops from a variant table what a look-up finds without it. A search for a
// word looks the word and its folded key up in the word table itself, so the
// word whose text is the key (with the same exact case and marks) needs no
// path in the case and mark tables; a key left with no word is not stored.
// The stem table is read alone when it has the key, so only a stem that
// stands for nothing but the word spelled as the stem can go. In plain
// English text this empties the mark-reduced tables and most of the others.
template <typename FormOf>
bool WorthStoring(const std::u16string& key, std::vector<std::size_t>& members, bool stemTable, FormOf formOf) {
  if (stemTable) return !(members.size() == 1 && formOf(members.front()) == key);
  std::erase_if(members, [&](std::size_t w) { return formOf(w) == key; });
  return !members.empty();
}

}  // namespace

test::Bytes WordIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options) {
  // Every word's hits in one array, grouped by word: number the word forms
  // (keyed by views of the articles' texts, which outlive the build), count
  // them, then place each hit. Hits come in corpus order, so each word's
  // stay sorted by unit and position.
  std::unordered_map<std::u16string_view, std::uint32_t> numbers;
  std::vector<std::u16string_view> forms;
  std::vector<std::uint32_t> occurrences;  // word number per word of the corpus
  std::vector<std::size_t> starts;         // per word number, then the running starts
  auto count = [&](std::u16string_view form) {
    const auto [entry, added] = numbers.emplace(form, static_cast<std::uint32_t>(forms.size()));
    if (added) {
      forms.push_back(form);
      starts.push_back(0);
    }
    occurrences.push_back(entry->second);
    ++starts[entry->second];
  };
  for (const Article& article : corpus.articles) {
    for (const TextSpan& word : article.words)
      count(std::u16string_view(article.text).substr(word.start, word.length));
    for (const TaggedWord& word : article.taggedWords) count(word.text);
  }
  std::size_t total = 0;
  for (std::size_t& start : starts) total += std::exchange(start, total);
  std::vector<Hit> hits(occurrences.size());
  std::vector<std::size_t> next = starts;
  std::size_t occurrence = 0;
  for (std::size_t a = 0; a < corpus.articles.size(); ++a) {
    const Article& article = corpus.articles[a];
    auto place = [&](const TextSpan& span, std::uint32_t field) {
      const auto unit = static_cast<std::uint32_t>(UnitAt(corpus, layout, a, span.start));
      hits[next[occurrences[occurrence++]]++] = {unit, span.start - layout.units[unit].offset[kArticleLevel],
                                                 span.length, layout.articleLanguage[a], field};
    };
    for (std::size_t w = 0; w < article.words.size(); ++w) place(article.words[w], layout.wordFields[a][w]);
    for (std::size_t w = 0; w < article.taggedWords.size(); ++w)
      place(article.taggedWords[w].span, layout.taggedWordFields[a][w]);
  }
  auto hitsOf = [&](std::uint32_t number) {
    const std::size_t end = number + 1 < starts.size() ? starts[number + 1] : hits.size();
    return std::span<Hit>(hits).subspan(starts[number], end - starts[number]);
  };
  // A form both written and tagged within one article has its tagged hits
  // placed after its written ones: bring them into unit and position order.
  for (std::uint32_t number = 0; number < forms.size(); ++number) {
    const std::span<Hit> of = hitsOf(number);
    const auto before = [](const Hit& x, const Hit& y) {
      return x.unit != y.unit ? x.unit < y.unit : x.position < y.position;
    };
    if (!std::is_sorted(of.begin(), of.end(), before)) std::stable_sort(of.begin(), of.end(), before);
  }
  std::vector<std::uint32_t> sorted(forms.size());
  for (std::uint32_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) { return forms[a] < forms[b]; });

  test::WordIndexContent content;
  content.header.flags = static_cast<std::uint32_t>(options.termFormat);
  // Words as written, with case and marks; the folded tables and the stem
  // table only when they are written.
  content.header.optionWord = options.variantTables ? 0x3F : 0x15;
  content.header.options = 0x0E;  // hits carry lengths, languages and fields
  content.fanOut = kTreeFanOut;
  content.words.reserve(sorted.size());
  PostingsWriter postings(layout, options.version);
  for (const std::uint32_t number : sorted)
    content.words.push_back({std::u16string(forms[number]), postings.Write(hitsOf(number))});

  VariantForms variants(layout.languages);
  if (options.variantTables) {
    std::array<std::map<std::u16string, std::vector<std::size_t>>, 4> tables;
    for (std::size_t w = 0; w < sorted.size(); ++w) {
      std::set<std::uint32_t> languages;
      for (const Hit& hit : hitsOf(sorted[w])) languages.insert(hit.language);
      for (const std::uint32_t language : languages) {
        const auto keys = variants.Of(forms[sorted[w]], language);
        for (std::size_t t = 0; t < keys.size(); ++t) {
          if (keys[t].empty()) continue;  // a word of marks only has no such form
          std::vector<std::size_t>& members = tables[t][keys[t]];
          if (members.empty() || members.back() != w) members.push_back(w);
        }
      }
    }
    for (std::size_t t = 0; t < tables.size(); ++t) {
      test::VariantKeys& stored = content.variants[t].emplace();
      for (auto& [key, members] : tables[t]) {
        if (!WorthStoring(key, members, t == SearchUtil::CWordIndex::kStems,
                          [&](std::size_t w) { return forms[sorted[w]]; }))
          continue;
        stored.emplace_back(key, std::move(members));
      }
    }
  }
  if (options.stemmerTable) content.stemmers = variants.StemmerTable();
  return test::wordIndexRecord(content);
}

}  // namespace vestamar::ixbuild::detail
