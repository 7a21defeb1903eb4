// The expressions that read a name's role text (MARC relator terms such as
// "editor" or "translated by") and a record's genre text (655 a). Each is
// searched anywhere in the text with letter case significant, so "ed" also
// finds "translated" and "form" finds "information"; stored citations were
// made that way.
#pragma once

#include <string>

namespace MetadataConverter {

enum class BibliographicPattern {
  kEditorRole,       // editor|edd|ed|hrsg|herausgegeben
  kTranslatorRole,   // translator|translated|transl
  kAuthorRole,       // author|writer
  kContributorRole,  // contributor|contributed|contr
  kCollectionGenre,  // collection
  kSeriesGenre,      // series
  kBookGenre,        // dictionary|manual|manuscript|monograph|pamphlet|proceedings|thesis
  kArticleGenre,     // abstract|advertisement|article|correspondence|form|homepage|...
  kJournalGenre,     // journal|serial|magazine|newsletter|newspaper
};

bool Matches(BibliographicPattern pattern, const std::u16string& text);

}  // namespace MetadataConverter
