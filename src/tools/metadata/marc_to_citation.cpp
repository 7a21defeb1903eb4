// A MARC 21 record to citation data: genre, names by role, series and
// volume, the title in the field its level and genre call for, edition,
// (full only) keywords, notes and abstract, then place, publisher and year.
#include <initializer_list>
#include <utility>

#include "tools/metadata/bibliographic_patterns.h"
#include "tools/metadata/marc_mappings.h"
#include "tools/metadata/marc_punctuation.h"

namespace MetadataConverter {
namespace {

using MarcUtil::CMarcRecord;

// A record that names the library system as its series has no series.
constexpr std::u16string_view kSystemSeries = u"Kardo Library System";
constexpr std::size_t kLevelByte = 7;

std::u16string AllValues(const CMarcRecord& record, std::uint32_t tag, char code) {
  return record.GetAllSubfieldValues(tag, code, CitationRecord::kSeparator);
}

// A blank goes between the parts, unless the text so far is empty or
// begins with one.
void AppendAfterBlank(std::u16string& text, std::u16string_view part) {
  if (part.empty()) return;
  if (!text.empty() && text.front() != u' ') text += u' ';
  text += part;
}

void StripBoth(std::u16string& text, std::u16string_view set) {
  MarcUtil::StripLeading(text, set);
  MarcUtil::StripTrailing(text, set);
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// "c1998." gives "1998"; a text without digits stays as it is.
std::u16string DigitSpan(const std::u16string& text) {
  std::size_t first = 0;
  while (first < text.size() && !IsDigit(text[first])) ++first;
  if (first == text.size()) return text;
  std::size_t last = text.size() - 1;
  while (!IsDigit(text[last])) --last;
  return text.substr(first, last - first + 1);
}

bool EndsWith(const std::u16string& text, std::u16string_view end) {
  return text.size() >= end.size() && std::u16string_view(text).substr(text.size() - end.size()) == end;
}

// A name's closing full stop goes ("Smith, John, 1900-1980."), unless it
// ends a form of address or an initial ("Smith, J.").
void DropClosingFullStop(std::u16string& name) {
  if (name.size() <= 4 || name.back() != u'.') return;
  for (const std::u16string_view kept : {u"Mr.", u"Dr.", u"Ms.", u"Mrs.", u"Rev.", u"PhD."})
    if (EndsWith(name, kept)) return;
  const char16_t before = name[name.size() - 2];
  if (before >= u'A' && before <= u'Z') return;
  name.pop_back();
}

// Editors and translators go to their lists; a name goes to the authors
// when its role says so, or while no editor or translator has been listed.
void AddNames(const CMarcRecord& record, CitationRecord& citation) {
  for (const std::uint32_t tag : {100u, 700u, 710u, 720u}) {
    const int count = record.FieldRange(tag, tag).count;
    for (int occurrence = 0; occurrence < count; ++occurrence) {
      std::u16string name = record.GetFirstSubfield(tag, 'a', occurrence);
      AppendAfterBlank(name, record.GetFirstSubfield(tag, 'b', occurrence));
      AppendAfterBlank(name, record.GetFirstSubfield(tag, 'c', occurrence));
      const std::u16string role = record.GetSubfieldValues(tag, 'e', occurrence, CitationRecord::kSeparator);
      MarcUtil::TrimPunctuation(name, MarcUtil::kLeadingPunctuation, MarcUtil::kTrailingPunctuation);
      DropClosingFullStop(name);
      if (Matches(BibliographicPattern::kEditorRole, role)) citation.Append(kEd, name);
      if (Matches(BibliographicPattern::kTranslatorRole, role)) citation.Append(kTr, name);
      if (Matches(BibliographicPattern::kAuthorRole, role) || Matches(BibliographicPattern::kContributorRole, role) ||
          (citation.Get(kEd).empty() && citation.Get(kTr).empty()))
        citation.Append(kAu, name);
    }
  }
}

void AddSeriesAndVolume(const CMarcRecord& record, CitationRecord& citation) {
  std::u16string series = AllValues(record, 440, 'a');
  if (series != kSystemSeries) {
    StripBoth(series, MarcUtil::kSeparatorPunctuation);
    citation.Set(kSr, series);
  }
  std::u16string volume = AllValues(record, 440, 'n');
  StripBoth(volume, MarcUtil::kSeparatorPunctuation);
  citation.Set(kVo, volume);
  std::u16string number = AllValues(record, 440, 'v');
  std::size_t digit = 0;
  while (digit < number.size() && !IsDigit(number[digit])) ++digit;
  if (digit < number.size()) number.erase(0, digit);
  MarcUtil::StripTrailing(number, MarcUtil::kSeparatorPunctuation);
  citation.Append(kVo, number);
}

std::u16string Title(const CMarcRecord& record) {
  std::u16string title = AllValues(record, 245, 'a');
  for (const char code : {'b', 'n', 'p'}) AppendAfterBlank(title, AllValues(record, 245, code));
  StripBoth(title, MarcUtil::kSeparatorPunctuation);
  return title;
}

// Where the title goes, by the bibliographic level (leader byte 7) and the
// genre text.
CitationField TitleField(std::uint8_t level, const std::u16string& genre) {
  if (level == 'c') return kCt;
  const bool collection = Matches(BibliographicPattern::kCollectionGenre, genre);
  if (collection || level == 's') return collection ? kCt : kSr;
  if (Matches(BibliographicPattern::kSeriesGenre, genre)) return kSr;
  if (level == 'm') return kBt;
  const bool book = Matches(BibliographicPattern::kBookGenre, genre);
  if (book || level == 'a' || level == 'b') return book ? kBt : kAt;
  if (Matches(BibliographicPattern::kArticleGenre, genre)) return kAt;
  return Matches(BibliographicPattern::kJournalGenre, genre) ? kJr : kBt;
}

void AddImprint(const CMarcRecord& record, CitationRecord& citation) {
  for (const auto& [code, field] : {std::pair{'a', kPl}, std::pair{'b', kPr}}) {
    std::u16string text = AllValues(record, 260, code);
    MarcUtil::StripLeading(text, MarcUtil::kLeadingPunctuation);
    MarcUtil::StripTrailing(text, MarcUtil::kTrailingPunctuation);
    citation.Set(field, text);
  }
  citation.Set(kYr, DigitSpan(AllValues(record, 260, 'c')));
}

}  // namespace

bool IsBasicSensitivity(const char16_t* sensitivity) {
  return sensitivity != nullptr && std::u16string_view(sensitivity).find(u"basic") != std::u16string_view::npos;
}

CitationRecord MapMarcToCitation(const CMarcRecord& record, const char16_t* sensitivity) {
  CitationRecord citation;
  const std::u16string genre = AllValues(record, 655, 'a');
  citation.Set(kFo, genre);
  AddNames(record, citation);
  AddSeriesAndVolume(record, citation);
  citation.Set(TitleField(record.ByteAt(kLevelByte), genre), Title(record));
  citation.Set(kIs, AllValues(record, 250, 'a'));
  if (!IsBasicSensitivity(sensitivity)) {
    citation.Set(kKw, AllValues(record, 650, 'a'));
    citation.Append(kKw, AllValues(record, 653, 'a'));
    citation.Set(kDe, AllValues(record, 500, 'a'));
    citation.Set(kAb, AllValues(record, 520, 'a'));
  }
  AddImprint(record, citation);
  return citation;
}

}  // namespace MetadataConverter
