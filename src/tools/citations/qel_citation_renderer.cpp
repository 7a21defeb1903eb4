/*
 * Holds the named fields and the language of one loaded document and expands a format's template
 * with them. Load fills the fields, and Render takes the template and the shared parser from the
 * format, binds this object to the parser and lets it expand the text. During that expansion the
 * parser can ask FindField for values. SetFormat must have been called before Render, while Load
 * works without a format.
 */
#include "tools/citations/qel_citation_renderer.h"

#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/log/assertion.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"
#include "diesel/xml/template_xml.h"
#include "tools/citations/citation_diesel_parser.h"
#include "tools/citations/qel_citation_format.h"

namespace CitationFormats {
namespace {

constexpr int kElementNode = 1;

// Binds the parser to the fields for one expansion and unbinds it on every
// way out, so the parser never keeps a renderer that may be deleted.
class RendererBinding {
 public:
  RendererBinding(CCitationDieselParser& parser, const CitationFieldSource& fields) : parser_(parser) {
    parser_.SetRenderer(&fields);
  }
  ~RendererBinding() { parser_.SetRenderer(nullptr); }
  // A copy would unbind the parser in its own destructor while the first binding was still in use.
  RendererBinding(const RendererBinding&) = delete;
  RendererBinding& operator=(const RendererBinding&) = delete;

 private:
  CCitationDieselParser& parser_;
};

// The file and line recorded are those of this helper, so the expression text is what tells one
// check from another.
void ReportFailedCheck(const char* expression) {
  AssertionInfo info(expression, __FILE__, __LINE__);
  ReportAssertion(info);
}

}  // namespace

HRESULT CQelCitationRenderer::Application(void** application) {
  return MethodFrame([&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelCitationRenderer::Parent(void** parent) { return GetParent(IID_IUnknown, parent); }

HRESULT CQelCitationRenderer::Load(const void* element) {
  return MethodFrame([&] {
    // Clearing comes before the checks, so a failed load leaves no fields of an earlier document
    // behind.
    Clear();
    if (element == nullptr) ThrowResult(E_FAIL);
    // The pointer arrives untyped and is not checked: it must point to an XmlElement.
    const XmlDom::XmlElement& root = *static_cast<const XmlDom::XmlElement*>(element);
    if (root.IsNull()) ThrowResult(E_FAIL);
    if (!(root.GetNodeName() == "citation-data")) ReportFailedCheck("rootName == \"citation-data\"");
    const unicode::ustring language = GetXmlLang(root);
    // Without a language on the root, the "en" set by Clear stays.
    if (language.size() != 0) language_ = language;

    // Asked once before the loop, so no UTF-8 conversion is done per field when logging is off.
    const bool logging = LogLevelEnabled(kLogInfo);
    for (XmlDom::XmlNode node = root.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
      // Only direct children count; a "field" nested in another element is not found.
      if (node.GetNodeType() != kElementNode || !(node.GetNodeName() == "field")) continue;
      const XmlDom::XmlElement field(node);
      if (!field.HasAttribute("name")) continue;
      const unicode::ustring name = XmlStringToText(field.GetAttribute("name"));
      unicode::ustring text = XmlStringToText(field.GetText());
      if (logging) {
        LogMessage(kLogInfo, "CitationFormats", "Adding field: %s, %s", UnicodeRangeToUTF8(name.view()).c_str(),
                   UnicodeRangeToUTF8(text.view()).c_str());
      }
      // The move has to follow the logging, which still reads text.
      fields_[std::u16string(name.view())] = std::move(text);
    }
  });
}

HRESULT CQelCitationRenderer::Render(const char16_t* style, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    if (format_ == nullptr) ThrowResult(E_FAIL);
    CCitationDieselParser& parser = format_->GetParser();
    // A copy, because ExpandText works in place and the format's cached template must stay
    // unexpanded for the next call.
    unicode::ustring expanded = format_->GetTemplate(style);
    if (expanded.size() == 0) ReportFailedCheck("!strImplementation.empty()");
    {
      // The inner scope unbinds the parser, which other renderers of the format share, as soon as
      // the expansion ends.
      const RendererBinding binding(parser, *this);
      parser.ExpandText(expanded);
    }
    *text = WideStrDupOrThrow(expanded.c_str());
  });
}

HRESULT CQelCitationRenderer::Clear() {
  fields_.clear();
  language_ = u"en";
  return S_OK;
}

// The pointer refers into fields_ and is valid until the next Load or Clear. Null means no such
// field, while a field without text gives an empty string.
const unicode::ustring* CQelCitationRenderer::FindField(const unicode::ustring& name) const {
  const auto found = fields_.find(std::u16string(name.view()));
  return found != fields_.end() ? &found->second : nullptr;
}

}  // namespace CitationFormats

const ClassRegistration<CitationFormats::CQelCitationRenderer> kRegisterQelCitationRenderer(
    CLSID_CitationFormats_QelCitationRenderer);
