// The byte form of an advanced query parse tree that the translation's fuzz
// program reads and its seed writer makes from the golden trees: a program
// over the parse tree's own vocabulary, so that mutations stay trees.
//   byte b < 0x80:  open an element named kTreeElements[b % count]
//   0x80..0x9F:     close the open element (ignored at the root)
//   0xA0..0xDF:     attribute kTreeAttributes[(b - 0xA0) % count] with the
//                   value the next byte names: kTreeValues[v] for
//                   v < count, else the next (v - count) % 16 bytes as text
//   0xE0..0xFF:     a text child of the next (b - 0xE0) bytes
// The root is always "query"; the program's first byte opens its first child.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/xml/xml_dom.h"

namespace {

constexpr std::array<const char*, 31> kTreeElements = {
    "term",       "terms",      "and",    "or",     "xor",    "not",         "and-not",     "implies",
    "iff",        "near",       "within", "before", "after",  "followed-by", "preceded-by", "natural",
    "and-equals", "not-equals", "agree",  "match",  "filter", "for-all",     "for-any",     "optional",
    "required",   "span",       "query",  "and",    "term",   "term",        "or"};

constexpr std::array<const char*, 20> kTreeAttributes = {
    "exclude", "isLabel", "label", "plus",  "minus", "min",    "max",    "unit", "ops",  "op1",
    "ref1",    "refs",    "funcs", "func1", "func2", "fields", "field1", "op2",  "ref2", "unit"};

constexpr std::array<const char*, 40> kTreeValues = {
    "yes",   "no",      "0",     "1",        "2",      "3",  "-1",    "4294967296", "a",         "b",
    "1",     "=",       "<",     ">=",       "in",     "!=", "exact", "stem",       "nocase",    "ref",
    "topic", "nomarks", "case",  "title",    "lemma",  "hg", "Bible", "Gen 1:1",    "John 3:16", "7225",
    "words", "chars",   "verse", "sentence", "gender", "x",  "",      "2",          "3",         "100000"};

// Builds the tree `bytes` describe in `document`, rooted in "query".
inline XmlDom::XmlElement BuildQueryTree(std::span<const std::uint8_t> bytes, XmlDom::XmlDocument& document) {
  XmlDom::XmlElement root = document.CreateElement("query");
  document.AppendChild(root);
  XmlDom::XmlElement open = root;
  size_t depth = 0;
  for (size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t b = bytes[at];
    if (b < 0x80) {
      if (depth >= 64) continue;
      XmlDom::XmlElement child = document.CreateElement(kTreeElements[b % kTreeElements.size()]);
      open.AppendChild(child);
      open = child;
      ++depth;
    } else if (b < 0xA0) {
      if (depth == 0) continue;
      open = XmlDom::XmlElement(open.GetParentNode());
      --depth;
    } else if (b < 0xE0) {
      if (++at >= bytes.size()) break;
      const size_t v = bytes[at];
      std::string value;
      if (v < kTreeValues.size()) {
        value = kTreeValues[v];
      } else {
        const size_t length = (v - kTreeValues.size()) % 16;
        for (size_t i = 0; i < length && at + 1 < bytes.size(); ++i) value.push_back(static_cast<char>(bytes[++at]));
      }
      open.SetAttribute(kTreeAttributes[(b - 0xA0) % kTreeAttributes.size()], value.c_str());
    } else {
      std::string text;
      const size_t length = b - 0xE0;
      for (size_t i = 0; i < length && at + 1 < bytes.size(); ++i) text.push_back(static_cast<char>(bytes[++at]));
      open.AppendChild(document.CreateTextNode(text.c_str()));
    }
  }
  return root;
}

}  // namespace
