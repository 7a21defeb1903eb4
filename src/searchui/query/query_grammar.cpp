/*
 * Turns the lexer's tokens into the query tree by recursive descent. Control runs from the loosest
 * operator, IMPLIES, down through IFF, OR, XOR, the AND family, NOT, operands side by side, MATCH,
 * proximity, equality and comma lists to single terms, and results come back up as symbols. The
 * rules build no nodes themselves: they pass their symbols to the action class under a production
 * number. They share the token position, the nesting depth and the current id set, which tells the
 * main expression from a constraint.
 */
#include "searchui/query/query_grammar.h"

#include <initializer_list>
#include <string>

namespace searchui {

namespace {

using Symbol = AdvancedQueryParserStackElement;

// The action ids that differ between the main expression and the constraints.
struct ContextIds {
  int paren;
  int orOp;
  int andOp;
  int andNot;
  int binaryNot;
  int unaryNot;
  int proximity;
  int proximityWithDistance;
  int agreeOperator;
  int agreeNamed;
  int match;
};
// The values are positional and must follow the field order: AND, the third field, reduces by 45
// in the main expression and by 92 in a constraint. XOR, IMPLIES and IFF have one id for both and
// are not listed.
constexpr ContextIds kMainIds = {8, 48, 45, 46, 47, 44, 40, 41, 68, 69, 76};
constexpr ContextIds kConstraintIds = {99, 95, 92, 93, 94, 91, 59, 63, 70, 71, 77};

// Serves one parse. It borrows the lexemes, and symbols point into them, so the vector must stay
// unchanged while symbols are in use.
class QueryGrammar {
 public:
  QueryGrammar(const std::vector<Lexeme>& lexemes, AdvancedQueryParserYaccClass& actions)
      : lexemes_(lexemes), actions_(actions) {}

  XmlDom::XmlNode ParseQuery() {
    const Lexeme& last = lexemes_.back();
    // Lexing stops at an error token, so it can only be the last one. Checking it first reports
    // the bad character itself, before an action has run, and not some syntax error that follows
    // from it.
    if (last.token == kTokenError) Fail(last, "a character that starts no token, or an unterminated string");
    const Symbol main = ParseExpression(kMainIds);
    Symbol root;
    if (At(kTokenSemicolon)) {
      const Symbol semicolon = Take();
      // Production 100 starts the constraint list and 101 extends it, so constraints b and c give
      // 101(100(b), ;, c).
      Symbol constraints = Reduce(100, {ParseExpression(kConstraintIds)});
      while (At(kTokenSemicolon)) {
        const Symbol separator = Take();
        constraints = Reduce(101, {constraints, separator, ParseExpression(kConstraintIds)});
      }
      root = Reduce(103, {main, semicolon, constraints});
    } else {
      root = Reduce(102, {main});
    }
    // The rules stop at the first token they cannot use without failing, so a leftover such as the
    // parenthesis in "a )" is caught only here.
    if (!At(kTokenEof)) Fail(Peek(), "an operator or the end of the query was expected");
    return root.node;
  }

 private:
  // Counts one level of nesting while it lives.
  class Nesting {
   public:
    Nesting(QueryGrammar& grammar) : grammar_(grammar) {
      // Level 256 is accepted and 257 fails. A throwing constructor skips the destructor, so
      // depth_ stays raised, which does not matter because the exception ends the whole parse.
      if (++grammar_.depth_ > kMaxQueryNesting) grammar_.Fail(grammar_.Peek(), "the query is nested too deeply");
    }
    ~Nesting() { --grammar_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    QueryGrammar& grammar_;
  };

  [[noreturn]] void Fail(const Lexeme& at, const std::string& what) const {
    throw QuerySyntaxError(at.offset, what + " (at " + QueryTokenName(at.token) + ")");
  }

