/*
 * Provides the objects that data type scripts see and connects them to the component interfaces
 * behind them. Static tables pair script names with functions; those functions check the script's
 * arguments and call the C++ object, which converts UTF-8 script text to UTF-16 and back around
 * the component call. VDataTypeManager is the centre: its calls log a failure and answer with a
 * fallback instead of raising it, and it makes the VDataType wrappers, which go back to it for
 * their baggage. Choosing a data element by language is independent of the manager and works on
 * the definition's XML alone.
 */
#include "datatypes/script/script_objects.h"

#include <cmath>
#include <limits>

#include "core/com/wide_str.h"
#include "core/interfaces/unknown.h"
#include "core/log/log.h"
#include "core/interfaces/utility.h"
#include "core/script/script_arguments.h"
#include "core/script/script_metadata.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_lang.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/manager/usable_data_types.h"

namespace DataTypeStockImpl {

using platform::ScriptClass;
using platform::ScriptException;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using Arguments = std::span<const ScriptValue>;

std::string ScriptText(const char16_t* text) {
  // Null is read as empty text, so callers can pass an optional text or an unfilled holder
  // straight in.
  if (text == nullptr) return {};
  return UnicodeRangeToUTF8(text, text + std::char_traits<char16_t>::length(text));
}

std::u16string EngineText(const std::string& text) {
  const unicode::ustring units = UTF8ToUString(text.data(), text.size());
  return std::u16string(units.c_str(), units.size());
}

namespace {

constexpr const char* kStringsProgId = "Utility.QelStrings";
constexpr const char* kParseResultProgId = "DataTypeStockImpl.QelDataTypeScriptParseResult";
constexpr const char* kMultiParseResultProgId = "DataTypeStockImpl.QelDataTypeScriptMultiParseResult";

using script::ClampedInt32;
using script::OptionalText;
using script::RequiredText;

template <class Object>
Object& Self(ScriptHostObject& self) {
  // An unchecked cast: it holds only because a table's functions are run on objects whose
  // scriptClass() returns that table.
  return static_cast<Object&>(self);
}

ScriptValue TextValue(const char16_t* text) { return ScriptValue::string(ScriptText(text)); }

void LogDataTypeError(const std::string& message) {
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "DataType", "%s", message.c_str());
}

// ---- Parse results

std::string ReferenceText(const ScriptValue& value) {
  // A string is taken as it is, even when empty, and null or undefined clears the reference. Other
  // values go through OptionalText, which reads from an argument list, hence the array of one.
  if (value.isString()) return value.asString();
  if (value.isNull() || value.isUndefined()) return {};
  const ScriptValue one[] = {value};
  const std::string text = OptionalText(one, 0);
  // By now the value is neither a string nor null, so empty text means it could not be read as a
  // reference. Storing it would silently erase the old one.
  if (text.empty()) throw ScriptException("Reference must be a string");
  return text;
}

// Set replaces both fields: Set("x") also puts the score back to 0, and Set() clears both. The
// reference is converted first, so if that throws, the object keeps its earlier reference and
// score.
const ScriptMethod kParseResultMethods[] = {
    {"Set", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       auto& result = Self<VDataTypeParseResult>(self);
       result.reference = arguments.empty() ? std::string() : ReferenceText(arguments[0]);
       result.score = arguments.size() > 1 ? ClampedInt32(arguments[1]) : 0;
       return ScriptValue();
     }},
};
const ScriptProperty kParseResultProperties[] = {
    {"Reference", [](ScriptHostObject& self) { return ScriptValue::string(Self<VDataTypeParseResult>(self).reference); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       Self<VDataTypeParseResult>(self).reference = ReferenceText(value);
     }},
    {"Score", [](ScriptHostObject& self) { return ScriptValue::number(Self<VDataTypeParseResult>(self).score); },
     [](ScriptHostObject& self, const ScriptValue& value) { Self<VDataTypeParseResult>(self).score = ClampedInt32(value); }},
};
const ScriptClass kParseResultClass{"VDataTypeParseResult", kParseResultMethods, kParseResultProperties};

