/*
 * Feeds a title's MARC record into its resource document as Dublin Core values. The converter
 * turns the record into lines of text, which are split into pairs; each usable pair is added to
 * the document and then ranked. The caller's TitleRanking is updated in place, so it carries its
 * results from one call to the next.
 */
#include "layout/resource_document/marc_dublin_core.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/metadata_converter.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "core/utility/string_similarity.h"
#include "layout/resource_document/resource_document_values.h"
#include "layout/resource_document/qel_resource_document.h"
#include "layout/title/title.h"

namespace HvrUtil {

namespace {

constexpr char kLogCategory[] = "ResourceDocument";

// substr shortens its count to what is there, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(const unicode::ustring& text, std::u16string_view prefix) {
  return std::u16string_view(text.c_str(), text.size()).substr(0, prefix.size()) == prefix;
}

int TitleLevel(const unicode::ustring& key) {
  const std::u16string_view k(key.c_str(), key.size());
  if (k == u"dc.title.popular") return 100;
  if (k == u"dc.title") return 80;
  if (k == u"dc.title.uniform") return 60;
  if (k == u"dc.title.abbrev") return 40;
  return 20;
}

void Rank(const unicode::ustring& key, const unicode::ustring& value, const unicode::ustring& titleKey,
          TitleRanking& ranking) {
  if (StartsWith(key, u"dc.title")) {
    const int level = TitleLevel(key);
    // Only a strictly higher level replaces the title, so the first of two equal keys wins: after
    // "dc.title" (80) a second "dc.title" or a "dc.title.uniform" (60) is passed over, while
    // "dc.title.popular" (100) still takes its place.
    if (ranking.level < level) {
      unicode::ustring normalized = NormalizeKey(value);
      // Only the part before the bar is compared with the title key; bestTitle keeps the whole
      // value, bar included.
      const std::int32_t bar = normalized.find(u'|');
      if (bar >= 0) normalized = unicode::ustring(normalized.c_str(), static_cast<unicode::ustring::size_type>(bar));
      const int similarity = StringSimilarity(normalized.c_str(), titleKey.c_str());
      // The highest similarity is kept across the titles that raised the level, so it can come
      // from an earlier title than bestTitle.
      if (similarity > ranking.bestSimilarity) ranking.bestSimilarity = similarity;
      ranking.bestTitle = value;
      ranking.level = level;
    }
  }
  // The prefix is enough, so a qualified key such as "dc.creator.x" also settles the need.
  if (StartsWith(key, u"dc.creator")) {
    ranking.needCreator = false;
  } else if (StartsWith(key, u"dc.subject")) {
    ranking.needSubject = false;
  }
}

std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size()); }

}  // namespace

void MungeResourceDocumentKeys(const unicode::ustring& text, const unicode::ustring& titleKey,
                               QelUtil::CQelResourceDocument& document, TitleRanking& ranking) {
  const std::u16string_view all(text.c_str(), text.size());
  std::size_t at = 0;
  while (at < all.size()) {
    // The first "=" ends the key and later ones belong to the value. In "dc.title=Genesis" plus a
    // line feed, equals is 8 and lineEnd 16, so the value is 16 - 8 - 1 = 7 characters from
    // position 9, and the next pair starts at 17.
    const std::size_t equals = all.find(u'=', at);
    if (equals == std::u16string_view::npos) break;
    const std::size_t lineEnd = all.find(u'\n', equals + 1);
    const std::u16string_view rawValue =
        lineEnd == std::u16string_view::npos ? all.substr(equals + 1) : all.substr(equals + 1, lineEnd - equals - 1);
    const unicode::ustring key = TrimLineEnd(unicode::ustring(all.data() + at, all.data() + equals));
    const unicode::ustring value = TrimLineEnd(unicode::ustring(rawValue.data(), rawValue.data() + rawValue.size()));
    if (key.empty() || value.empty()) {
      LOGLIB_TRACE(kLogCategory, "\n-------\n" << Utf8(text) << "\n-------\n" << Utf8(key) << "\n" << Utf8(value)
                                              << "\n-------\n");
    } else {
      document.AddDcElement(key.c_str(), value.c_str());
      Rank(key, value, titleKey, ranking);
    }
    // A last line without a line feed has been handled by now and ends the loop.
    if (lineEnd == std::u16string_view::npos) break;
    at = lineEnd + 1;
  }
}

void AddDublinCoreFromMarc(CTitle& title, const unicode::ustring& titleKey, QelUtil::CQelResourceDocument& document,
                           TitleRanking& ranking, IQelMetadataConverter* converter) {
  std::string record;
  title.GetMarcRecord(record);
  // Stored before the conversion, so the document keeps the record even when no converter can be
  // made or the conversion fails.
  document.SetMarcRecord(record.c_str());

  std::unique_ptr<IUnknown> made;
  if (converter == nullptr) {
    made.reset(CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter));
    converter = InterfaceCast<IQelMetadataConverter>(made.get());
    if (converter == nullptr) throw std::runtime_error("The metadata converter could not be made");
  }
  unicode::ustring input;
  input.assign_utf8(record.data(), static_cast<unicode::ustring::size_type>(record.size()));
  void* out = nullptr;
  const HRESULT hr = converter->Convert(u"usmarc", input.c_str(), u"dc-kv", u"long", &out);
  // Takes over the converter's text before the result code is looked at, so it is released on the
  // early return too.
  const WideStrArrayHolder result(static_cast<char16_t*>(out));
  if (Failed(hr) || result.get() == nullptr) return;
  MungeResourceDocumentKeys(unicode::ustring(result.get()), titleKey, document, ranking);
}

}  // namespace HvrUtil