  // Reading past the end gives the last lexeme again, so lookahead needs no bounds check of its
  // own.
  const Lexeme& Peek(size_t ahead = 0) const {
    const size_t index = position_ + ahead;
    return index < lexemes_.size() ? lexemes_[index] : lexemes_.back();
  }
  bool At(int token) const { return Peek().token == token; }
  bool AtAhead(size_t ahead, int token) const { return Peek(ahead).token == token; }

  Symbol Take() {
    Symbol symbol;
    symbol.token = &Peek();
    // The position never passes the last lexeme, so the end token can be taken without running off
    // the vector.
    if (position_ + 1 < lexemes_.size()) ++position_;
    return symbol;
  }

  Symbol Expect(int token, const char* what) {
    if (!At(token)) Fail(Peek(), std::string(what) + " was expected");
    return Take();
  }

  Symbol Reduce(int production, std::initializer_list<Symbol> symbols) {
    // The span views a temporary array that lives only for this call.
    return actions_.Reduce(production, std::span<const Symbol>(symbols.begin(), symbols.size()));
  }

  // Whether the token can begin an operand (not counting the natural marks).
  static bool StartsOperand(int token) {
    switch (token) {
      case kTokenText:
      case kTokenNumber:
      case kTokenNumberRange:
      case kTokenDoubleQuote:
      case kTokenSlash:
      case kTokenHash:
      case kTokenOpenParen:
      case kTokenExclude:
        return true;
      default:
        return false;
    }
  }

  // Switches the id set for one expression and restores it after, so a quantifier's body reads as
  // a constraint even inside the main expression.
  Symbol ParseExpression(const ContextIds& ids) {
    const ContextIds* outer = ids_;
    ids_ = &ids;
    Symbol expression = ParseImplies();
    // The test compares addresses, so callers must pass one of the two constants or *ids_, never a
    // copy.
    if (&ids == &kConstraintIds) expression = Reduce(90, {expression});
    ids_ = outer;
    return expression;
  }

  // Right-associative: a IMPLIES b IMPLIES c is a IMPLIES (b IMPLIES c).
  Symbol ParseImplies() {
    std::vector<Symbol> operands{ParseIff()};
    std::vector<Symbol> operators;
    while (At(kTokenImplies)) {
      operators.push_back(Take());
      operands.push_back(ParseIff());
    }
    Symbol result = operands.back();
    // Folds from the right: with operands a, b, c the first step joins b and c, the second joins a
    // to that result. Collecting in a loop keeps a long chain from deepening the stack.
    for (size_t i = operators.size(); i-- > 0;) result = Reduce(97, {operands[i], operators[i], result});
    return result;
  }

  Symbol ParseIff() {
    Symbol left = ParseOr();
    while (At(kTokenIff)) {
      const Symbol op = Take();
      left = Reduce(98, {left, op, ParseOr()});
    }
    return left;
  }

  Symbol ParseOr() {
    Symbol left = ParseXor();
    while (At(kTokenOr)) {
      const Symbol op = Take();
      left = Reduce(ids_->orOp, {left, op, ParseXor()});
    }
    return left;
  }

  Symbol ParseXor() {
    // Production 82 starts the chain with its first operand and 96 extends it to the left: a XOR b
    // XOR c is (a XOR b) XOR c. The lists, equality, proximity and match rules follow the same
    // pattern.
    Symbol left = Reduce(82, {ParseAnd()});
    while (At(kTokenXor)) {
      const Symbol op = Take();
      left = Reduce(96, {left, op, ParseAnd()});
    }
    return left;
  }

  // The three operators bind equally and group to the left. A NOT after a complete operand is
  // binary, one at the start of an operand is unary, so a NOT NOT b is a without (NOT b).
  Symbol ParseAnd() {
    Symbol left = ParseNot();
    for (;;) {
      int production = 0;
      if (At(kTokenAnd)) {
        production = ids_->andOp;
      } else if (At(kTokenAndNot)) {
        production = ids_->andNot;
      } else if (At(kTokenNot)) {
        production = ids_->binaryNot;
      } else {
        return left;
      }
      const Symbol op = Take();
      left = Reduce(production, {left, op, ParseNot()});
    }
  }

