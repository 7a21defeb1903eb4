// The reading window's context menu as data: milestones (split, join and the
// merging of consecutive verses), the verb lists WordLink's orders make, and
// the menu's items for the records of a selection, compared as rendered item
// trees over a fake WordLink handler and fake renderings.
#include "platform/ui/context_menu.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reswindow/context_menu.h"
#include "reswindow/resource_view_menu_actions.h"

namespace context_menu_test {
namespace {

using bridge::WordLinkDataType;
using bridge::WordLinkVerb;
using reswindow::ContextMenuInput;
using reswindow::SelectionReference;

// In the rendered tree each submenu level is indented by two spaces and a separator is a single
// "-". The menu is not validated here, so Back and Forward appear without "(disabled)".
std::string Tree(const ContextMenuInput& input) {
  return platform::ui::ContextMenu::describe(*reswindow::BuildContextMenu(input));
}

// Without a resource the verb belongs to the generic group, with one to the resource group. The
// title differs from the name, so a tree shows which of the two the menu displays.
WordLinkVerb Verb(const std::string& name, std::optional<std::string> resource = std::nullopt, bool enabled = true) {
  return WordLinkVerb{name, "Title " + name, std::move(resource), enabled};
}

std::vector<std::string> Names(const std::vector<WordLinkVerb>& verbs) {
  std::vector<std::string> names;
  for (const WordLinkVerb& verb : verbs) names.push_back(verb.name);
  return names;
}

// Renderings "<style>:<reference>", data type titles by name, WordLink's
// types by name: what the menu shows comes through these only.
struct FakeSources {
  // Titles and types are looked up separately, by the part of a reference before its first dot.
  // types starts empty, so a submenu has no WordLink items until a test adds a type.
  std::map<std::string, std::string> titles{{"strongs+g", "Strong's Greek"}, {"bible", "Bible"}};
  std::map<std::string, WordLinkDataType> types;

