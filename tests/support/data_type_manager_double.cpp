#include "support/data_type_manager_double.h"

#include <optional>
#include <string>
#include <vector>

#include "core/datatypes/compare_relations.h"
#include "core/interfaces/utility.h"
#include "core/xml/xml_dom.h"

namespace vestamar::test {
namespace {

using Key = std::vector<std::uint32_t>;

// "n.n..." as numbers; a level of lower-case letters only reads as a
// number in base 27 ("a" = 1, "z" = 26, "aa" = 28); nothing for other text.
std::optional<Key> ParseNumbers(std::u16string_view text) {
  Key key;
  std::uint64_t value = 0;
  bool digits = false;
  bool letters = false;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'.') {
      if (!digits && !letters) return std::nullopt;
      key.push_back(static_cast<std::uint32_t>(value));
      value = 0;
      digits = letters = false;
    } else if (text[i] >= u'0' && text[i] <= u'9' && !letters && value < 0xFFFFFFFF) {
      value = value * 10 + (text[i] - u'0');
      digits = true;
    } else if (text[i] >= u'a' && text[i] <= u'z' && !digits && value < 0xFFFFFFFF) {
      value = value * 27 + (text[i] - u'a' + 1);
      letters = true;
    } else {
      return std::nullopt;
    }
  }
  return key;
}

// The numbers after the data type of "type.n.n..."; nothing for other text.
std::optional<Key> ParseDotted(std::u16string_view text) {
  const std::size_t dot = text.find(u'.');
  if (dot == std::u16string_view::npos) return std::nullopt;
  return ParseNumbers(text.substr(dot + 1));
}

// The end of "A-B": B is a whole reference ("bible.19.23.5") or only its
// numbers ("19.23.5").
std::optional<Key> ParseRangeEnd(std::u16string_view text) {
  if (!text.empty() && text[0] >= u'0' && text[0] <= u'9') return ParseNumbers(text);
  return ParseDotted(text);
}

int Order(const Key& a, const Key& b) { return a < b ? -1 : b < a ? 1 : 0; }

class DefinitionDouble final : public Component<DefinitionDouble, IQelHasMetadata> {
 public:
  explicit DefinitionDouble(const DataTypeDoubleSettings& settings) {
    std::string xml = "<qel-data-type><metadata/>";
    if (settings.syntax) xml += "<syntax type=\"" + *settings.syntax + "\"/>";
    if (settings.narrowIntersect) {
      xml += "<index-options><reference-index narrow-intersect=\"" + *settings.narrowIntersect + "\"/></index-options>";
    }
    xml += "</qel-data-type>";
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  }

  HRESULT GetGuid(char16_t**) override { return E_NOTIMPL; }
  HRESULT GetVersion(std::int32_t*) override { return E_NOTIMPL; }
  HRESULT GetName(char16_t**) override { return E_NOTIMPL; }
  HRESULT GetCreator(char16_t**) override { return E_NOTIMPL; }
  HRESULT GetOwnerName(char16_t**) override { return E_NOTIMPL; }
  // A new element handle on the definition's "metadata" element.
  HRESULT GetMetadataElement(InterfaceId, void** element) override {
    *element = new XmlDom::XmlElement(document_.GetDocumentElement().FindChildElement("metadata"));
    return S_OK;
  }

 private:
  XmlDom::XmlDocument document_;
};

// The data type name: the text before the first ".".
std::u16string_view TypeOf(const char16_t* text) {
  const std::u16string_view all(text);
  return all.substr(0, all.find(u'.'));
}

// The data type name without its map ("bible" of "bible+kjv").
std::u16string_view BaseTypeOf(const char16_t* text) {
  const std::u16string_view type = TypeOf(text);
  return type.substr(0, type.find(u'+'));
}

}  // namespace

std::optional<DottedSpan> ParseDottedReference(std::u16string_view reference) {
  const std::size_t dash = reference.find(u'-');
  const auto first = ParseDotted(reference.substr(0, dash));
  const auto last = dash == std::u16string_view::npos ? first : ParseRangeEnd(reference.substr(dash + 1));
  if (!first || !last) return std::nullopt;
  DottedSpan span{*first, *last};
  ++span.end.back();
  return span;
}

std::uint32_t CompareDottedReferences(const char16_t* left, const char16_t* right) {
  if (left == nullptr || right == nullptr) return 0;
  const auto l = ParseDottedReference(left);
  const auto r = ParseDottedReference(right);
  // References of two data types hold no relation; two maps of one type are
  // related as the Bible compare relates them, through positions (here the
  // same numbers), and say so.
  if (!l || !r || BaseTypeOf(left) != BaseTypeOf(right)) return 0;
  const int starts = Order(l->start, r->start);
  const int ends = Order(l->end, r->end);
  std::uint32_t flags = starts < 0 ? dtCompareStartsBefore : starts == 0 ? dtCompareStartsEqual : dtCompareStartsAfter;
  flags |= ends < 0 ? dtCompareEndsBefore : ends == 0 ? dtCompareEndsEqual : dtCompareEndsAfter;
  const bool intersect = Order(l->start, r->end) < 0 && Order(r->start, l->end) < 0;
  if (intersect) flags |= dtCompareIntersect;
  if (starts == 0 && ends == 0) flags |= dtCompareEqual;
  if (starts >= 0 && ends <= 0) flags |= dtCompareLeftInRight;
  if (starts <= 0 && ends >= 0) flags |= dtCompareRightInLeft;
  if (!intersect) flags |= starts < 0 ? dtCompareLessThan : dtCompareGreaterThan;
  if (TypeOf(left) != TypeOf(right)) flags |= dtCompareCrossSubtype;
  return flags;
}

HRESULT DottedReferenceCompare::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                        uint32_t* relations) {
  ++calls;
  *relations = 0;
  if (settings_.failCompares) return E_FAIL;
  *relations = CompareDottedReferences(left, right) & mask;
  return S_OK;
}

HRESULT DottedReferenceCompare::CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) {
  ++calls;
  if (settings_.failCompares) return E_FAIL;
  const std::uint32_t bit = CompareRelationFromOperatorName(op);
  return bit != 0 && (CompareDottedReferences(left, right) & bit) ? S_OK : S_FALSE;
}

DataTypeManagerDouble::DataTypeManagerDouble(DataTypeDoubleSettings s) : settings(std::move(s)) {}

DataTypeManagerDouble::~DataTypeManagerDouble() = default;

HRESULT DataTypeManagerDouble::GetCompareImpl(const char16_t*, InterfaceId iid, void** out) {
  *out = nullptr;
  if (settings.failManagerCalls) return E_FAIL;
  return compare.QueryInterface(iid, out);
}

HRESULT DataTypeManagerDouble::GetDataType(const char16_t*, InterfaceId iid, void** out) {
  *out = nullptr;
  if (settings.failManagerCalls) return E_FAIL;
  auto definition = std::make_unique<DefinitionDouble>(settings);
  const HRESULT hr = definition->QueryInterface(iid, out);
  if (*out != nullptr) definition.release();
  return hr;
}

}  // namespace vestamar::test
