/*
 * Builds a resource view's context menu from a plain input struct, and splits, joins and merges
 * Bible references. The menu builder sorts the selection's records into texts, references and word
 * studies, and gives each group to a helper that adds either one entry or a numbered submenu.
 * Texts and references lead to a verb list; word studies are commands themselves. Each command for
 * a record carries its own data, so the finished menu does not point into the input. Rendering and
 * lookups are optional callbacks, and a missing one yields empty text or fewer entries.
 */
#include "reswindow/context_menu.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/datatypes/data_type_names.h"
#include "frontend/context_menu_item.h"
#include "reswindow/resource_view_menu_actions.h"

namespace reswindow {
namespace {

using platform::ui::Menu;
using platform::ui::MenuEntry;
using shell::VContextMenuItem;

// Reads digits up to the first other character: "12b" gives 12, while "b" and an empty text give
// 0.
std::int32_t LeadingNumber(std::string_view text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // The limit is tested after every digit, so the 64-bit value stays below about 21.5 billion
    // and can't overflow however long the text is.
    value = value * 10 + (c - '0');
    // Beyond a 32-bit number no Bible goes; such a component stays at the top.
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<std::int32_t>(value);
}

MenuEntry Holder(std::string identifier, std::string title, std::shared_ptr<Menu> submenu) {
  return MenuEntry::holder(std::move(identifier), std::move(title), std::move(submenu));
}

// Literal identifiers select this overload and computed std::string ones the next. The data is
// held by value in a std::any, so a handler must ask for the exact type stored: the record for
// searches and word studies, a string for the settings.
MenuEntry Item(const char* identifier, std::string title, const char* action, std::any data = {},
               std::string key = {}) {
  VContextMenuItem item(std::move(title), std::string(action), std::move(key));
  item.setRefData(std::move(data));
  return item.menuEntry(identifier);
}

MenuEntry Item(std::string identifier, std::string title, const char* action, std::any data) {
  VContextMenuItem item(std::move(title), std::string(action));
  item.setRefData(std::move(data));
  return item.menuEntry(std::move(identifier));
}

// Without a renderer, or for an empty reference, the result is empty and the caller's title keeps
// only its fixed part.
std::string Render(const ContextMenuInput& input, const std::string& reference) {
  return input.render && !reference.empty() ? input.render(reference, "display") : std::string();
}

std::string RenderPlain(const ContextMenuInput& input, const std::string& reference) {
  const std::string rich = Render(input, reference);
  // Without a converter the rendered text is used as it is.
  return input.plainText ? input.plainText(rich) : rich;
}

std::string WithHomograph(const ContextMenuInput& input, std::string title, const SelectionReference& record) {
  if (record.homograph) title += " " + Render(input, *record.homograph);
  return title;
}

// One record gets its verb list directly under the top entry, titled with the selected text.
// Several get a submenu in between, each titled with its own rendering and field labels, since the
// selected text would not tell them apart.
void AddTextList(Menu& menu, const std::vector<const SelectionReference*>& list, const ContextMenuInput& input) {
  if (list.empty()) return;
  if (list.size() == 1) {
    menu.entries.push_back(Holder("selectedText", "Selected Text: \"" + input.selectedText + "\"",
                                  BuildVerbListMenu(*list.front(), input, "selectedText")));
    return;
  }
  auto submenu = Menu::make("textRefListMenu", "textRefListMenu", {});
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Identifiers count from 1, and the id is also the prefix for the verb list below it. The
    // second text's search is thus "selectedText.2.search", distinct from the first one's.
    const std::string id = "selectedText." + std::to_string(i + 1);
    submenu->entries.push_back(Holder(id, RenderPlain(input, list[i]->ref) + FieldLabels(list[i]->fields),
                                      BuildVerbListMenu(*list[i], input, id)));
  }
  menu.entries.push_back(Holder("selectedText", "Selected Text", submenu));
}

// Has the shape of AddTextList, but titles use the rendering without the plain text step. The
// group's identifier is the plural "selectedReferences", while its members are
// "selectedReference.1" and so on.
void AddReferenceList(Menu& menu, const std::vector<const SelectionReference*>& list, const ContextMenuInput& input) {
  if (list.empty()) return;
  if (list.size() == 1) {
    menu.entries.push_back(Holder("selectedReference",
                                  "Selected Reference: \"" + Render(input, list.front()->ref) + "\"",
                                  BuildVerbListMenu(*list.front(), input, "selectedReference")));
    return;
  }
  auto submenu = Menu::make("refListMenu", "refListMenu", {});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string id = "selectedReference." + std::to_string(i + 1);
    submenu->entries.push_back(Holder(id, Render(input, list[i]->ref), BuildVerbListMenu(*list[i], input, id)));
  }
  menu.entries.push_back(Holder("selectedReferences", "Selected References", submenu));
}

