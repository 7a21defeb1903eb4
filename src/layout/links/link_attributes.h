// LinkAttributes: the four attributes of an associated-word link (from a
// word in one resource to a target position and word in another), read from
// a parameter text such as "|n=2|word=logos|ref=...|target=...".
#pragma once

#include "core/unicode/ustring.h"

namespace HvrUtil {

struct LinkAttributes {
  void Clear();

  unicode::ustring n;  // which occurrence of the word is meant
  unicode::ustring word;
  unicode::ustring ref;
  unicode::ustring target;
};

// Empties the four fields, then fills each from its name ("n", "word",
// "ref", "target"; empty when absent). True when the text held pairs and
// both target and word are not empty.
bool ParseLinkAttributes(LinkAttributes& attributes, const unicode::ustring& text);

}  // namespace HvrUtil
