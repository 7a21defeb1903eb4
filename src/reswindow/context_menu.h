// The reading window's context menu as data: what a right click offers for
// the selection (history, Copy, the information window, the selected text
// and references each with its WordLink verb list, the word study, a search
// for the selection's references), and the milestones that search uses, with
// consecutive Bible verses merged into ranges. The controller gathers what
// the selection holds (ContextMenuInput); BuildContextMenu makes the items,
// each carrying its reference data for the window's menu actions
// (resource_view_menu_actions.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/wordlink_verbs.h"
#include "platform/ui/menu_model.h"
#include "reswindow/selection_references.h"

namespace reswindow {

// A Bible reference as its parts: "bible.1.2.3-1.2.5".
struct BibleReferenceParts {
  std::string name;
  std::int32_t book = 0;
  std::int32_t chapter = 0;
  std::int32_t verse = 0;
  std::int32_t endBook = 0;
  std::int32_t endChapter = 0;
  std::int32_t endVerse = 0;
  bool operator==(const BibleReferenceParts&) const = default;
};

// Split at "." and "-": the name, then up to six numbers, each read up to its
// first non-digit (missing or unreadable ones are 0).
BibleReferenceParts SplitBibleReference(std::string_view reference);
// The name, then the numbers above 0 in their places ("-" before the end).
std::string JoinBibleReference(const BibleReferenceParts& parts);
// Consecutive verses merged into runs, in selection order. A reference with
// a range end of its own is kept as it is and ends the run before it; a
// later single verse always starts a new run. References without chapter or
// verse are left out.
std::vector<std::string> MergeBibleReferences(const std::vector<std::string>& references);
// "page", "vnp", "volpg" and "vp".
bool IsPageDataType(std::string_view name);

// The verbs a verb list shows (frontend/wordlink_verbs.h).
using bridge::ChooseVerbs;
using bridge::ChosenVerbs;

// The text labels of a text reference's fields: " (Lemma, Root)"; "" when it
// has none of the labelled ones.
std::string FieldLabels(const std::vector<std::string>& fields);

// What the menu is made of.
struct ContextMenuInput {
  bool hasSelection = false;
  std::string selectedText;
  std::vector<SelectionReference> records;
  // The milestones rendered (renderReferences); empty: no reference search.
  std::string renderedMilestones;
  // A reference rendered in English in a style ("display"), as rich text.
  std::function<std::string(const std::string& reference, const std::string& style)> render;
  // Rich text as plain text.
  std::function<std::string(const std::string& rich)> plainText;
  // The English title of the data type a reference is of ("" when unknown).
  std::function<std::string(const std::string& reference)> dataTypeTitle;
  // WordLink's data type of a reference; none when it knows none.
  std::function<std::optional<bridge::WordLinkDataType>(const std::string& reference)> wordLinkType;
};

// Identifiers (accessible ids) of the fixed items.
inline constexpr const char* kContextMenuId = "contextMenu";

std::shared_ptr<platform::ui::Menu> BuildContextMenu(const ContextMenuInput& input);
// The verb-list submenu of a record; its items' identifiers start with
// `prefix` and ".".
std::shared_ptr<platform::ui::Menu> BuildVerbListMenu(const SelectionReference& record, const ContextMenuInput& input,
                                                      const std::string& prefix);

}  // namespace reswindow
