#include "kjvimport/kjv_oracle.h"

#include <algorithm>
#include <iterator>

#include "core/unicode/utf8.h"
#include "ixbuild/word_breaks.h"
#include "kjvimport/osis_scan.h"

namespace vestamar::kjvimport {
namespace {

// Verses arrive in ascending order, so a list only ever grows at its end.
void AddVerse(VerseList& verses, std::uint32_t verse) {
  if (verses.empty() || verses.back() != verse) verses.push_back(verse);
}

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
  ScanOsisVerses(xml, [&](const ScannedVerse& verse) {
    const auto number = static_cast<std::uint32_t>(oracle.verseIds_.size());
    oracle.verseIds_.push_back(verse.osisId);
    for (const ixbuild::TextSpan& word : ixbuild::FindWords(verse.text, language))
      AddVerse(oracle.words_[verse.text.substr(word.start, word.length)], number);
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
  return out;
}

}  // namespace vestamar::kjvimport
