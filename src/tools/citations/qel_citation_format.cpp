/*
 * Exposes one citation format, held as an XML root element, through titles, attributes, baggage
 * paths, templates and renderers. Init or InitWithDocument has to succeed first; members that need
 * the definition go through Root, which throws while there is none. Templates and the parser are
 * made on first use and kept, and titles are cached in the collection when there is one. Helpers
 * report failure by throwing, inside the MethodFrame of the interface method that called them.
 */
#include "tools/citations/qel_citation_format.h"

#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/fs/file_system.h"
#include "core/time/iso8601.h"
#include "core/unicode/utf8.h"
#include "core/utility/owner_script_object.h"
#include "diesel/xml/template_xml.h"
#include "files/dtp/data_type_file.h"
#include "files/xml/parse_xml_file.h"
#include "tools/citations/citation_diesel_parser.h"
#include "tools/citations/qel_citation_formats.h"
#include "tools/citations/qel_citation_renderer.h"

namespace CitationFormats {
namespace {

bool IsLineBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }
bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

XmlDom::XmlNode SelectUnder(const XmlDom::XmlElement& root, const std::u16string& path) {
  // The converted string needs a name of its own, since the pointer passed on the next line must
  // stay valid during the call.
  const std::string expression = UnicodeRangeToUTF8(path);
  return root.SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>(expression.c_str()));
}

}  // namespace

// Removes each line break together with the blanks on both sides, so a template can be indented in
// the XML without that layout reaching the citation. Blanks inside a line stay: "a \n  b c"
// becomes "ab c", and a space wanted at a join must not stand next to the break.
unicode::ustring JoinTemplateLines(const unicode::ustring& text) {
  const std::u16string_view units = text.view();
  std::u16string joined;
  joined.reserve(units.size());
  for (size_t i = 0; i < units.size();) {
    if (!IsLineBreak(units[i])) {
      joined += units[i++];
      continue;
    }
    while (!joined.empty() && IsBlank(joined.back())) joined.pop_back();
    while (i < units.size() && (IsLineBreak(units[i]) || IsBlank(units[i]))) ++i;
  }
  return unicode::ustring(joined.c_str(), joined.size());
}

CQelCitationFormat::CQelCitationFormat() = default;
CQelCitationFormat::~CQelCitationFormat() = default;

void CQelCitationFormat::Init(CQelCitationFormats* collection, const unicode::ustring& name) {
  collection_ = collection;
  name_ = name;
  // The old definition goes before the new one is looked up, so a failed load leaves the format
  // unloaded and not showing old content under the new name.
  root_ = XmlDom::XmlElement();
  templates_.clear();
  const unicode::ustring path = collection_ != nullptr ? collection_->GetPath(name_) : unicode::ustring();
  // Having no collection and having a collection that knows no path for the name both end here.
  if (path.size() == 0) ThrowResult(E_FAIL);
  DataTypeFile file(UnicodeRangeToUTF8(path.view()).c_str());
  const XmlDom::XmlDocument document = ParseWholeDataDocument(file.mainEntry());
  if (document.IsNull()) ThrowResult(E_FAIL);
  InitWithDocument(collection, name, document.GetDocumentElement());
}

void CQelCitationFormat::InitWithDocument(CQelCitationFormats* collection, const unicode::ustring& name,
                                          const XmlDom::XmlElement& root) {
  // Checked before any member changes, so a direct call with a null root leaves the format already
  // loaded intact.
  if (root.IsNull()) ThrowResult(E_FAIL);
  collection_ = collection;
  name_ = name;
  root_ = root;
  // Cached templates belong to the previous root and would otherwise still be answered for the
  // same styles.
  templates_.clear();
}

const XmlDom::XmlElement& CQelCitationFormat::Root() const {
  if (root_.IsNull()) ThrowResult(E_FAIL);
  return root_;
}

