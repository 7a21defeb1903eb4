// The output formats of a text range's text: one of the fixed format names
// (any case; empty or null is "plain"), or an option string of name=value
// pairs whose unnamed value is "text" or "rich-text". A format decides the
// clipboard writer's flags (layout/base/copy_sink.h), its field filter and
// the texts around inline notes.
//
//   option        values (exact case)               adds
//   (unnamed)     "text" | "rich-text"              0x2 / 0x4 with lang=yes; 0x50
//   lang          "yes"                             text: 0x4 instead of 0x2
//   field         names split at spaces             text: the field filter
//   fields, refs, xrefs  "yes"                      rich text: 0x200, 0x80, 0x100
//   interlinear   "table"                           rich text: 0x40000
//   footnotes     "yes" | "endnotes" | "inline" | "no"   see ReadTextOutputFormat
//   footnote-prefix, footnote-suffix                with 0x400: note markers
//   hebrew        "consonants-only" | "no-cantillation"  0x180000 / 0x80000
//   fonts, citation, exact  "yes"                   0x4000, 0x2000, 0x8000
//   newlines      "no"                              0x800000
//   hidable       "no" (window formats only)        0x1000000: hidable runs left out
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

class CTitle;

namespace KardoRes {

struct TextOutputFormat {
  enum class Outcome {
    kWrite,      // write the text with the settings below
    kNothing,    // the field option names no field of the title: empty text
    kBadKind,    // an option string of another kind
    kCitation,   // the window's "citation" kind: the range's citation alone
  };
  Outcome outcome = Outcome::kWrite;
  std::uint32_t flags = 0;
  // The field filter, when hasFieldMask.
  bool hasFieldMask = false;
  std::uint32_t fieldMask = 0;
  // The texts around an inline note; each only when its option was given
  // and notes are written (0x400).
  bool hasFootnotePrefix = false;
  unicode::ustring footnotePrefix;
  bool hasFootnoteSuffix = false;
  unicode::ustring footnoteSuffix;
  // The unnamed value of an option string of another kind.
  unicode::ustring badKind;
};

// The settings of a format; `title` answers the field names (null: a title
// without fields). A resource window's ranges also know "rtf" (0x2420),
// "rtf-no-footnotes" (0x2020) and the "citation" kind, and read the common
// options after a kind of their own too (`windowFormats`).
TextOutputFormat ReadTextOutputFormat(const char16_t* format, const CTitle* title, bool windowFormats = false);

}  // namespace KardoRes
