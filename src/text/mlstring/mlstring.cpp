/*
 * Builds, measures, edits and compares text whose language runs are marked by units inside the
 * text itself. The setters go through setUnits, which writes the markers; counting and rewriting
 * go through WalkRuns, which tells markers and identifiers from characters. ReadRun gives one
 * stretch of characters with its language, and comparison steps through both strings that way. An
 * identifier can equal a marker or a letter, so code that scans the text must step over it
 * together with its start marker.
 */
#include "text/mlstring/mlstring.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/log/assertion.h"
#include "text/langtable/language.h"
#include "text/langtable/tables.h"
#include "text/lstring/final_letter_forms.h"
#include "text/lstring/lstring.h"
#include "text/tags/language_runs.h"

namespace {

using languageruns::kDefaultLanguage;
using languageruns::kRunEnd;
using languageruns::kRunStart;
using size_type = unicode::ustring::size_type;

// Only the low 16 bits count, so 0x10000 also ends up as 1033.
std::uint16_t StoredLanguageId(int languageId) {
  const auto id = static_cast<std::uint16_t>(languageId);
  return id == 0 ? kDefaultLanguage : id;
}

// Walks text[0, n): onStart(identifier) at each run start (a 1 with an
// identifier after it), onEnd() at each 2, onChar(index) at each character.
// Answers true when the last unit is a 1 without an identifier, which is
// neither.
template <class Start, class End, class Char>
bool WalkRuns(const char16_t* text, size_type n, Start onStart, End onEnd, Char onChar) {
  for (size_type i = 0; i < n; ++i) {
    if (text[i] == kRunStart) {
      if (i + 1 == n) return true;
      // Takes the identifier together with its marker; an identifier of 1 or 2 would otherwise be
      // read as a marker, and another one as a character.
      onStart(text[++i]);
    } else if (text[i] == kRunEnd) {
      onEnd();
    } else {
      onChar(i);
    }
  }
  return false;
}

// The languages in effect: 1033 at the bottom, one entry per open run. It
// grows with the text, so deeply nested runs keep their closes matched.
class LanguageStack {
 public:
  void open(std::uint16_t id) { open_.push_back(id); }
  // A close without an open run changes nothing.
  void close() {
    // The bottom entry is never removed, so current() can always read the back.
    if (open_.size() > 1) open_.pop_back();
  }
  std::uint16_t current() const { return open_.back(); }

 private:
  std::vector<std::uint16_t> open_{kDefaultLanguage};
};

}  // namespace

// --- Setting text ---

void CMLString::setUnits(const char16_t* units, size_type n, int languageId) {
  // The old text goes first, so units must not point into this string's own text.
  text_.clear();
  if (units == nullptr || n == 0) return;
  const std::uint16_t id = StoredLanguageId(languageId);
  if (id == kDefaultLanguage) {
    text_.append(units, n);
    return;
  }
  // Three extra units: "ab" in 1031 is stored as 1, 1031, a, b, 2.
  text_.reserve(n + 3);
  text_.push_back(kRunStart);
  text_.push_back(id);
  text_.append(units, n);
  text_.push_back(kRunEnd);
}

void CMLString::SetText(const char16_t* text, int languageId) {
  size_type n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  setUnits(text, n, languageId);
}

void CMLString::SetTextA(const char* text, int languageId) {
  text_.clear();
  AppendTextA(text, languageId);
}

void CMLString::AppendTextA(const char* text, int languageId) {
  if (text == nullptr || text[0] == 0) return;
  std::vector<char16_t> units;
  // Without the unsigned cast a byte such as 0xE9 would become 0xFFE9 where char is signed.
  for (const char* c = text; *c != 0; ++c) units.push_back(static_cast<unsigned char>(*c));
  CMLString part;
  part.setUnits(units.data(), static_cast<size_type>(units.size()), languageId);
  text_.append(part.text_);
}

void CMLString::SetFromCLString(const CLString& text) {
  std::vector<char16_t> units;
  for (int i = 0; i < text.GetLength(); ++i) units.push_back(text.GetAt(i));
  // A zero character would end the text early; the string stops there.
  const auto zero = std::find(units.begin(), units.end(), char16_t{0});
  setUnits(units.data(), static_cast<size_type>(zero - units.begin()), text.GetLangId());
}

void CMLString::SetChar(char16_t ch, int languageId) { setUnits(&ch, ch != 0 ? 1 : 0, languageId); }

// --- Characters ---

int CMLString::GetLength() const {
  int count = 0;
  WalkRuns(text_.c_str(), text_.size(), [](std::uint16_t) {}, [] {}, [&count](size_type) { ++count; });
  return count;
}