// References has no setter: a script fills the list it is handed and cannot put another in its
// place. Score can be assigned.
const ScriptProperty kMultiParseResultProperties[] = {
    {"References",
     [](ScriptHostObject& self) { return ScriptValue::hostObject(Self<VDataTypeMultiParseResult>(self).references); }},
    {"Score", [](ScriptHostObject& self) { return ScriptValue::number(Self<VDataTypeMultiParseResult>(self).score); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       Self<VDataTypeMultiParseResult>(self).score = ClampedInt32(value);
     }},
};
const ScriptClass kMultiParseResultClass{"VDataTypeMultiParseResult", {}, kMultiParseResultProperties};

// ---- Constants

#define VESTAMAR_RELATION_CONSTANT(name) \
  { #name, [](ScriptHostObject&) { return ScriptValue::number(name); } }
// The macro uses one token both as the script name and as the C++ constant, so the two cannot
// drift apart. The functions ignore the object, as the values do not depend on it.
const ScriptProperty kConstantsProperties[] = {
    VESTAMAR_RELATION_CONSTANT(dtCompareEqual),        VESTAMAR_RELATION_CONSTANT(dtCompareLessThan),
    VESTAMAR_RELATION_CONSTANT(dtCompareGreaterThan),  VESTAMAR_RELATION_CONSTANT(dtCompareLeftInRight),
    VESTAMAR_RELATION_CONSTANT(dtCompareRightInLeft),  VESTAMAR_RELATION_CONSTANT(dtCompareIntersect),
    VESTAMAR_RELATION_CONSTANT(dtCompareStartsBefore), VESTAMAR_RELATION_CONSTANT(dtCompareStartsEqual),
    VESTAMAR_RELATION_CONSTANT(dtCompareStartsAfter),  VESTAMAR_RELATION_CONSTANT(dtCompareEndsBefore),
    VESTAMAR_RELATION_CONSTANT(dtCompareEndsEqual),    VESTAMAR_RELATION_CONSTANT(dtCompareEndsAfter),
    VESTAMAR_RELATION_CONSTANT(dtCompareCrossSubtype),
};
#undef VESTAMAR_RELATION_CONSTANT
const ScriptClass kConstantsClass{"VDataTypeConstants", {}, kConstantsProperties};

// ---- Data elements

std::string XmlText(const XmlDom::XmlString& text) {
  // A string without a buffer becomes empty text, since std::string must not be built from a null
  // pointer. The bytes are copied unconverted.
  return text.c_str() ? std::string(reinterpret_cast<const char*>(text.c_str())) : std::string();
}

// A language tag's language and region: its parts before and after "-".
// A tag of three or more parts is logged and read by its first two.
std::pair<std::string, std::string> SplitLanguage(const std::string& tag, bool logInvalid) {
  const std::size_t first = tag.find('-');
  if (first == std::string::npos) return {tag, {}};
  const std::size_t second = tag.find('-', first + 1);
  if (second != std::string::npos && logInvalid && LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, "DataType", "Invalid language string passed to VDataTypeDataElement -getDataElement: %s",
               tag.c_str());
  }
  // For "zh-Hant-TW" first is 2 and second is 7, so the region is the 4 characters from position
  // 3, "Hant", and "TW" is dropped. For "en-US" there is no second hyphen and the rest, "US", is
  // the region.
  return {tag.substr(0, first), tag.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1)};
}

const ScriptMethod kDataElementMethods[] = {
    {"GetDataElement", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& language = RequiredText(arguments, 0, "languageString != nil");
       return script::NodeValue(Self<VDataTypeDataElement>(self).Choose(language));
     }},
};
const ScriptClass kDataElementClass{"VDataTypeDataElement", kDataElementMethods, {}};

// ---- Data type and manager

