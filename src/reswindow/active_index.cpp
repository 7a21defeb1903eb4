/*
 * Builds the active-index menu from a resource's metadata and keeps track of the chosen data type.
 * populate must run first: it fills the declared names, their relations and the menu, on which the
 * other methods rely. It only answers which data type to activate; the caller passes that to
 * setName, which looks up the relation to decide on the combo box. A user's choice comes back
 * through choose as a tag and a title, and is resolved by tag first and by fixed label second.
 */
#include "reswindow/active_index.h"

#include <algorithm>
#include <array>
#include <utility>

namespace reswindow {

namespace {

struct Label {
  const char* dataType;
  const char* label;
};

// Searched in both directions, so a label must stay unique as well as a data type. The array size
// must match the rows: a shorter list would leave null pointers for the lookups to compare
// against.
constexpr std::array<Label, 10> kLabels{{
    {"vp", "Volume/Page"},
    {"topic+topics", "Topic"},
    {"page", "Page Number"},
    {"bible", "Bible"},
    {"bible+bhs", "Bible (BHS)"},
    {"topic+author", "Author"},
    {"dayofyear", "Day of Year"},
    {"ecf", "Early Church Fathers"},
    {"trigpg", "Concordia Triglotta"},
    {"trig", "Book of Concord"},
}};

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

std::string Attribute(const XmlDom::XmlElement& element, const char* name) {
  const XmlDom::XmlString value = element.GetAttribute(X(name));
  // A null value becomes an empty string, because building a std::string from a null pointer is
  // undefined.
  return value.c_str() != nullptr ? reinterpret_cast<const char*>(value.c_str()) : std::string();
}

}  // namespace

std::string ActiveIndexLabel(std::string_view dataType) {
  for (const Label& row : kLabels)
    if (dataType == row.dataType) return row.label;
  return {};
}

std::optional<std::string> ActiveIndexForLabel(std::string_view label) {
  for (const Label& row : kLabels)
    if (label == row.label) return std::string(row.dataType);
  return std::nullopt;
}

std::optional<std::string> ActiveIndex::populate(const XmlDom::XmlDocument& metadata, const TitleOf& titleOf) {
  if (metadata.IsNull()) return std::nullopt;
  const XmlDom::XmlNode root = metadata.SelectSingleNode(X("/qel-resource/metadata"));
  if (root.IsNull()) return std::nullopt;
  offered_.clear();
  declared_.clear();
  relations_.clear();
  menu_.clear();
  XmlDom::XmlNodeList types = root.SelectNodes(X("data-types/data-type"));
  for (unsigned i = 0; i < types.GetLength(); ++i) {
    const XmlDom::XmlElement type = types.GetItem(i);
    const std::string name = Attribute(type, "name");
    // For a name declared twice the last relation wins, while both entries stay in declared_ so
    // that positions still match the metadata.
    relations_[name] = Attribute(type, "relation");
    declared_.push_back(name);
  }
  std::optional<std::string> chosen;
  XmlDom::XmlNodeList active = root.SelectNodes(X("active-data-types/active-data-type"));
  for (unsigned i = 0; i < active.GetLength(); ++i) {
    const XmlDom::XmlElement type = active.GetItem(i);
    const std::string name = Attribute(type, "name");
    if (name.empty()) continue;
    const std::string title = titleOf ? titleOf(name) : std::string();
    if (title.empty()) continue;
    offered_.push_back(name);
    const auto at = std::find(declared_.begin(), declared_.end(), name);
    // An undeclared data type is tagged past the copies' base, as a
    // not-found index would be.
    const int tag = at != declared_.end() ? static_cast<int>(at - declared_.begin())
                                          : kActiveIndexCopyTag + static_cast<int>(menu_.size());
    // The tag is the declared position: the third declared type gets 2, while an undeclared one
    // added as the second menu item gets 9001.
    menu_.push_back({title, tag, false});
    // The first element is only a provisional choice. A later default replaces it, and with
    // several defaults the last wins; clearing the other marks keeps one item on.
    if (Attribute(type, "default") == "yes" || i == 0) {
      for (MenuEntry& item : menu_) item.on = false;
      menu_.back().on = true;
      chosen = name;
    }
  }
  return chosen;
}

bool ActiveIndex::setName(std::string name) {
  name_ = std::move(name);
  const auto relation = relations_.find(name_);
  // A name that was not declared, or whose relation is empty, does not want the combo box.
  useComboBox_ = relation != relations_.end() && !relation->second.empty();
  return useComboBox_;
}

bool ActiveIndex::declares(const std::string& name) const {
  return std::find(declared_.begin(), declared_.end(), name) != declared_.end();
}

void ActiveIndex::markTitle(const std::string& title) {
  for (MenuEntry& item : menu_) item.on = item.title == title;
}

std::string ActiveIndex::choose(int tag, const std::string& title) {
  markTitle(title);
  // Tag 1 names the second declared type directly. Tags from 9000 up hold no declared position, so
  // only the title can identify the type.
  if (tag >= 0 && tag < kActiveIndexCopyTag && static_cast<std::size_t>(tag) < declared_.size())
    return declared_[static_cast<std::size_t>(tag)];
  return ActiveIndexForLabel(title).value_or(std::string());
}

bool ActiveIndex::markLabelOf(const std::string& name) {
  const std::string label = ActiveIndexLabel(name);
  bool marked = false;
  for (MenuEntry& item : menu_) {
    // Every item is rewritten, so a name without a label clears all marks and the answer is false.
    item.on = !label.empty() && item.title == label;
    marked = marked || item.on;
  }
  return marked;
}

}  // namespace reswindow
