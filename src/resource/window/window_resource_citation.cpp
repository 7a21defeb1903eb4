// The citation of a range: the reference at it rendered for a citation,
// added as the page field to a copy of the resource's citation data, and
// the data rendered in the user's citation format.
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "platform/user_defaults.h"
#include "resource/stock/hand_out.h"
#include "resource/window/window_resource.h"

namespace {

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// Flag of GetReferenceForPosition: a page reference is preferred.
constexpr std::uint32_t kPreferPageReference = 0x0002;

// The user default that names the preferred citation format.
constexpr const char* kCitationStyleKey = "CitationStyle";

}  // namespace

HRESULT WindowResource::GetCitation(const SearchUtil::CArticleOffsetRange& range, const char16_t* dataType,
                                    const char16_t* renderArgument, char16_t** text) {
  unicode::ustring reference;
  if (dataType == nullptr || dataType[0] == 0) {
    WideStrArrayHolder found;
    if (GetReferenceForPosition(range, found.receive(), kPreferPageReference) == S_OK && found.get() != nullptr)
      reference = found.get();
  } else {
    std::vector<unicode::ustring> found;
    DoFindReferences(range, unicode::ustring(dataType), true, found);
    if (!found.empty()) reference = found.front();
  }
  return RenderCitation(reference, renderArgument, text);
}

// Each citation starts from the resource's own citation data: the page
// field goes into a fresh copy, so one citation's page never shows in the
// next.
HRESULT WindowResource::RenderCitation(const unicode::ustring& reference, const char16_t* renderArgument,
                                       char16_t** text) {
  if (text == nullptr) ThrowResult(E_POINTER);
  *text = nullptr;

  resource_window::CitationFormats* formats = services_.citationFormats;
  if (formats == nullptr) return S_FALSE;
  const std::string style =
      services_.defaults != nullptr ? services_.defaults->textValue(kCitationStyleKey) : std::string();
  resource_window::CitationFormat* format = style.empty() ? formats->formatAtIndex(0) : formats->formatForString(style);
  if (format == nullptr) return S_FALSE;
  std::unique_ptr<resource_window::CitationRenderer> renderer = format->openRenderer();
  if (!renderer) return S_FALSE;

  const XmlDom::XmlElement* citation = GetCitationMetadata();
  if (citation == nullptr || citation->IsNull()) return S_FALSE;
  XmlDom::XmlElement data = *citation;

  if (!reference.empty() && services_.referenceRenderer != nullptr) {
    const unicode::ustring rendered =
        services_.referenceRenderer->RenderDataTypeReference(reference, "en", "citation short");
    if (!rendered.empty()) {
      data = XmlDom::XmlElement(citation->CloneNode(true));
      XmlDom::XmlDocument document = data.GetOwnerDocument();
      XmlDom::XmlElement field = document.CreateElement(X("field"));
      field.SetAttribute(X("name"), X("pg"));
      const std::string utf8 = UnicodeRangeToUTF8(rendered.c_str(), rendered.c_str() + rendered.size());
      field.AppendChild(document.CreateTextNode(X(utf8.c_str())));
      data.AppendChild(field);
    }
  }

  renderer->load(data);
  const unicode::ustring argument = ResUtil::TextOf(renderArgument);
  const std::optional<std::string> rendered =
      renderer->render(UnicodeRangeToUTF8(argument.c_str(), argument.c_str() + argument.size()));
  if (!rendered) return S_FALSE;
  const std::string span = "<span id=\"__spanCitationData\">" + *rendered + "</span>";
  ResUtil::HandOutText(UTF8ToUString(span.data(), span.size()), text);
  return S_OK;
}
