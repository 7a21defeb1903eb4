#include "text/tags/language_runs.h"

#include <cstdint>
#include <vector>

#include "text/langtable/language_list.h"

namespace {

using languageruns::kDefaultLanguage;
using languageruns::kRunEnd;
using languageruns::kRunStart;

constexpr char16_t kTagLead = 0xDB40;
constexpr char16_t kTagTrailBase = 0xDC00;
constexpr char16_t kLanguageTagTrail = 0xDC01;  // U+E0001 LANGUAGE TAG
constexpr char16_t kCancelTagTrail = 0xDC7F;    // U+E007F CANCEL TAG

// Resources write this identifier for the language the list keeps as 1698.
constexpr int kMisnumberedId = 1968;
constexpr int kListedId = 1698;

bool StartsRun(const char16_t* at) { return at[0] == kRunStart && at[1] != 0; }

void AppendLanguageTag(int languageId, unicode::ustring& out, languageruns::detail::TagLookup lookup) {
  out.push_back(kTagLead);
  out.push_back(kLanguageTagTrail);
  unicode::ustring tag;
  languageruns::detail::LanguageTagText(languageId == kMisnumberedId ? kListedId : languageId, tag, true, lookup);
  out.append(tag);
}

}  // namespace

void StripLanguageCodes(const char16_t* text, unicode::ustring& out) {
  out.clear();
  if (text == nullptr) return;
  for (const char16_t* at = text; *at != 0; ++at) {
    if (StartsRun(at)) {
      ++at;
    } else if (*at != kRunEnd) {
      out.push_back(*at);
    }
  }
}

void LanguageTagText(int languageId, unicode::ustring& out, bool asTagCharacters) {
  languageruns::detail::LanguageTagText(languageId, out, asTagCharacters, &GetLanguageTagById);
}

void LanguageCodesToTags(const char16_t* text, unicode::ustring& out) {
  languageruns::detail::LanguageCodesToTags(text, out, &GetLanguageTagById);
}

namespace languageruns::detail {

void LanguageTagText(int languageId, unicode::ustring& out, bool asTagCharacters, TagLookup lookup) {
  out.clear();
  const char* tag = lookup(languageId);
  if (tag == nullptr) return;
  if (!asTagCharacters) {
    unicode::ustring::size_type n = 0;
    while (tag[n] != 0) ++n;
    out.assign_bytes(tag, n);
    return;
  }
  for (const char* c = tag; *c != 0; ++c) {
    out.push_back(kTagLead);
    out.push_back(static_cast<char16_t>(kTagTrailBase + static_cast<unsigned char>(*c)));
  }
}

void LanguageCodesToTags(const char16_t* text, unicode::ustring& out, TagLookup lookup) {
  out.clear();
  if (text == nullptr) return;
  std::vector<std::uint16_t> open;
  auto openLanguage = [&](std::uint16_t languageId) {
    AppendLanguageTag(languageId, out, lookup);
    open.push_back(languageId);
  };
  if (!StartsRun(text)) openLanguage(kDefaultLanguage);
  for (const char16_t* at = text; *at != 0; ++at) {
    if (StartsRun(at)) {
      openLanguage(at[1]);
      ++at;
      continue;
    }
    if (*at != kRunEnd) {
      out.push_back(*at);
      continue;
    }
    if (open.empty()) continue;  // a close without a run
    open.pop_back();
    if (!open.empty() && at[1] != 0 && at[1] != kRunStart) {
      AppendLanguageTag(open.back(), out, lookup);
    } else {
      out.push_back(kTagLead);
      out.push_back(kLanguageTagTrail);
      out.push_back(kTagLead);
      out.push_back(kCancelTagTrail);
    }
  }
}

}  // namespace languageruns::detail
