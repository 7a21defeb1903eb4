#include "kjvimport/kjv_oracle.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/unicode/utf8.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/osis_scan.h"

namespace vestamar::kjvimport {
namespace {

// Verses arrive in ascending order, so a list only ever grows at its end.
void AddVerse(VerseList& verses, std::uint32_t verse) {
  if (verses.empty() || verses.back() != verse) verses.push_back(verse);
}

// The words of a text as the index defines them: the segments between word
// boundaries that hold a letter or digit. Found here with ICU's word break
// iterator itself, never the builder's FindWords, so that a fault in the
// builder's word breaks shows up as a difference.
class WordFinder {
 public:
  explicit WordFinder(std::u16string_view language) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(UnicodeRangeToUTF8(language), status);
    if (U_SUCCESS(status)) iterator_.reset(icu::BreakIterator::createWordInstance(locale, status));
    if (U_FAILURE(status) || iterator_ == nullptr)
      throw ImportError("no word breaks for the language " + UnicodeRangeToUTF8(language));
  }

  template <typename OnWord>
  void ForEachWord(std::u16string_view text, OnWord&& onWord) {
    if (text.empty()) return;
    // The iterator keeps a reference to the string: it lives for the walk.
    const icu::UnicodeString alias(false, text.data(), static_cast<int32_t>(text.size()));
    iterator_->setText(alias);
    int32_t start = iterator_->first();
    for (int32_t end = iterator_->next(); end != icu::BreakIterator::DONE; start = end, end = iterator_->next()) {
      const auto first = static_cast<std::size_t>(start);
      const auto last = static_cast<std::size_t>(end);
      if (HoldsLetterOrDigit(text, first, last)) onWord(first, last - first);
    }
  }

 private:
  static bool HoldsLetterOrDigit(std::u16string_view text, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end;) {
      UChar32 c;
      U16_NEXT(text.data(), i, end, c);
      if (u_isalnum(c)) return true;
    }
    return false;
  }

  std::unique_ptr<icu::BreakIterator> iterator_;
};

void AppendVerses(std::string& out, const VerseList& verses) {
  for (const std::uint32_t verse : verses) {
    out += ' ';
    out += std::to_string(verse);
  }
  out += '\n';
}

}  // namespace

Oracle Oracle::Scan(std::string_view xml, std::u16string_view language) {
  Oracle oracle;
  WordFinder words(language);
  ScanOsisVerses(xml, [&](const ScannedVerse& verse) {
    const auto number = static_cast<std::uint32_t>(oracle.verseIds_.size());
    oracle.verseIds_.push_back(verse.osisId);
    std::vector<OracleWord>& placed = oracle.verseWords_.emplace_back();
    words.ForEachWord(verse.text, [&](std::size_t offset, std::size_t length) {
      std::u16string form = verse.text.substr(offset, length);
      AddVerse(oracle.words_[form], number);
      placed.push_back({std::move(form), static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
    });
    oracle.verseStrongs_.push_back(verse.strongs);
    for (const StrongsSpan& span : verse.strongs) AddVerse(oracle.strongs_[{span.testament, span.number}], number);
  });
  return oracle;
}

std::map<std::u16string, VerseList> Oracle::WordsFoldedBy(
    const std::function<std::u16string(std::u16string_view)>& fold) const {
  std::map<std::u16string, VerseList> folded;
  for (const auto& [form, verses] : words_) {
    VerseList& target = folded[fold(form)];
    VerseList merged;
    std::set_union(target.begin(), target.end(), verses.begin(), verses.end(), std::back_inserter(merged));
    target = std::move(merged);
  }
  return folded;
}

std::string Oracle::ToText() const {
  std::string out =
      "# The verses of every word form and Strong's number of the KJV, from a plain scan of its OSIS export.\n"
      "# Verses are numbered from 0 in export order.\n";
  for (std::size_t i = 0; i < verseIds_.size(); ++i) out += "verse " + std::to_string(i) + " " + verseIds_[i] + "\n";
  for (const auto& [form, verses] : words_) {
    out += "word ";
    out += UnicodeRangeToUTF8(form.data(), form.data() + form.size());
    AppendVerses(out, verses);
  }
  for (const auto& [key, verses] : strongs_) {
    out += "strongs " + std::string(1, key.first) + std::to_string(key.second);
    AppendVerses(out, verses);
  }
  for (std::size_t i = 0; i < verseWords_.size(); ++i) {
    out += "at " + std::to_string(i);
    for (const OracleWord& word : verseWords_[i]) {
      out += ' ' + std::to_string(word.offset) + ':';
      out += UnicodeRangeToUTF8(word.form.data(), word.form.data() + word.form.size());
    }
    out += '\n';
  }
  return out;
}

}  // namespace vestamar::kjvimport