  // The lambdas for titles and types capture this, so the FakeSources object must live as long as
  // the input is used.
  ContextMenuInput Input(bool selection, std::vector<SelectionReference> records) const {
    ContextMenuInput input;
    input.hasSelection = selection;
    // The text is set even when selection is false, so a menu without Copy shows that hasSelection
    // decides and not the text.
    input.selectedText = "loved";
    input.records = std::move(records);
    // Style and "plain" prefixes stay visible in the result: "plain display:text.loved" tells that
    // the reference was rendered in the "display" style and then reduced to plain text.
    input.render = [](const std::string& reference, const std::string& style) { return style + ":" + reference; };
    input.plainText = [](const std::string& rich) { return "plain " + rich; };
    input.dataTypeTitle = [this](const std::string& reference) {
      // "strongs+g.25" is cut at its dot to "strongs+g". A reference without a dot is looked up
      // whole, since substr then runs to the end.
      const auto found = titles.find(reference.substr(0, reference.find('.')));
      return found != titles.end() ? found->second : std::string();
    };
    input.wordLinkType = [this](const std::string& reference) -> std::optional<WordLinkDataType> {
      const auto found = types.find(reference.substr(0, reference.find('.')));
      if (found == types.end()) return std::nullopt;
      return found->second;
    };
    return input;
  }
};

SelectionReference Ref(const std::string& ref) {
  SelectionReference record;
  record.ref = ref;
  return record;
}

TEST(BibleMilestones, SplitAndJoinKeepTheirParts) {
  // The six numbers are book, chapter and verse of the start, then of the end; 0 stands for a part
  // that is not there. joined differs from text where splitting or joining drops something.
  const struct {
    const char* text;
    reswindow::BibleReferenceParts parts;
    const char* joined;
  } cases[] = {
      {"bible.1.2.3-1.2.5", {"bible", 1, 2, 3, 1, 2, 5}, "bible.1.2.3-1.2.5"},
      {"bible.64.3.16", {"bible", 64, 3, 16, 0, 0, 0}, "bible.64.3.16"},
      {"bible+kjv.19.23", {"bible+kjv", 19, 23, 0, 0, 0, 0}, "bible+kjv.19.23"},
      // A component is read up to its first non-digit.
      {"bible.1.2x.3", {"bible", 1, 2, 3, 0, 0, 0}, "bible.1.2.3"},
      {"bible", {"bible", 0, 0, 0, 0, 0, 0}, "bible"},
      // Without a book nothing else is written.
      {"bible.0.2.3", {"bible", 0, 2, 3, 0, 0, 0}, "bible"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.parts, reswindow::SplitBibleReference(c.text));
    // Joins the expected parts and not the result of the split, so a failure in one function does
    // not show up as a failure in the other.
    EXPECT_EQ(c.joined, reswindow::JoinBibleReference(c.parts));
  }
}

TEST(BibleMilestones, ConsecutiveVersesMergeIntoRuns) {
  // A run grows while each verse follows the last in the same book, and it is written as a range
  // once it has two verses. References without a verse are left out, so "bible.1" and "bible.1.1"
  // vanish in the last but one case.
  const struct {
    const char* name;
    std::vector<std::string> in;
    std::vector<std::string> out;
  } cases[] = {
      {"1:1-1:3 and 1:5",
       {"bible.1.1.1", "bible.1.1.2", "bible.1.1.3", "bible.1.1.5"},
       {"bible.1.1.1-1.1.3", "bible.1.1.5"}},
      // A chapter's first verse continues a run ending anywhere in the
      // chapter before.
      {"into the next chapter", {"bible.1.2.24", "bible.1.2.25", "bible.1.3.1"}, {"bible.1.2.24-1.3.1"}},
      {"a single verse of chapter 2", {"bible.1.2.7", "bible.1.3.1", "bible.1.3.2"}, {"bible.1.2.7-1.3.2"}},
      {"not verse 2 of the next chapter", {"bible.1.2.7", "bible.1.3.2"}, {"bible.1.2.7", "bible.1.3.2"}},
      {"other book", {"bible.1.50.26", "bible.2.1.1"}, {"bible.1.50.26", "bible.2.1.1"}},
      // A range already made is kept, ends the run before it, and a later
      // verse starts afresh even where it would continue it.
      {"a range in between",
       {"bible.1.1.1", "bible.1.1.2-1.1.4", "bible.1.1.5"},
       {"bible.1.1.1", "bible.1.1.2-1.1.4", "bible.1.1.5"}},
      {"no chapter or verse", {"bible.1", "bible.1.1", "bible.1.1.1", "bible.1.1.2"}, {"bible.1.1.1-1.1.2"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.out, reswindow::MergeBibleReferences(c.in));
  }
}

TEST(VerbLists, TheUsersOrderFirstThenEnabledDefaultsEightEach) {
  WordLinkDataType twelve;
  // Twelve enabled verbs without a resource all compete for the generic group, which stops at
  // eight: "u9" to "u12" are dropped and do not move to the other group.
  for (int i = 1; i <= 12; ++i) twelve.userPromotedVerbs.push_back(Verb("u" + std::to_string(i)));
  WordLinkDataType mixed;
  // The user's verbs come first: "open" goes to the resource group and "study" to the generic one
  // although it is disabled. Of the defaults, "copy" and "web" are added, the second "study" and
  // "open" are skipped as repeats, and "off" and "hidden" as disabled.
  mixed.userPromotedVerbs = {Verb("open", "KJV"), Verb("study", std::nullopt, false)};
  mixed.defaultVerbs = {Verb("study"),      Verb("off", std::nullopt, false), Verb("copy"), Verb("open", "KJV"),
                        Verb("web", "WEB"), Verb("hidden", "X", false)};
  const struct {
    const char* name;
    WordLinkDataType type;
    std::vector<std::string> generic;
    std::vector<std::string> resource;
  } cases[] = {
      {"twelve promoted", twelve, {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8"}, {}},
      // A disabled verb the user promoted shows; a disabled default does
      // not; each name once.
      {"both orders", mixed, {"study", "copy"}, {"open", "web"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const reswindow::ChosenVerbs chosen = reswindow::ChooseVerbs(c.type);
    EXPECT_EQ(c.generic, Names(chosen.generic));
    EXPECT_EQ(c.resource, Names(chosen.resource));
  }
}

TEST(ContextMenuItems, WithoutASelectionOnlyHistoryAndInformation) {
  FakeSources sources;
  EXPECT_EQ("Back\nForward\n-\nDisplay Information\n", Tree(sources.Input(false, {})));
}

TEST(ContextMenuItems, ASelectedStrongsNumberOffersItsVerbList) {
  FakeSources sources;
  WordLinkDataType greek;
  // "lexicon" stands in both orders and must show once. It comes after "define" although the user
  // promoted it, because the generic group is placed before the resource group.
  greek.userPromotedVerbs = {Verb("lexicon", "strongs-greek")};
  greek.defaultVerbs = {Verb("define"), Verb("lexicon", "strongs-greek")};
  sources.types["strongs+g"] = greek;
  ContextMenuInput input = sources.Input(true, {Ref("strongs+g.25")});
  // These rendered milestones give the last item, the search for references. The tests that leave
  // them unset expect no such item.
  input.renderedMilestones = "John 3:16";
  EXPECT_EQ(
      "Back\nForward\n-\nCopy\n-\nDisplay Information\n-\n"
      "Selected Reference: \"display:strongs+g.25\"\n"
      "  WordLink Options for Strong's Greek...\n  -\n  Execute WordLink\n"
      "  Speed Search This Resource\n  Speed Search All Open Resources\n  Speed Search All Resources\n  Search...\n"
      "  -\n  Title define\n  -\n  Title lexicon\n"
      "Search for References to John 3:16\n",
      Tree(input));
}

TEST(ContextMenuItems, TextReferencesListsAndWordStudies) {
  FakeSources sources;
  // A text record gives a Bible Word Study item when its fields include "lemma". The field "jesus"
  // is left out of the label, which reads "(Lemma, Gloss)", and the homograph is rendered after
  // the reference in the word study's title.
  SelectionReference text = Ref("text+el.agapao");
  text.text = true;
  text.fields = {"lemma", "gloss", "jesus"};
  text.homograph = "h.2";
  // No fields, so it is listed as selected text but gets no word study.
  SelectionReference plain = Ref("text.loved");
  plain.text = true;
  // The opposite case: wordStudyOnly keeps it out of the selected texts, and it appears under the
  // word studies alone.
  SelectionReference studyOnly = Ref("text+el.phileo");
  studyOnly.text = true;
  studyOnly.wordStudyOnly = true;
  studyOnly.fields = {"lemma"};
  // A single record puts its search items directly below the heading. Several get one submenu each
  // under a plural heading, in the order given, while "wn.3" is dropped from the list.
  const struct {
    const char* name;
    std::vector<SelectionReference> records;
    std::string tree;
  } cases[] = {
      {"one text, its lemma studied",
       {text},
       "Selected Text: \"loved\"\n  Speed Search This Resource\n  Speed Search All Open Resources\n"
       "  Speed Search All Resources\n  Search...\n"
       "Bible Word Study: plain display:text+el.agapao display:h.2\n"},
      {"several texts and studies, word numbers left out",
       {text, plain, studyOnly, Ref("wn.3"), Ref("bible.64.3.16"), Ref("strongs+g.25")},
       "Selected Text\n"
       "  plain display:text+el.agapao (Lemma, Gloss)\n    Speed Search This Resource\n"
       "    Speed Search All Open Resources\n    Speed Search All Resources\n    Search...\n"
       "  plain display:text.loved\n    Speed Search This Resource\n"
       "    Speed Search All Open Resources\n    Speed Search All Resources\n    Search...\n"
       "Selected References\n"
       "  display:bible.64.3.16\n    Speed Search This Resource\n"
       "    Speed Search All Open Resources\n    Speed Search All Resources\n    Search...\n"
       "  display:strongs+g.25\n    Speed Search This Resource\n"
       "    Speed Search All Open Resources\n    Speed Search All Resources\n    Search...\n"
       "Bible Word Study\n  For: plain display:text+el.agapao display:h.2\n"
       "  For: plain display:text+el.phileo\n"},
      // A record without "ref" renders empty and still gives its item.
      {"no ref",
       {SelectionReference{}},
       "Selected Reference: \"\"\n  Speed Search This Resource\n"
       "  Speed Search All Open Resources\n  Speed Search All Resources\n"
       "  Search...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first part is the same for every case because it depends on the selection, not on the
    // records.
    EXPECT_EQ("Back\nForward\n-\nCopy\n-\nDisplay Information\n-\n" + c.tree, Tree(sources.Input(true, c.records)));
  }
}

// An unknown data type has no title: the options item says so with nothing.
TEST(ContextMenuItems, AnUnknownDataTypeGivesAnEmptyTitle) {
  FakeSources sources;
  WordLinkDataType odd;
  odd.defaultVerbs = {Verb("go")};
  // Known to WordLink but missing from titles, so the options item exists while its title lookup
  // gives an empty string.
  sources.types["odd"] = odd;
  const auto menu = reswindow::BuildContextMenu(sources.Input(true, {Ref("odd.1")}));
  const platform::ui::MenuEntry* holder = menu->entry("selectedReference");
  ASSERT_NE(nullptr, holder);
  ASSERT_NE(nullptr, holder->submenu);
  const platform::ui::MenuEntry* options = holder->submenu->entry("selectedReference.options");
  ASSERT_NE(nullptr, options);
  EXPECT_EQ("WordLink Options for ...", options->title);
  // The item carries the data type's title as a string. The cast throws if another type is stored,
  // so the stored type is checked along with the value.
  EXPECT_EQ("", std::any_cast<std::string>(options->refData));
}

// The items carry what their actions need: the record, and for a verb its
// command as the parameters render it.
TEST(ContextMenuItems, ItemsCarryTheirCommands) {
  FakeSources sources;
  WordLinkDataType greek;
  greek.defaultVerbs = {Verb("lexicon", "strongs-greek")};
  sources.types["strongs+g"] = greek;
  SelectionReference record = Ref("strongs+g.25");
  // The word number travels as the command's "override" value, here 7.
  record.wordNumber = "7";
  const auto menu = reswindow::BuildContextMenu(sources.Input(true, {record}));
  // A reference into the submenu, valid as long as menu is kept.
  platform::ui::Menu& verbs = *menu->entry("selectedReference")->submenu;
  const platform::ui::MenuEntry* wordLink = verbs.entry("selectedReference.wordLink");
  ASSERT_NE(nullptr, wordLink);
  EXPECT_EQ(reswindow::context_actions::kWordLink, wordLink->action);
  EXPECT_EQ(record, std::any_cast<SelectionReference>(wordLink->refData));
  // The plain WordLink command has an empty "res" and names no verb; the verb's command below has
  // no "res" and puts the verb before the override.
  EXPECT_EQ("wordlink|res=|ref=strongs+g.25|override=7", reswindow::WordLinkCommand(record).render());
  const platform::ui::MenuEntry* verb = verbs.entry("selectedReference.verb.lexicon");
  ASSERT_NE(nullptr, verb);
  EXPECT_EQ("wordlink|ref=strongs+g.25|verb=lexicon|override=7",
            std::any_cast<shell::VVestamarParameters>(verb->refData).render());
  // Without a word number the two commands differ: the plain one drops "override" altogether, the
  // verb's keeps it with an empty value.
  record.wordNumber.reset();
  EXPECT_EQ("wordlink|res=|ref=strongs+g.25", reswindow::WordLinkCommand(record).render());
  EXPECT_EQ("wordlink|ref=strongs+g.25|verb=lexicon|override=",
            reswindow::VerbCommand(record, Verb("lexicon", "strongs-greek")).render());
}

}  // namespace
}  // namespace context_menu_test