template <HRESULT (DIQelDataType::*Title)(const char16_t*, const char16_t*, char16_t**)>
ScriptValue DataTypeTitle(ScriptHostObject& self, Arguments arguments) {
  // Title and SortTitle share this body through the member pointer in the template argument. A
  // missing or empty language is read as "en".
  std::string language = OptionalText(arguments, 0);
  if (language.empty()) language = "en";
  WideStrArrayHolder title;
  const HRESULT hr = (Self<VDataType>(self).dataType().*Title)(EngineText(language).c_str(), nullptr, title.receive());
  // The result code decides only whether to log. What the script receives depends on the text
  // itself, so a text that came with another code than S_OK is still returned.
  if (hr != S_OK) {
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, "DataType", "%s",
                 Title == &DIQelDataType::Title ? "VDataType unable to determine the title of a data type"
                                                : "VDataType unable to determine the sort title of a data type");
    }
  }
  if (title.get() == nullptr) return ScriptValue::null();
  return TextValue(title.get());
}

ScriptValue ManagerValue(const std::shared_ptr<const VDataTypeManager>& manager) {
  if (!manager) return ScriptValue::null();
  // The wrapper keeps its parent as const, while a host object is not const. The cast shares
  // ownership, so the manager lives as long as the script holds it.
  return ScriptValue::hostObject(std::const_pointer_cast<VDataTypeManager>(manager));
}

const ScriptMethod kDataTypeMethods[] = {
    {"Title", 1, DataTypeTitle<&DIQelDataType::Title>},
    {"SortTitle", 1, DataTypeTitle<&DIQelDataType::SortTitle>},
};
const ScriptProperty kDataTypeProperties[] = {
    {"Name", [](ScriptHostObject& self) { return ScriptValue::string(Self<VDataType>(self).name()); }},
    {"Parent", [](ScriptHostObject& self) { return ManagerValue(Self<VDataType>(self).parent()); }},
    {"Metadata", [](ScriptHostObject& self) { return Self<VDataType>(self).metadata(); }},
    {"Baggage", [](ScriptHostObject& self) { return Self<VDataType>(self).baggage(); }},
};
const ScriptClass kDataTypeClass{"VDataType", kDataTypeMethods, kDataTypeProperties};

VDataTypeManager& ManagerOf(ScriptHostObject& self) { return Self<VDataTypeManager>(self); }

ScriptValue ManagerParse(ScriptHostObject& self, Arguments arguments) {
  const std::string& dataType = RequiredText(arguments, 0, "dataTypeString != nil");
  const std::string& input = RequiredText(arguments, 1, "inputString != nil");
  const std::string& language = RequiredText(arguments, 2, "languageString != nil");
  // Once the three texts are accepted the script gets a result object even if parsing fails: parse
  // then returns the input itself with score 0, so a script should look at the score.
  DataTypeParse parsed = ManagerOf(self).parse(dataType, input, language);
  auto result = std::make_shared<VDataTypeParseResult>();
  result->reference = std::move(parsed.reference);
  result->score = parsed.score;
  return ScriptValue::hostObject(std::move(result));
}

ScriptValue ManagerRender(ScriptHostObject& self, Arguments arguments) {
  const std::string& reference = RequiredText(arguments, 0, "referenceString != nil");
  const std::string& language = RequiredText(arguments, 1, "languageString != nil");
  const std::string& style = RequiredText(arguments, 2, "styleString != nil");
  return ScriptValue::string(ManagerOf(self).render(reference, language, style));
}

ScriptValue ManagerCompare(ScriptHostObject& self, Arguments arguments) {
  const std::string& left = RequiredText(arguments, 0, "leftReference != nil");
  const std::string& right = RequiredText(arguments, 1, "rightReference != nil");
  // A missing or non-numeric third argument counts as 0 and so fails the check below.
  const double flags = arguments.size() > 2 && arguments[2].isNumber() ? arguments[2].asNumber() : 0;
  // Written as !(flags >= 1) so that NaN is refused too; a plain flags < 1 would let it through.
  // The upper bound keeps the cast below within range, as converting a larger double is undefined.
  // So 0.5 and 4294967296 are refused, and 3.7 becomes 3.
  if (!(flags >= 1) || flags > std::numeric_limits<std::uint32_t>::max()) {
    script::FailParameterCheck("flags > 0");
  }
  return ScriptValue::number(ManagerOf(self).compare(left, right, static_cast<std::uint32_t>(flags)));
}

