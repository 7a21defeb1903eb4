/*
 * Turns a written reference into query terms, runs them against the title's field indexes and
 * rates the outcome. BuildTerms splits the reference and makes terms for each usable language;
 * FindFieldReference tries them as exact keys, then as prefixes, and the position and support
 * queries rest on its answer. terms_ and found_ are scratch members that a search overwrites, so
 * one object cannot serve two searches at the same time. The field lists of the articles are
 * separate state, set by SetArticleFields and read by ReferencesOfArticle.
 */
#include "search/fields/text_field_references.h"

#include <string>
#include <string_view>
#include <utility>

#include "resource/names/data_type_names.h"
#include "text/langtable/language_list.h"
#include "text/tags/plane14.h"

namespace KardoRes {
namespace {

constexpr char16_t kModifierApostrophe = 0x02BC;
constexpr char16_t kRightQuote = 0x2019;

// Languages whose field indexes hold no searchable text.
bool IsExcludedLanguage(std::uint16_t id) {
  return (id >= 257 && id <= 263) || id == 1800 || (id >= 1809 && id <= 1814) || id == 1824 || id == 1825;
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal. An
// empty prefix fits any text, which ReferencesOfArticle meets with empty keys.
bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The answer is a view into the caller's text, which must outlive it.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

unicode::ustring Replaced(unicode::ustring text, char16_t from, char16_t to) {
  unicode::ustring out;
  for (char16_t unit : text.view()) out.push_back(unit == from ? to : unit);
  return out;
}

// The tag prefix as the language list compares it; a unit outside ASCII
// matches no tag.
bool NarrowTagPrefix(std::u16string_view prefix, std::string& out) {
  out.clear();
  for (char16_t unit : prefix) {
    // The prefix is passed on as a C string, which a zero unit would cut short. On false, out may
    // hold the units read so far.
    if (unit == 0 || unit >= 0x80) return false;
    out.push_back(static_cast<char>(unit));
  }
  return true;
}

}  // namespace

FieldLanguageList InstalledFieldLanguages() { return {&FindLanguageIdsByPrefix, &GetLanguageTagById}; }

CTextFieldReferences::CTextFieldReferences(ITitleFields* title, FieldLanguageList languages)
    : title_(title), languages_(languages) {}

void CTextFieldReferences::SetArticleFields(std::uint32_t firstArticle,
                                            std::vector<std::vector<std::uint32_t>> fieldsOfArticles) {
  firstArticle_ = firstArticle;
  articleFields_ = std::move(fieldsOfArticles);
  // The last article is inclusive: three lists from article 10 on give 12. With no lists it equals
  // the first, so ReferencesOfArticle has to test for an empty list itself.
  lastArticle_ =
      articleFields_.empty() ? firstArticle : firstArticle + static_cast<std::uint32_t>(articleFields_.size()) - 1;
}

// Appends without emptying the list, so the number returned includes entries that were there
// before.
std::uint32_t CTextFieldReferences::ListFields(std::vector<FieldDescriptor>& out) const {
  if (title_ != nullptr && title_->HasFields()) {
    for (std::uint32_t count : title_->FieldEntryCounts()) {
      if (count > 0) out.emplace_back();
    }
  }
  return static_cast<std::uint32_t>(out.size());
}

// For "text+en.grace" the first point is at 7, the data type is "text+en", the language prefix
// "en" and the value "grace". False means there is no term to look up; *dataType may have been set
// by then.
bool CTextFieldReferences::BuildTerms(const unicode::ustring& reference, std::vector<FieldQueryTerm>& terms,
                                      unicode::ustring* dataType) const {
  terms.clear();
  if (title_ == nullptr || !title_->HasFields()) return false;
  const std::u16string_view text = reference.view();
  const bool textPlus = StartsWith(text, u"text+");
  if (!textPlus && !StartsWith(text, u"text.") && !StartsWith(text, u"topic.") && !StartsWith(text, u"topic+topics.")) {
    return false;
  }

  // Only the last unit can be a point with nothing after it.
  const std::size_t point = text.find(u'.');
  if (point == std::u16string_view::npos || point + 1 >= text.size()) return false;
  if (dataType != nullptr) *dataType = unicode::ustring(text.data(), static_cast<unicode::ustring::size_type>(point));

  unicode::ustring raw(text.data() + point + 1, static_cast<unicode::ustring::size_type>(text.size() - point - 1));
  StripLanguageTags(raw);
  unicode::ustring normalized;
  ResUtil::UnescapeSpecialCharacters(raw.c_str(), normalized);
  const std::u16string_view trimmed = Trimmed(normalized.view());
  // A value of nothing but spaces ends here, so the value has a first unit to test further down.
  if (trimmed.empty()) return false;
  const unicode::ustring value(trimmed.data(), static_cast<unicode::ustring::size_type>(trimmed.size()));

  // Only a "text+" reference names its languages; the other forms collect
  // none and so resolve nothing.
  std::uint16_t ids[kMaxLanguages] = {};
  int idCount = 0;
  std::string prefix;
  // The five units of "text+" hold no point, so point is at least 5 and the length point - 5
  // cannot wrap.
  if (textPlus && languages_.idsByPrefix != nullptr && NarrowTagPrefix(text.substr(5, point - 5), prefix)) {
    languages_.idsByPrefix(prefix.c_str(), kMaxLanguages, ids, &idCount);
  }

  const std::uint32_t matchType = value.view().front() == u'*' ? 13 : 3;
  const bool hasRightQuote = value.view().find(kRightQuote) != std::u16string_view::npos;
  // The loop is bound by the array size as well as by the reported count, so a larger count cannot
  // read past ids.
  for (int i = 0; i < idCount && i < kMaxLanguages; ++i) {
    const std::uint16_t id = ids[i];
    if (IsExcludedLanguage(id) || !title_->HasFieldIndex(id)) continue;
    const char* tag = languages_.tagOf != nullptr ? languages_.tagOf(id) : nullptr;
    unicode::ustring language;
    // The cast to unsigned char keeps a byte from 0x80 up from being sign-extended into a wrong
    // UTF-16 unit. A null tag leaves the language empty.
    for (const char* p = tag; p != nullptr && *p != '\0'; ++p) language.push_back(static_cast<unsigned char>(*p));
    // Straight apostrophes become U+02BC in every term. A value with U+2019 gets one term that
    // keeps it and a second with U+02BC there too, so either spelling of the key can be found. A
    // language thus adds one or two terms.
    FieldQueryTerm term{Replaced(value, u'\'', kModifierApostrophe), language, matchType};
    terms.push_back(term);
    if (hasRightQuote) {
      term.text = Replaced(std::move(term.text), kRightQuote, kModifierApostrophe);
      terms.push_back(std::move(term));
    }
  }
  return !terms.empty();
}

// The exact pass runs when lowestQuality is at most 100, and the prefix pass when it is at most 60
// and the exact pass found nothing. On kNoMatch *found is left as it was, so a caller reusing a
// list must look at the result first.
std::int32_t CTextFieldReferences::FindFieldReference(const unicode::ustring& reference, std::int32_t lowestQuality,
                                                      std::vector<FieldReference>* found) {
  unicode::ustring dataType;
  if (!BuildTerms(reference, terms_, &dataType)) return kNoMatch;
  found_.clear();
  std::int32_t quality = kNoMatch;
  if (lowestQuality <= kExactMatch) {
    // LookUp appends, so finds from all terms and languages gather in found_ in term order.
    for (const FieldQueryTerm& term : terms_) title_->LookUp(term, 3, found_);
    if (!found_.empty()) quality = kExactMatch;
  }
  // The terms differ by one-for-one replacements and have the same length, so testing the first
  // speaks for all. Values of one or two units get no prefix pass.
  if (quality == kNoMatch && lowestQuality <= kPrefixMatch && terms_.front().text.size() > 2) {
    for (const FieldQueryTerm& term : terms_) title_->LookUp(term, 13, found_);
    if (!found_.empty()) quality = kPrefixMatch;
  }
  if (quality == kNoMatch) return kNoMatch;

  if (found != nullptr) {
    found->clear();
    // An exact match hands out the first find alone, a prefix match all of them. A quality other
    // than kNoMatch means found_ is not empty.
    const std::size_t taken = quality == kExactMatch ? 1 : found_.size();
    for (std::size_t i = 0; i < taken; ++i) {
      FieldReference entry;
      entry.text =
          ResUtil::JoinReference(dataType.c_str(), ResUtil::EscapeSpecialCharacters(found_[i].text.c_str()).c_str());
      for (const FoundFieldTerm::Place& place : found_[i].places) {
        // A range runs from the place to the start of the next article: article 5, offset 40 gives
        // 5:40 to 6:0.
        entry.ranges.emplace_back(place.article, place.offset, place.article + 1, 0);
      }
      found->push_back(std::move(entry));
    }
  }
  return quality;
}

std::uint32_t CTextFieldReferences::PositionsOfReference(const unicode::ustring& reference,
                                                         std::vector<SearchUtil::CArticleOffsetRange>& positions) {
  positions.clear();
  std::vector<FieldReference> found;
  if (FindFieldReference(reference, 0, &found) != kNoMatch) {
    for (const FieldReference& entry : found) {
      for (const SearchUtil::CArticleOffsetRange& range : entry.ranges) {
        // Start and end are the same point, so a range from 5:40 to 6:0 becomes 5:40 to 5:40.
        positions.emplace_back(range.StartArticle(), range.StartOffset(), range.StartArticle(), range.StartOffset());
      }
    }
  }
  return static_cast<std::uint32_t>(positions.size());
}

std::int32_t CTextFieldReferences::SupportsReference(const unicode::ustring& reference) {
  // A minimum of 50 lets the prefix pass run. The quality is 0, 60 or 100, so the test for 2 or
  // more holds for any match.
  return FindFieldReference(reference, 50, nullptr) >= 2 ? 4 : 0;
}

void CTextFieldReferences::ReferencesOfArticle(std::uint32_t article, std::vector<unicode::ustring>* references,
                                               std::uint32_t* count) const {
  if (references != nullptr) references->clear();
  if (count != nullptr) *count = 0;
  if (title_ == nullptr || !title_->HasFields() || articleFields_.empty() || article < firstArticle_ ||
      article > lastArticle_) {
    return;
  }
  // The guard above keeps the index in range: with a first article of 10, article 12 reads list 2.
  const std::vector<std::uint32_t>& fields = articleFields_[article - firstArticle_];
  const unicode::ustring own = title_->ArticleFieldText(article);
  if (references != nullptr) {
    for (std::uint32_t field : fields) {
      // An empty key counts as a prefix of any heading, so a field whose key text is unknown is
      // left out as well.
      const unicode::ustring key = title_->FieldKeyText(field);
      // The article's own heading is no reference to elsewhere.
      if (StartsWith(own.view(), key.view())) continue;
      references->push_back(ResUtil::EscapeSpecialCharacters(key.c_str()));
    }
  }
  // Counts the field ids kept for the article, including those left out of the references, so it
  // can be larger than that list.
  if (count != nullptr) *count = static_cast<std::uint32_t>(fields.size());
}

}  // namespace KardoRes
