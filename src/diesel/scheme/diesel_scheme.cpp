/*
 * Stores what defines a data type, namely its render template, parse methods and title tables, and
 * looks titles up in both directions. AddParseMethod and AddTitle fill the arrays that the const
 * lookups read later. LookUpTitle goes from a number, forms and a language to a title,
 * LookUpTitleIndex from a text to a number and a score. Title numbers count from 1 for callers and
 * from 0 inside the arrays. Tables are searched from the latest back, so a later one hides an
 * earlier one of the same name.
 */
#include "diesel/scheme/diesel_scheme.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

#include "core/macro/diesel_policy.h"
#include "core/utility/string_similarity.h"
#include "core/unicode/case_mapping.h"
#include "text/language/language_match.h"

namespace {

// The same value a prefix match reaches when the text is the whole title, so both measures share
// one scale.
constexpr uint32_t kExactTitleScore = 100;


unicode::ustring Lowered(const unicode::ustring& text) {
  unicode::ustring lower(text);
  Diesel::DieselPolicyWString::Lower(lower);
  return lower;
}

// The title at position, the position held to the titles there are.
unicode::ustring ClampedTitle(const CTitleTableEntry& entry, int32_t position) {
  const CStringWArray& titles = entry.titles();
  // Must come before the clamp, whose upper bound would be -1 for an empty array, below its lower
  // bound. With three titles, position 7 becomes 2 and -1 becomes 0.
  if (titles.IsEmpty()) return {};
  const int32_t clamped = std::clamp(position, 0, titles.GetSize() - 1);
  return static_cast<const unicode::ustring&>(titles.GetAt(clamped));
}

// The position (from 0, -1 for none) and score of the best title by one
// measure, visiting the entries in order and each one's titles from the
// last down; the first of equal scores wins.
struct TitleChoice {
  int32_t position = -1;
  uint32_t score = 0;
};

// The measure receives each title in lower case, so what it compares with must be lowered too. A
// score of 0 never beats the initial one, so position stays -1 when nothing fits. With scores 40,
// 70 and 70 at positions 0, 1 and 2 of one entry, position 2 is chosen.
template <class Measure>
TitleChoice BestTitle(const CTitleTable& table, Measure&& measure) {
  TitleChoice best;
  for (const CTitleTableEntry& entry : table.entries()) {
    const CStringWArray& titles = entry.titles();
    for (int32_t position = titles.GetSize() - 1; position >= 0; --position) {
      const uint32_t score = measure(Lowered(titles.GetAt(position)));
      if (score > best.score) best = {position, score};
    }
  }
  return best;
}

}  // namespace

void CDieselScheme::SetRenderTemplate(const unicode::ustring& text) {
  renderTemplate_ = text;
  RemoveWhitespace(renderTemplate_);
}

bool CDieselScheme::AddParseMethod(const QelUtil::CStringW& pattern, const QelUtil::CStringW& map, bool start) {
  CStringWArray& templates = start ? startTemplates_ : endTemplates_;
  CStringWArray& maps = start ? startMaps_ : endMaps_;
  // Taken before the pair is added: false reports that the two arrays were already out of step,
  // and the pair is added all the same. Only the map is stripped of whitespace; the pattern is
  // kept as given.
  const bool balanced = templates.GetSize() == maps.GetSize();
  unicode::ustring code(static_cast<const unicode::ustring&>(map));
  RemoveWhitespace(code);
  templates.SetAtGrow(templates.GetSize(), pattern);
  maps.SetAtGrow(maps.GetSize(), QelUtil::CStringW(code.c_str()));
  return balanced;
}

namespace {

bool CopyMethod(const CStringWArray& templates, const CStringWArray& maps, int32_t index, QelUtil::CStringW& pattern,
                QelUtil::CStringW& map) {
  // The index must lie in both arrays, which can differ in length. On false, pattern and map keep
  // their old values.
  if (index < 0 || index >= templates.GetSize() || index >= maps.GetSize()) return false;
  pattern = templates.GetAt(index);
  map = maps.GetAt(index);
  return true;
}

}  // namespace

bool CDieselScheme::GetParseStartMethod(int32_t index, QelUtil::CStringW& pattern, QelUtil::CStringW& map) const {
  return CopyMethod(startTemplates_, startMaps_, index, pattern, map);
}

bool CDieselScheme::GetParseEndMethod(int32_t index, QelUtil::CStringW& pattern, QelUtil::CStringW& map) const {
  return CopyMethod(endTemplates_, endMaps_, index, pattern, map);
}

