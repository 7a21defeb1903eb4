#include "diesel/xml/template_xml.h"

#include <algorithm>

namespace {

constexpr char16_t kQuotationMark = u'"';
constexpr char16_t kApostrophe = u'\'';

}  // namespace

unicode::ustring QuoteXPathLiteral(const unicode::ustring& text) {
  // XPath 1.0 literals have no escapes: a literal holds either kind of mark
  // only when the other one delimits it.
  const bool hasQuotationMark = std::find(text.begin(), text.end(), kQuotationMark) != text.end();
  if (!hasQuotationMark) {
    unicode::ustring literal(1, kQuotationMark);
    literal.append(text);
    literal.push_back(kQuotationMark);
    return literal;
  }
  const bool hasApostrophe = std::find(text.begin(), text.end(), kApostrophe) != text.end();
  if (!hasApostrophe) {
    unicode::ustring literal(1, kApostrophe);
    literal.append(text);
    literal.push_back(kApostrophe);
    return literal;
  }
  // Both: concat("…", '"', "…"), each quotation mark closing one
  // double-quoted literal and opening the next after a one-mark literal.
  unicode::ustring expression(u"concat(\"");
  const unicode::ustring markLiteral(u"\", '\"', \"");
  for (const char16_t unit : text) {
    if (unit == kQuotationMark) {
      expression.append(markLiteral);
    } else {
      expression.push_back(unit);
    }
  }
  expression.append(u"\")");
  return expression;
}