template <class Keep, class Map>
void CMLString::rewriteChars(Keep keep, Map map) {
  // keep sees the character as stored, before map changes it. Runs that lose their characters stay
  // behind as empty runs until SimplifyLanguageRuns is called.
  unicode::ustring out;
  out.reserve(text_.size());
  const char16_t* text = text_.c_str();
  const bool loneStart = WalkRuns(
      text, text_.size(),
      [&out](std::uint16_t id) {
        out.push_back(kRunStart);
        out.push_back(id);
      },
      [&out] { out.push_back(kRunEnd); },
      [&](size_type i) {
        if (keep(text[i])) out.push_back(map(text[i]));
      });
  if (loneStart) out.push_back(kRunStart);
  text_ = std::move(out);
}

void CMLString::RemoveChar(char16_t ch) {
  rewriteChars([ch](char16_t c) { return c != ch; }, [](char16_t c) { return c; });
}

void CMLString::RemoveCharsOfTypes(const std::uint8_t* types, int n) {
  if (types == nullptr || n <= 0) return;
  rewriteChars(
      [types, n](char16_t c) {
        const auto type = static_cast<std::uint8_t>(GetCharType(c));
        return std::find(types, types + n, type) == types + n;
      },
      [](char16_t c) { return c; });
}

void CMLString::ReplaceCharsOfType(int type, char16_t replacement) {
  rewriteChars([](char16_t) { return true; },
               [type, replacement](char16_t c) { return GetCharType(c) == type ? replacement : c; });
}

// --- Languages ---

int CMLString::GetLanguages(std::uint16_t* ids, int capacity, bool includeDefault) const {
  int count = 0;
  auto add = [&](std::uint16_t id) {
    // Once the array is full, further languages are dropped without notice; a null array gives 0.
    if (ids == nullptr || count >= capacity) return;
    if (std::find(ids, ids + count, id) == ids + count) ids[count++] = id;
  };
  LanguageStack languages;
  bool hasChars = false;
  WalkRuns(
      text_.c_str(), text_.size(),
      [&](std::uint16_t id) {
        // A run's language counts from its start marker, even if the run holds no characters or is
        // marked 1033.
        add(id);
        languages.open(id);
      },
      [&] { languages.close(); },
      [&](size_type) {
        hasChars = true;
        if (includeDefault && languages.current() == kDefaultLanguage) add(kDefaultLanguage);
      });
  if (includeDefault && hasChars && count == 0) add(kDefaultLanguage);
  return count;
}

// Makes one pass with a stack of the open runs. A run in the language already in effect gets no
// markers, and a written run that closes without characters is cut from the output again. So 1,
// 1031, 1, 1031, a, 2, 2 becomes 1, 1031, a, 2.
void CMLString::SimplifyLanguageRuns() {
  struct OpenRun {
    std::uint16_t language;
    bool written;        // false: the run repeats the language in effect
    size_type start;     // where its start marker was written
    bool hasChars = false;
  };
  std::vector<OpenRun> open;
  unicode::ustring out;
  out.reserve(text_.size());
  auto current = [&open] { return open.empty() ? kDefaultLanguage : open.back().language; };
  // Ends the innermost run: an empty written run goes with everything in it.
  auto closeRun = [&](bool writeEnd) {
    const OpenRun run = open.back();
    open.pop_back();
    if (run.written && !run.hasChars) {
      // Inner runs of an empty run have left nothing in the output, so only this run's start
      // marker and identifier are cut off.
      out.erase(run.start);
    } else if (run.written && writeEnd) {
      out.push_back(kRunEnd);
    }
    // Characters of an inner run count for the outer one too; otherwise the outer run would be
    // erased together with the text inside it.
    if (run.hasChars && !open.empty()) open.back().hasChars = true;
  };
  const bool loneStart = WalkRuns(
      text_.c_str(), text_.size(),
      [&](std::uint16_t id) {
        // An unwritten run is pushed as well, so that its close is matched to it and not to the
        // run around it.
        const bool written = id != current();
        open.push_back({id, written, out.size()});
        if (written) {
          out.push_back(kRunStart);
          out.push_back(id);
        }
      },
      [&] {
        if (open.empty()) {
          out.push_back(kRunEnd);  // a stray close is kept as it stands
        } else {
          closeRun(true);
        }
      },
      [&](size_type i) {
        out.push_back(text_.c_str()[i]);
        if (!open.empty()) open.back().hasChars = true;
      });
  // Runs still open at the end stay open, unless they are empty.
  while (!open.empty()) closeRun(false);
  if (loneStart) out.push_back(kRunStart);
  text_ = std::move(out);
}

