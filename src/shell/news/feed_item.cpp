#include "shell/news/feed_item.h"

#include <climits>

#include "core/xml/xml_dom.h"
#include "platform/error.h"
#include "platform/property_list.h"

namespace shell {
namespace {

constexpr std::string_view kFeedBlanks = " \t\r\n";

std::string_view TrimFeedText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kFeedBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kFeedBlanks) - first + 1);
}

// The name after its prefix, if any.
std::string_view LocalName(const char* name) {
  if (name == nullptr) return {};
  std::string_view whole(name);
  const std::size_t colon = whole.find(':');
  return colon == std::string_view::npos ? whole : whole.substr(colon + 1);
}

bool ImportantAttribute(const XmlDom::XmlElement& item) {
  XmlDom::XmlNamedNodeMap attributes = item.GetAttributes();
  for (unsigned i = 0; i < attributes.GetLength(); ++i) {
    XmlDom::XmlNode attribute = attributes.GetItem(i);
    const XmlDom::XmlString name = attribute.GetNodeName();
    if (LocalName(name.chars()) != "important") continue;
    const XmlDom::XmlString value = attribute.GetNodeValue();
    return value.chars() != nullptr && std::string_view(value.chars()) == "true";
  }
  return false;
}

void ReadField(VRSSFeedItem& item, std::string_view name, std::string_view text) {
  if (name == "title") item.newsTitle = text;
  else if (name == "link") item.newsLink = text;
  else if (name == "description") item.newsDescription = NormaliseDescription(text);
  else if (name == "identifier") item.newsID = text;
  else if (name == "category") item.newsCategory = text;
  else if (name == "date") {
    if (auto date = ParseFeedDate(text)) item.newsDate = *date;
  }
}

}  // namespace

std::string VRSSFeedItem::description() const {
  std::string text;
  text += "newsDate: " + (dated() ? platform::formatPropertyDate({newsDate}) : std::string("(none)")) + "\n";
  text += "newsID: " + newsID + "\n";
  text += "newsTitle: " + newsTitle + "\n";
  text += "newsLink: " + newsLink + "\n";
  text += "newsDescription: " + newsDescription + "\n";
  text += "newsCategory: " + newsCategory + "\n";
  text += std::string("importantFlag: ") + (importantFlag ? "YES" : "NO") + "\n";
  return text;
}

std::optional<std::chrono::sys_seconds> ParseFeedDate(std::string_view text) {
  try {
    return platform::parsePropertyDate(text).time;
  } catch (const platform::Error&) {
    return std::nullopt;
  }
}

std::string NormaliseDescription(std::string_view text) {
  text = TrimFeedText(text);
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  bool afterBlank = false;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank)
      out[length++] = c;
    else if (!afterBlank)
      out[length++] = ' ';
    afterBlank = blank;
  }
  out.resize(length);
  return out;
}

bool ParseFeedItems(std::string_view bytes, std::vector<VRSSFeedItem>& items) {
  if (bytes.substr(0, 5) != "<?xml" || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  std::string copy(bytes);
  // Kind 0: UTF-8 as it is.
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(copy.data(), static_cast<int>(copy.size()), 0);
  if (document.IsNull()) return false;
  XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) return false;
  for (XmlDom::XmlNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() != 1) continue;  // elements only
    const XmlDom::XmlString childName = child.GetNodeName();
    if (LocalName(childName.chars()) != "item") continue;
    XmlDom::XmlElement element(child);
    VRSSFeedItem item;
    item.importantFlag = ImportantAttribute(element);
    for (XmlDom::XmlNode field = element.GetFirstChild(); !field.IsNull(); field = field.GetNextSibling()) {
      if (field.GetNodeType() != 1) continue;
      const XmlDom::XmlString raw = field.GetRawText();
      const std::string_view text = TrimFeedText(raw.chars() == nullptr ? std::string_view() : raw.chars());
      if (text.empty()) continue;
      const XmlDom::XmlString fieldName = field.GetNodeName();
      ReadField(item, LocalName(fieldName.chars()), text);
    }
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace shell
