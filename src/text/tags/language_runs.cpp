/*
 * Removes in-band language run codes from 16-bit text or rewrites them as plane-14 tags. The
 * public functions hand the language list's lookup to the versions in detail, which work with
 * whatever lookup they are given. The rewrite keeps a stack of open languages, so that a close can
 * return to the enclosing one.
 */
#include "text/tags/language_runs.h"

#include <cstdint>
#include <vector>

#include "text/langtable/language_list.h"
#include "text/tags/plane14.h"

namespace {

using languageruns::kDefaultLanguage;
using languageruns::kRunEnd;
using languageruns::kRunStart;

// Resources write this identifier for the language the list keeps as 1698.
constexpr int kMisnumberedId = 1968;
constexpr int kListedId = 1698;

// Reading at[1] is allowed because at[0] is then known not to be the NUL.
bool StartsRun(const char16_t* at) { return at[0] == kRunStart && at[1] != 0; }

void AppendLanguageTag(int languageId, unicode::ustring& out, languageruns::detail::TagLookup lookup) {
  plane14::AppendLanguageTag(out);
  unicode::ustring tag;
  // The number is swapped only on this path; LanguageTagText looks up the identifier as given. An
  // unknown language leaves a bare LANGUAGE TAG.
  languageruns::detail::LanguageTagText(languageId == kMisnumberedId ? kListedId : languageId, tag, true, lookup);
  out.append(tag);
}

}  // namespace

void StripLanguageCodes(const char16_t* text, unicode::ustring& out) {
  out.clear();
  if (text == nullptr) return;
  for (const char16_t* at = text; *at != 0; ++at) {
    if (StartsRun(at)) {
      // The identifier is skipped unseen, so an identifier of 2 is not taken for a close.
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
  for (const char* c = tag; *c != 0; ++c) plane14::AppendTagCharacter(out, static_cast<unsigned char>(*c));
}

void LanguageCodesToTags(const char16_t* text, unicode::ustring& out, TagLookup lookup) {
  out.clear();
  if (text == nullptr) return;
  std::vector<std::uint16_t> open;
  auto openLanguage = [&](std::uint16_t languageId) {
    AppendLanguageTag(languageId, out, lookup);
    open.push_back(languageId);
  };
  // The default language goes on the stack too, so the first run's close can return to it. Empty
  // text also gets this tag.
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
    // In "a", 1, X, "b", 2, "c" the close pops X and tags 1033 again for "c"; without the "c" it
    // cancels. A second close right after the first counts as text going on, so the enclosing tag
    // is written before that close is handled.
    if (!open.empty() && at[1] != 0 && at[1] != kRunStart) {
      AppendLanguageTag(open.back(), out, lookup);
    } else {
      plane14::AppendCancelTag(out);
    }
  }
}

}  // namespace languageruns::detail