ScriptValue DataTypeValue(std::shared_ptr<VDataType> dataType) {
  return dataType ? ScriptValue::hostObject(std::move(dataType)) : ScriptValue::null();
}

ScriptValue ManagerDataTypes(ScriptHostObject& self, Arguments arguments) {
  return DataTypeValue(ManagerOf(self).getDataType(RequiredText(arguments, 0, "dataTypeString != nil")));
}

ScriptValue ManagerMultiRender(ScriptHostObject& self, Arguments arguments) {
  // Only a VStrings list is accepted. Anything else is logged with the kind of value it was and
  // answered with null, before the language and style are looked at.
  auto* strings = arguments.empty() ? nullptr : arguments[0].hostObjectAs<VStrings>();
  if (strings == nullptr) {
    // A missing, null or undefined argument is logged as "nil", a host object by its class name,
    // such as VDataTypeParseResult, and anything else, such as a plain string, as "a script
    // value".
    const char* kind = arguments.empty() || arguments[0].isNull() || arguments[0].isUndefined() ? "nil"
                       : arguments[0].asHostObject() ? arguments[0].asHostObject()->scriptClass().name
                                                     : "a script value";
    LogDataTypeError(std::string("Unsupported input class to VDataTypeManager multiRenderForJavaScript (") + kind + ")");
    return ScriptValue::null();
  }
  const std::string& language = RequiredText(arguments, 1, "languageString != nil");
  const std::string& style = RequiredText(arguments, 2, "styleString != nil");
  return ScriptValue::string(ManagerOf(self).multiRender(strings->items, language, style));
}

const ScriptMethod kManagerMethods[] = {
    {"Parse", 3, ManagerParse},         {"Render", 3, ManagerRender},
    {"Compare", 3, ManagerCompare},     {"DataTypes", 1, ManagerDataTypes},
    {"MultiRender", 3, ManagerMultiRender},
};
const ScriptProperty kManagerProperties[] = {
    {"Constants",
     [](ScriptHostObject& self) { return ScriptValue::hostObject(Self<VDataTypeManager>(self).constants()); }},
    {"Parent", [](ScriptHostObject& self) { return Self<VDataTypeManager>(self).parent(); }},
};
const ScriptClass kManagerClass{"VDataTypeManager", kManagerMethods, kManagerProperties};

std::string JoinedReferences(const std::vector<std::string>& references) {
  std::string joined;
  for (const std::string& item : references) {
    // The space goes in once there is text before it, so "a" and "b" give "a b" with no space at
    // either end.
    if (!joined.empty()) joined += ' ';
    joined += item;
  }
  return joined;
}

// ---- the restricted parent

const ScriptMethod kScriptParentMethods[] = {
    {"CreateActiveXObject", 1,
     [](ScriptHostObject&, Arguments arguments) {
       return VDataTypeScriptParent::createActiveXObject(OptionalText(arguments, 0));
     }},
};
const ScriptClass kScriptParentClass{"VDataTypeScriptParent", kScriptParentMethods, {}};

}  // namespace

// These pairings are what Self relies on: returning another class's table here would make that
// table's functions cast the object to the wrong type.
const ScriptClass& VDataTypeParseResult::scriptClass() const { return kParseResultClass; }
const ScriptClass& VDataTypeMultiParseResult::scriptClass() const { return kMultiParseResultClass; }
const ScriptClass& VDataTypeConstants::scriptClass() const { return kConstantsClass; }
const ScriptClass& VDataTypeDataElement::scriptClass() const { return kDataElementClass; }
const ScriptClass& VDataType::scriptClass() const { return kDataTypeClass; }
const ScriptClass& VDataTypeManager::scriptClass() const { return kManagerClass; }
const ScriptClass& VDataTypeScriptParent::scriptClass() const { return kScriptParentClass; }

// The name is compared exactly with three ProgIDs and nothing is looked up in the class registry,
// so scripts can create these three kinds of object and no others through it. Each call makes a
// new object; an unknown name is logged and gives null.
ScriptValue VDataTypeScriptParent::createActiveXObject(const std::string& name) {
  if (name == kStringsProgId) return ScriptValue::hostObject(std::make_shared<VStrings>());
  if (name == kParseResultProgId) return ScriptValue::hostObject(std::make_shared<VDataTypeParseResult>());
  if (name == kMultiParseResultProgId) return ScriptValue::hostObject(std::make_shared<VDataTypeMultiParseResult>());
  if (LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, "ScriptSite", "Attempt to create ActiveXObject(%s) failed!", name.c_str());
  }
  return ScriptValue::null();
}

