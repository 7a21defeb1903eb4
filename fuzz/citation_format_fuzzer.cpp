// Feeds arbitrary bytes to a citation format and its renderer. The input is
// cut at its first 0 byte: before it the format's main document, after it a
// citation-data document. When the format parses, its descriptive data and
// titles are read and every style it names (and a few it does not) renders
// the citation data, parsed or not. Results are codes and texts; anything
// else is a crash.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/citation_formats.h"
#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "diesel/xml/template_xml.h"
#include "entry_points.h"
#include "tools/citations/citation_diesel_parser.h"
#include "tools/citations/qel_citation_format.h"

namespace {

constexpr std::size_t kMaxStyles = 16;

void Discard(char16_t* text) { delete[] text; }

XmlDom::XmlElement ParseFuzzRoot(const std::uint8_t* bytes, std::size_t size) {
  const XmlDom::XmlDocument document =
      XmlDom::ParseXmlBytes(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
  return document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
}

std::vector<std::u16string> StylesOf(const XmlDom::XmlElement& root) {
  std::vector<std::u16string> styles = {u"", u"bibliographic", u"x\"y'z"};
  for (XmlDom::XmlNode node = root.GetFirstChild(); !node.IsNull() && styles.size() < kMaxStyles;
       node = node.GetNextSibling()) {
    if (node.GetNodeType() != 1) continue;
    const XmlDom::XmlElement element(node);
    if (element.HasAttribute("style")) styles.emplace_back(XmlStringToText(element.GetAttribute("style")).view());
  }
  return styles;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(citation_format)(const std::uint8_t* data, std::size_t size) {
  if (size > 100000) return 0;
  const auto* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t formatSize = split != nullptr ? static_cast<std::size_t>(split - data) : size;
  const XmlDom::XmlElement formatRoot = ParseFuzzRoot(data, formatSize);
  if (formatRoot.IsNull()) return 0;
  const XmlDom::XmlElement citation =
      split != nullptr ? ParseFuzzRoot(split + 1, size - formatSize - 1) : XmlDom::XmlElement();

  CitationFormats::CQelCitationFormat format;
  format.InitWithDocument(nullptr, u"fuzz", formatRoot);
  // Runaway templates end sooner than in the product, to keep runs short.
  format.GetParser().GetBudget().SetLimits(200000, 1 << 20);
  char16_t* text = nullptr;
  for (const char16_t* language : {u"en", u"de fr", u""}) {
    if (format.GetTitle(language, &text) == 0) Discard(text);
    if (format.GetSortTitle(language, &text) == 0) Discard(text);
  }
  std::int32_t version = 0;
  format.GetVersion(&version);
  if (format.GetGuid(&text) == 0) Discard(text);
  void* element = nullptr;
  if (format.GetMetadataElement(IID_IUnknown, &element) == 0) delete static_cast<XmlDom::XmlElement*>(element);

  void* opened = nullptr;
  if (format.OpenRenderer(IID_IQelCitationRenderer, &opened) != 0) return 0;
  const std::unique_ptr<IQelCitationRenderer> renderer(static_cast<IQelCitationRenderer*>(opened));
  renderer->Load(citation.IsNull() ? nullptr : &citation);
  for (const std::u16string& style : StylesOf(formatRoot)) {
    if (renderer->Render(style.c_str(), &text) == 0) Discard(text);
  }
  return 0;
}
