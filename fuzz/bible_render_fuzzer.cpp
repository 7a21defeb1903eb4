// Renders arbitrary reference texts in one of the compiled-in records: the
// first byte picks the record, the rest are 16-bit units (little endian)
// split at NUL units into a style and the references. Each reference goes
// through Render and all of them through MultiRender. With spans on, an
// output made from XML characters must parse as XML content with one span
// per reference; anything else traps.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "datatypes/bible/bible_parse_render.h"
#include "datatypes/bible/bible_render.h"
#include "entry_points.h"

namespace {

// Characters XML 1.0 allows; others may come from the input and pass through.
bool XmlCharacters(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x20 && unit != 0x9 && unit != 0xA && unit != 0xD) return false;
    if (unit == 0xFFFE || unit == 0xFFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// The number of elements in the text read as XML content; -1 when it is not
// well-formed.
int ElementsIn(std::u16string_view text) {
  const std::string document =
      "<r xmlns:qelrt=\"urn:x\">" + UnicodeRangeToUTF8(text.data(), text.data() + text.size()) + "</r>";
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return -1;
  int count = 0;
  for (xmlNode* node = xmlDocGetRootElement(doc.get())->children; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) ++count;
  }
  return count;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bible_render)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  const auto& records = refs::BookNameRecords();
  const char16_t* language = records[data[0] % records.size()].languageTag.c_str();
  std::vector<std::u16string> texts(1);
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) {
      texts.emplace_back();
    } else {
      texts.back() += unit;
    }
  }
  const std::u16string& style = texts.front();
  const bool spans = DataTypeBibleImpl::ReadRenderStyle(style.c_str()).crossReferenceSpans;
  bool xmlInput = XmlCharacters(style);
  std::vector<const char16_t*> references;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    references.push_back(texts[i].c_str());
    xmlInput = xmlInput && XmlCharacters(texts[i]);
  }

  DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
  for (const char16_t* reference : references) {
    WideStrArrayHolder text;
    if (component.Render(reference, language, style.c_str(), text.receive()) != S_OK) __builtin_trap();
    if (spans && xmlInput && text.get() != nullptr && ElementsIn(text.view()) != 1) __builtin_trap();
  }
  WideStrArrayHolder all;
  if (component.MultiRender(static_cast<std::uint32_t>(references.size()), references.data(), language, style.c_str(),
                            all.receive()) != S_OK)
    __builtin_trap();
  if (spans && xmlInput && all.get() != nullptr) {
    const int elements = ElementsIn(all.view());
    if (elements < 0 || elements > static_cast<int>(references.size())) __builtin_trap();
  }
  return 0;
}
