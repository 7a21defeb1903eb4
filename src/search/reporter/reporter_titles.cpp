// Titles and references of results, and the resources the reporter opens
// for them.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/com/wide_str.h"
#include "core/datatypes/data_type_names.h"
#include "core/datatypes/data_type_reference.h"
#include "core/interfaces/datatypes.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_import.h"
#include "core/xml/xml_namespaces.h"
#include "refs/ref/ref.h"
#include "refs/scr/ext_scr.h"
#include "search/reporter/search_results_context.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/resource_results.h"
#include "text/richtext/escape_xml.h"

namespace KardoRes {
namespace {

constexpr char kTraceCategory[] = "SearchResultsReporter";
// Marks a stored title that holds a data type reference rather than text.
constexpr char16_t kEncodedReference = 0x0001;

// The marker takes the first code unit, so RenderTitle and RenderReferences read the reference
// itself from position 1 on.
bool IsEncodedReference(const unicode::ustring& title) {
  return !title.empty() && title.c_str()[0] == kEncodedReference;
}

// The text escaped for XML, language runs as spans, in one "span".
unicode::ustring SpanOf(const unicode::ustring& text) {
  unicode::ustring escaped = text;
  // Escaping comes before the outer tags are added: the "<" in "a<b" must lose its meaning as
  // markup, while the "<span>" put round it has to stay a tag.
  EscapeXml(escaped, u"span", nullptr, 0);
  unicode::ustring span(u"<span>");
  span.append(escaped.view());
  span.append(u"</span>");
  return span;
}

// The text of a title that is one span of plain text, as the XML parser
// would read it; nothing when the parser must read it (other markup, other
// entities, characters it would refuse or change, or only blanks, which it
// drops). Most stored titles are such spans, and a parse per result made
// filling thousands of results slow.
std::optional<std::string> PlainSpanText(std::string_view markup) {
  constexpr std::string_view kOpen = "<span>";
  constexpr std::string_view kClose = "</span>";
  // The two tags take 13 bytes together, so the length test keeps the size of the inner part,
  // worked out below, from going under zero.
  if (markup.size() < kOpen.size() + kClose.size() || !markup.starts_with(kOpen) || !markup.ends_with(kClose)) {
    return std::nullopt;
  }
  const std::string_view inner = markup.substr(kOpen.size(), markup.size() - kOpen.size() - kClose.size());
  // These are the five entities XML itself defines. A numeric one such as "&#160;" finds no match
  // here and leaves the title to the parser.
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string text;
  text.reserve(inner.size());
  bool blank = true;
  for (std::size_t at = 0; at < inner.size();) {
    const unsigned char c = static_cast<unsigned char>(inner[at]);
    // A "<" starts further markup, an XML parser turns "\r" into a newline, and XML 1.0 refuses
    // the other control characters. Bytes from 0x80 up pass, so UTF-8 sequences are copied as they
    // stand.
    if (c == '<' || c == '\r' || (c < 0x20 && c != '\t' && c != '\n')) return std::nullopt;
    if (c != '&') {
      blank = blank && (c == ' ' || c == '\t' || c == '\n');
      text.push_back(static_cast<char>(c));
      ++at;
      continue;
    }
    // An entity is taken whole and its character is not read again: "a&amp;lt;" gives "a", then
    // "&" with five bytes passed over, then "lt;", so the text is "a&lt;" and not "a<".
    const auto entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                     [&](const auto& known) { return inner.substr(at).starts_with(known.first); });
    if (entity == std::end(kEntities)) return std::nullopt;
    text.push_back(entity->second);
    at += entity->first.size();
    blank = false;
  }
  // An empty span ends here too, since blank starts as true and nothing has cleared it.
  if (blank) return std::nullopt;
  return text;
}

// Where a result's title and reference are asked: its first hit, or its own
// place when it has none.
void FirstHitPlace(const SearchResult& result, std::uint32_t& article, std::uint32_t& offset) {
  article = result.article;
  offset = result.offset;
  if (!result.hits.empty()) {
    article = result.hits.front().article;
    offset = result.hits.front().offset;
  }
}

// The versification map a Bible data type name names ("bible+kjv": "kjv");
// empty for the default map.
std::string MapOfDataType(const std::string& dataType) {
  // A name that does not parse and a name without a qualifier both end in the default map.
  const std::optional<DataTypeReference> name = DataTypeReference::ParseName(dataType);
  return name ? name->qualifier.value_or(std::string()) : std::string();
}

// The encoded Bible reference in the data type's form; empty when it is
// not a Bible reference.
std::string ConvertBibleReference(const std::string& reference, const std::string& dataType) {
  refs::CExtScr scripture;
  // Parse answers 0 on success. The empty text returned here makes RenderReferences give no
  // reference at all.
  if (scripture.Parse(reference) != 0 || !scripture.IsBible() || scripture.GetValueCount() < 1) return {};
  const std::string mapName = MapOfDataType(dataType);
  refs::CRef verse;
  std::string converted;
  // Both steps must succeed: reading the text as a verse and writing it in the asked map. If
  // either fails, the fields parsed above are used unconverted.
  if (verse.SetFromText(reference) != refs::kRefFailed && verse.FormatDataTypeReference(converted, mapName)) {
    return converted;
  }
  // Without the maps the values stay as they are, in the data type's form.
  DataTypeReference values = DataTypeReference::Named("bible", mapName);
  // Each field becomes one value of the start, in field order; the map name is still written
  // although no value was converted to it.
  for (int i = 0; i < scripture.GetValueCount(); ++i) {
    values.start.push_back(*DataTypeReferenceValue::FromDigits(std::to_string(scripture.GetField(i))));
  }
  return values.Format();
}

}  // namespace