VDataTypeDataElement::VDataTypeDataElement(const XmlDom::XmlElement* implementation) {
  // Without an implementation element the list stays empty, and Choose then returns a null
  // element.
  if (implementation == nullptr || implementation->IsNull()) {
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, "DataType", "VDataTypeDataElement could not create XmlNodeList for data elements.");
    }
    return;
  }
  // Only direct children named "data" are collected. Their document order is kept, and Choose
  // depends on it to settle ties.
  for (XmlDom::XmlNode child = implementation->GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    const XmlDom::XmlElement element(child);
    // A child that is not an element gives a null XmlElement and is passed over.
    if (!element.IsNull() && XmlText(element.GetTagName()) == "data") dataElements_.push_back(element);
  }
}

// Picks the best element in one pass. For "en-US", the elements "en-GB", "en" and "en-US" rank 1,
// 2 and 3, so the last is chosen wherever it stands. Languages and regions are compared exactly,
// letter case included. The pointers refer into dataElements_, which does not change here, and the
// result is a copy.
XmlDom::XmlElement VDataTypeDataElement::Choose(const std::string& language) const {
  const auto [wantedLanguage, wantedRegion] = SplitLanguage(language, true);
  const XmlDom::XmlElement* sameLanguage = nullptr;
  int sameLanguageRank = 0;  // 3 same region, 2 no region, 1 another region
  const XmlDom::XmlElement* noLanguage = nullptr;
  const XmlDom::XmlElement* anyLanguage = nullptr;
  for (const XmlDom::XmlElement& element : dataElements_) {
    // An element with neither attribute is not a candidate, not even as the last resort.
    if (!element.HasAttribute("xml:lang") && !element.HasAttribute("lang")) continue;
    const unicode::ustring tag16 = GetXmlLang(element);
    // The xml:lang value comes first, and the plain attribute is read only when that one is empty.
    std::string tag = tag16.empty() ? XmlText(element.GetAttribute("lang")) : ScriptText(tag16.c_str());
    const auto [elementLanguage, elementRegion] = SplitLanguage(tag, false);
    // Set before the language is compared, so it holds the first element with a language
    // attribute, whatever its value.
    if (!anyLanguage) anyLanguage = &element;
    if (elementLanguage.empty()) {
      if (!noLanguage) noLanguage = &element;
      continue;
    }
    if (elementLanguage != wantedLanguage) continue;
    // Two empty regions count as equal: for a wanted "en", an element "en" ranks 3 and "en-GB"
    // ranks 1.
    const int rank = elementRegion == wantedRegion ? 3 : elementRegion.empty() ? 2 : 1;
    // The strict comparison keeps the earlier of two elements with the same rank.
    if (rank > sameLanguageRank) {
      sameLanguage = &element;
      sameLanguageRank = rank;
    }
  }
  // A match in the language wins, then an element whose language is empty, then the first with a
  // language attribute. Asking for "fr" where there is only "de" therefore gives the "de" element.
  const XmlDom::XmlElement* chosen = sameLanguage ? sameLanguage : noLanguage ? noLanguage : anyLanguage;
  return chosen ? *chosen : XmlDom::XmlElement();
}

VDataType::VDataType(DIQelDataType* dataType, std::shared_ptr<const VDataTypeManager> parent)
    : dataType_(dataType), parent_(std::move(parent)) {
  WideStrArrayHolder name;
  // The name is read once and kept. If it cannot be read it stays empty, and the baggage and
  // metadata lookups then work with an empty name.
  if (dataType_->Name(name.receive()) == S_OK) name_ = ScriptText(name.get());
}

