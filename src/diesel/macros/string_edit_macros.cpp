// Searching, cutting and editing texts. Positions and lengths count 16-bit
// units from 0; a position or count that cannot be read is 0.

#include <algorithm>
#include <cstdint>

#include "core/macro/diesel_policy.h"
#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/interp/diesel_text.h"
#include "diesel/macros/string_macro_classes.h"

namespace Diesel {
namespace {

using Policy = DieselPolicyWString;
using string_type = DieselTypedefs::string_type;

// The part of text from start (clamped to the text) holding at most count
// units; a negative count counts as 0.
string_type Part(const string_type& text, int64_t start, int64_t count) {
  const int64_t length = text.size();
  // The start must be clamped first, as the limit for the count depends on it: on "abcde", start 3
  // and count 10 leave room for 2 units, "de".
  start = std::clamp<int64_t>(start, 0, length);
  count = std::clamp<int64_t>(count, 0, length - start);
  return string_type(text.begin() + start, text.begin() + start + count);
}

}  // namespace

void DieselMacroBaseFind::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCountRange(call, 3, 4);
  const string_type text = ArgValue(call, 1);
  const string_type sought = ArgValue(call, 2);
  // A negative start searches the whole text.
  const int32_t start = call.GetArgCount() == 4 ? std::max(ArgInteger(call, 3), 0) : 0;
  AppendInteger(out, Policy::Find(text, sought, start));
}

void DieselMacroBaseReverseFind::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCountRange(call, 3, 4);
  const string_type text = ArgValue(call, 1);
  const string_type sought = ArgValue(call, 2);
  // Without a usable start (none, unreadable or negative): from the end.
  int32_t start = -1;
  // Parsed directly rather than with ArgInteger, whose 0 for an unreadable value would pass for a
  // real start position.
  if (call.GetArgCount() == 4) Policy::ParseInteger(ArgValue(call, 3), &start, 10);
  AppendInteger(out, Policy::ReverseFind(text, sought, start));
}

void DieselMacroBaseFindOneOf::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCountRange(call, 3, 4);
  const string_type text = ArgValue(call, 1);
  const string_type set = ArgValue(call, 2);
  // The start is passed on unclamped, unlike in Find, so a negative one is left to
  // Policy::FindOneOf.
  const int32_t start = call.GetArgCount() == 4 ? ArgInteger(call, 3) : 0;
  AppendInteger(out, Policy::FindOneOf(text, set, start));
}

void DieselMacroBaseMid::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCountRange(call, 3, 4);
  const string_type text = ArgValue(call, 1);
  const int32_t start = ArgInteger(call, 2);
  // Without a count the whole length is asked for and Part cuts it to what remains: "abcdef" from
  // 2 gives "cdef". A negative start becomes 0 without shortening the count, so "abc" from -1 for
  // 2 gives "ab".
  const int64_t count = call.GetArgCount() == 4 ? ArgInteger(call, 3) : int64_t{text.size()};
  out.append(Part(text, start, count));
}

void DieselMacroBaseLeft::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 3);
  const string_type text = ArgValue(call, 1);
  // A negative count gives nothing, and one beyond the length gives the whole text.
  out.append(Part(text, 0, ArgInteger(call, 2)));
}

void DieselMacroBaseRight::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 3);
  const string_type text = ArgValue(call, 1);
  const int64_t count = ArgInteger(call, 2);
  // The subtraction is done in 64 bits, so even the lowest 32-bit count cannot overflow it. For
  // "abc" and 5 the start is -2, which Part raises to 0, giving the whole text; a negative count
  // puts the start past the end and gives nothing.
  out.append(Part(text, int64_t{text.size()} - count, count));
}

void DieselMacroBaseLower::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  string_type text = ArgValue(call, 1);
  // The change is made on a local copy and then appended, so text already in out keeps its case.
  Policy::Lower(text);
  out.append(text);
}

void DieselMacroBaseUpper::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  string_type text = ArgValue(call, 1);
  Policy::Upper(text);
  out.append(text);
}

void DieselMacroBaseInsert::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 4);
  string_type text = ArgValue(call, 1);
  const string_type inserted = ArgValue(call, 2);
  // Clamped to the text, so 0 or less prepends and the length or more appends.
  Policy::Insert(text, inserted, ArgInteger(call, 3));
  out.append(text);
}

void DieselMacroBaseRemove::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 4);
  string_type text = ArgValue(call, 1);
  // Read into a local so that the position is evaluated before the count.
  const int32_t position = ArgInteger(call, 2);
  // A position past the end (or negative) throws std::out_of_range.
  Policy::Erase(text, position, ArgInteger(call, 3));
  out.append(text);
}

// Works by position, not by searching: the arguments are the text, the replacement, the position
// and the count, in that order.
void DieselMacroBaseReplace::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 5);
  string_type text = ArgValue(call, 1);
  const string_type replacement = ArgValue(call, 2);
  const int32_t position = ArgInteger(call, 3);
  Policy::Replace(text, replacement, position, ArgInteger(call, 4));
  out.append(text);
}

void DieselMacroBaseReplaceAll::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 4);
  string_type text = ArgValue(call, 1);
  const string_type old = ArgValue(call, 2);
  const string_type replacement = ArgValue(call, 3);
  // The parser's budget goes along so that the rewriting is charged to the same expansion as the
  // calls around it.
  Policy::ReplaceAll(text, old, replacement, GetParser().GetBudget());
  out.append(text);
}

void DieselMacroBaseTranslate::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 4);
  string_type text = ArgValue(call, 1);
  // Kept in a local so that the units to look for are evaluated before their replacements.
  const string_type from = ArgValue(call, 2);
  Policy::Translate(text, from, ArgValue(call, 3));
  out.append(text);
}

void DieselMacroBaseJoin::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  const int count = call.GetArgCount();
  // A separator without values yields nothing and is not even evaluated.
  if (count == 2) return;
  // Evaluated once and reused, so effects of the separator argument happen a single time however
  // many values follow.
  const string_type separator = ArgValue(call, 1);
  AppendArgValue(call, 2, out);
  // The first value was written before the loop, which puts separators only between values. Empty
  // values still count: "," with "a", "" and "b" gives "a,,b".
  for (int i = 3; i < count; ++i) {
    out.append(separator);
    AppendArgValue(call, i, out);
  }
}

void DieselMacroBaseTrim::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  string_type text = ArgValue(call, 1);
  // Both ends are trimmed on the same copy, so the argument is evaluated only once.
  Policy::TrimLeft(text);
  Policy::TrimRight(text);
  out.append(text);
}

void DieselMacroBaseTrimLeft::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  string_type text = ArgValue(call, 1);
  Policy::TrimLeft(text);
  out.append(text);
}

void DieselMacroBaseTrimRight::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  string_type text = ArgValue(call, 1);
  Policy::TrimRight(text);
  out.append(text);
}

void DieselMacroBaseReverse::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  string_type text = ArgValue(call, 1);
  // Reversing the copy, not out, leaves the output written before this call in its order.
  Policy::Reverse(text);
  out.append(text);
}

}  // namespace Diesel
