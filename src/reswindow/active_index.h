// The active index of a resource window: the data type by which its
// reference box shows and takes the current place. The resource's metadata
// declares its data types ("data-types/data-type", name and relation; a
// data type with a relation wants the combo box) and offers some of them in
// the active-index menu ("active-data-types/active-data-type", name and
// default). Items of the menu are tagged with the position of their data
// type in the declared list.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"
#include "reswindow/navigation/menu_entries.h"

namespace reswindow {

// Items copied into the toolbar's text-only submenu carry 9000 + position;
// so do items of data types the metadata does not declare.
inline constexpr int kActiveIndexCopyTag = 9000;

// The fixed labels of the menu: "bible" is "Bible", "page" "Page Number"
// ...; empty for a data type without one.
std::string ActiveIndexLabel(std::string_view dataType);
// The data type of a label; none for a label without one.
std::optional<std::string> ActiveIndexForLabel(std::string_view label);

class ActiveIndex {
 public:
  // The English title of a data type; empty when it has none.
  using TitleOf = std::function<std::string(const std::string& name)>;

  // Reads the metadata and builds the menu; nothing changes without a
  // "/qel-resource/metadata". Answers the data type to make active (the
  // offered one marked default, else the first offered); none when nothing
  // is offered.
  std::optional<std::string> populate(const XmlDom::XmlDocument& metadata, const TitleOf& titleOf);

  const std::string& name() const { return name_; }
  // The name becomes active; answers whether it wants the combo box.
  bool setName(std::string name);
  bool usesComboBox() const { return useComboBox_; }
  bool declares(const std::string& name) const;
  const std::vector<std::string>& declared() const { return declared_; }
  const std::vector<std::string>& offered() const { return offered_; }
  const MenuEntries& menu() const { return menu_; }

  // The user chose an item (tag, title): the items with that title are
  // marked; answers the data type it names (empty when none).
  std::string choose(int tag, const std::string& title);
  // Marks the items titled with the fixed label of the name (none when it
  // has no label); answers whether one was marked.
  bool markLabelOf(const std::string& name);

 private:
  void markTitle(const std::string& title);

  std::string name_;
  bool useComboBox_ = false;
  std::vector<std::string> declared_;
  std::map<std::string, std::string> relations_;
  std::vector<std::string> offered_;
  MenuEntries menu_;
};

}  // namespace reswindow