const ScriptValue& VDataType::baggage() {
  // Built on first use through the manager, which finds the definition's path and hands it to its
  // baggage hook. The answer is kept even when it is null, so a failed attempt is not repeated.
  // Without a parent the value is null.
  if (!baggage_) baggage_ = parent_ ? parent_->makeBaggage(parent_->pathToDataType(name_)) : ScriptValue::null();
  return *baggage_;
}

const ScriptValue& VDataType::metadata() {
  // A null answer is cached as well, so a failure is logged once per object and not at each read.
  if (metadata_) return *metadata_;
  // The definition's whole document, read for the subtype of the name.
  std::string document;
  DIQelMetadata* raw = nullptr;
  if (dataType_->Metadata(&raw) == S_OK && raw != nullptr) {
    // The wrapper and the element below are both owned here and destroyed at the end of their
    // blocks, so the text is copied into document before that.
    const std::unique_ptr<DIQelMetadata> wrapper(raw);
    void* element = nullptr;
    if (wrapper->Element(&element) == S_OK && element != nullptr) {
      const std::unique_ptr<XmlDom::XmlElement> held(static_cast<XmlDom::XmlElement*>(element));
      document = XmlText(held->GetOwnerDocument().GetDocumentElement().GetXml());
    }
  }
  if (document.empty()) {
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, "DataType", "VDataType %s unable to create a VMetadata instance.", name_.c_str());
    }
    metadata_ = ScriptValue::null();
  } else {
    // The name's subtype is passed along with the whole document: for "a+b" that is "b", and for a
    // name without a subtype it is empty.
    metadata_ = ScriptValue::hostObject(VMetadata::fromXmlData(document, MetadataSubtype(name_)));
  }
  return *metadata_;
}

std::string MetadataSubtype(const std::string& name) {
  const std::size_t plus = name.find('+');
  // Only a name with exactly one plus sign has a subtype: "a+b" gives "b", while "a" and "a+b+c"
  // both give empty text.
  if (plus == std::string::npos || name.find('+', plus + 1) != std::string::npos) return {};
  return name.substr(plus + 1);
}

VDataTypeManager::VDataTypeManager(IUnknown* manager) : manager_(manager) {}

VDataTypeManager::VDataTypeManager(IUnknown* manager, Hooks hooks) : manager_(manager), hooks_(std::move(hooks)) {}

// The hook is called at each read and its answer is not cached, so it must stay callable as long
// as this object.
ScriptValue VDataTypeManager::parent() const { return hooks_.parent ? hooks_.parent() : ScriptValue::null(); }

std::shared_ptr<VDataTypeManager> VDataTypeManager::withParent(std::function<ScriptValue()> parent) const {
  // The hooks are copied and only the parent is replaced, so this object keeps its own parent.
  // Both objects refer to the same underlying manager.
  Hooks hooks = hooks_;
  hooks.parent = std::move(parent);
  return std::make_shared<VDataTypeManager>(manager_, std::move(hooks));
}

ScriptValue VDataTypeManager::makeBaggage(const std::string& path) const {
  return hooks_.baggage ? hooks_.baggage(path) : ScriptValue::null();
}

DataTypeParse VDataTypeManager::parse(const std::string& dataType, const std::string& input,
                                      const std::string& language) const {
  WideStrArrayHolder reference;
  std::int32_t score = 0;
  auto* parser = InterfaceCast<IQelDataTypeParseRender>(manager_);
  // A manager without the parse interface is treated as a failed call, so both cases share one
  // fallback.
  const HRESULT hr = parser ? parser->Parse(EngineText(dataType).c_str(), EngineText(input).c_str(),
                                            EngineText(language).c_str(), reference.receive(), &score)
                            : E_FAIL;
  // S_OK with a text is required: a success code such as S_FALSE also leads to the fallback.
  if (hr == S_OK && reference.get() != nullptr) return {ScriptText(reference.get()), score};
  // Score 0: the input is kept for the caller to show, never taken for a
  // reference that was read.
  LogDataTypeError("VDataTypeManager unable to parse (dataType: " + dataType + "; input: " + input +
                   "; language: " + language + ")");
  return {input, 0};
}