  Symbol ParseNot() {
    if (At(kTokenNot)) {
      Nesting nesting(*this);
      const Symbol op = Take();
      return Reduce(ids_->unaryNot, {op, ParseNot()});
    }
    switch (Peek().token) {
      case kTokenForAll:
      case kTokenForAny:
      case kTokenFilter:
      case kTokenRequired:
      case kTokenOptional:
        return Reduce(80, {ParseQuantifier()});
      default:
        return Reduce(81, {ParseNatural()});
    }
  }

  Symbol ParseQuantifier() {
    Nesting nesting(*this);
    const int keyword = Peek().token;
    const Symbol start = Take();
    // Labels are refused here so that the bracketed name is left for ParseNamed on the next line,
    // which requires it.
    const Symbol operand = ParseOperand(false);
    const Symbol label = ParseNamed();
    const Symbol open = Expect(kTokenOpenParen, "the quantifier's body in parentheses");
    const Symbol body = ParseExpression(kConstraintIds);
    const Symbol close = Expect(kTokenCloseParen, "a closing parenthesis");
    // After forall or forany a second parenthesis is not taken; filter and required may have a
    // second body, optional must.
    const bool secondBody = At(kTokenOpenParen) && keyword != kTokenForAll && keyword != kTokenForAny;
    if (!secondBody) {
      if (keyword == kTokenOptional) Fail(Peek(), "optional's second body in parentheses");
      const int production = keyword == kTokenForAll   ? 83
                             : keyword == kTokenForAny ? 84
                             : keyword == kTokenFilter ? 85
                                                       : 87;
      return Reduce(production, {start, operand, label, open, body, close});
    }
    const Symbol open2 = Take();
    const Symbol body2 = ParseExpression(kConstraintIds);
    const Symbol close2 = Expect(kTokenCloseParen, "a closing parenthesis");
    const int production = keyword == kTokenFilter ? 86 : keyword == kTokenRequired ? 88 : 89;
    return Reduce(production, {start, operand, label, open, body, close, open2, body2, close2});
  }

  Symbol ParseNatural() {
    Symbol list;
    if (At(kTokenPlus) || At(kTokenMinus)) {
      const bool plus = At(kTokenPlus);
      const Symbol mark = Take();
      list = Reduce(plus ? 57 : 58, {mark, ParseMatch()});
    } else {
      list = Reduce(53, {ParseMatch()});
    }
    // Only the first item passes through 55; later ones are added by 54 when plain and 56 when
    // marked. For a +b c the order is 53, 55, 51, 56, 53, 54.
    list = Reduce(55, {list});
    for (;;) {
      if (At(kTokenPlus) || At(kTokenMinus)) {
        const bool plus = At(kTokenPlus);
        const Symbol mark = Take();
        const Symbol item = Reduce(plus ? 51 : 52, {mark, ParseMatch()});
        list = Reduce(56, {list, item});
      } else if (StartsOperand(Peek().token)) {
        const Symbol item = Reduce(53, {ParseMatch()});
        list = Reduce(54, {list, item});
      } else {
        return list;
      }
    }
  }

  Symbol ParseMatch() {
    Symbol left = Reduce(79, {ParseProximity()});
    while (At(kTokenMatch)) {
      const Symbol op = Take();
      left = Reduce(ids_->match, {left, op, ParseProximity()});
    }
    return left;
  }