IQelDataTypeParseRender* CKardoSearchResultsReporter::ParseRenderService() {
  // The flag and not the pointer tells whether the service was asked, so a null answer is kept as
  // well and the driver is not asked again for every title. Bind clears the flag.
  if (!parseRenderAsked_ && context_ != nullptr) {
    parseRenderAsked_ = true;
    parseRender_ = context_->QueryParseRender();
  }
  return parseRender_;
}

IReportedResource* CKardoSearchResultsReporter::OpenResource(const unicode::ustring& identifier) {
  // This also answers for a resource that did not open: its identifier is kept with a null
  // pointer, so the other results of that record do not try to open it again.
  if (identifier == currentId_) return resource_;
  DropResource();
  currentId_ = identifier;
  if (identifier.empty() || context_ == nullptr) return nullptr;
  resource_ = context_->OpenResultResource(identifier);
  state_.SetResource(resource_);
  return resource_;
}

void CKardoSearchResultsReporter::DropResource() {
  // The state holds the same pointer as resource_, so both are cleared together. Nothing is
  // released here, because the context or the driver keeps the resource.
  resource_ = nullptr;
  currentId_.clear();
  state_.SetResource(nullptr);
}

// Works on the title stored in the result. When there is none, it is first rendered into the
// result itself, and what then stands there is treated like a stored one: an encoded reference,
// text, or still nothing, which gives an empty TitleText.
CKardoSearchResultsReporter::TitleText CKardoSearchResultsReporter::RenderTitle(const ResourceResults& record,
                                                                                SearchResult& result) {
  TitleText title;
  if (result.title.empty()) {
    if (OpenResource(record.GetIdentifier()) == nullptr) return title;
    std::uint32_t article = 0;
    std::uint32_t offset = 0;
    FirstHitPlace(result, article, offset);
    // The title lands in the result, so a later call finds it stored. RenderReferences reads the
    // same field, which makes the order of the two calls matter.
    state_.RenderPositionAsTitle(static_cast<std::int32_t>(article), static_cast<std::int32_t>(offset), result);
  }
  if (IsEncodedReference(result.title)) {
    const unicode::ustring reference(result.title, 1);
    unicode::ustring language = context_ != nullptr ? context_->GetDriverLanguage() : unicode::ustring();
    if (language.empty()) language = u"en";
    IQelDataTypeParseRender* service = ParseRenderService();
    WideStrArrayHolder rendered;
    // A missing service, a failing answer and a null text all lead to the reference itself as the
    // title. It then gets no language, as the language belongs to the rendered wording.
    if (service != nullptr && service->Render(reference.c_str(), language.c_str(), u"long", rendered.receive()) >= 0 &&
        rendered.get() != nullptr) {
      title.markup = unicode::ustring(rendered.get());
      title.language = std::move(language);
    } else {
      title.markup = SpanOf(reference);
    }
    return title;
  }
  if (!result.title.empty()) {
    title.markup = SpanOf(result.title);
    title.language = result.language;
  }
  return title;
}

