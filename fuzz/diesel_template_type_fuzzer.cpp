// Parses and renders arbitrary text with data types made of templates.
//
// Input: one selector byte, then UTF-8 text. The selector's low three bits
// pick the type, the next two the operation: Parse of the text, Render of
// "<type>.<text>", MultiParse of the text, MultiRender of the text split at
// 0x01 units. The types' templates are sound, so a parse of any input must
// succeed with a reference of the type (or none) and a score of 0 to 100;
// a render may end with a Diesel error (a field that asks Format for a
// numeral of millions of letters spends the work budget), nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/unicode/ustring.h"
#include "core/unicode/wide_text.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/stock/diesel_parse_render.h"
#include "diesel/interp/diesel_exception.h"
#include "entry_points.h"

namespace {

using DataTypeStockImpl::CQelDataTypeStandardDieselParseRender;

struct FuzzType {
  const char16_t* name;
  const char* settings;
};

constexpr FuzzType kTypes[] = {
    {u"num+x",
     "<data><render><template>^$(Field,1)^</template></render><parse>"
     "<start-template>^([0-9]+)$</start-template><start-map>$(IfGroup,1,$(Group,1))</start-map>"
     "<end-template>^([0-9]+)$</end-template><end-map>$(IfGroup,1,$(Group,1))</end-map></parse></data>"},
    {u"page",
     "<data><render><template>^$(Format,x,$(Field,1))^</template></render><parse>"
     "<start-template>^([0-9]+|[ivxlcdmIVXLCDM]+)$</start-template>"
     "<start-map>$(IfGroup,1,$(UnFormat,?,$(Group,1)))</start-map>"
     "<end-template>^([0-9]+|[ivxlcdmIVXLCDM]+)$</end-template>"
     "<end-map>$(IfGroup,1,$(UnFormat,?,$(Group,1)))</end-map></parse></data>"},
    {u"book",
     "<data><render><template>^$(Table,books,$(Field,1))^$(Sp)^$(Field,2)^</template></render><parse>"
     "<start-template>^(.+) ([0-9]+)$</start-template>"
     "<start-map>$(TableIndex,books,$(Group,1)).$(IfGroup,2,$(Group,2))</start-map>"
     "<end-template>^([0-9]+)$</end-template><end-map>$(IfGroup,1,$(Group,1))</end-map></parse>"
     "<title-table name='books' form='short' xml:lang='en'><title>Gen</title><title>Exod</title></title-table>"
     "<title-table name='books' form='long' xml:lang='de'><title>1. Mose</title><title>2. Mose</title>"
     "</title-table></data>"},
    {u"verse",
     "<data><render><template>^$(Field,1)^:^$(Field,2)^</template></render><parse>"
     "<start-template>^([0-9]+):([0-9]+)$</start-template>"
     "<start-map>$(IfGroup,1,$(Group,1)).$(IfGroup,2,$(Group,2))</start-map>"
     "<start-template>^([0-9]+)$</start-template><start-map>$(IfGroup,1,$(Group,1))</start-map>"
     "<end-template>^([0-9]+)$</end-template><end-map>$(IfGroup,1,$(Group,1))</end-map></parse></data>"},
    {u"hash",
     "<data fieldmarker='#'><render><template>#$(Field,1)#^#$(StNdRdTh,$(Field,2))#</template></render>"
     "<parse><start-template>^(.*)$</start-template><start-map>$(IfGroup,1,$(Group,1))</start-map></parse>"
     "</data>"},
    {u"sub+s",
     "<data><render><template>^$(SubType)^$(HasField,2,^$(Format,A,$(Field,2))^)</template></render><parse>"
     "<start-template>^(.+)$</start-template><start-map>$(IfGroup,1,$(SubType):$(Group,1))</start-map>"
     "</parse></data>"},
};
constexpr size_t kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

// Each type initialised once, as the manager would: from its element, with
// a definition object offering metadata.
CQelDataTypeStandardDieselParseRender& TypeAt(size_t index) {
  static std::vector<std::unique_ptr<CQelDataTypeStandardDieselParseRender>> types = [] {
    std::vector<std::unique_ptr<CQelDataTypeStandardDieselParseRender>> made;
    DataTypeManager::CQelDataType dataType;
    for (const FuzzType& type : kTypes) {
      std::string xml = std::string("<parse-render-impl>") + type.settings + "</parse-render-impl>";
      const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
      const XmlDom::XmlElement element = document.GetDocumentElement();
      auto impl = std::make_unique<CQelDataTypeStandardDieselParseRender>();
      if (impl->Init(static_cast<IUnknown*>(&dataType), &element) != S_OK) std::abort();
      made.push_back(std::move(impl));
    }
    return made;
  }();
  return *types[index];
}

void CheckParsed(std::u16string_view name, const char16_t* reference, int32_t score) {
  if (score < 0 || score > 100) std::abort();
  if ((reference == nullptr) != (score == 0)) std::abort();
  if (reference == nullptr) return;
  const std::u16string_view text(reference);
  if (text.size() <= name.size() || text.substr(0, name.size()) != name || text[name.size()] != u'.') std::abort();
}

void Parse(CQelDataTypeStandardDieselParseRender& impl, const char16_t* name, const unicode::ustring& input) {
  WideStrArrayHolder reference;
  int32_t score = -1;
  // Sound templates over escaped input: any exception is a fault.
  impl.Parse(name, input.c_str(), u"en", reference.receive(), &score);
  CheckParsed(WideStrView(name), reference.get(), score);
}

void Render(CQelDataTypeStandardDieselParseRender& impl, const char16_t* name, const unicode::ustring& input) {
  unicode::ustring reference(name);
  reference.push_back(u'.');
  reference.append(input);
  WideStrArrayHolder text;
  try {
    impl.Render(reference.c_str(), u"de en", u"long short", text.receive());
  } catch (const Diesel::DieselException&) {
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(diesel_template_type)(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  unicode::ustring input;
  input.assign_utf8(reinterpret_cast<const char*>(data + 1), static_cast<unicode::ustring::size_type>(size - 1));
  const size_t typeIndex = (selector & 0x07) % kTypeCount;
  CQelDataTypeStandardDieselParseRender& impl = TypeAt(typeIndex);
  const char16_t* name = kTypes[typeIndex].name;

  switch ((selector >> 3) & 0x03) {
    case 0:
      Parse(impl, name, input);
      break;
    case 1:
      Render(impl, name, input);
      break;
    case 2: {
      uint32_t count = 0;
      char16_t** references = nullptr;
      int32_t score = -1;
      if (impl.MultiParse(name, input.c_str(), u"en", &count, &references, &score) != S_OK) std::abort();
      const WideStrListHolder held(references, count);
      if (score < 0 || score > 100 || (count == 0) != input.empty()) std::abort();
      for (uint32_t i = 0; i < count; ++i) {
        if (references[i] != nullptr) CheckParsed(WideStrView(name), references[i], 1);
      }
      break;
    }
    default: {
      std::vector<unicode::ustring> pieces(1);
      for (const char16_t unit : input.view()) {
        if (unit == u'\x01') {
          pieces.emplace_back();
        } else {
          pieces.back().push_back(unit);
        }
      }
      std::vector<unicode::ustring> references;
      std::vector<const char16_t*> list;
      for (const unicode::ustring& piece : pieces) {
        unicode::ustring reference(name);
        reference.push_back(u'.');
        reference.append(piece);
        references.push_back(std::move(reference));
      }
      for (const unicode::ustring& reference : references) list.push_back(reference.c_str());
      WideStrArrayHolder text;
      const HRESULT result =
          impl.MultiRender(static_cast<uint32_t>(list.size()), list.data(), u"en", u"short", text.receive());
      if (result != S_OK && result != E_FAIL) std::abort();
      break;
    }
  }
  return 0;
}