// Unlike the two lists above, the entries here are commands that carry the record, with no verb
// list under them.
void AddWordStudyList(Menu& menu, const std::vector<const SelectionReference*>& list, const ContextMenuInput& input) {
  if (list.empty()) return;
  if (list.size() == 1) {
    const SelectionReference& record = *list.front();
    menu.entries.push_back(Item("bibleWordStudy",
                                WithHomograph(input, "Bible Word Study: " + RenderPlain(input, record.ref), record),
                                context_actions::kWordStudy, record));
    return;
  }
  auto submenu = Menu::make("studyRefListMenu", "studyRefListMenu", {});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SelectionReference& record = *list[i];
    submenu->entries.push_back(Item("bibleWordStudy." + std::to_string(i + 1),
                                    WithHomograph(input, "For: " + RenderPlain(input, record.ref), record),
                                    context_actions::kWordStudy, record));
  }
  menu.entries.push_back(Holder("bibleWordStudy", "Bible Word Study", submenu));
}

}  // namespace

// Fills the numbers strictly by position. "bible.43.3.16-43.3.18" gives book 43, chapter 3, verse
// 16, then 43, 3 and 18 for the end. The end fields are reached only after three starting numbers;
// components that are absent keep their defaults.
BibleReferenceParts SplitBibleReference(std::string_view reference) {
  BibleReferenceParts parts;
  std::array<std::int32_t*, 6> numbers{&parts.book,    &parts.chapter,    &parts.verse,
                                       &parts.endBook, &parts.endChapter, &parts.endVerse};
  std::size_t at = reference.find('.');
  // With no "." the position is npos, so the whole text becomes the name and the loop stops at
  // once.
  parts.name = std::string(reference.substr(0, at));
  // The range's "-" separates components as "." does.
  for (std::int32_t* number : numbers) {
    if (at == std::string_view::npos) break;
    const std::string_view rest = reference.substr(at + 1);
    *number = LeadingNumber(rest);
    const std::size_t next = rest.find_first_of(".-");
    // The offset found is relative to rest, which starts one past the last separator. In "b.12.3"
    // the first separator is at 1 and the next at 2 within "12.3", so it lies at 1 + 1 + 2 = 4.
    at = next == std::string_view::npos ? next : at + 1 + next;
  }
  return parts;
}

// Numbers of 0 or less are left out, so a chapter comes back as "bible.1.2". Without a book only
// the name remains, and the end is written only when it has a book.
std::string JoinBibleReference(const BibleReferenceParts& parts) {
  std::string text = parts.name;
  if (parts.book <= 0) return text;
  text += "." + std::to_string(parts.book);
  if (parts.chapter > 0) text += "." + std::to_string(parts.chapter);
  if (parts.verse > 0) text += "." + std::to_string(parts.verse);
  if (parts.endBook > 0) {
    text += "-" + std::to_string(parts.endBook);
    if (parts.endChapter > 0) text += "." + std::to_string(parts.endChapter);
    if (parts.endVerse > 0) text += "." + std::to_string(parts.endVerse);
  }
  return text;
}