  // The number of tokens of a distance at the current token (0: none), when
  // a unit word and a further operand follow it.
  size_t DistanceLength() const {
    // Only looks ahead and takes nothing. "3-5" is one range token, "3+" two tokens, and "3 - 5"
    // three.
    size_t length = 0;
    if (At(kTokenNumberRange)) {
      length = 1;
    } else if (At(kTokenNumber)) {
      if (AtAhead(1, kTokenPlus)) {
        length = 2;
      } else if (AtAhead(1, kTokenMinus) && AtAhead(2, kTokenNumber)) {
        length = 3;
      } else {
        length = 1;
      }
    }
    // Without a unit and a further operand the number is itself what is searched for: in a NEAR 3
    // words, nothing follows "words", so 3 is the right operand and not a distance.
    if (length == 0 || !AtAhead(length, kTokenText) || !StartsOperand(Peek(length + 1).token)) return 0;
    return length;
  }

  Symbol ParseDistance(size_t length) {
    const Symbol first = Take();
    if (length == 1) return Reduce(first.token->token == kTokenNumberRange ? 31 : 29, {first});
    const Symbol mark = Take();
    if (length == 2) return Reduce(30, {first, mark});
    // The third token needs no check, because DistanceLength gives 3 only after seeing a number
    // there.
    return Reduce(32, {first, mark, Take()});
  }

  Symbol ParseProximity() {
    Symbol left = Reduce(39, {ParseEquals()});
    while (IsProximityToken(Peek().token)) {
      // Relies on the proximity tokens being numbered in a row from kTokenFollowedBy, in the order
      // of the productions from 33 on: the token two places later reduces by 35. Renumbering one
      // side breaks the other.
      const int production = 33 + (Peek().token - kTokenFollowedBy);
      const Symbol op = Reduce(production, {Take()});
      if (const size_t distance = DistanceLength(); distance > 0) {
        const Symbol range = ParseDistance(distance);
        // Known to be a text token, but the word itself is not checked here.
        const Symbol unit = Take();
        left = Reduce(ids_->proximityWithDistance, {left, op, range, unit, ParseEquals()});
      } else {
        left = Reduce(ids_->proximity, {left, op, ParseEquals()});
      }
    }
    return left;
  }

  Symbol ParseEquals() {
    Symbol left = Reduce(25, {ParseList()});
    while (At(kTokenAndEquals) || At(kTokenNotEquals)) {
      const int production = At(kTokenAndEquals) ? 26 : 27;
      const Symbol op = Take();
      left = Reduce(production, {left, op, ParseList()});
    }
    return left;
  }

  Symbol ParseList() {
    Symbol left = Reduce(15, {ParseOperand(true)});
    while (At(kTokenComma)) {
      const Symbol comma = Take();
      left = Reduce(16, {left, comma, ParseOperand(true)});
    }
    return left;
  }

  // A function name is written right against its parenthesis.
  bool AtFunction() const {
    // In "f(x)" the parenthesis starts where the name ends, which makes a function; in "f (x)" the
    // blank leaves two operands side by side.
    return At(kTokenText) && AtAhead(1, kTokenOpenParen) && Peek(1).offset == Peek().offset + Peek().length;
  }

  // The prefixes, exclusion and field, recurse and so apply to the rest of the operand, including
  // its label: in f:x[n] the label is attached to x before the field wraps both.
  Symbol ParseOperand(bool allowLabel) {
    if (At(kTokenExclude)) {
      Nesting nesting(*this);
      const Symbol mark = Take();
      return Reduce(14, {mark, ParseOperand(allowLabel)});
    }
    if (At(kTokenText) && AtAhead(1, kTokenColon)) {
      Nesting nesting(*this);
      const Symbol field = Take();
      const Symbol colon = Take();
      // Chosen before the operand is parsed, since that consumes the token that decides.
      const int production = At(kTokenHash) ? 73 : AtFunction() ? 74 : 23;
      return Reduce(production, {field, colon, ParseOperand(allowLabel)});
    }
    Symbol operand = Reduce(13, {ParsePrimary()});
    while (At(kTokenOperator)) {
      const Symbol op = Take();
      operand = Reduce(7, {operand, op, ParseTerm()});
    }
    if (allowLabel && At(kTokenNamedOperatorStart)) operand = Reduce(21, {operand, ParseNamed()});
    return operand;
  }

