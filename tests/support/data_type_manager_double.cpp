#include "support/data_type_manager_double.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/datatypes/compare_relations.h"
#include "core/interfaces/utility.h"
#include "core/xml/xml_dom.h"

namespace vestamar::test {
namespace {

using Key = std::vector<std::uint32_t>;

// Up to kLevels numbers in place: the comparison runs at nearly every step
// of a tree search, and allocating them would cost more than the rest.
struct SmallKey {
  static constexpr std::size_t kLevels = 12;
  std::uint32_t values[kLevels];
  std::size_t count = 0;
  bool push_back(std::uint32_t value) {
    if (count == kLevels) return false;
    values[count++] = value;
    return true;
  }
  std::uint32_t& back() { return values[count - 1]; }
};

bool Push(Key& key, std::uint32_t value) {
  key.push_back(value);
  return true;
}
bool Push(SmallKey& key, std::uint32_t value) { return key.push_back(value); }

// Sequence order, as std::vector's.
int Order(const Key& a, const Key& b) { return a < b ? -1 : b < a ? 1 : 0; }
int Order(const SmallKey& a, const SmallKey& b) {
  const std::size_t n = std::min(a.count, b.count);
  for (std::size_t i = 0; i < n; ++i)
    if (a.values[i] != b.values[i]) return a.values[i] < b.values[i] ? -1 : 1;
  return a.count < b.count ? -1 : b.count < a.count ? 1 : 0;
}

// "n.n..." as numbers; a level of lower-case letters only reads as a
// number in base 27 ("a" = 1, "z" = 26, "aa" = 28); false for other text
// (and for more levels than a SmallKey holds).
template <typename K>
bool ParseNumbers(std::u16string_view text, K& key) {
  std::uint64_t value = 0;
  bool digits = false;
  bool letters = false;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'.') {
      if (!digits && !letters) return false;
      if (!Push(key, static_cast<std::uint32_t>(value))) return false;
      value = 0;
      digits = letters = false;
    } else if (text[i] >= u'0' && text[i] <= u'9' && !letters && value < 0xFFFFFFFF) {
      value = value * 10 + (text[i] - u'0');
      digits = true;
    } else if (text[i] >= u'a' && text[i] <= u'z' && !digits && value < 0xFFFFFFFF) {
      value = value * 27 + (text[i] - u'a' + 1);
      letters = true;
    } else {
      return false;
    }
  }
  return true;
}

// The numbers after the data type of "type.n.n...".
template <typename K>
bool ParseDotted(std::u16string_view text, K& key) {
  const std::size_t dot = text.find(u'.');
  return dot != std::u16string_view::npos && ParseNumbers(text.substr(dot + 1), key);
}

// The end of "A-B": B is a whole reference ("bible.19.23.5") or only its
// numbers ("19.23.5").
template <typename K>
bool ParseRangeEnd(std::u16string_view text, K& key) {
  if (!text.empty() && text[0] >= u'0' && text[0] <= u'9') return ParseNumbers(text, key);
  return ParseDotted(text, key);
}

template <typename K>
struct Span {
  K start, end;
};

// The start and the end just past everything under the reference.
template <typename K>
bool ParseSpan(std::u16string_view reference, Span<K>& span) {
  // A data type name may hold "-" ("hvr-morph+el.4"): the range's dash
  // comes after the first point.
  const std::size_t dot = reference.find(u'.');
  const std::size_t dash = dot == std::u16string_view::npos ? dot : reference.find(u'-', dot);
  if (!ParseDotted(reference.substr(0, dash), span.start)) return false;
  if (dash == std::u16string_view::npos) span.end = span.start;
  else if (!ParseRangeEnd(reference.substr(dash + 1), span.end)) return false;
  ++span.end.back();
  return true;
}

class DefinitionDouble final : public Component<DefinitionDouble, IQelHasMetadata> {
 public:
  DefinitionDouble(const DataTypeDoubleSettings& settings, const std::optional<std::string>& syntax) {
    std::string xml = "<qel-data-type><metadata/>";
    if (syntax) xml += "<syntax type=\"" + *syntax + "\"/>";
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
  Span<Key> span;
  if (!ParseSpan(reference, span)) return std::nullopt;
  return DottedSpan{std::move(span.start), std::move(span.end)};
}

namespace {
template <typename K>
std::uint32_t RelationFlags(const Span<K>& l, const Span<K>& r) {
  const int starts = Order(l.start, r.start);
  const int ends = Order(l.end, r.end);
  std::uint32_t flags = starts < 0 ? dtCompareStartsBefore : starts == 0 ? dtCompareStartsEqual : dtCompareStartsAfter;
  flags |= ends < 0 ? dtCompareEndsBefore : ends == 0 ? dtCompareEndsEqual : dtCompareEndsAfter;
  const bool intersect = Order(l.start, r.end) < 0 && Order(r.start, l.end) < 0;
  if (intersect) flags |= dtCompareIntersect;
  if (starts == 0 && ends == 0) flags |= dtCompareEqual;
  if (starts >= 0 && ends <= 0) flags |= dtCompareLeftInRight;
  if (starts <= 0 && ends >= 0) flags |= dtCompareRightInLeft;
  if (!intersect) flags |= starts < 0 ? dtCompareLessThan : dtCompareGreaterThan;
  return flags;
}
}  // namespace

std::uint32_t CompareDottedReferences(const char16_t* left, const char16_t* right) {
  if (left == nullptr || right == nullptr) return 0;
  // References of two data types hold no relation; two maps of one type are
  // related as the Bible compare relates them, through positions (here the
  // same numbers), and say so.
  if (BaseTypeOf(left) != BaseTypeOf(right)) return 0;
  std::uint32_t flags = 0;
  Span<SmallKey> smallLeft, smallRight;
  if (ParseSpan(left, smallLeft) && ParseSpan(right, smallRight)) {
    flags = RelationFlags(smallLeft, smallRight);
  } else {
    // Not a reference, or one of more levels than a SmallKey holds.
    Span<Key> l, r;
    if (!ParseSpan(left, l) || !ParseSpan(right, r)) return 0;
    flags = RelationFlags(l, r);
  }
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

HRESULT DataTypeManagerDouble::GetCompareImpl(const char16_t* dataType, InterfaceId iid, void** out) {
  *out = nullptr;
  if (settings.failManagerCalls) return E_FAIL;
  for (const auto& [type, own] : ownCompares)
    if (dataType != nullptr && type == dataType) return own->QueryInterface(iid, out);
  return compare.QueryInterface(iid, out);
}

HRESULT DataTypeManagerDouble::GetDataType(const char16_t* name, InterfaceId iid, void** out) {
  *out = nullptr;
  if (settings.failManagerCalls) return E_FAIL;
  std::optional<std::string> syntax = settings.syntax;
  if (name != nullptr) {
    const std::u16string_view base = BaseTypeOf(name);
    for (const auto& [type, declared] : settings.syntaxByType)
      if (type == base) syntax = declared;
  }
  auto definition = std::make_unique<DefinitionDouble>(settings, syntax);
  const HRESULT hr = definition->QueryInterface(iid, out);
  if (*out != nullptr) definition.release();
  return hr;
}

}  // namespace vestamar::test