DataTypeMultiParse VDataTypeManager::multiParse(const std::string& dataType, const std::string& input,
                                                const std::string& language) const {
  WideStrListHolder list;
  std::int32_t score = 0;
  auto* parser = InterfaceCast<IQelDataTypeParseRender>(manager_);
  const HRESULT hr = parser ? parser->MultiParse(EngineText(dataType).c_str(), EngineText(input).c_str(),
                                                 EngineText(language).c_str(), list.countSlot(), list.textsSlot(),
                                                 &score)
                            : E_FAIL;
  DataTypeMultiParse result;
  result.score = score;
  // S_OK with an empty list counts as a failure. Either way the result has at least one reference,
  // the input itself if nothing was parsed.
  if (hr == S_OK && list.size() != 0) {
    for (std::uint32_t i = 0; i < list.size(); ++i) result.references.push_back(ScriptText(list[i]));
    return result;
  }
  LogDataTypeError("VDataTypeManager unable to multiParse (dataType: " + dataType + "; input: " + input +
                   "; language: " + language + ")");
  result.references.push_back(input);
  return result;
}

std::string VDataTypeManager::render(const std::string& reference, const std::string& language,
                                     const std::string& style) const {
  WideStrArrayHolder text;
  auto* renderer = InterfaceCast<IQelDataTypeParseRender>(manager_);
  const HRESULT hr = renderer ? renderer->Render(EngineText(reference).c_str(), EngineText(language).c_str(),
                                                 EngineText(style).c_str(), text.receive())
                              : E_FAIL;
  if (hr == S_OK && text.get() != nullptr) return ScriptText(text.get());
  LogDataTypeError("VDataTypeManager unable to render (referenceString: " + reference + "; language: " + language +
                   "; style: " + style + ")");
  // The unrendered reference stands in for the text, so the caller still has something to show.
  return reference;
}

std::string VDataTypeManager::multiRender(const std::vector<std::string>& references, const std::string& language,
                                          const std::string& style) const {
  std::vector<std::u16string> wide;
  std::vector<const char16_t*> pointers;
  wide.reserve(references.size());
  for (const std::string& item : references) wide.push_back(EngineText(item));
  // Pointers are taken only once the vector of strings is complete. A short string keeps its
  // characters inside the object, so a move while the vector grows would leave an earlier pointer
  // dangling.
  for (const auto& reference : wide) pointers.push_back(reference.c_str());
  WideStrArrayHolder text;
  auto* renderer = InterfaceCast<IQelDataTypeParseRender>(manager_);
  const HRESULT hr = renderer ? renderer->MultiRender(static_cast<std::uint32_t>(pointers.size()), pointers.data(),
                                                      EngineText(language).c_str(), EngineText(style).c_str(),
                                                      text.receive())
                              : E_FAIL;
  if (hr == S_OK && text.get() != nullptr) return ScriptText(text.get());
  // The fallback is the references themselves, joined with spaces, and the same text goes into the
  // log.
  const std::string joined = JoinedReferences(references);
  LogDataTypeError("VDataTypeManager unable to multiRender (referenceStrings: " + joined + "; language: " + language +
                   "; style: " + style + ")");
  return joined;
}

std::uint32_t VDataTypeManager::compare(const std::string& left, const std::string& right,
                                        std::uint32_t flags) const {
  std::uint32_t relations = 0;
  const std::u16string left16 = EngineText(left);
  const std::u16string right16 = EngineText(right);
  auto* comparer = InterfaceCast<IQelDataTypeCompare>(manager_);
  // The relations count only with S_OK. A missing interface or any other code leads to the plain
  // text comparison below.
  if (comparer && comparer->Compare(left16.c_str(), right16.c_str(), flags, &relations) == S_OK) return relations;
  LogDataTypeError("VDataTypeManager unable to use QelDataTypeManager to compare (leftReference: " + left +
                   "; rightReference: " + right + ")");
  // char16_t compares as unsigned: a code-unit order, a prefix first.
  const int order = left16.compare(right16);
  // The order is masked with the relations asked for. For "a" and "ab" it is negative, so the
  // answer is kCompareOrderedBefore if flags contains it and 0 if not.
  return flags & (order < 0 ? kCompareOrderedBefore : order > 0 ? kCompareOrderedAfter : kCompareOrderedEqual);
}