bool CDieselScheme::AddTitle(const unicode::ustring& table, const unicode::ustring& form, int32_t number,
                             const unicode::ustring& title, const unicode::ustring& language) {
  // The lower bound keeps number - 1 a valid index; the upper one limits how far a single title
  // can make the array grow.
  if (number < 1 || number > kMaxTitleNumber) return false;
  // The latest table of the name, should the definition hold several.
  auto found = std::find_if(tables_.rbegin(), tables_.rend(), [&](const CTitleTable& t) { return t.name() == table; });
  CTitleTable& target = found != tables_.rend() ? *found : tables_.emplace_back(table);
  auto& entries = target.entries();
  auto entry = std::find_if(entries.begin(), entries.end(), [&](const CTitleTableEntry& e) {
    return e.form() == form && e.language() == language;
  });
  CTitleTableEntry& into = entry != entries.end() ? *entry : entries.emplace_back(form, language);
  into.titles().SetAtGrow(number - 1, QelUtil::CStringW(title.c_str()));
  return true;
}

const CTitleTable* CDieselScheme::findTable(const unicode::ustring& name) const {
  for (auto table = tables_.rbegin(); table != tables_.rend(); ++table) {
    if (table->name() == name) return &*table;
  }
  return nullptr;
}

unicode::ustring CDieselScheme::LookUpTitle(const unicode::ustring& table, const unicode::ustring& forms,
                                            const unicode::ustring& language, int32_t number) const {
  const CTitleTable* found = findTable(table);
  // An empty table must leave here, because the language match below is dereferenced without a
  // check.
  if (!found || found->entries().empty()) return {};
  const auto& entries = found->entries();
  // Without the subtraction wrapping for the lowest number.
  const int32_t position = number == INT32_MIN ? -1 : number - 1;

  const LanguageTagRequest request(language.view());
  const auto winner = BestLanguageMatch(request, entries.begin(), entries.end(),
                                        [](const CTitleTableEntry& entry) { return entry.language().view(); });
  // The language is settled first, over entries of every form, so a requested form never brings in
  // a title from another language.
  const unicode::ustring& chosenLanguage = winner->language();

  // The form names: runs between spaces, empty ones dropped.
  std::vector<std::u16string_view> names;
  for (const auto& [start, length] : Diesel::DieselPolicyWString::Split(forms, unicode::ustring(u" "))) {
    // The views point into forms, which outlives them.
    names.push_back(forms.view().substr(static_cast<size_t>(start), static_cast<size_t>(length)));
  }
  // The order of the entries decides, not that of the requested names: for forms "a b", an entry
  // of form b stored before one of form a is taken first.
  for (const CTitleTableEntry& entry : entries) {
    if (entry.language() != chosenLanguage) continue;
    if (std::find(names.begin(), names.end(), entry.form().view()) == names.end()) continue;
    unicode::ustring title = ClampedTitle(entry, position);
    if (!title.empty()) return title;
    // Only the first entry of a requested form is tried; when its title is empty, the search goes
    // straight to the fallback below.
    break;
  }
  // No entry of a requested form holds the title: the first entry in the
  // language does.
  for (const CTitleTableEntry& entry : entries) {
    if (entry.language() == chosenLanguage) return ClampedTitle(entry, position);
  }
  return {};
}

int32_t CDieselScheme::LookUpTitleIndex(const unicode::ustring& table, const unicode::ustring& text,
                                        uint32_t& score) const {
  const unicode::ustring lowerText = Lowered(text);
  const std::u16string_view needle = lowerText.view();

  const CTitleTable* found = nullptr;
  for (auto t = tables_.rbegin(); t != tables_.rend() && !found; ++t) {
    // Case is ignored here, while findTable compares names exactly.
    if (UStrCompareNoCase(t->name().view(), table.view()) == 0) found = &*t;
  }
  // The score is left as the caller set it when there is no such table.
  if (!found) return 0;

  // An empty text names no title, not the gaps between the titles set.
  const TitleChoice exact = BestTitle(*found, [&](const unicode::ustring& title) {
    return !needle.empty() && title.view() == needle ? kExactTitleScore : 0u;
  });
  if (exact.position >= 0) {
    score = kExactTitleScore;
    return exact.position + 1;
  }

  const TitleChoice prefix = BestTitle(*found, [&](const unicode::ustring& title) -> uint32_t {
    const std::u16string_view units = title.view();
    // An empty title would divide by zero below. An empty needle starts every title but scores 0,
    // so it chooses none.
    if (units.empty() || !units.starts_with(needle)) return 0;
    // The share of the title that was typed, in percent, rounded down: "jan" against "january"
    // gives 300 / 7 = 42, so among titles with the same beginning the shorter scores higher.
    return static_cast<uint32_t>(uint64_t{100} * needle.size() / units.size());
  });
  const TitleChoice similar = BestTitle(*found, [&](const unicode::ustring& title) {
    return static_cast<uint32_t>(StringSimilarity(title.c_str(), lowerText.c_str()));
  });
  // On equal scores the prefix match is kept.
  const TitleChoice& chosen = similar.score > prefix.score ? similar : prefix;
  score = chosen.score;
  // When neither measure scored, the position is -1, so the answer is 0 with a score of 0.
  return chosen.position + 1;
}
