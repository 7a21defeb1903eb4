// A plain scan of an OSIS export, written apart from the libxml2 reader so
// that the oracle built on it checks the importer rather than repeating it:
// tags are found by their angle brackets, the five predefined entities and
// character references are decoded, and nothing else of XML is understood.
// The rules of what is kept are the reader's (osis_reader.h): the text of
// <verse osisID> elements without <note> elements, and the spans of
// <w lemma="strong:..."> elements.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kjvimport/kjv_text.h"

namespace vestamar::kjvimport {

struct ScannedVerse {
  std::string osisId;
  std::u16string text;
  std::vector<StrongsSpan> strongs;
};

// Calls `visit` with each verse in export order. Throws ImportError for a
// tag or entity left open, an unknown entity, a verse inside a verse or an
// unclosed verse, and a malformed Strong's number.
void ScanOsisVerses(std::string_view xml, const std::function<void(const ScannedVerse&)>& visit);

}  // namespace vestamar::kjvimport
