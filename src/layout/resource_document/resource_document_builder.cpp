#include "layout/resource_document/resource_document_builder.h"

#include <cstdint>
#include <exception>
#include <string_view>

#include "core/datatypes/data_type_names.h"
#include "core/icu/case_change.h"
#include "core/log/assertion.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "indexes/book/bk_index.h"
#include "layout/resource_document/dublin_core_categories.h"
#include "layout/resource_document/edition_features.h"
#include "layout/resource_document/resource_document_values.h"
#include "layout/title/resource_identity.h"
#include "layout/resource_document/marc_dublin_core.h"
#include "layout/resource_document/qel_resource_document.h"
#include "layout/resource_document/standard_fields.h"
#include "layout/resource_document/title_language.h"
#include "layout/title/title.h"
#include "text/tags/language_runs.h"

namespace HvrUtil {

namespace {

using QelUtil::CQelResourceDocument;

constexpr int kSystemType = 1001;

// substr cuts at the end of a shorter text, so "tex" against "text" compares unequal without
// reading past the end.
bool StartsWith(const unicode::ustring& text, std::u16string_view prefix) {
  return std::u16string_view(text.c_str(), text.size()).substr(0, prefix.size()) == prefix;
}

unicode::ustring Stripped(const CMLString& text) {
  unicode::ustring out;
  StripLanguageCodes(text.GetText().c_str(), out);
  return out;
}

unicode::ustring FromUtf8(std::string_view text) {
  unicode::ustring out;
  out.assign_utf8(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
  return out;
}

// The tag of the text's first language; 1033's, after reporting the
// assertion, when the text has none (runs without characters).
unicode::ustring FirstLanguageTagReported(const CMLString& text, const char* assertion) {
  unicode::ustring tag;
  if (!FirstLanguageTag(text, tag)) {
    AssertionInfo info(assertion, __FILE__, __LINE__);
    ReportAssertion(info);
  }
  return tag;
}

// The title keys of the Dublin Core step.
struct TitleKeys {
  unicode::ustring title;
  unicode::ustring subtitle;
  unicode::ustring combined;
  unicode::ustring language;
  unicode::ustring key;
};

// The combined form is "title|subtitle", or the bare title when there is no subtitle. The key
// comes from the title alone: "The Book" with subtitle "A Study" gives "The Book|A Study" and the
// key "thebook".
TitleKeys MakeTitleKeys(const CTitle& title) {
  TitleKeys keys;
  keys.title = Stripped(title.GetTitle());
  keys.subtitle = Stripped(title.GetSubtitle());
  keys.combined = keys.title;
  if (!keys.subtitle.empty()) {
    keys.combined.append(u"|");
    keys.combined.append(keys.subtitle);
  }
  FirstLanguageTag(title.GetTitle(), keys.language);
  keys.key = NormalizeKey(keys.title);
  return keys;
}

// Registers every name as a data type, then lists the active ones, with all "text" names folded
// into a single "topic+topics". For "bible+kjv", "bible", "text", "page" the active list is
// "bible+kjv" (default), a separator, "topic+topics", "page". topicsSeen is only ever set to true,
// so the caller must start it as false.
void AddDataTypes(CTitle* title, const std::vector<unicode::ustring>& names, CQelResourceDocument& document,
                  bool& topicsSeen) {
  for (const auto& name : names) AddWordLinkDataType(title, name.c_str(), &document, true);
  // The first name a Bible of a map of its own ("bible+kjv").
  const bool bibleFirst = !names.empty() && IsBibleDataType(names.front().view()) && names.front().view() != u"bible";
  int n = 0;
  bool topicsAdded = false;
  for (const auto& name : names) {
    if (!StartsWith(name, u"text")) {
      // Skipped only in the active list; its data type was already registered by the loop above.
      if (bibleFirst && std::u16string_view(name.c_str(), name.size()) == u"bible") continue;
      document.AddActiveDataType(name.c_str(), n == 0, nullptr);
      ++n;
      continue;
    }
    if (!topicsAdded) {
      // The separator is needed only when something stands before the topics. When a text type
      // comes first, "topic+topics" is itself the default entry.
      if (n > 0) document.AddActiveDataType(nullptr, false, nullptr);
      document.AddActiveDataType(u"topic+topics", n == 0, nullptr);
      topicsAdded = true;
    }
    // Text names count too, so a name that follows them is not marked as the default.
    ++n;
    topicsSeen = true;
  }
  // The two topic types appear in the active list or the topic index, so they are registered here,
  // with word linking off.
  if (topicsSeen) {
    AddWordLinkDataType(title, u"topic", &document, false);
    AddWordLinkDataType(title, u"topic+topics", &document, false);
  }
}

bool IsMorphologySearchResource(std::string_view name) {
  for (std::string_view known : {"LXX", "NA26", "NA26INT", "NA27", "NA27INT", "BHSWTS35", "BHSMORPH"}) {
    if (name == known) return true;
  }
  return false;
}

}  // namespace

void AddDublinCoreFromTitle(CTitle* title, CQelResourceDocument* document, IQelMetadataConverter* converter) {
  if (title == nullptr || document == nullptr) return;
  const TitleKeys keys = MakeTitleKeys(*title);
  TitleRanking ranking;
  // The record fills the ranking, which then decides what is still missing. Without a record the
  // ranking keeps its initial values.
  if (title->HasMarcRecord()) AddDublinCoreFromMarc(*title, keys.key, *document, ranking, converter);

  // Text made up only of language codes passes this test but is empty once stripped, hence the
  // second check.
  if (ranking.needCreator && !title->GetAuthor().GetText().empty()) {
    const unicode::ustring author = Stripped(title->GetAuthor());
    if (!author.empty()) document->AddDcElement(u"dc.creator", author.c_str());
  }
  if (ranking.needSubject) {
    const unicode::ustring subject = GetSubjectCategory(title);
    if (!subject.empty()) document->AddDcElement(u"dc.subject", subject.c_str());
  }
  std::vector<unicode::ustring> types;
  GetDublinCoreTypes(title, types);
  for (const auto& type : types) {
    if (!type.empty()) document->AddDcElement(u"dc.type:qel-types", type.c_str());
  }
  if (title->IsScriptureText()) {
    const unicode::ustring abbreviation = Stripped(title->GetAbbreviation());
    if (!abbreviation.empty()) {
      document->AddDcElement(u"dc.title.abbrev", abbreviation.c_str());
      if (ranking.level < 40) {
        ranking.bestTitle = abbreviation;
        ranking.level = 40;
      }
    }
  }

  unicode::ustring chosen;
  // At level 100 the ranked title wins, and the title's own text is kept as an alternate unless
  // the similarity is exactly 100. At level 80 it wins only with a similarity of at least 90. In
  // the remaining cases, such as level 80 with 85, the title's own text is chosen and also
  // recorded as the popular title.
  if (ranking.level == 100) {
    if (ranking.bestSimilarity != 100) document->AddDcElement(u"dc.title.alternate", keys.combined.c_str());
    chosen = ranking.bestTitle;
  } else if (ranking.level == 80 && ranking.bestSimilarity >= 90 && !ranking.bestTitle.empty()) {
    chosen = ranking.bestTitle;
  } else {
    document->AddDcElement(u"dc.title.popular", keys.combined.c_str());
    chosen = keys.combined;
  }

  // Only the part before the first bar is put into title case; the rest is appended unchanged.
  const std::int32_t bar = chosen.find(u'|');
  const unicode::ustring main = bar < 0 ? chosen : unicode::ustring(chosen, 0, static_cast<std::uint32_t>(bar));
  unicode::ustring text = ToTitleCase(main, keys.language.c_str());
  // A bar at the very end is dropped: in "Title|" it is at 5 and 5 + 1 is not below 6. SetTitle
  // then takes the one text as both title and sort title.
  if (bar >= 0 && static_cast<std::uint32_t>(bar) + 1 < chosen.size()) {
    text.append(u"|");
    text.append(unicode::ustring(chosen, static_cast<std::uint32_t>(bar) + 1));
  }
  document->SetTitle(text.c_str(), keys.language.c_str());
}

XmlDom::XmlElement BuildResourceDocument(CTitle* title, const std::vector<unicode::ustring>* dataTypes,
                                         IQelMetadataConverter* converter) {
  if (title == nullptr) return {};
  try {
    CQelResourceDocument document;

    std::string lowered(title->GetResourceNameText());
    // Lowers ASCII letters only, which leaves the bytes of multi-byte UTF-8 characters intact.
    for (char& c : lowered) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const unicode::ustring name = FromUtf8(lowered);
    document.SetName(name.c_str());
    document.SetGuid(GetTitleResourceId(*title).c_str());
    const CTitle::Version& version = title->GetVersion();
    document.SetVersion(VersionDateText(version.date).c_str());
    document.SetDriver(u"");
    // Built from the lowered name and raised again: a resource "LXX" is named "lxx" and gets the
    // alternate id "HVR:LXX".
    unicode::ustring alternateId(u"HVR:");
    unicode::ustring upper = name;
    if (!upper.empty()) WideStrUpperInPlace(upper.data());
    alternateId.append(upper);
    document.AddAlternateId(alternateId.c_str());
    if (version.type == kSystemType) document.AddTypeAttribute(u"system", u"yes");

    unicode::ustring owner(u"kardo");
    if (!title->GetCopyright().GetText().empty()) {
      const unicode::ustring copyright = Stripped(title->GetCopyright());
      const unicode::ustring language =
          FirstLanguageTagReported(title->GetCopyright(), "mlstrCopyright.EnumLangs(awLangs, 10)");
      document.AddCopyright(copyright.c_str(), u"standard", language.c_str());
      const char16_t* publisher = GetOwnerFromCopyright(copyright.c_str());
      owner = publisher != nullptr ? unicode::ustring(publisher) : unicode::ustring();
    }
    document.SetCreator(GetTitleCreator(*title));
    document.SetOwner(owner.c_str());
    // Filling the map does not mark the document changed, so it has to happen before the document
    // is first written.
    AddEditionControls(title, &document.GetSubControls());

    AddDublinCoreFromTitle(title, &document, converter);

    bool topicsSeen = false;
    if (dataTypes != nullptr) AddDataTypes(title, *dataTypes, document, topicsSeen);

    // Field numbers run from 1 up to and including the count.
    for (int field = 1; field <= title->GetFieldCount(); ++field) {
      document.AddField(FromUtf8(title->GetFieldName(field)).c_str());
    }

    document.AddNavigationTypeTitle(u"article", u"Article", u"en", true);
    if (title->IsBibleNavigated()) {
      document.AddNavigationTypeTitle(u"bible-book", u"Bible Book", u"en", false);
      document.AddNavigationTypeTitle(u"bible-chapter", u"Bible Chapter", u"en", false);
    }

    document.AddControl(0);
    document.SetViewPane(0, nullptr);
    document.AddControl(3);
    if (IsNotSystemTitle(*title)) {
      document.AddControl(2);
      document.AddControl(1);
      document.SetViewPane(2, u"no");
      document.SetViewPane(1, u"no");
    }

    if (title->IsScriptureText()) {
      // Takes the name in its original case; the lowered one would not match the upper-case list.
      if (IsMorphologySearchResource(title->GetResourceNameText())) {
        document.AddCommand(u"VZKT", u"search", u"SearchBibleMorph");
      }
      document.AddCommand(u"VZKT", u"search", u"SearchBible");
    }

    indexes::CBkIndex* bookIndex = title->GetBkIndex();
    // The full-text index is announced only when the book index exists and the lowest bit of its
    // flags is set.
    if (bookIndex != nullptr && (bookIndex->GetFlags() & 1u) != 0) {
      auto* index = document.AddIndex(u"text", u"text");
      document.SetEntryTitle(index, u"Full Text", u"en");
    }
    if (topicsSeen) {
      auto* index = document.AddTopicIndex(u"topics");
      document.SetEntryTitle(index, u"topics", u"en");
    }

    // This call writes the document. No setter runs before GetMetadataElement, so that returns an
    // element of the same tree and the descriptions end up under this root. A setter in between
    // would cause a new document to be written, and they would be missing from the one returned.
    XmlDom::XmlElement root = document.GetRootElement();
    AddStandardFieldDescriptions(title, document.GetMetadataElement());
    return root;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace HvrUtil
