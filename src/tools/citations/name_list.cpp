#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <unicode/utf16.h>

#include "core/regex/cregexp.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/wide_text.h"
#include "tools/citations/citation_text_rules.h"
#include "tools/citations/text_pieces.h"

namespace CitationFormats {

namespace {

using unicode::ustring;

// Surname, then optionally given names, then optionally a suffix that may
// itself hold commas. Compiled once per thread: CRegExp keeps the state of
// its last match, so it cannot be shared between threads.
CRegExp& NamePattern() {
  thread_local CRegExp pattern(u" *([^,]*)( *, *([^,]*)( *, *(.*))?)?");
  return pattern;
}

struct NameListOptions {
  ustring givenNameForm{u"fullnames"};
  ustring givenNameSeparator{u","};
  ustring listSeparator{u","};
  ustring pairSeparator{u","};
  ustring finalSeparator{u","};
  ustring conjunction{u"and"};
  ustring suffixSeparator{u","};
  int32_t etAlThreshold = 3;
  int32_t etAlCount = 1;
  ustring etAlText{u"et al."};
};

ustring Text(std::u16string_view units) {
  ustring text;
  text.append(units);
  return text;
}

int32_t Integer(std::u16string_view units) {
  const ustring text = Text(units);
  return WideStrToInt(text.c_str());
}

// Ten "//" pieces replace the defaults as written; anything else keeps them.
NameListOptions ReadOptions(const ustring& text) {
  NameListOptions options;
  const std::vector<std::u16string_view> pieces = SplitKeepingEmpty(text.view(), u"//");
  if (pieces.size() != 10) return options;
  options.givenNameForm = Text(pieces[0]);
  options.givenNameSeparator = Text(pieces[1]);
  options.listSeparator = Text(pieces[2]);
  options.pairSeparator = Text(pieces[3]);
  options.finalSeparator = Text(pieces[4]);
  options.conjunction = Text(pieces[5]);
  options.suffixSeparator = Text(pieces[6]);
  options.etAlThreshold = Integer(pieces[7]);
  options.etAlCount = Integer(pieces[8]);
  options.etAlText = Text(pieces[9]);
  return options;
}

enum class NameForm { kDontReverse, kJustLast, kReverseAll, kReverseFirst, kNone };

NameForm ReadNameForm(const ustring& form) {
  const std::u16string_view name = form.view();
  if (UStrCompareNoCase(name, u"dontreverse") == 0) return NameForm::kDontReverse;
  if (UStrCompareNoCase(name, u"justlast") == 0) return NameForm::kJustLast;
  if (UStrCompareNoCase(name, u"reverseall") == 0) return NameForm::kReverseAll;
  if (UStrCompareNoCase(name, u"reversefirst") == 0) return NameForm::kReverseFirst;
  return NameForm::kNone;
}

ustring Trimmed(std::u16string_view text) {
  constexpr std::u16string_view kBlanks = u" \n\t\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::u16string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return Text(text.substr(first, last - first + 1));
}

struct Name {
  ustring surname;
  ustring givenNames;
  ustring suffix;
};

Name ReadName(const ustring& piece, const ustring& givenNameForm) {
  Name name;
  // A search the matcher gives up on answers no match: the piece then has
  // no surname and writes nothing.
  const MatchRanges match = NamePattern().Match(piece.c_str());
  const std::u16string_view units = piece.view();
  const auto group = [&](size_t n) {
    if (n >= match.size()) return ustring();
    const auto [start, length] = match[n];
    // A group that took no part starts at -1.
    if (start < 0 || length <= 0 || static_cast<size_t>(start) >= units.size()) return ustring();
    return Trimmed(units.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
  };
  name.surname = group(1);
  name.givenNames = group(3);
  name.suffix = group(5);
  if (!name.givenNames.empty()) name.givenNames = FormatGivenNames(name.givenNames, givenNameForm);
  if (name.surname.empty()) std::swap(name.surname, name.givenNames);
  return name;
}

void AppendSeparated(ustring& out, const ustring& separator, const ustring& text) {
  out.append(separator);
  out.push_back(u' ');
  out.append(text);
}

// Writes the name in its form; false when the form writes no names.
bool WriteName(const Name& name, NameForm form, const NameListOptions& options, ustring& out) {
  switch (form) {
    case NameForm::kDontReverse:
      if (!name.givenNames.empty()) {
        out.append(name.givenNames);
        out.push_back(u' ');
      }
      out.append(name.surname);
      if (!name.suffix.empty()) AppendSeparated(out, options.suffixSeparator, name.suffix);
      return true;
    case NameForm::kJustLast:
      out.append(name.surname);
      return true;
    case NameForm::kReverseAll:
    case NameForm::kReverseFirst:
      out.append(name.surname);
      if (!name.givenNames.empty()) AppendSeparated(out, options.givenNameSeparator, name.givenNames);
      if (!name.suffix.empty()) AppendSeparated(out, options.suffixSeparator, name.suffix);
      return true;
    case NameForm::kNone:
      break;
  }
  return false;
}

// The separator after the name at index; count counts every piece of the
// list, empty ones included, and last is the index of the last name shown.
void WriteSeparator(int64_t index, int64_t count, int64_t last, NameForm form, const NameListOptions& options,
                    ustring& out) {
  if (count == 2 && index == 0 && last != 0) {
    AppendSeparated(out, options.pairSeparator, options.conjunction);
    out.push_back(u' ');
  } else if (count >= 3 && index == count - 2 && index != last) {
    AppendSeparated(out, options.finalSeparator, options.conjunction);
    out.push_back(u' ');
  } else if (index < count - 1 && (form != NameForm::kDontReverse || index != last)) {
    out.append(options.listSeparator);
    out.push_back(u' ');
  }
}

}  // namespace

ustring FormatNameList(const ustring& names, const ustring& form, const ustring& options) {
  if (form.empty() || UStrCompareNoCase(form.view(), u"dontformat") == 0) return names;
  const NameListOptions settings = ReadOptions(options);
  const std::vector<std::u16string_view> pieces = SplitKeepingEmpty(names.view(), u";");
  const auto count = static_cast<int64_t>(pieces.size());
  const bool cut = settings.etAlThreshold != 0 && settings.etAlThreshold < count;
  // A negative et-al count shows no names at all.
  const int64_t shown = cut ? std::min<int64_t>(settings.etAlCount, count) : count;
  const int64_t last = shown - 1;
  NameForm nameForm = ReadNameForm(form);
  ustring out;
  for (int64_t i = 0; i <= last; ++i) {
    if (pieces[static_cast<size_t>(i)].empty()) continue;
    const Name name = ReadName(Text(pieces[static_cast<size_t>(i)]), settings.givenNameForm);
    if (name.surname.empty()) continue;
    if (!WriteName(name, nameForm, settings, out)) continue;
    WriteSeparator(i, count, last, nameForm, settings, out);
    // Only the first name is reversed.
    if (i == 0 && nameForm == NameForm::kReverseFirst) nameForm = NameForm::kDontReverse;
  }
  if (cut) {
    out.push_back(u' ');
    out.append(settings.etAlText);
  }
  return out;
}

ustring FormatGivenNames(const ustring& givenNames, const ustring& form) {
  if (form.view() != u"periodspace") return givenNames;
  const std::u16string_view text = givenNames.view();
  ustring out;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == u' ') {
      ++pos;
      continue;
    }
    // The initial of the word: a whole character, not half a surrogate pair.
    out.push_back(text[pos]);
    if (U16_IS_LEAD(text[pos]) && pos + 1 < text.size() && U16_IS_TRAIL(text[pos + 1])) out.push_back(text[pos + 1]);
    out.append(u". ");
    const size_t blank = text.find(u' ', pos);
    pos = blank == std::u16string_view::npos ? text.size() : blank;
  }
  if (!out.empty()) out.erase(out.size() - 1);
  return out;
}

}  // namespace CitationFormats
