// What the format list is asked for: a format by its attributes, and a change
// to restyle a run's format (paragraphs hand one to the list for each run of
// a range).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "layout/format/markup_format.h"
#include "layout/winsys/color.h"
#include "layout/winsys/gdi_objects.h"

class CFontObject;
class CFormat;

// A format's stored attributes without its second flags and effect colours.
struct FormatRecord {
  FontDescription font;
  std::uint32_t flags = 0;
  COLORREF color = 0xFFFFFFFF;  // -1: the default colour of the flags' kind
  std::uint16_t language = 1033;
  std::uint16_t offset = 0;
  COLORREF backColor = 0xFFFFFF;
  std::int32_t fourth = 0;
};

// A restyling: flags to set and to clear, and the values the set flags take.
// The window's formatting commands add what a paragraph does with the runs
// of a range: a language, markup, link runs and link texts.
struct CFormatChange {
  // Bits of the first word (setFlags) a paragraph reads.
  static constexpr std::uint32_t kNoDisplayStyleMapping = 0x00000040;
  static constexpr std::uint32_t kSetsLanguage = 0x40000000;
  // Bits of the third word (linkFlags).
  static constexpr std::uint32_t kLinkNoDisplayStyleMapping = 0x00000F80;
  static constexpr std::uint32_t kLinkChange = 0x40000000;
  static constexpr std::uint32_t kGivesLinkText = 0x80000000;
  // Bits of the markup byte.
  static constexpr std::uint8_t kCarriesMarkup = 0x02;
  static constexpr std::uint8_t kMarkupMayDirty = 0x08;
  static constexpr std::uint8_t kInsertLinkRun = 0x10;

  // A link datum: a text with attributes.
  struct LinkDatum {
    bool present = false;
    std::u16string text;
    std::uint32_t attributes = 0;
  };

  // Either flag word negative: the change only alters how runs show, and the
  // paragraph is not laid out again.
  bool IsDisplayOnly() const {
    return static_cast<std::int32_t>(setFlags) < 0 || static_cast<std::int32_t>(clearFlags) < 0;
  }
  bool SetsLanguage() const { return (setFlags & kSetsLanguage) != 0; }
  bool CarriesMarkup() const { return (markupFlags & kCarriesMarkup) != 0; }

  std::uint32_t setFlags = 0;
  std::uint32_t clearFlags = 0;
  std::uint32_t setFlags2 = 0;
  std::uint32_t clearFlags2 = 0;
  std::uint32_t unused = 0;
  // Gives the face (set flag 0x1000000) or the height (0x2000000).
  const CFontObject* fontSource = nullptr;
  COLORREF color = 0;
  COLORREF backColor = 0;
  std::uint16_t language = 0xFFFF;
  std::uint16_t offset = 0xFFFF;
  COLORREF color2 = 0;
  COLORREF color3 = 0;
  std::int32_t fourth = 0;
  // 10 to 400 scales the height when the source gives none; others keep it.
  std::int32_t sizePercent = -1;

  std::uint32_t linkFlags = 0;
  std::uint8_t markupFlags = 0;
  MarkupFormat markup;
  std::array<LinkDatum, 3> linkData;
  std::u16string linkText;
  // The format a text run shows after the change; empty when none applies.
  std::function<CFormat*(CFormat*)> displayStyleMapping;
};
