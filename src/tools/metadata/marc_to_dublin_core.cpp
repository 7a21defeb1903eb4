// A MARC 21 record to a Dublin Core element list: titles, names and
// subjects; the languages of 008 and 041; then, for the full conversion,
// descriptions, imprint, type, identifiers, source and rights.
#include <string>
#include <vector>

#include "text/tags/language_codes.h"
#include "tools/metadata/marc_mappings.h"
#include "tools/metadata/marc_punctuation.h"

namespace MetadataConverter {
namespace {

using MarcUtil::CMarcRecord;

// One row of the tables below: a field with this tag gives at most one element `name`, joined from
// its subfields whose codes are listed. A "-" in subfieldCodes marks the code right after it as a
// subdivision, which Value joins with "--" instead of a blank.
struct Mapping {
  std::uint32_t tag;
  std::string_view subfieldCodes;
  std::u16string_view name;
};

// Row order is output order, since AddAll walks the table from first to last. Rows that share a
// name stay separate elements, so the creators of 100 come ahead of those of 700.
constexpr Mapping kHeadings[] = {
    {245, "abnp", u"dc.title"},
    {246, "abnp", u"dc.title.alternative"},
    {242, "abnp", u"dc.title.translated"},
    {130, "aklnps", u"dc.title.uniform"},
    {100, "abc", u"dc.creator.personalname"},
    {700, "abc", u"dc.creator.personalname"},
    {710, "abcdn", u"dc.creator.corporatename"},
    {711, "abcdefn", u"dc.creator.conferencename"},
    {720, "a", u"dc.creator"},
    {600, "abc-t-u-v-x-y-z", u"dc.subject.personalname"},
    {610, "a-b-c-d-n-s-t-u-v-x-y-z", u"dc.subject.corporatename"},
    {611, "a-b-c-d-n-s-t-u-v-x-y-z", u"dc.subject.conferencename"},
    {630, "a-d-f-n-p-s-t-v-x-y-z", u"dc.subject.uniformtitle"},
    {650, "a-b-c-d-v-x-y-z", u"dc.subject"},
    {651, "a-v-x-y-z", u"dc.subject.geographic"},
    {50, "ab", u"dc.subject"},
    {82, "ab", u"dc.subject"},
    {653, "a", u"dc.subject"},
};

// 260 has two rows because its subfields b and c go to different elements; one row "bc" would join
// them into one value.
constexpr Mapping kFullOnly[] = {
    {520, "ab", u"dc.description.abstract"},
    {521, "ab", u"dc.description.audience"},
    {500, "a", u"dc.description.notes"},
    {260, "b", u"dc.publisher"},
    {260, "c", u"dc.date"},
    {655, "abcvxy", u"dc.type"},
    {20, "a", u"dc.identifier"},
    {22, "a", u"dc.identifier"},
    {24, "ad", u"dc.identifier"},
    {27, "a", u"dc.identifier"},
    {30, "a", u"dc.identifier"},
    {786, "abcdorstuwxyz", u"dc.source"},
    {540, "abcd35", u"dc.rights"},
};

// The leading blank is part of the match, so cutting it out leaves no double blank: "Atlas
// [computer file] /" becomes "Atlas /".
constexpr std::u16string_view kComputerFile = u" [computer file]";
constexpr std::u16string_view kLanguageElement = u"dc.language";
constexpr std::u16string_view kLanguageScheme = u"iso639";
constexpr std::size_t kLanguageOffset = 35;  // in field 008
constexpr std::size_t kLanguageCodeLength = 3;
constexpr std::string_view kLanguageCodes = "adeg";  // the subfields of 041 that hold codes

using Subfields = std::vector<CMarcRecord::SubfieldSpan>;

std::u16string Text(const CMarcRecord& record, const CMarcRecord::SubfieldSpan& subfield) {
  return record.TextAt(static_cast<std::size_t>(subfield.start), static_cast<std::size_t>(subfield.length));
}

// The first, or the last, subfield 2 of the field: a scheme named in the
// record.
std::u16string NamedScheme(const CMarcRecord& record, const Subfields& subfields, bool last) {
  const CMarcRecord::SubfieldSpan* found = nullptr;
  for (const CMarcRecord::SubfieldSpan& subfield : subfields) {
    if (subfield.code != '2') continue;
    found = &subfield;
    if (!last) break;
  }
  return found != nullptr ? Text(record, *found) : std::u16string();
}

bool IsSubjectTag(std::uint32_t tag) {
  return tag == 600 || tag == 610 || tag == 611 || tag == 630 || tag == 650 || tag == 651 || tag == 653;
}

// Finds the scheme in one of three ways: from the tag alone, from the first indicator for tag 24,
// or from the second indicator for the subject tags. Value 7 there means that the record names the
// scheme itself in subfield 2. An empty result means that no scheme is known.
std::u16string Scheme(const CMarcRecord& record, int index, std::uint32_t tag, const Subfields& subfields) {
  switch (tag) {
    case 20:
      return u"isbn";
    case 22:
      return u"issn";
    case 27:
      return u"strn";
    case 30:
      return u"coden";
    case 50:
      return u"lcc";
    case 82:
      return u"ddc";
    case 24:
      switch (record.Indicator(index, 0)) {
        case '0':
          return u"isrc";
        case '1':
          return u"upc";
        case '2':
          return u"ismn";
        case '3':
          return u"ian";
        case '4':
          return u"sici";
        case '7':
          return NamedScheme(record, subfields, true);
        default:
          return {};
      }
    default:
      break;
  }
  // Other tags must stop here, because their second indicator means something else: for 245 it is
  // the count that NonFilingCount reads, and a "2" there must not turn into "mesh".
  if (!IsSubjectTag(tag)) return {};
  switch (record.Indicator(index, 1)) {
    case '0':
    case '1':
      return u"lcsh";
    case '2':
      return u"mesh";
    case '3':
      return u"nal";
    case '5':
      return u"csh";
    case '7':
      return NamedScheme(record, subfields, false);
    default:
      return {};
  }
}

// How many leading characters of a title its indicator says to skip when
// filing ("The " of "The Bible" is 4).
std::size_t NonFilingCount(const CMarcRecord& record, int index, std::uint32_t tag) {
  // The tag decides which indicator holds the count: the first for 130, the second for the other
  // titles. The tables here use only 130, 242 and 245 of these tags, but AddFromMarc takes a tag
  // from its caller.
  int which = -1;
  if (tag == 130) which = 0;
  if (tag == 222 || tag == 240 || tag == 242 || tag == 243 || tag == 245 || tag == 440 || tag == 830) which = 1;
  if (which < 0) return 0;
  const std::uint8_t indicator = record.Indicator(index, which);
  // A blank or any other character that is no digit counts as nothing to skip.
  return indicator >= '0' && indicator <= '9' ? indicator - '0' : 0;
}

// In "abc-t-u" the code t at 4 follows the "-" at 3 and is a subdivision, while b at 1 follows a
// and is not.
bool IsSubdivision(std::string_view subfieldCodes, std::size_t at) { return at > 0 && subfieldCodes[at - 1] == '-'; }

// Joins the wanted subfields in the order of the record, not of subfieldCodes, which serves only
// as a lookup. With "a-x", a field holding "Cats" in a and "Behavior" in x gives "Cats--Behavior".
std::u16string Value(const CMarcRecord& record, std::uint32_t tag, std::string_view subfieldCodes,
                     const Subfields& subfields) {
  std::u16string value;
  bool first = true;
  for (const CMarcRecord::SubfieldSpan& subfield : subfields) {
    // "-" marks a subdivision; it is no subfield code of its own.
    const std::size_t at = subfield.code == '-' ? std::string_view::npos : subfieldCodes.find(subfield.code);
    if (at == std::string_view::npos) continue;
    std::u16string text = Text(record, subfield);
    // The first subfield taken gets no separator, even when its code is a subdivision, so a value
    // does not begin with a "--" added here.
    if (!first && IsSubdivision(subfieldCodes, at)) {
      MarcUtil::StripTrailing(value, MarcUtil::kSeparatorPunctuation);
      value += u"--";
    } else if (!first && !value.empty() && value.front() != u' ') {
      value += u' ';
    }
    if (tag == 245) {
      if (const std::size_t cut = text.find(kComputerFile); cut != std::u16string::npos)
        text.erase(cut, kComputerFile.size());
    }
    value += text;
    first = false;
  }
  return value;
}

// A three-letter code as its two-letter form when the table has one.
std::u16string LanguageAt(const CMarcRecord& record, std::size_t offset) {
  const std::string code = record.BytesAt(offset, kLanguageCodeLength);
  // Fewer bytes than asked for means that the code is cut off; a part of a code is not looked up.
  if (code.size() != kLanguageCodeLength) return {};
  if (const char* twoLetters = LanguageCode3To2(code.c_str()))
    return std::u16string(twoLetters, twoLetters + std::char_traits<char>::length(twoLetters));
  return record.TextAt(offset, kLanguageCodeLength);
}

// The language of 008, then every other one that the first 041 lists.
void AddLanguages(DublinCoreList& list, const CMarcRecord& record) {
  std::u16string main;
  // The code takes positions 35 to 37, so 008 must be at least 38 long; with a shorter, missing or
  // unreadable field `main` stays empty.
  const int fixed = record.FirstFieldIndex(8);
  if (const auto* entry = record.FieldEntry(fixed);
      entry != nullptr && record.FieldReadable(fixed) &&
      static_cast<std::size_t>(entry->length) >= kLanguageOffset + kLanguageCodeLength)
    main = LanguageAt(record, static_cast<std::size_t>(entry->start) + kLanguageOffset);
  // This element is added even when `main` is empty, so the list holds at least one language
  // element, and the one from 008 comes first.
  list.push_back({std::u16string(kLanguageElement), std::u16string(kLanguageScheme), main, {}});

  const int codes = record.FirstFieldIndex(41);
  if (codes < 0) return;
  Subfields subfields;
  record.Subfields(codes, subfields);
  for (const CMarcRecord::SubfieldSpan& subfield : subfields) {
    if (kLanguageCodes.find(subfield.code) == std::string_view::npos) continue;
    const auto length = static_cast<std::size_t>(subfield.length);
    // One subfield may hold several codes run together: "engfre" has length 6 and gives "eng" at 0
    // and "fre" at 3. A rest of one or two characters is passed over.
    for (std::size_t at = 0; at + kLanguageCodeLength <= length; at += kLanguageCodeLength) {
      std::u16string language = LanguageAt(record, static_cast<std::size_t>(subfield.start) + at);
      // Both sides have been through LanguageAt, so they compare in the same form, two letters
      // where the table has them.
      if (language != main)
        list.push_back({std::u16string(kLanguageElement), std::u16string(kLanguageScheme), std::move(language), {}});
    }
  }
}

void AddAll(DublinCoreList& list, const CMarcRecord& record, const Mapping* begin, const Mapping* end) {
  for (const Mapping* mapping = begin; mapping != end; ++mapping)
    AddFromMarc(list, record, mapping->tag, mapping->subfieldCodes, mapping->name);
}

}  // namespace

// Adds one element for each field of this tag that yields a value and returns how many were added.
// Empty codes or an empty name add nothing.
int AddFromMarc(DublinCoreList& list, const CMarcRecord& record, std::uint32_t tag, std::string_view subfieldCodes,
                std::u16string_view name) {
  if (subfieldCodes.empty() || name.empty()) return 0;
  int added = 0;
  const CMarcRecord::Range range = record.FieldRange(tag, tag);
  Subfields subfields;
  // The test for index >= 0 keeps a negative `first` from being used as an index.
  for (int index = range.first; index >= 0 && index < range.first + range.count; ++index) {
    // A field cut off inside a subfield gives the subfields before the cut.
    record.Subfields(index, subfields);
    std::u16string value = Value(record, tag, subfieldCodes, subfields);
    // A field with none of the wanted subfields is left out and not counted.
    if (value.empty()) continue;
    MarcUtil::StripTrailing(value, MarcUtil::kSeparatorPunctuation);
    std::u16string fileAs;
    const std::size_t skip = NonFilingCount(record, index, tag);
    // The count runs from the start of subfield a, so it is used only when the codes begin with a.
    // "The Bible" with 4 gives "Bible"; a count that reaches the end of the value gives no filing
    // form.
    if (skip > 0 && subfieldCodes.front() == 'a' && skip < value.size()) fileAs = value.substr(skip);
    // Scheme gets all the subfields of the field, so it can find a subfield 2 although no table
    // row lists that code.
    list.push_back({std::u16string(name), Scheme(record, index, tag, subfields), std::move(value), std::move(fileAs)});
    ++added;
  }
  return added;
}

// The language elements stand between the two tables, so a basic list is exactly the beginning of
// the full one.
DublinCoreList MapMarcToDublinCore(const CMarcRecord& record, const char16_t* sensitivity) {
  DublinCoreList list;
  AddAll(list, record, std::begin(kHeadings), std::end(kHeadings));
  AddLanguages(list, record);
  if (!IsBasicSensitivity(sensitivity)) AddAll(list, record, std::begin(kFullOnly), std::end(kFullOnly));
  return list;
}

}  // namespace MetadataConverter
