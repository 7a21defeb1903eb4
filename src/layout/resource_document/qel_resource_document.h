// CQelResourceDocument: the description of one resource, collected field by
// field and written as a "qel-resource" XML document, the metadata document
// that a resource of the older format does not carry itself. Setters only
// store; GetXmlDocument writes everything collected and keeps the result
// until a setter changes something. The written document lives as long as
// any handle on it, so a caller's handle outlives this object.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"

namespace QelUtil {

// The names of display controls 0 to 3 ("display", "popup", "contents",
// "locator"); null for any other kind.
const char* ControlKindName(int kind);
// The names of data-type relations 0 to 3 ("one-to-one", "one-to-many",
// "many-to-one", "many-to-many"); null for any other value.
const char* RelationName(int relation);

// The properties of one data type the resource carries.
class CQelResourceDocumentDataTypeInfo {
 public:
  // Which optional values are set.
  static constexpr std::uint32_t kRange = 0x01;
  static constexpr std::uint32_t kBreadth = 0x02;
  static constexpr std::uint32_t kDepth = 0x04;
  static constexpr std::uint32_t kEase = 0x08;
  static constexpr std::uint32_t kScoreIsRange = 0x10;
  static constexpr std::uint32_t kScore = 0x20;
  static constexpr std::uint32_t kRelation = 0x40;

  virtual ~CQelResourceDocumentDataTypeInfo() = default;

  CQelResourceDocumentDataTypeInfo* SetWordLink(bool wordlink);
  CQelResourceDocumentDataTypeInfo* SetBreadth(std::int32_t breadth);
  CQelResourceDocumentDataTypeInfo* SetDepth(std::int32_t depth);
  CQelResourceDocumentDataTypeInfo* SetEase(std::int32_t ease);
  CQelResourceDocumentDataTypeInfo* SetSubtypes(bool subtypes);
  CQelResourceDocumentDataTypeInfo* SetRelation(std::int32_t relation);

  std::uint32_t flags = 0;
  std::u16string range;
  bool wordlink = false;
  std::int32_t breadth = 100;
  std::int32_t depth = 100;
  std::int32_t ease = 100;
  std::int32_t scoreLow = 0;
  std::int32_t scoreHigh = 100;
  bool subtypes = false;
  std::int32_t relation = 0;
};

class CQelResourceDocument {
 public:
  using TitleMap = std::map<std::u16string, std::u16string>;

  // A field, index or topic index: a name with a title per language.
  struct Entry {
    std::u16string name;
    std::u16string type;  // indexes only
    TitleMap titles;
  };
  struct SubControl {
    std::map<std::u16string, std::u16string> parameters;
    std::int32_t parentKind = 0;
  };
  using SubControlMap = std::map<std::u16string, SubControl>;

  CQelResourceDocument() = default;
  CQelResourceDocument(const CQelResourceDocument&) = delete;
  CQelResourceDocument& operator=(const CQelResourceDocument&) = delete;
  virtual ~CQelResourceDocument() = default;