// Joins neighbouring verses in the order given, without sorting. "b.1.1.31", "b.1.2.1" and
// "b.1.2.2" become "b.1.1.31-1.2.2". A repeated verse does not follow itself, so it starts a new
// run and appears twice.
std::vector<std::string> MergeBibleReferences(const std::vector<std::string>& references) {
  std::vector<std::string> merged;
  std::optional<BibleReferenceParts> run;
  // Closes the open run, if there is one; calling it with none is harmless, so callers need not
  // check.
  auto emit = [&] {
    if (run) merged.push_back(JoinBibleReference(*run));
    run.reset();
  };
  for (const std::string& reference : references) {
    const BibleReferenceParts place = SplitBibleReference(reference);
    if (place.endBook > 0) {
      // The open run is written out first to keep the output in input order. The range itself is
      // passed on alone: later verses don't extend it.
      emit();
      merged.push_back(JoinBibleReference(place));
      continue;
    }
    // A reference to a whole book or chapter adds nothing to the output, and it does not close the
    // open run either.
    if (place.chapter == 0 || place.verse == 0) continue;
    if (run) {
      // A run of one verse has no end yet, so its start serves as the last verse; once extended,
      // the end does.
      const bool extended = run->endBook > 0;
      const std::int32_t book = extended ? run->endBook : run->book;
      const std::int32_t chapter = extended ? run->endChapter : run->chapter;
      const std::int32_t verse = extended ? run->endVerse : run->verse;
      // The next place is either the following verse of the same chapter or verse 1 of the next
      // chapter. Chapter lengths are not consulted, and a run does not cross into another book.
      const bool follows = place.book == book && ((place.chapter == chapter && place.verse == verse + 1) ||
                                                  (place.chapter == chapter + 1 && place.verse == 1));
      if (follows) {
        // Only the end moves; the start and the name stay those of the run's first verse.
        run->endBook = place.book;
        run->endChapter = place.chapter;
        run->endVerse = place.verse;
        continue;
      }
    }
    emit();
    run = place;
  }
  // The last run has no successor to close it, so it is written here.
  emit();
  return merged;
}

bool IsPageDataType(std::string_view name) {
  return name == "page" || name == "vnp" || name == "volpg" || name == "vp";
}

// Labels come in the order of the fields, not of the table, and unknown fields are skipped:
// "gloss", "x", "lemma" gives " (Gloss, Lemma)". The leading space lets callers append the result
// directly, and with no known field nothing is added.
std::string FieldLabels(const std::vector<std::string>& fields) {
  static constexpr std::pair<const char*, const char*> kLabels[] = {{"lemma", "Lemma"}, {"form", "Manuscript"},
                                                                    {"gloss", "Gloss"}, {"qere", "Qere"},
                                                                    {"ketiv", "Ketiv"}, {"root", "Root"}};
  std::string labels;
  for (const std::string& field : fields) {
    for (const auto& [name, label] : kLabels) {
      if (field != name) continue;
      if (!labels.empty()) labels += ", ";
      labels += label;
    }
  }
  return labels.empty() ? std::string() : " (" + labels + ")";
}