  Symbol ParsePrimary() {
    if (At(kTokenOpenParen)) {
      Nesting nesting(*this);
      const Symbol open = Take();
      const Symbol inner = ParseExpression(*ids_);
      const Symbol close = Expect(kTokenCloseParen, "a closing parenthesis");
      return Reduce(ids_->paren, {open, inner, close});
    }
    if (At(kTokenHash)) {
      const Symbol reference = ParseLabelReference();
      // Two labels are compared only when a second # follows the comparison. Otherwise the
      // operator or bracketed name stays untouched for ParseOperand, as in #a = 5.
      const bool byOperator = At(kTokenOperator) && AtAhead(1, kTokenHash);
      // A bracketed name is three tokens, so the second # is looked for at distance 3.
      const bool byName = At(kTokenNamedOperatorStart) && AtAhead(3, kTokenHash);
      if (!byOperator && !byName) return Reduce(20, {reference});
      const Symbol comparison = byOperator ? Take() : ParseNamed();
      const Symbol other = ParseLabelReference();
      const int production = byOperator ? ids_->agreeOperator : ids_->agreeNamed;
      return Reduce(22, {Reduce(production, {reference, comparison, other})});
    }
    if (AtFunction()) {
      Nesting nesting(*this);
      const Symbol name = Take();
      const Symbol open = Take();
      // The argument is a comma list, so operators such as AND need parentheses of their own
      // inside it, and empty parentheses fail in ParseTerm.
      const Symbol argument = ParseList();
      const Symbol close = Expect(kTokenCloseParen, "a closing parenthesis");
      return Reduce(9, {Reduce(11, {name, open, argument, close})});
    }
    return Reduce(6, {ParseTerm()});
  }

  Symbol ParseTerm() {
    switch (Peek().token) {
      case kTokenText:
        return Reduce(1, {Take()});
      case kTokenNumber:
        return Reduce(2, {Take()});
      case kTokenNumberRange:
        return Reduce(4, {Take()});
      case kTokenDoubleQuote: {
        const Symbol open = Take();
        // The lexer emits no string token for empty quotes, so "" is a syntax error here.
        const Symbol text = Expect(kTokenDoubleQuoteString, "text between the quotes");
        return Reduce(3, {open, text, Expect(kTokenDoubleQuoteEnd, "a closing quote")});
      }
      case kTokenSlash: {
        const Symbol open = Take();
        const Symbol text = Expect(kTokenSlashString, "text between the slashes");
        return Reduce(10, {open, text, Expect(kTokenSlashEnd, "a closing slash")});
      }
      default:
        Fail(Peek(), "a term was expected");
    }
  }

  Symbol ParseLabelReference() {
    const Symbol hash = Take();
    if (At(kTokenText)) return Reduce(18, {hash, Take()});
    if (At(kTokenNumber)) return Reduce(19, {hash, Take()});
    Fail(Peek(), "a label name after #");
  }

  Symbol ParseNamed() {
    const Symbol open = Expect(kTokenNamedOperatorStart, "a name in brackets");
    const Symbol name = Expect(kTokenNamedOperator, "a name in brackets");
    return Reduce(5, {open, name, Expect(kTokenNamedOperatorEnd, "a closing bracket")});
  }

  const std::vector<Lexeme>& lexemes_;
  AdvancedQueryParserYaccClass& actions_;
  const ContextIds* ids_ = &kMainIds;
  size_t position_ = 0;
  int depth_ = 0;
};

}  // namespace

XmlDom::XmlNode ParseQueryTokens(const std::vector<Lexeme>& lexemes, AdvancedQueryParserYaccClass& actions) {
  // Must come first, because ParseQuery and Peek read the last lexeme unconditionally.
  if (lexemes.empty()) throw QuerySyntaxError(0, "an empty query");
  return QueryGrammar(lexemes, actions).ParseQuery();
}

}  // namespace searchui
