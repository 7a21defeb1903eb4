/*
 * Turns the favourites tree into XML text and back, and keeps that text in one file. Reading
 * parses the whole text first and then walks its elements recursively, so an unusable entry costs
 * only itself and what lies below it, while text that does not parse yields no list at all.
 * Writing is the same recursion in the other direction, appending to a single string. load and
 * save put the file handling around these two.
 */
#include "shell/favourites/favourites_file.h"

#include <climits>

#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "platform/folders.h"
#include "shell/util/strings.h"
#include "shell/util/user_file.h"

namespace shell {

namespace {

constexpr const char* kFacility = "Favorite";

void warn(const char* text) {
  if (LogLevelEnabled(kLogWarning)) VLogMessage(kLogWarning, kFacility, text);
}

std::string titleOf(const XmlDom::XmlElement& title) { return StringWithXmlString(title.GetText()); }

// Fills `into` in document order, going down into a collection before its next sibling. A
// collection's own title is an element as well, but it matches neither name and is passed over, as
// any unknown element is.
void readEntries(const XmlDom::XmlNode& parent, FavouriteList& into) {
  for (XmlDom::XmlNode node = parent.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (node.GetNodeType() != 1) continue;  // elements only
    const XmlDom::XmlString name = node.GetNodeName();
    const XmlDom::XmlElement element(node);
    if (name == "favorites-collection") {
      const XmlDom::XmlElement title = element.FindChildElement("title");
      if (title.IsNull()) {
        warn("Could not find a collection title for a favorites-collection");
        continue;
      }
      FavouriteRef folder = FavouriteEntry::folder(titleOf(title));
      readEntries(element, *folder->items);
      into.push_back(std::move(folder));
    } else if (name == "favorite") {
      const XmlDom::XmlElement title = element.FindChildElement("title");
      if (title.IsNull() || !element.HasAttribute("command")) {
        warn("Could not find valid title and/or command for a favorite");
        continue;
      }
      into.push_back(
          FavouriteEntry::favourite(titleOf(title), StringWithXmlString(element.GetAttribute("command"))));
    }
  }
}

void writeEntries(std::string& out, const FavouriteList& list) {
  for (const FavouriteRef& entry : list) {
    if (entry->title.empty()) continue;
    if (entry->command) {
      out += "<favorite command=\"";
      appendXmlAttribute(out, *entry->command);
      out += "\"><title>";
      appendXmlText(out, entry->title);
      out += "</title></favorite>";
    } else if (entry->items) {
      out += "<favorites-collection><title>";
      appendXmlText(out, entry->title);
      out += "</title>";
      writeEntries(out, *entry->items);
      out += "</favorites-collection>";
    }
  }
}

}  // namespace

std::optional<FavouriteList> readFavourites(std::string_view text) {
  // The parser takes the length as an int, so a longer text is refused before the cast could
  // change its value.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(text.data(), static_cast<int>(text.size()));
  if (document.IsNull()) return std::nullopt;
  const XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) return std::nullopt;
  FavouriteList entries;
  // Only the children of the root element count; its name and title are not looked at.
  readEntries(root, entries);
  return entries;
}

std::string writeFavourites(const FavouriteList& root) {
  std::string out = "<favorites-collection><title>Favorites</title>";
  writeEntries(out, root);
  out += "</favorites-collection>";
  return out;
}

FavouritesFile::FavouritesFile() : file_(platform::Folders::userData() / "Favorites" / "Favorites.xml") {}

FavouriteList FavouritesFile::load() const {
  const std::optional<std::string> text = readUserFile(file_, kFacility);
  if (!text) return {};
  std::optional<FavouriteList> entries = readFavourites(*text);
  if (entries) return std::move(*entries);
  // Moved away before the empty tree is returned, so a later save starts a new file instead of
  // replacing the damaged one.
  moveUserFileAside(file_, kFacility, "not well-formed XML");
  return {};
}

bool FavouritesFile::save(const FavouriteList& root) const {
  return writeUserFile(file_, writeFavourites(root), kFacility);
}

}  // namespace shell