std::shared_ptr<Menu> BuildVerbListMenu(const SelectionReference& record, const ContextMenuInput& input,
                                        const std::string& prefix) {
  auto menu = Menu::make(prefix + "Menu", "Verb List", {});
  const std::string title = input.dataTypeTitle ? input.dataTypeTitle(record.ref) : std::string();
  const std::optional<bridge::WordLinkDataType> type =
      input.wordLinkType ? input.wordLinkType(record.ref) : std::nullopt;
  // A type whose two verb lists are both empty is treated like no type at all: only the four
  // search entries appear.
  const bool hasVerbs = type && (!type->userPromotedVerbs.empty() || !type->defaultVerbs.empty());
  auto id = [&prefix](const char* name) { return prefix + "." + name; };
  std::vector<MenuEntry>& entries = menu->entries;
  if (hasVerbs) {
    // This command carries the data type's title, not the record as its neighbours do.
    entries.push_back(Item(id("options"), "WordLink Options for " + title + "...", context_actions::kSettings, title));
    entries.push_back(MenuEntry::separatorEntry());
    entries.push_back(Item(id("wordLink"), "Execute WordLink", context_actions::kWordLink, record));
  }
  entries.push_back(
      Item(id("speedSearchResource"), "Speed Search This Resource", context_actions::kSpeedSearch, record));
  entries.push_back(
      Item(id("speedSearchOpen"), "Speed Search All Open Resources", context_actions::kSearchAllOpen, record));
  entries.push_back(Item(id("speedSearchAll"), "Speed Search All Resources", context_actions::kSearchAll, record));
  entries.push_back(Item(id("search"), "Search...", context_actions::kSearch, record));
  // Also guards the dereference of type below, since hasVerbs is true only when a type was found.
  if (!hasVerbs) return menu;
  entries.push_back(MenuEntry::separatorEntry());
  const ChosenVerbs verbs = ChooseVerbs(*type);
  auto addVerb = [&](const bridge::WordLinkVerb& verb) {
    entries.push_back(
        Item(prefix + ".verb." + verb.name, verb.title, context_actions::kVerb, VerbCommand(record, verb)));
  };
  for (const bridge::WordLinkVerb& verb : verbs.generic) addVerb(verb);
  // The separator needs verbs on both sides; with one group empty it would double the line above
  // or end the menu.
  if (!verbs.generic.empty() && !verbs.resource.empty()) entries.push_back(MenuEntry::separatorEntry());
  for (const bridge::WordLinkVerb& verb : verbs.resource) addVerb(verb);
  return menu;
}

std::shared_ptr<Menu> BuildContextMenu(const ContextMenuInput& input) {
  auto menu = Menu::make(kContextMenuId, "", {});
  // The helpers below append to this same vector through the menu, so the order of the calls is
  // the order on screen.
  std::vector<MenuEntry>& entries = menu->entries;
  MenuEntry back = Item("back", "Back", "performBack:");
  back.tag = -1;
  MenuEntry forward = Item("forward", "Forward", "performForward:");
  forward.tag = -1;
  entries.push_back(std::move(back));
  entries.push_back(std::move(forward));
  if (input.hasSelection) {
    entries.push_back(MenuEntry::separatorEntry());
    entries.push_back(Item("copy", "Copy", "copy:", {}, "c"));
  }
  entries.push_back(MenuEntry::separatorEntry());
  entries.push_back(Item("displayInformation", "Display Information", context_actions::kInformation));
  if (input.hasSelection) {
    entries.push_back(MenuEntry::separatorEntry());
    // These lists point into input.records and serve only while the menu is built; the entries
    // take copies.
    std::vector<const SelectionReference*> texts;
    std::vector<const SelectionReference*> references;
    std::vector<const SelectionReference*> studies;
    for (const SelectionReference& record : input.records) {
      // A text record with a "lemma" field goes into the word studies, and also into the texts
      // unless it is marked wordStudyOnly, so one record can give two entries.
      if (record.text) {
        if (!record.wordStudyOnly) texts.push_back(&record);
        if (std::find(record.fields.begin(), record.fields.end(), "lemma") != record.fields.end())
          studies.push_back(&record);
      } else if (record.ref.rfind("wn.", 0) != 0) {
        // Searching backwards from position 0 tests the prefix only, so references that begin with
        // "wn." get no entry.
        references.push_back(&record);
      }
    }
    AddTextList(*menu, texts, input);
    AddReferenceList(*menu, references, input);
    AddWordStudyList(*menu, studies, input);
  }
  // Offered with or without a selection, since it rests on the milestones alone.
  if (!input.renderedMilestones.empty()) {
    entries.push_back(Item("referenceSearch", "Search for References to " + input.renderedMilestones,
                           context_actions::kReferenceSearch));
  }
  return menu;
}

}  // namespace reswindow
