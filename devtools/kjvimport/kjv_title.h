// The KJV as a title of the older format: a title file (form "GTTL") and
// its book index (form "BIDX"), made from the verses of the export. A
// chapter becomes one article: a header paragraph with the chapter's name,
// then a body paragraph per verse that opens with a Bible reference mark
// ("Gen 1:1") and carries the text in field text runs cut at the Strong's
// spans. A tagged span carries its Strong's number as a field code, in the
// inline form (">[7225", ">]746") in odd-numbered verses and in the
// numbered form ("07225@STRONGS", "746@STRONGS") in even-numbered ones, so
// both forms occur throughout. The words of Jesus carry the field "jesus"
// (and, with `wordsOfChrist`, their own format).
// The book index outlines the books (titled level-0 headers) and chapters
// (level-1 headers) and maps each verse of the reference map to its span and
// back, in index positions: an article counts its header list first (the
// chapter's name and its end mark), then its verses; a verse's paragraph
// counts its text and its end mark, every other run of it counts nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kjvimport/kjv_text.h"

namespace vestamar::kjvimport {

// The reference map the title names; its book names title the books.
inline constexpr const char* kReferenceMapName = "Default";

struct KjvTitleOptions {
  bool imploded = false;  // every article record imploded instead of stored
  // The title's name and abbreviation (the abbreviation also names the
  // resource in the title data); other Bibles of the same shape set theirs.
  std::u16string title = u"King James Version";
  std::u16string abbreviation = u"KJV";
  // A reader's Bible: the text flows from chapter to chapter (title option
  // 0x1), and each verse opens with its number, a small raised run in the
  // title's verse-number format that is not Bible text, while the verse's
  // own runs are marked as Bible text, so that "Bible text only" can hide
  // the one and keep the other. The number counts in the index positions:
  // the verse's span starts at it. Continuous text has no header bands:
  // each chapter's heading is the first paragraph of its body.
  bool continuous = false;
  bool verseLabels = false;
  // The words of Jesus in a format of their own that draws them in the
  // display's words-of-Christ colour (red unless the user chose another).
  bool wordsOfChrist = false;
  // The language of the title's formats (a Windows language identifier).
  std::uint16_t textLanguage = 1033;
};

struct KjvTitle {
  std::vector<std::uint8_t> title;  // "GTTL"
  std::vector<std::uint8_t> index;  // "BIDX"
  std::uint32_t articleCount = 0;
};

// The name a chapter's article shows in its header list ("Gen 1"), from the
// chapter's first verse. With its end mark it takes the article's first
// name-length + 1 index positions, before the first verse.
std::u16string ChapterHeading(const Verse& firstVerse);

// The verse number that opens a verse's paragraph with `verseLabels`: its
// digits and a no-break space, which keeps it with the verse's first word.
std::u16string VerseLabel(const Verse& verse);

// The field code of one Strong's number in the inline or the numbered form.
std::string StrongsFieldCode(char testament, std::uint32_t number, bool inlineForm);

// Verses must come in canonical order (as the reader gives them); a verse
// longer than a paragraph can count, or one the reference map lacks, is
// refused with ImportError. Loads the system's reference data when no map of
// that name is loaded.
KjvTitle MakeKjvTitle(const BibleText& text, const KjvTitleOptions& options = {});

}  // namespace vestamar::kjvimport
