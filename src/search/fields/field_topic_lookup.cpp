/*
 * Answers topic look-ups for one attached title by joining a reader of its field indexes with a
 * reference resolver. AttachTitle has to come first: it builds the reader and lends the resolver a
 * raw pointer to it, and without one there are no languages, a rating of 0 and no places. The
 * language list is put together here from the title's book index, while ratings, places and topics
 * are handed to the resolver. The class registers itself under its program id during static
 * initialisation.
 */
#include "search/fields/field_topic_lookup.h"

#include <algorithm>
#include <string_view>

#include "core/com/class_registry.h"
#include "core/unicode/utf8.h"
#include "indexes/book/bk_index.h"
#include "layout/title/title.h"

namespace KardoRes {
namespace {

// A script subtag: four letters after the first subtag.
bool IsScriptSubtag(std::string_view subtag) {
  return subtag.size() == 4 && std::all_of(subtag.begin(), subtag.end(),
                                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

unicode::ustring Wide(std::string_view text) { return UTF8ToUString(text.data(), text.size()); }

// Takes the first script subtag out and joins the other parts again with hyphens, so "zh-Hant-TW"
// gives "zh-TW" and "Hant".
TextLanguage LanguageOfTag(std::string_view tag) {
  std::string language;
  std::string script;
  std::size_t start = 0;
  for (bool first = true; start <= tag.size(); first = false) {
    // After the last hyphen find gives npos, which min turns into the tag's end; start then
    // becomes size + 1 and the loop stops.
    const std::size_t end = std::min(tag.find('-', start), tag.size());
    const std::string_view subtag = tag.substr(start, end - start);
    if (!first && script.empty() && IsScriptSubtag(subtag)) {
      script = subtag;
    } else {
      if (!language.empty()) language += '-';
      language += subtag;
    }
    start = end + 1;
  }
  return {Wide(language), Wide(script)};
}

}  // namespace

CTopicLookup::CTopicLookup() : CTopicLookup(InstalledFieldLanguages()) {}

CTopicLookup::CTopicLookup(FieldLanguageList languages) : languages_(languages), references_(nullptr, languages) {}

CTopicLookup::~CTopicLookup() = default;

void CTopicLookup::AttachTitle(indexes::ITitleBook* title) {
  auto* fielded = dynamic_cast<CTitle*>(title);
  fields_ = fielded != nullptr ? std::make_unique<CTitleFieldIndexes>(*fielded, languages_) : nullptr;
  // The resolver does not own the reader, so its pointer must be set again whenever fields_ is
  // replaced, also when it becomes null.
  references_.SetTitle(fields_.get());
}

void CTopicLookup::ListTextLanguages(std::vector<TextLanguage>& languages) {
  languages.clear();
  if (!fields_ || !fields_->HasFields() || languages_.tagOf == nullptr) return;
  indexes::CBkIndex* book = fields_->Book();
  if (book == nullptr) return;
  indexes::CIndexInfo& info = book->GetIndexInfo();
  std::vector<std::uint16_t> listed;
  // Languages come out in the order of the book index. An id without a tag or seen before is
  // passed over before its field index is looked for.
  for (std::int32_t i = 0; i < info.GetCount(); ++i) {
    const std::uint16_t id = info.GetItem(i);
    const char* tag = languages_.tagOf(id);
    if (tag == nullptr || *tag == '\0' || std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
    if (!fields_->HasFieldIndex(id)) continue;
    listed.push_back(id);
    languages.push_back(LanguageOfTag(tag));
  }
}

int CTopicLookup::RateTopic(const unicode::ustring& reference, int minimum,
                            std::vector<ResUtil::CResolvedReference>* matches) {
  // Matches are gathered apart and appended, so what the caller's list held stays, and a rating of
  // 0 adds nothing to it.
  std::vector<FieldReference> found;
  const std::int32_t quality =
      references_.FindFieldReference(reference, minimum, matches != nullptr ? &found : nullptr);
  if (matches != nullptr) {
    for (FieldReference& entry : found) matches->push_back({std::move(entry.text), std::move(entry.ranges)});
  }
  return quality;
}

void CTopicLookup::GetTopicPlaces(const unicode::ustring& reference, std::vector<TopicPlace>& places,
                                  std::uint32_t /*flags*/) {
  std::vector<SearchUtil::CArticleOffsetRange> positions;
  // PositionsOfReference accepts prefix matches as well as exact ones. The places are appended to
  // the caller's list.
  references_.PositionsOfReference(reference, positions);
  for (const SearchUtil::CArticleOffsetRange& position : positions) {
    places.push_back(
        {static_cast<std::int32_t>(position.StartArticle()), static_cast<std::int32_t>(position.StartOffset())});
  }
}

void CTopicLookup::GetTopicsAt(std::int32_t article, const unicode::ustring& language,
                               std::vector<unicode::ustring>& topics) {
  if (article < 0) return;
  if (!language.empty()) {
    std::vector<TextLanguage> languages;
    ListTextLanguages(languages);
    // The language is tested once for the whole call and may be written with or without its
    // script: "sr" and "sr-Latn" both fit an entry of "sr" and "Latn".
    const bool held = std::any_of(languages.begin(), languages.end(), [&](const TextLanguage& entry) {
      unicode::ustring written = entry.language;
      if (!entry.script.empty()) {
        written.push_back(u'-');
        for (char16_t unit : entry.script.view()) written.push_back(unit);
      }
      return language == entry.language || language == written;
    });
    if (!held) return;
  }
  // ReferencesOfArticle empties the list it is given, so it gets a local one and the caller's
  // topics are kept.
  std::vector<unicode::ustring> references;
  references_.ReferencesOfArticle(static_cast<std::uint32_t>(article), &references, nullptr);
  topics.insert(topics.end(), references.begin(), references.end());
}

namespace {
const ClassRegistration<CTopicLookup> kRegisterTopicLookup(kTopicLookupProgId);
}  // namespace

}  // namespace KardoRes
