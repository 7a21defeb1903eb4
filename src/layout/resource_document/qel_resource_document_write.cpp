// Writing the collected description as a "qel-resource" document.
#include <algorithm>
#include <new>
#include <string>

#include "core/unicode/utf8.h"
#include "core/xml/xml_namespaces.h"
#include "layout/resource_document/qel_resource_document.h"
#include "platform/property_list.h"

namespace QelUtil {
namespace {

constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
// Encoded MARC records are cut into lines of this many characters.
constexpr std::size_t kBase64LineLength = 76;

using Info = CQelResourceDocumentDataTypeInfo;

// Builds elements of one document from 16-bit texts.
class Writer {
 public:
  // Keeps a reference, not a handle, so the document variable must outlive the writer. Each
  // section makes its own writer over the same document.
  explicit Writer(XmlDom::XmlDocument& document) : document_(document) {}

  // The new element goes in after what the parent already holds, so the order of calls is the
  // order of the output. The parent can be the document itself, which is how the root is placed.
  XmlDom::XmlElement Append(XmlDom::XmlNode& parent, const char* name) {
    XmlDom::XmlElement element = document_.CreateElement(name);
    parent.AppendChild(element);
    return element;
  }

  // The UTF-8 copy is a temporary that lives until the end of the statement, long enough for the
  // call but not for keeping its pointer.
  static void Attribute(XmlDom::XmlElement& element, const char* name, const std::u16string& value) {
    element.SetAttribute(name, UnicodeRangeToUTF8(value).c_str());
  }

  static void Content(XmlDom::XmlElement& element, const std::u16string& text) {
    element.SetText(UnicodeRangeToUTF8(text).c_str());
  }

  // One "title" (or other) child per title of the map, in language order.
  void Titles(XmlDom::XmlElement& parent, const char* name, const CQelResourceDocument::TitleMap& titles,
              bool skipEmpty) {
    // The map's key is the language and its value the title, so a language occurs at most once. An
    // empty language sorts first and gives an element without a language attribute.
    for (const auto& [language, title] : titles) {
      // Header titles are written with skipEmpty set. Fields and indexes clear it, so a stored
      // empty title still gives an empty element there.
      if (skipEmpty && title.empty()) continue;
      XmlDom::XmlElement element = Append(parent, name);
      Content(element, title);
      if (!language.empty()) XmlDom::SetXmlLangAttribute(element, UnicodeRangeToUTF8(language).c_str());
    }
  }

