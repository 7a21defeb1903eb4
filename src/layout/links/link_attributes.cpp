/*
 * Turns a parameter text into name and value pairs and picks the four link attributes from them,
 * clearing old values first so that a failed parse leaves none behind.
 */
#include "layout/links/link_attributes.h"

#include "core/collections/name_value_map.h"
#include "core/params/parameter_text.h"

namespace HvrUtil {

void LinkAttributes::Clear() {
  n.clear();
  word.clear();
  ref.clear();
  target.clear();
}

bool ParseLinkAttributes(LinkAttributes& attributes, const unicode::ustring& text) {
  attributes.Clear();
  NameValueMap pairs;
  ParseNameValuePairs(pairs, text);
  if (pairs.empty()) return false;
  attributes.n = LookupNameValue(pairs, u"n");
  attributes.word = LookupNameValue(pairs, u"word");
  attributes.ref = LookupNameValue(pairs, u"ref");
  attributes.target = LookupNameValue(pairs, u"target");
  // A link without an occurrence number or reference still counts as complete.
  return !attributes.target.empty() && !attributes.word.empty();
}

}  // namespace HvrUtil