bool CMLString::ResetSpecialLanguages() {
  const unicode::ustring before = text_;
  char16_t* units = text_.data();
  const size_type n = text_.size();
  for (size_type i = 0; i + 1 < n; ++i) {
    if (units[i] != kRunStart) continue;
    if (IsInternalLanguageId(units[i + 1])) units[i + 1] = kDefaultLanguage;
    ++i;
  }
  // A run changed to 1033 outside other runs loses its markers here; directly inside a run of
  // another language it keeps them, since 1033 is not in effect there.
  SimplifyLanguageRuns();
  return before.size() != text_.size() || before.compare(text_) != 0;
}

// --- Runs ---

bool CMLString::GetWCharAndLangAt(const char16_t* text, int index, char16_t* ch, std::uint16_t* language) {
  // Walks from the beginning, because the language at index depends on the markers before it. In
  // 1, 1031, a, 2 only index 2 succeeds, with a and 1031.
  if (text == nullptr || index < 0) return false;
  LanguageStack languages;
  for (int i = 0; text[i] != 0; ++i) {
    if (text[i] == kRunStart) {
      // An index not answered yet and no greater than i + 1 is the marker or its identifier.
      if (text[i + 1] == 0 || index <= i + 1) return false;
      languages.open(text[++i]);
    } else if (text[i] == kRunEnd) {
      if (index == i) return false;
      languages.close();
    } else if (index == i) {
      if (ch != nullptr) *ch = text[i];
      if (language != nullptr) *language = languages.current();
      return true;
    }
  }
  return false;
}

int CMLString::ReadRun(int index, CLString& out, int maxCount) const {
  // In 1, 1031, a, b, 2, c, index 0 gives ab in 1031 and answers 5; index 5 gives c in 1033 and
  // answers 6; index 6 answers -1.
  const char16_t* text = text_.c_str();
  const auto n = static_cast<int>(text_.size());
  if (index < 0 || index >= n) return -1;
  std::uint16_t language = kDefaultLanguage;
  int i = index;
  if (text[i] == kRunStart) {
    if (i + 1 < n) language = text[i + 1];
    i = std::min(i + 2, n);
  } else if (i != 0) {
    // Inside the text there is no marker at hand, so the language is found by walking from the
    // beginning; the cost grows with index.
    const char16_t* wszInput = text;
    const int niStart = index;
    char16_t wcChar = 0;
    std::uint16_t wLang = 0;
    if (!GetWCharAndLangAt(wszInput, niStart, &wcChar, &wLang)) {
      AssertionInfo info("GetWCharAndLangAt(wszInput, niStart, &wcChar, &wLang)", __FILE__, __LINE__);
      FailAssertion(info);
    }
    language = wLang;
  }
  const int limit = maxCount < 0 ? INT_MAX : maxCount;
  const int first = i;
  while (i < n && i - first < limit && text[i] != kRunStart && text[i] != kRunEnd) ++i;
  out.SetUnicode(i - first, text + first);
  out.SetLanguage(language);
  while (i < n && text[i] == kRunEnd) ++i;
  // With the run ends skipped, the next call does not start on one, which would fail the assertion
  // above.
  return i;
}

namespace {

// Walks both texts run by run; compareRuns decides a pair of runs.
template <class CompareRuns>
int CompareByRuns(const CMLString& a, const CMLString& b, CompareRuns compareRuns) {
  CLString runA;
  CLString runB;
  int atA = 0;
  int atB = 0;
  for (;;) {
    atA = a.ReadRun(atA, runA, -1);
    atB = b.ReadRun(atB, runB, -1);
    if (atA < 0 || atB < 0) return atA < 0 && atB < 0 ? 0 : (atA < 0 ? -1 : 1);
    if (const int order = compareRuns(runA, runB); order != 0) return order;
  }
}

}  // namespace

int CMLString::Compare(const CMLString& a, const CMLString& b) {
  return CompareByRuns(a, b, [](const CLString& x, const CLString& y) { return x.CompareCollated(y); });
}

int CMLString::CompareBinary(const CMLString& a, const CMLString& b) {
  return CompareByRuns(a, b, [](const CLString& x, const CLString& y) {
    // Languages do not count, but run boundaries do: ab in one run is greater than a and b in two
    // runs, since the first pair compared is ab against a.
    const int common = std::min(x.GetLength(), y.GetLength());
    for (int i = 0; i < common; ++i) {
      if (x.GetAt(i) != y.GetAt(i)) return x.GetAt(i) < y.GetAt(i) ? -1 : 1;
    }
    return x.GetLength() == y.GetLength() ? 0 : (x.GetLength() < y.GetLength() ? -1 : 1);
  });
}

bool CMLString::ApplyFinalForms(unsigned options) {
  constexpr unsigned kBoth = CLString::kTypographicPunctuation | CLString::kFinalForms;
  if ((options & kBoth) == kBoth && !text_.empty())
    MakeFinalLetterForms(text_.data(), static_cast<int>(text_.size()));
  return true;
}
