// Reading a SWORD module's OSIS export (as mod2osis writes it) into verses,
// through libxml2's streaming reader.
//
// A verse is an element (<verse osisID="Book.c.v">...</verse>) or a pair of
// milestones (<verse sID="x" osisID="Book.c.v"/> ... <verse eID="x"/>) with
// the text between them. What is kept: the character content of every verse,
// element markup dropped (psalm titles, transChange, divineName and the
// like keep their words); <note> elements and all they hold are left out.
// <w lemma="strong:H0430 ..."> gives a Strong's number over the span of the
// verse text the element covers; <q who="Jesus"> and <title> inside a verse
// give the fields "jesus" and "title" over theirs. Text outside verses is
// ignored.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "kjvimport/kjv_text.h"

namespace vestamar::kjvimport {

class OsisBookNumbers;

struct OsisReadOptions {
  // OSIS book names whose verses are skipped (and counted in
  // BibleText::leftOutVerses): the deuterocanonical books of a module whose
  // versification has them, which the reference map does not.
  std::set<std::string, std::less<>> leaveOutBooks;
  // Some modules (the WEB) put a note where a space was: "God<note>…</note>created".
  // With this set, a note left out between a letter or digit and a word
  // leaves a space.
  bool notesSeparateWords = false;
};

// Throws ImportError, and gives nothing, for XML that is not well formed or
// stops before its end (a cut-off export), a verse id that is not
// "Book.chapter.verse" or names a book the map does not know, a verse inside
// a verse, a milestone verse without its end marker (or an end marker
// without its start), verses out of canonical order or repeated, a
// malformed Strong's number, and an export without verses.
BibleText ReadOsisExport(std::string_view xml, OsisBookNumbers& books, const OsisReadOptions& options = {});

// XML white space in a verse is the file's layout, not the verse's (the
// export indents between its pre-verse milestones and leaves two spaces
// where it dropped a note): from `start` on, each run of spaces, tabs and
// line ends becomes one space, and none opens the text.
void CollapseWhiteSpace(std::u16string& text, std::size_t start);
// Nor does any close a verse: its trailing spaces go, and the Strong's
// spans and fields (when given) are clipped to what is left.
void TrimVerseEnd(std::u16string& text, std::vector<StrongsSpan>& strongs, std::vector<FieldRange>* fields);

// The Strong's numbers of a lemma attribute: its "strong:H<digits>" and
// "strong:G<digits>" tokens, others skipped. False, with `spans` as it was,
// for a strong: token that is not one letter H or G and 1 to 5 digits
// (not all zero). Spans get the testament and number only.
bool ParseStrongsLemma(std::string_view lemma, std::vector<StrongsSpan>& spans);

}  // namespace vestamar::kjvimport
