/*
 * Collects a resource's values in memory and turns them into XML on demand. The setters store
 * their arguments and mark the document as changed; GetXmlDocument writes a new XML document when
 * that mark is set and otherwise hands out the one it has. The root and metadata getters go
 * through it, so they see the current values.
 */
#include "layout/resource_document/qel_resource_document.h"

#include <cstring>

namespace QelUtil {
namespace {

constexpr const char* kControlKindNames[] = {"display", "popup", "contents", "locator"};
constexpr const char* kRelationNames[] = {"one-to-one", "one-to-many", "many-to-one", "many-to-many"};

// A std::u16string cannot be built from a null pointer, so null becomes empty text here.
std::u16string TextOrEmpty(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

bool IsNullOrEmpty(const char16_t* text) { return text == nullptr || text[0] == u'\0'; }

}  // namespace

// The range test guards the table, whose order fixes the numbers: 2 gives "contents", while -1 or
// 4 gives null, which the caller must expect.
const char* ControlKindName(int kind) { return kind >= 0 && kind <= 3 ? kControlKindNames[kind] : nullptr; }

const char* RelationName(int relation) { return relation >= 0 && relation <= 3 ? kRelationNames[relation] : nullptr; }

// These setters return the object so that calls can be chained. They do not mark the owning
// document as changed, so fill in the info before asking for the XML.
CQelResourceDocumentDataTypeInfo* CQelResourceDocumentDataTypeInfo::SetWordLink(bool value) {
  wordlink = value;
  return this;
}

CQelResourceDocumentDataTypeInfo* CQelResourceDocumentDataTypeInfo::SetBreadth(std::int32_t value) {
  breadth = value;
  // The bit records that a value was given, which tells a breadth set to 0 from one never set.
  // Depth, ease and relation do the same; the two bool setters touch no flag.
  flags |= kBreadth;
  return this;
}

CQelResourceDocumentDataTypeInfo* CQelResourceDocumentDataTypeInfo::SetDepth(std::int32_t value) {
  depth = value;
  flags |= kDepth;
  return this;
}

CQelResourceDocumentDataTypeInfo* CQelResourceDocumentDataTypeInfo::SetEase(std::int32_t value) {
  ease = value;
  flags |= kEase;
  return this;
}

CQelResourceDocumentDataTypeInfo* CQelResourceDocumentDataTypeInfo::SetSubtypes(bool value) {
  subtypes = value;
  return this;
}

CQelResourceDocumentDataTypeInfo* CQelResourceDocumentDataTypeInfo::SetRelation(std::int32_t value) {
  relation = value;
  flags |= kRelation;
  return this;
}

// Null leaves the stored text as it was but still marks the document as changed, as in the setters
// that follow; an empty text does replace it.
void CQelResourceDocument::SetName(const char16_t* text) {
  changed_ = true;
  if (text != nullptr) name_ = text;
}

void CQelResourceDocument::SetGuid(const char16_t* text) {
  changed_ = true;
  if (text != nullptr) guid_ = text;
}

void CQelResourceDocument::SetVersion(const char16_t* text) {
  changed_ = true;
  if (text != nullptr) version_ = text;
}

void CQelResourceDocument::SetCreator(const char16_t* text) {
  changed_ = true;
  if (text != nullptr) creator_ = text;
}

void CQelResourceDocument::SetOwner(const char16_t* text) {
  changed_ = true;
  if (text != nullptr) owner_ = text;
}

void CQelResourceDocument::SetDriver(const char16_t* text) {
  changed_ = true;
  if (text != nullptr) driver_ = text;
}

void CQelResourceDocument::SetTitle(const char16_t* text, const char16_t* language) {
  changed_ = true;
  if (text == nullptr || language == nullptr) return;
  const std::u16string whole(text);
  // The first bar parts the shown title from the sort title: "The Acts|Acts, The" has it at 8,
  // giving "The Acts" and "Acts, The". Without a bar both are the whole text. A later call for the
  // same language replaces both.
  const std::size_t bar = whole.find(u'|');
  if (bar == std::u16string::npos) {
    titles_[language] = whole;
    sortTitles_[language] = whole;
  } else {
    titles_[language] = whole.substr(0, bar);
    sortTitles_[language] = whole.substr(bar + 1);
  }
}

void CQelResourceDocument::AddAlternateId(const char16_t* id) {
  changed_ = true;
  if (id != nullptr) alternateIds_.emplace_back(id);
}

void CQelResourceDocument::AddTypeAttribute(const char16_t* name, const char16_t* value) {
  changed_ = true;
  if (name != nullptr && value != nullptr) typeAttributes_.emplace(name, value);
}

void CQelResourceDocument::AddCopyright(const char16_t* text, const char16_t* kind, const char16_t* language) {
  // The stored order is text, language, kind, unlike the order of the parameters.
  changed_ = true;
  if (text != nullptr && kind != nullptr && language != nullptr) copyrights_.push_back({text, language, kind});
}

void CQelResourceDocument::AddDcElement(const char16_t* name, const char16_t* value) {
  changed_ = true;
  // Values gather in a list under their name, so a repeated name adds to the earlier values.
  if (name != nullptr && value != nullptr) dcElements_[name].emplace_back(value);
}

void CQelResourceDocument::SetMarcRecord(const char* bytes) {
  changed_ = true;
  // Copies up to the first zero byte, so the record must be zero-terminated and cannot hold one
  // inside.
  if (bytes != nullptr) marcRecord_.assign(bytes, std::strlen(bytes));
}

CQelResourceDocumentDataTypeInfo* CQelResourceDocument::AddDataType(const char16_t* name) {
  changed_ = true;
  if (IsNullOrEmpty(name)) return nullptr;
  // A known name gives back its existing info, so later calls refine it. The document keeps
  // ownership and the caller must not delete the pointer.
  std::unique_ptr<CQelResourceDocumentDataTypeInfo>& info = dataTypes_[name];
  if (info == nullptr) info = std::make_unique<CQelResourceDocumentDataTypeInfo>();
  return info.get();
}

void CQelResourceDocument::AddActiveDataType(const char16_t* name, bool isDefault, const char16_t* text) {
  changed_ = true;
  activeDataTypes_.push_back({TextOrEmpty(name), isDefault, TextOrEmpty(text)});
}

void CQelResourceDocument::AddNavigationTypeTitle(const char16_t* name, const char16_t* title,
                                                  const char16_t* language, bool isDefault) {
  changed_ = true;
  // Refused before the lookup, so a call without a title or language creates no navigation type.
  if (IsNullOrEmpty(title) || IsNullOrEmpty(language)) return;
  const std::u16string key = TextOrEmpty(name);
  NavigationType* found = nullptr;
  for (NavigationType& type : navigationTypes_) {
    if (type.name == key) {
      found = &type;
      break;
    }
  }
  if (found == nullptr) {
    // isDefault counts only here, when the name is first seen. Adding "a" with true and then "a"
    // with false leaves one type, still the default, with two titles.
    navigationTypes_.push_back({key, isDefault, {}});
    found = &navigationTypes_.back();
  }
  found->titles.emplace_back(title, language);
}

void CQelResourceDocument::AddControl(int kind) {
  changed_ = true;
  controls_.insert(kind);
}

void CQelResourceDocument::SetViewPane(int kind, const char16_t* visibility) {
  changed_ = true;
  // The lookup makes the pane even when visibility is null: a new pane then has empty text, and an
  // existing one keeps its own.
  std::u16string& pane = viewPanes_[kind];
  if (visibility != nullptr) pane = visibility;
}

CQelResourceDocument::Entry* CQelResourceDocument::AddField(const char16_t* name) {
  changed_ = true;
  fields_.push_back({TextOrEmpty(name), {}, {}});
  return &fields_.back();
}

CQelResourceDocument::Entry* CQelResourceDocument::AddIndex(const char16_t* name, const char16_t* type) {
  changed_ = true;
  indexes_.push_back({TextOrEmpty(name), TextOrEmpty(type), {}});
  return &indexes_.back();
}

CQelResourceDocument::Entry* CQelResourceDocument::AddTopicIndex(const char16_t* name) {
  changed_ = true;
  topicIndexes_.push_back({TextOrEmpty(name), {}, {}});
  return &topicIndexes_.back();
}

void CQelResourceDocument::SetEntryTitle(Entry* entry, const char16_t* title, const char16_t* language) {
  changed_ = true;
  if (entry == nullptr || title == nullptr || language == nullptr) return;
  // One title per language: a second call for the same language replaces the first.
  entry->titles[language] = title;
}

void CQelResourceDocument::AddCommand(const char16_t* application, const char16_t* kind, const char16_t* name) {
  changed_ = true;
  if (application != nullptr && kind != nullptr && name != nullptr) commands_.push_back({application, kind, name});
}

XmlDom::XmlDocument CQelResourceDocument::GetXmlDocument() {
  if (changed_ || document_.IsNull()) {
    document_ = Write();
    // Cleared only after Write has returned, so if it throws, the next call writes again.
    changed_ = false;
  }
  return document_;
}

XmlDom::XmlElement CQelResourceDocument::GetRootElement() { return GetXmlDocument().GetDocumentElement(); }

// Any change since the last call makes this write a new document; elements fetched earlier still
// belong to the previous one.
XmlDom::XmlElement CQelResourceDocument::GetMetadataElement() { return GetRootElement().FindChildElement("metadata"); }

}  // namespace QelUtil
