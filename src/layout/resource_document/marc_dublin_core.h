// Dublin Core values from a title's MARC record: the metadata converter
// turns the record into "key=value" lines, each of which becomes a value of
// the resource document and may offer the document its title.
#pragma once

#include "core/unicode/ustring.h"

class CTitle;
class IQelMetadataConverter;

namespace QelUtil {
class CQelResourceDocument;
}

namespace HvrUtil {

// What the values offered: the best title so far with its rank (100
// "dc.title.popular", 80 "dc.title", 60 "dc.title.uniform", 40
// "dc.title.abbrev", 20 any other "dc.title…") and its best similarity with
// the title, and whether a creator and a subject are still wanted.
struct TitleRanking {
  int level = 0;
  int bestSimilarity = 0;
  unicode::ustring bestTitle;
  bool needCreator = true;
  bool needSubject = true;
};

// Adds the "key=value" lines of `text` to the document and ranks them
// against `titleKey` (the title's NormalizeKey). A pair with an empty key or
// value is skipped and traced.
void MungeResourceDocumentKeys(const unicode::ustring& text, const unicode::ustring& titleKey,
                               QelUtil::CQelResourceDocument& document, TitleRanking& ranking);

// The title's MARC record stored in the document, then converted ("usmarc"
// to "dc-kv", "long") and added by MungeResourceDocumentKeys. A failed
// conversion adds nothing more. `converter` null: one is made by its ProgID,
// and a converter that cannot be made throws std::runtime_error, as do the
// converter's own throws.
void AddDublinCoreFromMarc(CTitle& title, const unicode::ustring& titleKey, QelUtil::CQelResourceDocument& document,
                           TitleRanking& ranking, IQelMetadataConverter* converter);

}  // namespace HvrUtil