// A null style counts as the empty one. The reference may point into the cache, so it must not be
// kept across Init or InitWithDocument, which clear it.
const unicode::ustring& CQelCitationFormat::GetTemplate(const char16_t* style) {
  static const unicode::ustring kNone;
  const std::u16string key = style != nullptr ? style : u"";
  const auto cached = templates_.find(key);
  if (cached != templates_.end()) return cached->second;

  const XmlDom::XmlElement& root = Root();
  // Quoting keeps a quotation mark in the style from ending the predicate's string early.
  const unicode::ustring literal = QuoteXPathLiteral(unicode::ustring(key.c_str(), key.size()));
  XmlDom::XmlNode node = SelectUnder(root, u"implementation[@style=" + std::u16string(literal.view()) + u"]");
  // An unknown style falls back to the first implementation, whatever its style, and that text is
  // then cached under the style asked for.
  if (node.IsNull()) node = SelectUnder(root, u"implementation");
  // This miss is not cached, so the next request searches the document again.
  if (node.IsNull()) return kNone;
  unicode::ustring text = JoinTemplateLines(XmlStringToText(node.GetText()));
  return templates_.emplace(key, std::move(text)).first->second;
}

CCitationDieselParser& CQelCitationFormat::GetParser() {
  if (parser_ == nullptr) {
    // The parser is stored only once its macros are in. If adding them throws, parser_ stays null
    // and the next call starts afresh instead of using a half-filled parser.
    auto parser = std::make_unique<CCitationDieselParser>();
    parser->AddMacroLibrary();
    parser_ = std::move(parser);
  }
  return *parser_;
}