  // Texts are NUL-terminated; every setter marks the document changed and
  // ignores the null or empty arguments its comment names.
  void SetName(const char16_t* text);     // null ignored
  void SetGuid(const char16_t* text);     // null ignored
  void SetVersion(const char16_t* text);  // null ignored
  void SetCreator(const char16_t* text);  // null ignored
  void SetOwner(const char16_t* text);    // null ignored
  void SetDriver(const char16_t* text);   // null ignored
  // "title|sort title", or one text for both; ignored when either is null.
  void SetTitle(const char16_t* text, const char16_t* language);
  void AddAlternateId(const char16_t* id);  // null ignored
  // A name may repeat; ignored when either is null.
  void AddTypeAttribute(const char16_t* name, const char16_t* value);
  // Ignored when any is null.
  void AddCopyright(const char16_t* text, const char16_t* kind, const char16_t* language);
  // Ignored when either is null.
  void AddDcElement(const char16_t* name, const char16_t* value);
  // The raw record up to its NUL; null ignored.
  void SetMarcRecord(const char* bytes);
  // The info of the name, made with its defaults when new; null (nothing
  // stored) for a null or empty name. Owned by the document.
  CQelResourceDocumentDataTypeInfo* AddDataType(const char16_t* name);
  // A null name or text leaves that part empty; neither makes a separator.
  void AddActiveDataType(const char16_t* name, bool isDefault, const char16_t* text);
  // Finds or appends the navigation type (a new one takes the flag), then
  // adds the title; ignored when the title or the language is null or empty.
  void AddNavigationTypeTitle(const char16_t* name, const char16_t* title, const char16_t* language, bool isDefault);
  void AddControl(int kind);
  // For the caller to fill; does not mark the document changed.
  SubControlMap& GetSubControls() { return subControls_; }
  // Makes the kind's pane; a null text leaves its visibility as it was.
  void SetViewPane(int kind, const char16_t* visibility);
  // Null names count as empty. The entries stay where they are while the
  // document lives.
  Entry* AddField(const char16_t* name);
  Entry* AddIndex(const char16_t* name, const char16_t* type);
  Entry* AddTopicIndex(const char16_t* name);
  // Replaces the entry's title for the language; ignored when the entry,
  // the title or the language is null.
  void SetEntryTitle(Entry* entry, const char16_t* title, const char16_t* language);
  // Collected, not written; ignored when any is null.
  void AddCommand(const char16_t* application, const char16_t* kind, const char16_t* name);

  // The written document: written anew when something changed since the
  // last call, else the same one. XML layer failures propagate.
  XmlDom::XmlDocument GetXmlDocument();
  // New handles on "qel-resource" and on its "metadata" child.
  XmlDom::XmlElement GetRootElement();
  XmlDom::XmlElement GetMetadataElement();

  struct Command {
    std::u16string application;
    std::u16string kind;
    std::u16string name;
  };
  const std::vector<Command>& GetCommands() const { return commands_; }

 private:
  struct Copyright {
    std::u16string text;
    std::u16string language;
    std::u16string kind;
  };
  struct ActiveDataType {
    std::u16string name;
    bool isDefault = false;
    std::u16string text;
  };
  struct NavigationType {
    std::u16string name;
    bool isDefault = false;
    std::vector<std::pair<std::u16string, std::u16string>> titles;  // (title, language)
  };

  XmlDom::XmlDocument Write() const;
  // Write's sections of "metadata" after the driver.
  void WriteDescription(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const;
  void WriteDataTypes(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const;
  void WriteControls(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const;
  void WriteFieldsAndIndexes(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const;

  bool changed_ = true;
  XmlDom::XmlDocument document_;
  std::u16string name_;
  std::u16string guid_;
  std::u16string version_;
  std::u16string creator_;
  std::u16string owner_;
  TitleMap titles_;
  TitleMap sortTitles_;
  std::u16string driver_;
  std::vector<std::u16string> alternateIds_;
  std::multimap<std::u16string, std::u16string> typeAttributes_;
  std::vector<Copyright> copyrights_;
  std::map<std::u16string, std::vector<std::u16string>> dcElements_;
  std::string marcRecord_;
  std::map<std::u16string, std::unique_ptr<CQelResourceDocumentDataTypeInfo>> dataTypes_;
  std::vector<ActiveDataType> activeDataTypes_;
  std::vector<NavigationType> navigationTypes_;
  std::set<int> controls_;
  SubControlMap subControls_;
  std::map<int, std::u16string> viewPanes_;
  // Deques: entries handed out stay in place as more are appended.
  std::deque<Entry> fields_;
  std::vector<Command> commands_;
  std::deque<Entry> indexes_;
  std::deque<Entry> topicIndexes_;
};

}  // namespace QelUtil