 private:
  XmlDom::XmlDocument& document_;
};

// A line feed, the text with a line feed after every full line, and a
// closing line feed.
std::string Base64Lines(const std::string& bytes) {
  const std::string encoded = platform::encodeBase64(platform::PropertyData(bytes.begin(), bytes.end()));
  std::string text;
  // One feed for each full line plus the opening and closing ones. For 160 characters that is 160
  // + 2 + 2 = 164: lines of 76, 76 and 8 with four line feeds.
  text.reserve(encoded.size() + encoded.size() / kBase64LineLength + 2);
  text += '\n';
  for (std::size_t at = 0; at < encoded.size(); at += kBase64LineLength) {
    const std::size_t length = std::min(kBase64LineLength, encoded.size() - at);
    text.append(encoded, at, length);
    // A short last line gets its feed from the closing one below. When the length is an exact
    // multiple, such as 152, the last full line adds its own as well, and the text ends in two
    // line feeds.
    if (length == kBase64LineLength) text += '\n';
  }
  text += '\n';
  return text;
}

std::string Decimal(std::int32_t value) { return std::to_string(value); }

// Writes an attribute for an optional value only when its flag is set, so a reader can tell a
// value that was set from a default. "wordlink" is written either way, "subtypes" only when true.
void WriteDataType(XmlDom::XmlElement& element, const std::u16string& name, const Info& info) {
  Writer::Attribute(element, "name", name);
  if (info.subtypes) element.SetAttribute("subtypes", "yes");
  if ((info.flags & Info::kRange) != 0 && !info.range.empty()) Writer::Attribute(element, "range", info.range);
  element.SetAttribute("wordlink", info.wordlink ? "yes" : "no");
  // Ratings and score belong to word-link types. For other types they are left out even when their
  // flags are set.
  if (info.wordlink) {
    if ((info.flags & Info::kBreadth) != 0) element.SetAttribute("breadth", Decimal(info.breadth).c_str());
    if ((info.flags & Info::kDepth) != 0) element.SetAttribute("depth", Decimal(info.depth).c_str());
    if ((info.flags & Info::kEase) != 0) element.SetAttribute("ease", Decimal(info.ease).c_str());
    if ((info.flags & Info::kScore) != 0) {
      // A single score is kept in scoreHigh, and scoreLow is then ignored: 80 gives "80". With the
      // range flag, 20 and 80 give "20-80", while the full range 0 to 100 says nothing and is left
      // out.
      if ((info.flags & Info::kScoreIsRange) == 0) {
        element.SetAttribute("score", Decimal(info.scoreHigh).c_str());
      } else if (info.scoreLow != 0 || info.scoreHigh != 100) {
        element.SetAttribute("score", (Decimal(info.scoreLow) + "-" + Decimal(info.scoreHigh)).c_str());
      }
    }
  }
  // Outside the word-link block, so a type with wordlink "no" can still state its relation; 3
  // gives "many-to-many".
  if ((info.flags & Info::kRelation) != 0) {
    // A relation without a name has nothing a reader could take.
    if (const char* relation = RelationName(info.relation)) element.SetAttribute("relation", relation);
  }
}

}  // namespace

// Builds a fresh tree from the collected fields and changes none of them. Root, header and driver
// are made here, and the four section methods then append to the same "metadata" element.
XmlDom::XmlDocument CQelResourceDocument::Write() const {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  // A null document is turned into an exception before any element is created on it, so callers
  // need not check the result.
  if (document.IsNull()) throw std::bad_alloc();
  Writer writer(document);

  XmlDom::XmlElement root = writer.Append(document, "qel-resource");
  root.SetAttribute("category", "Resources");
  // The identity attributes are written even when empty, unlike the optional ones further down.
  Writer::Attribute(root, "name", name_);
  Writer::Attribute(root, "guid", guid_);
  Writer::Attribute(root, "version", version_);
  Writer::Attribute(root, "creator", creator_);
  Writer::Attribute(root, "owner", owner_);

  XmlDom::XmlElement header = writer.Append(root, "header");
  writer.Titles(header, "title", titles_, true);
  writer.Titles(header, "sort-title", sortTitles_, true);

  XmlDom::XmlElement metadata = writer.Append(root, "metadata");
  XmlDom::XmlElement driver = writer.Append(metadata, "driver");
  Writer::Attribute(driver, "guid", driver_);

  // These calls fix the order of the children of "metadata", after the driver. Swapping them
  // changes the document.
  WriteDescription(document, metadata);
  WriteDataTypes(document, metadata);
  WriteControls(document, metadata);
  WriteFieldsAndIndexes(document, metadata);
  return document;
}

// Type, alternate ids, copyrights, Dublin Core and MARC.
void CQelResourceDocument::WriteDescription(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const {
  Writer writer(document);
  // Without attributes there is no "type" element at all, whereas "dc-metadata" and "marc-record"
  // below are written even when empty.
  if (!typeAttributes_.empty()) {
    XmlDom::XmlElement type = writer.Append(metadata, "type");
    for (const auto& [name, value] : typeAttributes_)
      type.SetAttribute(UnicodeRangeToUTF8(name).c_str(), UnicodeRangeToUTF8(value).c_str());
  }
  for (const std::u16string& id : alternateIds_) {
    XmlDom::XmlElement alternate = writer.Append(metadata, "alternate-id");
    Writer::Attribute(alternate, "guid", id);
  }
  for (const Copyright& copyright : copyrights_) {
    XmlDom::XmlElement element = writer.Append(metadata, "copyright");
    if (copyright.kind == u"standard") {
      XmlDom::XmlElement paragraph = writer.Append(element, "p");
      XmlDom::SetDefaultNamespace(paragraph, kXhtmlNamespace);
      Writer::Content(paragraph, copyright.text);
    } else {
      Writer::Content(element, copyright.text);
    }
  }

  XmlDom::XmlElement dc = writer.Append(metadata, "dc-metadata");
  // Values are grouped by name in the map's order, not in the order in which the names were first
  // added. Within one name they keep their stored order.
  for (const auto& [name, values] : dcElements_) {
    for (const std::u16string& value : values) {
      XmlDom::XmlElement element = writer.Append(dc, "dc-element");
      Writer::Attribute(element, "name", name);
      Writer::Content(element, value);
    }
  }

  XmlDom::XmlElement marc = writer.Append(metadata, "marc-record");
  // A MARC record separates its fields with control characters that XML text cannot hold, hence
  // the base64. The scheme attribute appears only together with content.
  if (!marcRecord_.empty()) {
    marc.SetAttribute("scheme", "base64");
    marc.SetText(Base64Lines(marcRecord_).c_str());
  }
}

// The data types, the active ones and the navigation types.
void CQelResourceDocument::WriteDataTypes(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const {
  Writer writer(document);
  if (!dataTypes_.empty()) {
    XmlDom::XmlElement list = writer.Append(metadata, "data-types");
    // Data types come out sorted by name. The active ones below are a vector and keep their order,
    // which carries meaning because separators stand between them.
    for (const auto& [name, info] : dataTypes_) {
      XmlDom::XmlElement element = writer.Append(list, "data-type");
      WriteDataType(element, name, *info);
    }
  }

  if (!activeDataTypes_.empty()) {
    XmlDom::XmlElement list = writer.Append(metadata, "active-data-types");
    for (const ActiveDataType& active : activeDataTypes_) {
      XmlDom::XmlElement element = writer.Append(list, "active-data-type");
      // An entry with neither name nor text becomes an element without name or content, which is
      // the separator AddActiveDataType describes.
      if (!active.name.empty()) Writer::Attribute(element, "name", active.name);
      if (active.isDefault) element.SetAttribute("default", "yes");
      if (!active.text.empty()) Writer::Content(element, active.text);
    }
  }

  if (!navigationTypes_.empty()) {
    XmlDom::XmlElement list = writer.Append(metadata, "navigation-types");
    for (const NavigationType& navigation : navigationTypes_) {
      XmlDom::XmlElement element = writer.Append(list, "navigation-type");
      Writer::Attribute(element, "name", navigation.name);
      if (navigation.isDefault) element.SetAttribute("default", "yes");
      // The pairs hold the title first and the language second, the reverse of a TitleMap. The
      // language needs no check for empty, since AddNavigationTypeTitle ignores a title without
      // one.
      for (const auto& [title, language] : navigation.titles) {
        XmlDom::XmlElement titleElement = writer.Append(element, "title");
        Writer::Content(titleElement, title);
        XmlDom::SetXmlLangAttribute(titleElement, UnicodeRangeToUTF8(language).c_str());
      }
    }
  }
}

// Controls with their sub-controls, and view panes.
void CQelResourceDocument::WriteControls(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const {
  Writer writer(document);
  if (!controls_.empty()) {
    XmlDom::XmlElement list = writer.Append(metadata, "controls");
    // A set, so a control added twice is written once, and kinds come in ascending order: 0, 3, 2,
    // 1 are written as 0, 1, 2, 3.
    for (const int kind : controls_) {
      const char* kindName = ControlKindName(kind);
      // Kinds outside 0 to 3 have no name and are skipped along with their sub-controls.
      if (kindName == nullptr || kindName[0] == '\0') continue;
      XmlDom::XmlElement control = writer.Append(list, "control");
      control.SetAttribute("name", kindName);
      // Stays null until the first matching sub-control, so a control without any gets no empty
      // nested "controls".
      XmlDom::XmlElement children;
      // The whole map is searched for each control. A sub-control whose parent kind was not added
      // as a control is therefore never written; one that keeps the default parent kind 0 goes
      // under "display".
      for (const auto& [name, sub] : subControls_) {
        if (sub.parentKind != kind) continue;
        if (children.IsNull()) children = writer.Append(control, "controls");
        XmlDom::XmlElement element = writer.Append(children, "control");
        Writer::Attribute(element, "name", name);
        for (const auto& [key, value] : sub.parameters) {
          XmlDom::XmlElement param = writer.Append(element, "param");
          Writer::Attribute(param, "key", key);
          Writer::Attribute(param, "value", value);
        }
      }
    }
  }

  if (!viewPanes_.empty()) {
    XmlDom::XmlElement list = writer.Append(metadata, "view-panes");
    for (const auto& [kind, visibility] : viewPanes_) {
      const char* kindName = ControlKindName(kind);
      if (kindName == nullptr || kindName[0] == '\0') continue;
      XmlDom::XmlElement pane = writer.Append(list, "view-pane");
      pane.SetAttribute("control", kindName);
      // A pane set up with a null text has no stored visibility and is written without the
      // attribute, rather than with an empty one.
      if (!visibility.empty()) Writer::Attribute(pane, "visible", visibility);
    }
  }
}

// Fields and indexes, topic indexes last.
void CQelResourceDocument::WriteFieldsAndIndexes(XmlDom::XmlDocument& document, XmlDom::XmlElement& metadata) const {
  Writer writer(document);
  if (!fields_.empty()) {
    XmlDom::XmlElement list = writer.Append(metadata, "fields");
    for (const Entry& field : fields_) {
      XmlDom::XmlElement element = writer.Append(list, "field");
      Writer::Attribute(element, "name", field.name);
      writer.Titles(element, "title", field.titles, false);
    }
  }

  // Both kinds of index share one "indexes" list, so it is needed as soon as either has an entry.
  if (!indexes_.empty() || !topicIndexes_.empty()) {
    XmlDom::XmlElement list = writer.Append(metadata, "indexes");
    for (const Entry& index : indexes_) {
      XmlDom::XmlElement element = writer.Append(list, "index");
      Writer::Attribute(element, "type", index.type);
      Writer::Attribute(element, "name", index.name);
      writer.Titles(element, "title", index.titles, false);
    }
    for (const Entry& index : topicIndexes_) {
      XmlDom::XmlElement element = writer.Append(list, "index");
      // The type of a topic index is fixed here; the entry's own type field is not read.
      element.SetAttribute("type", "topic");
      Writer::Attribute(element, "name", index.name);
      writer.Titles(element, "title", index.titles, false);
    }
  }
}

}  // namespace QelUtil