std::shared_ptr<VDataType> VDataTypeManager::wrap(void* dataType) const {
  if (dataType == nullptr) return nullptr;
  // The wrapper shares ownership of this manager. If no shared_ptr holds the manager, lock() gives
  // null and the wrapper has no parent, which makes its Parent and Baggage null.
  return std::make_shared<VDataType>(static_cast<DIQelDataType*>(dataType), weak_from_this().lock());
}

std::shared_ptr<VDataType> VDataTypeManager::getDataType(const std::string& name) const {
  auto* manager = InterfaceCast<IQelDataTypeManager>(manager_);
  void* out = nullptr;
  const HRESULT hr = manager ? manager->GetDataType(EngineText(name).c_str(), IID_DIQelDataType, &out) : E_FAIL;
  // Only a failing code is logged. A call that succeeds without an object gives null silently, and
  // wrap handles both.
  if (hr < 0) LogDataTypeError("VDataTypeManager unable to locate data type: " + name);
  return wrap(out);
}

std::shared_ptr<VDataType> VDataTypeManager::getDataTypeFromAlias(const std::string& alias,
                                                                  const std::string& language) const {
  auto* manager = InterfaceCast<IQelDataTypeManager>(manager_);
  void* out = nullptr;
  const HRESULT hr = manager ? manager->GetDataTypeFromAlias(EngineText(alias).c_str(), EngineText(language).c_str(),
                                                             IID_DIQelDataType, &out)
                             : E_FAIL;
  if (hr < 0) LogDataTypeError("VDataTypeManager unable to call GetDataTypeFromAlias for alias: " + alias);
  return wrap(out);
}

std::shared_ptr<VDataType> VDataTypeManager::dataTypeAtIndex(std::uint32_t index) const {
  auto* manager = InterfaceCast<IQelDataTypeManager>(manager_);
  void* out = nullptr;
  const HRESULT hr = manager ? manager->GetDataTypeByIndex(index, IID_DIQelDataType, &out) : E_FAIL;
  if (hr < 0) LogDataTypeError("VDataTypeManager unable to locate data type at index: " + std::to_string(index));
  return wrap(out);
}

std::uint32_t VDataTypeManager::dataTypeCount() const {
  auto* manager = InterfaceCast<IQelDataTypeManager>(manager_);
  std::uint32_t count = 0;
  // A count that did not come with S_OK is discarded, so a loop over the indexes simply does not
  // run.
  if (manager == nullptr || manager->GetDataTypeCount(&count) != S_OK) return 0;
  return count;
}

std::string VDataTypeManager::pathToDataType(const std::string& name) const {
  auto* manager = InterfaceCast<IQelDataTypeManager>(manager_);
  void* out = nullptr;
  if (manager == nullptr || manager->GetDataType(EngineText(name).c_str(), IID_DIQelDataType, &out) < 0 ||
      out == nullptr) {
    return {};
  }
  // The lookup's object is owned here and destroyed on return, so the path is copied out as a new
  // string first.
  const std::unique_ptr<DIQelDataType> dataType(static_cast<DIQelDataType*>(out));
  // The path is a member of the concrete class and not reached through the interface, so a data
  // type implemented by another class gives an empty path.
  const auto* definition = dynamic_cast<const DataTypeManager::CQelDataType*>(dataType.get());
  return definition ? ScriptText(definition->DefinitionPath().c_str()) : std::string();
}

std::string VDataTypeManager::getUsableDataType(const std::string& name) const {
  // The hook's object is asked at run time whether it offers the name mapping. If there is none,
  // the name is returned unchanged.
  auto* usable = dynamic_cast<DataTypeManager::CUsableDataTypesImpl*>(hooks_.usableDataTypes);
  if (usable == nullptr) return name;
  const std::u16string wide = EngineText(name);
  const unicode::ustring result = usable->GetUsableDataType(unicode::ustring(wide.c_str()));
  return UnicodeRangeToUTF8(result.c_str(), result.c_str() + result.size());
}

}  // namespace DataTypeStockImpl
