// Regular-expression matches and the match groups. Match, Subst, Split and
// Tokenize write the groups; Group, Groups, PreMatch and PostMatch read them.

#include "core/macro/diesel_policy.h"
#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/interp/diesel_text.h"
#include "diesel/macros/match_groups.h"
#include "diesel/macros/pattern_search.h"
#include "diesel/macros/string_macro_classes.h"

namespace Diesel {
namespace {

using string_type = DieselTypedefs::string_type;

// The letters of a flags text that count; everything else is ignored.
struct MatchFlags {
  bool ignoreCase = false;
  bool all = false;
};

MatchFlags ReadFlags(const string_type& text) {
  MatchFlags flags;
  for (const char16_t unit : text) {
    if (unit == u'i' || unit == u'I') flags.ignoreCase = true;
    if (unit == u'g' || unit == u'G') flags.all = true;
  }
  return flags;
}

}  // namespace

void DieselMacroBaseGroup::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  const int32_t index = ArgInteger(call, 1);
  const auto& groups = DieselStringGroups::Of(GetParser()).groups();
  if (index >= 0 && static_cast<size_t>(index) < groups.size()) out.append(groups[static_cast<size_t>(index)]);
}

void DieselMacroBaseGroups::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 1);
  AppendInteger(out, static_cast<int32_t>(DieselStringGroups::Of(GetParser()).groups().size()));
}

void DieselMacroBaseDeleteGroups::Evaluate(const DieselCallBase& call, string_type&) {
  CheckArgCount(call, 1);
  DieselStringGroups::Of(GetParser()).Clear();
}

void DieselMacroBasePreMatch::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 1);
  out.append(DieselStringGroups::Of(GetParser()).preMatch());
}

void DieselMacroBasePostMatch::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 1);
  out.append(DieselStringGroups::Of(GetParser()).postMatch());
}

void DieselMacroBaseMatch::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCountRange(call, 3, 4);
  const string_type pattern = ArgValue(call, 2);
  const MatchFlags flags = call.GetArgCount() == 4 ? ReadFlags(ArgValue(call, 3)) : MatchFlags();
  const string_type subject = ArgValue(call, 1);

  DieselPattern expression(pattern, flags.ignoreCase);
  const MatchRanges matches = flags.all ? expression.All(subject) : expression.First(subject);
  // A failed match keeps the groups of the last successful one.
  if (!matches.empty()) DieselStringGroups::Of(GetParser()).Fill(subject, matches, !flags.all);
  DieselPolicyWString::SetBool(out, !matches.empty());
}

void DieselMacroBaseSubst::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCountRange(call, 4, 5);
  const string_type pattern = ArgValue(call, 2);
  const MatchFlags flags = call.GetArgCount() == 5 ? ReadFlags(ArgValue(call, 4)) : MatchFlags();
  string_type subject = ArgValue(call, 1);

  DieselPattern expression(pattern, flags.ignoreCase);
  if (!expression.IsValid()) {
    out.append(subject);
    return;
  }
  const MatchRanges matches = flags.all ? expression.All(subject) : expression.First(subject);
  DieselStringGroups::Of(GetParser()).Fill(subject, matches, !flags.all);
  if (matches.empty()) {
    out.append(subject);
    return;
  }
  // Evaluated once, after the groups are filled, so it can read them. A
  // single match replaces only its whole match; its groups stay readable.
  const string_type replacement = ArgValue(call, 3);
  const DieselPolicyWString::RangeList ranges =
      flags.all ? matches : DieselPolicyWString::RangeList{matches.front()};
  DieselPolicyWString::ReplaceRanges(subject, replacement, ranges);
  out.append(subject);
}

void DieselMacroBaseSplit::Evaluate(const DieselCallBase& call, string_type&) {
  CheckArgCountRange(call, 3, 4);
  const string_type pattern = ArgValue(call, 2);
  const MatchFlags flags = call.GetArgCount() == 4 ? ReadFlags(ArgValue(call, 3)) : MatchFlags();
  const string_type subject = ArgValue(call, 1);

  // The pattern describes the pieces to keep, not what lies between them.
  DieselPattern expression(pattern, flags.ignoreCase);
  if (!expression.IsValid()) return;
  DieselStringGroups::Of(GetParser()).Fill(subject, expression.All(subject), false);
}

void DieselMacroBaseTokenize::Evaluate(const DieselCallBase& call, string_type&) {
  CheckArgCount(call, 3);
  const string_type delimiters = ArgValue(call, 2);
  const string_type text = ArgValue(call, 1);
  DieselStringGroups::Of(GetParser()).Fill(text, DieselPolicyWString::Split(text, delimiters), false);
}

}  // namespace Diesel
