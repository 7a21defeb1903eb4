// The tokens of the advanced query language. The identifiers are fixed: the
// parse tree's actions and the error reports name tokens by them.
#pragma once

#include <string_view>

namespace searchui {

enum QueryToken : int {
  kTokenError = -2,
  kTokenEof = -1,
  kTokenText = 52,
  kTokenOpenParen,
  kTokenCloseParen,
  kTokenImplies,
  kTokenIff,
  kTokenOr,
  kTokenXor,
  kTokenAnd,
  kTokenAndNot,
  kTokenNot,
  kTokenFollowedBy,
  kTokenPrecededBy,
  kTokenBefore,
  kTokenAfter,
  kTokenWithin,
  kTokenNear,
  kTokenAndEquals,
  kTokenNotEquals,
  kTokenForAll,
  kTokenForAny,
  kTokenMatch,
  kTokenFilter,
  kTokenRequired,
  kTokenOptional,
  kTokenComma,
  kTokenExclude,
  kTokenHash,
  kTokenOperator,
  kTokenNamedOperatorStart,
  kTokenColon,
  kTokenSemicolon,
  kTokenDoubleQuote,
  kTokenSlash,
  kTokenNumber,
  kTokenNumberRange,
  kTokenPlus,
  kTokenMinus,
  kTokenDoubleQuoteString,
  kTokenDoubleQuoteEnd,
  kTokenSlashString,
  kTokenSlashEnd,
  kTokenNamedOperator,
  kTokenNamedOperatorEnd,  // 94
};

// The constant name of a token identifier: "text" for 52, "eof" for -1,
// "%error" for -2, and "SSLexTokenNotFound" for any identifier without a name.
const char* QueryTokenName(int token) noexcept;

// followedBy, precededBy, before, after, within and near.
inline bool IsProximityToken(int token) noexcept { return token >= kTokenFollowedBy && token <= kTokenNear; }

// The unit a distance's unit word names ("Words" → "word", "para" →
// "paragraph"), matched in any ASCII case; "" for any other word.
std::string_view DistanceUnit(std::string_view word) noexcept;

}  // namespace searchui
