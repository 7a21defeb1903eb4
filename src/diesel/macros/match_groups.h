#pragma once

// The match groups of the string macros: what the last Match, Subst, Split
// or Tokenize found, kept in the parser so that later calls (Group,
// PreMatch ...) in the same or a later template can read it.

#include <vector>

#include "core/regex/match_ranges.h"
#include "diesel/interp/diesel_parser.h"

namespace Diesel {

class DieselStringGroups final : public DieselNamedState {
 public:
  static constexpr const char* kKey = "DieselString::Groups";

  // The parser's groups, made empty on first use.
  static DieselStringGroups& Of(DieselParserBase& parser) { return parser.GetNamedState<DieselStringGroups>(kKey); }

  void Clear();
  // One group per range (the empty text for an absent one); with withContext
  // and at least one range, the pre-match and post-match are the subject
  // before and after the first range, else both are empty.
  void Fill(const unicode::ustring& subject, const MatchRanges& ranges, bool withContext);

  const std::vector<unicode::ustring>& groups() const { return groups_; }
  const unicode::ustring& preMatch() const { return preMatch_; }
  const unicode::ustring& postMatch() const { return postMatch_; }

 private:
  std::vector<unicode::ustring> groups_;
  unicode::ustring preMatch_;
  unicode::ustring postMatch_;
};

}  // namespace Diesel