void CKardoSearchResultsReporter::WriteTitle(XmlDom::XmlElement title, const TitleText& text) {
  // Without a language the element keeps whatever language attribute it already has.
  if (!text.language.empty()) {
    XmlDom::SetXmlLangAttribute(title, UnicodeRangeToUTF8(text.language.view()).c_str());
  }
  const std::string markup = UnicodeRangeToUTF8(text.markup.view());
  // The short way builds the element the parser would have given for a lone span, so both ways
  // leave the same children under the title.
  if (const std::optional<std::string> plain = PlainSpanText(markup)) {
    title.RemoveChildren();
    XmlDom::XmlElement span = title.GetOwnerDocument().CreateElement(reinterpret_cast<const XmlDom::XChar*>("span"));
    // PlainSpanText lets no zero byte through, so the C string carries the whole text.
    span.SetText(reinterpret_cast<const XmlDom::XChar*>(plain->c_str()));
    title.AppendChild(span);
    return;
  }
  // An XML document needs a single root, while the markup may be several nodes or bare text, hence
  // the wrapper. Empty markup parses to a root without children and so empties the title.
  std::string wrapped = "<title>" + markup + "</title>";
  XmlDom::XmlDocument parsed =
      XmlDom::ParseXmlMemory(wrapped.data(), static_cast<int>(std::min<std::size_t>(wrapped.size(), 0x7FFFFFFF)), 0);
  const XmlDom::XmlElement root = parsed.IsNull() ? XmlDom::XmlElement() : parsed.GetDocumentElement();
  if (root.IsNull()) {
    // Markup that does not parse is put in as text, so the title still shows something instead of
    // failing the whole result.
    title.SetText(reinterpret_cast<const XmlDom::XChar*>(markup.c_str()));
    LOGLIB_TRACE(kTraceCategory, "SearchResultsReporter Invalid XML Title: " << markup);
    return;
  }
  title.RemoveChildren();
  const XmlDom::XmlDocument owner = title.GetOwnerDocument();
  // The parsed nodes belong to another document, so deep copies are imported into the title's own.
  // The root keeps its children, which lets the walk go on to the next sibling.
  for (XmlDom::XmlNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    title.AppendChild(XmlDom::ImportNode(owner, child, true));
  }
}

// Gives one reference or none. An encoded title answers an untyped request as it stands and a
// Bible type after conversion; other untyped requests are answered by the resource from the
// result's place.
std::vector<unicode::ustring> CKardoSearchResultsReporter::RenderReferences(const ResourceResults& record,
                                                                            const SearchResult& result,
                                                                            const unicode::ustring& dataType) {
  std::vector<unicode::ustring> references;
  const std::u16string_view type = dataType.view();
  if (IsEncodedReference(result.title) && (type.empty() || IsBibleDataType(type))) {
    const unicode::ustring reference(result.title, 1);
    if (type.empty()) {
      references.push_back(reference);
      return references;
    }
    const std::string converted = ConvertBibleReference(UnicodeRangeToUTF8(reference.view()), UnicodeRangeToUTF8(type));
    if (!converted.empty()) references.push_back(UTF8ToUString(converted.data(), converted.size()));
    return references;
  }
  IReportedResource* resource = OpenResource(record.GetIdentifier());
  // A type is served from an encoded title alone, so a typed request that gets this far has no
  // reference.
  if (resource == nullptr || !type.empty()) return references;
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  FirstHitPlace(result, article, offset);
  // The span runs from the result's own place to its first hit; without hits both ends are the
  // same place.
  const SearchUtil::CArticleOffsetRange place(result.article, result.offset, article, offset);
  unicode::ustring found = resource->ReferenceForPosition(place);
  if (!found.empty()) references.push_back(std::move(found));
  return references;
}

}  // namespace KardoRes