HRESULT CQelCitationFormat::Application(void** application) {
  return MethodFrame([&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelCitationFormat::Parent(void** parent) { return GetParent(IID_IUnknown, parent); }

HRESULT CQelCitationFormat::Name(char16_t** name) { return GetName(name); }

HRESULT CQelCitationFormat::Title(const char16_t* language, char16_t** title) { return GetTitle(language, title); }

HRESULT CQelCitationFormat::SortTitle(const char16_t* language, char16_t** sortTitle) {
  return GetSortTitle(language, sortTitle);
}

HRESULT CQelCitationFormat::Metadata(DIQelMetadata** metadata) {
  return MethodFrame([&] {
    MakeOwnedScriptObject<DIQelMetadata, IQelHasMetadata>(CLSID_Utility_QelMetadata,
                                                          static_cast<IQelCitationFormat&>(*this), *this, metadata);
  });
}

HRESULT CQelCitationFormat::Baggage(DIQelBaggage** baggage) {
  return MethodFrame([&] {
    MakeOwnedScriptObject<DIQelBaggage, IQelHasBaggage>(CLSID_Utility_QelBaggage,
                                                        static_cast<IQelCitationFormat&>(*this), *this, baggage);
  });
}

HRESULT CQelCitationFormat::OpenRenderer(DIQelCitationRenderer** renderer) {
  return MethodFrame([&] {
    InitOutPointer(renderer);
    void* out = nullptr;
    // The interface requested here must match the cast below, because a void pointer carries no
    // type to convert from.
    ThrowIfFailed(OpenRenderer(IID_DIQelCitationRenderer, &out));
    *renderer = static_cast<DIQelCitationRenderer*>(out);
  });
}

XmlDom::XmlElement CQelCitationFormat::ChooseTitle(const char16_t* language) const {
  XmlDom::XmlNodeList titles = Root().SelectNodes(reinterpret_cast<const XmlDom::XChar*>("metadata/title"));
  const XmlDom::XmlNode chosen = MatchLanguage(language != nullptr ? language : u"", titles);
  // A missing match becomes a null element, so callers have a single IsNull test to make.
  return chosen.IsNull() ? XmlDom::XmlElement() : XmlDom::XmlElement(chosen);
}

HRESULT CQelCitationFormat::GetTitle(const char16_t* language, char16_t** title) {
  return MethodFrame([&] {
    InitOutPointer(title);
    const unicode::ustring wanted(language != nullptr ? language : u"");
    unicode::ustring text;
    // A cached title is answered without touching the root. On a miss the result is stored by
    // format name and language, even when it is empty, so a format without a fitting title is not
    // searched each time.
    if (collection_ == nullptr || !collection_->GetCachedTitle(name_, wanted, text)) {
      const XmlDom::XmlElement chosen = ChooseTitle(language);
      text = chosen.IsNull() ? unicode::ustring() : XmlStringToText(chosen.GetText());
      if (collection_ != nullptr) collection_->SetCachedTitle(name_, wanted, text);
    }
    *title = WideStrDupOrThrow(text.c_str());
  });
}

HRESULT CQelCitationFormat::GetSortTitle(const char16_t* language, char16_t** sortTitle) {
  return MethodFrame([&] {
    InitOutPointer(sortTitle);
    const XmlDom::XmlElement chosen = ChooseTitle(language);
    // There is no fallback to the title text: a chosen title without "sort-as" fails the call.
    if (chosen.IsNull() || !chosen.HasAttribute("sort-as")) ThrowResult(E_FAIL);
    *sortTitle = WideStrDupOrThrow(XmlStringToText(chosen.GetAttribute("sort-as")).c_str());
  });
}

HRESULT CQelCitationFormat::OpenRenderer(InterfaceId iid, void** renderer) {
  return MethodFrame([&] {
    InitOutPointer(renderer);
    // Called only for its exception: no renderer is opened on a format that has no definition.
    Root();
    auto opened = std::make_unique<CQelCitationRenderer>();
    ThrowIfFailed(opened->SetParent(&static_cast<IQelCitationFormat&>(*this)));
    opened->SetFormat(this);
    // If the interface is refused, the throw leaves unique_ptr to free the renderer; after success
    // the release below hands it to the caller.
    ThrowIfFailed(opened->QueryInterface(iid, renderer));
    opened.release();
  });
}

// Shared by the plain attribute getters. The out pointer is cleared first, so a missing attribute
// gives E_FAIL with a null string.
HRESULT CQelCitationFormat::RootAttribute(const char* name, char16_t** out) const {
  InitOutPointer(out);
  const XmlDom::XmlElement& root = Root();
  if (!root.HasAttribute(name)) ThrowResult(E_FAIL);
  *out = WideStrDupOrThrow(XmlStringToText(root.GetAttribute(name)).c_str());
  return S_OK;
}

HRESULT CQelCitationFormat::GetGuid(char16_t** guid) {
  return MethodFrame([&] { return RootAttribute("guid", guid); });
}

HRESULT CQelCitationFormat::GetCreator(char16_t** creator) {
  return MethodFrame([&] { return RootAttribute("creator", creator); });
}

HRESULT CQelCitationFormat::GetOwnerName(char16_t** ownerName) {
  return MethodFrame([&] { return RootAttribute("owner", ownerName); });
}

HRESULT CQelCitationFormat::GetVersion(std::int32_t* time) {
  return MethodFrame([&]() -> HRESULT {
    InitOutSigned(time);
    const XmlDom::XmlElement& root = Root();
    if (!root.HasAttribute("version")) ThrowResult(E_FAIL);
    *time = ParseIsoDateTime(XmlStringToText(root.GetAttribute("version")).c_str());
    // A version that parses to 0 is answered as S_FALSE, unlike a missing attribute, which fails.
    return *time == 0 ? S_FALSE : S_OK;
  });
}

HRESULT CQelCitationFormat::GetName(char16_t** name) {
  return MethodFrame([&] {
    InitOutPointer(name);
    // name_ is set even when Init fails later, so without this check the name of a format that
    // never loaded would be answered.
    Root();
    *name = WideStrDupOrThrow(name_.c_str());
  });
}

HRESULT CQelCitationFormat::GetMetadataElement(InterfaceId /*iid*/, void** element) {
  return MethodFrame([&] {
    InitOutPointer(element);
    const XmlDom::XmlNode metadata = Root().SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("metadata"));
    // The caller receives a heap-allocated XmlElement, not a COM interface, and has to delete it
    // as that type. A format without metadata succeeds with null.
    if (!metadata.IsNull()) *element = new XmlDom::XmlElement(metadata);
  });
}

HRESULT CQelCitationFormat::GetBaggageType(const char16_t* item, std::int32_t* kind) {
  return MethodFrame([&] {
    InitOutSigned(kind);
    // Only the loaded check matters here; the classification itself works from the item's text.
    Root();
    *kind = ClassifyPath(unicode::ustring(item));
  });
}

HRESULT CQelCitationFormat::GetBaggagePath(const char16_t* item, const char16_t* relativePath, char16_t** path) {
  return MethodFrame([&] {
    InitOutPointer(path);
    Root();
    const unicode::ustring resolved = ResolveRelativePath(unicode::ustring(item), unicode::ustring(relativePath));
    *path = WideStrDupOrThrow(resolved.c_str());
  });
}

}  // namespace CitationFormats

const ClassRegistration<CitationFormats::CQelCitationFormat> kRegisterQelCitationFormat(
    CLSID_CitationFormats_QelCitationFormat);
