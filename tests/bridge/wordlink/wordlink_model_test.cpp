// The WordLink model over a small definition library: which data types it
// files, the verbs of the verb file, the default order, resources and their
// duplicates, the user's order and disabled verbs in the user defaults, the
// display options, and indexes outside their lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_data_types.h"
#include "bridge/wordlink/wordlink_fixture.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace vestamar::test {
namespace {

using bridge::VWordLinkDataType;
using bridge::VWordLinkDataTypes;
using bridge::VWordLinkVerb;
using bridge::WordLinkDataTypeRef;
using bridge::WordLinkVerbRef;
using platform::PropertyArray;
using platform::PropertyDictionary;
using platform::PropertyValue;

// Holds the map in a local for the whole loop, so the snapshot stays alive even if the model puts
// a new map in its place meanwhile. The tests compare the result with a list in alphabetical
// order, so they also rely on the order in which the map is walked.
std::vector<std::string> Keys(const VWordLinkDataTypes& model) {
  std::vector<std::string> keys;
  const auto map = model.dataTypeMap();
  for (const auto& [name, dataType] : *map) keys.push_back(name);
  return keys;
}

// The WordLink lines of the log.
std::vector<std::string> WordLinkLines(const CapturedLog& log) {
  std::vector<std::string> lines;
  for (std::string& line : logLines(log)) {
    // The spaces and the colon are part of the match, so only lines such as "ERROR WordLink: ..."
    // count. Lines of other parts of the program drop out, which lets the tests compare the whole
    // result, or its size, with what they expect.
    if (line.find(" WordLink: ") != std::string::npos) lines.push_back(std::move(line));
  }
  return lines;
}

// A missing entry comes back as the single name "<no entry>", so it can't be mistaken for an entry
// that is there but holds an empty list. DisabledVerbsAreStoredButOnlyResourceVerbsComeBack needs
// that difference after enableAllDefaultVerbs.
std::vector<std::string> StoredNames(platform::UserDefaults& defaults, const char* key, const std::string& dataType) {
  return bridge::StoredVerbNames(defaults, key, dataType).value_or(std::vector<std::string>{"<no entry>"});
}

TEST(WordLinkModel, FilesOneDataTypePerUsableName) {
  WordLinkLibrary library;
  const auto model = library.build();
  // bible+kjv files under bible; strongs' subtypes stand on their own.
  EXPECT_EQ(Keys(*model), (std::vector<std::string>{"bible", "gone", "linked", "strongs", "strongs+g", "strongs+h"}));
  const struct {
    const char* reference;
    const char* filedUnder;  // null: no data type
  } cases[] = {
      {"bible.43.3.16", "bible"},
      {"bible+kjv.43.3.16", "bible"},
      {"strongs+g.25", "strongs+g"},
      {"strongs+h.430", "strongs+h"},
      {"strongs.1", "strongs"},
      {"nosuch.1", nullptr},
      {"", nullptr},
  };
  // An unknown name and an empty reference both give null, not an empty data type. The ASSERT_NE
  // in the other branch ends the whole test rather than one row, since the next line reads through
  // the pointer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    const WordLinkDataTypeRef dataType = model->dataTypeForReference(c.reference);
    if (c.filedUnder == nullptr) {
      EXPECT_EQ(dataType, nullptr);
    } else {
      ASSERT_NE(dataType, nullptr);
      EXPECT_EQ(dataType->name(), c.filedUnder);
    }
  }
  EXPECT_EQ(model->dataTypeForReference("strongs+g.1")->title(), "Strong's Greek");
  std::vector<std::string> sorted;
  for (const auto& dataType : model->sortedDataTypes()) sorted.push_back(dataType->sortTitle());
  // The comparison ignores case and is a strict less-than, so two equal titles side by side still
  // count as sorted. The list is printed on failure because is_sorted doesn't say where the order
  // breaks.
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  })) << testing::PrintToString(sorted);
}

TEST(WordLinkModel, ReadsTheVerbFileAndSkipsWhatItCannotUse) {
  WordLinkLibrary library;
  // The arguments are data type, name, priority, score, command and title element. Numbers are
  // read leniently: "12abc" gives 12, "x" gives 0, " 7" gives 7, and 99999999999 is held at
  // 2147483647. An empty score, as in N7, counts as missing instead of as 0. The file must be
  // written before build(), which reads it.
  library.writeVerbs(
      VerbEntry("bible", "Numbers", "12abc", "x", "command|name=A", "<title>Numbers</title>") +
      VerbEntry("bible", "Spaced", "-3", " 7", "command|name=B", "<title xml:space=\"preserve\">  two  </title>") +
      VerbEntry("bible", "Trimmed", "99999999999", "1", "command|name=C", "<title>\n  Trimmed \n</title>") +
      // The data type as written: not mapped to its usable name.
      VerbEntry("bible+kjv", "Kjv", "1", "1", "command|name=D", "<title>Kjv</title>") +
      VerbEntry("nosuch", "Dropped", "1", "1", "command|name=E", "<title>Dropped</title>") +
      // One item missing each time, then a blank title.
      VerbEntry(nullptr, "N1", "1", "1", "c", "<title>t</title>") +
      VerbEntry("bible", nullptr, "1", "1", "c", "<title>t</title>") +
      VerbEntry("bible", "N3", nullptr, "1", "c", "<title>t</title>") +
      VerbEntry("bible", "N4", "1", nullptr, "c", "<title>t</title>") +
      VerbEntry("bible", "N5", "1", "1", nullptr, "<title>t</title>") +
      VerbEntry("bible", "N6", "1", "1", "c", nullptr) + VerbEntry("bible", "N7", "1", "", "c", "<title>t</title>") +
      VerbEntry("bible", "N8", "1", "1", "c", "<title> \n </title>"));
  // Capturing starts before build(), because the warnings about unusable entries are logged while
  // the verb file is read.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const auto model = library.build();

  const auto bible = model->dataTypeForReference("bible.1");
  ASSERT_NE(bible, nullptr);
  struct Expected {
    const char* name;
    const char* title;
    int priority;
    int score;
  };
  // Titles lose the white space around them unless the element says xml:space="preserve":
  // "Trimmed" loses its line breaks, while "  two  " keeps two spaces on each side.
  const Expected expected[] = {
      {"Numbers", "Numbers", 12, 0}, {"Trimmed", "Trimmed", 2147483647, 1}, {"Spaced", "  two  ", -3, 7}};
  // Higher priorities come first, so the order is 2147483647, 12, -3 and not the order of the
  // entries in the file.
  EXPECT_EQ(Names(bible->defaultVerbOrder()), (std::vector<std::string>{"Trimmed", "Numbers", "Spaced"}));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const WordLinkVerbRef verb = bible->verbNamed(e.name);
    ASSERT_NE(verb, nullptr);
    EXPECT_EQ(verb->title(), e.title);
    EXPECT_EQ(verb->sortTitle(), e.title);
    EXPECT_EQ(verb->priority(), e.priority);
    EXPECT_EQ(verb->score(), e.score);
    EXPECT_FALSE(verb->resourceID());
    EXPECT_TRUE(verb->enabled());
    EXPECT_EQ(bible->verbForResourceID(e.name), nullptr) << "non-resource verbs are not in the map";
  }
  EXPECT_EQ(*bible->verbNamed("Numbers")->command(), "command|name=A");
  // An entry's data type name is used exactly as written, so this verb gets a data type of its
  // own, although a reference such as bible+kjv.43.3.16 is filed under bible. The count is
  // asserted first because at() throws for a missing key.
  ASSERT_EQ(model->dataTypeMap()->count("bible+kjv"), 1u);
  EXPECT_EQ(Names(model->dataTypeMap()->at("bible+kjv")->defaultVerbOrder()), std::vector<std::string>{"Kjv"});
  EXPECT_EQ(model->dataTypeMap()->count("nosuch"), 0u) << "a data type the manager lacks";
  const std::string missing =
      "WARNING WordLink: Missing some data in a Non-Resource Verb entry in DataTypeVerbs.xml. Ignoring.";
  // The eight lines belong to N1 to N8, counting the entry without a name as the second. The entry
  // for nosuch is complete, so it is dropped without a warning; a ninth line here would mean that
  // this had changed.
  EXPECT_EQ(WordLinkLines(log), std::vector<std::string>(8, missing));
}

TEST(WordLinkModel, AVerbFileThatCannotBeUsedLeavesTheManagersDataTypes) {
  const struct {
    const char* fault;
    // A plain function pointer is enough since none of the lambdas captures anything. Each one
    // damages the verb file that the library has set up, and does so before build() reads it.
    void (*make)(const std::filesystem::path& file);
    const char* line;
  } cases[] = {
      {"missing", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
       "ERROR WordLink: Unable to locate DataTypeVerbs.xml. Non-Resource Verbs will not be loaded."},
      {"a folder",
       [](const std::filesystem::path& file) {
         // A directory can't be created under a name that a regular file holds, so the file goes
         // first. The path then exists but can't be read as a file, which is why the row expects
         // "Unable to read" and not "Unable to locate".
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
       },
       "ERROR WordLink: Unable to read DataTypeVerbs.xml. Non-Resource Verbs will not be loaded."},
      {"not XML", [](const std::filesystem::path& file) { writeFile(file, "<qel-user-interface><data-type-verb"); },
       "ERROR WordLink: Unable to parse DataTypeVerbs.xml. Non-Resource Verbs will not be loaded."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    WordLinkLibrary library;
    c.make(library.verbFile());
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    const auto model = library.build();
    // The comparison is with the whole list, so each fault must log exactly one line. The build
    // still goes on: the same six data types are filed as with a good file, and each has no verbs.
    EXPECT_EQ(WordLinkLines(log), std::vector<std::string>{c.line});
    EXPECT_EQ(Keys(*model), (std::vector<std::string>{"bible", "gone", "linked", "strongs", "strongs+g", "strongs+h"}));
    const auto map = model->dataTypeMap();
    for (const auto& [name, dataType] : *map) EXPECT_EQ(dataType->verbCount(), 0u) << name;
  }
}

TEST(WordLinkModel, TheDefaultOrderIsByPriorityThenSortTitleWithoutRegardToCase) {
  WordLinkLibrary library;
  // The two verbs of the file have priority 0, below the resources rated 1 and up. They differ in
  // case on purpose: a comparison by bytes would put "Banana" before "apple".
  library.writeVerbs(VerbEntry("bible", "apple", "0", "1", "c", "<title>apple</title>") +
                     VerbEntry("bible", "Banana", "0", "1", "c", "<title>Banana</title>"));
  const auto model = library.build();
  // zeta is rated for bible+kjv and still lands in bible's list, ahead of the rest because of its
  // 90. The three rated 50 are ordered by title, with Alpha before ALPHA2, which a comparison by
  // bytes would turn round. "aardvark" comes after them all, since its title counts only among
  // equal priorities.
  model->addResourceInfo(
      {Resource("R:beta", "beta", {Rated("bible", 50)}), Resource("R:ALPHA2", "ALPHA2", {Rated("bible", 50)}),
       Resource("R:Alpha", "Alpha", {Rated("bible", 50)}), Resource("R:zeta", "zeta", {Rated("bible+kjv", 90)}),
       Resource("R:low", "aardvark", {Rated("bible", 1)})});
  EXPECT_EQ(Names(model->dataTypeForReference("bible.1")->defaultVerbOrder()),
            (std::vector<std::string>{"R:zeta", "R:Alpha", "R:ALPHA2", "R:beta", "R:low", "apple", "Banana"}));
  const auto zeta = model->dataTypeForReference("bible.1")->verbForResourceID("R:zeta");
  ASSERT_NE(zeta, nullptr);
  // A resource verb's priority is its rating times 100, here 90 * 100 = 9000.
  EXPECT_EQ(zeta->priority(), 9000);
  EXPECT_EQ(zeta->title(), "zeta");
}

TEST(WordLinkModel, AResourceKeepsOneVerbAndOnlyAHigherPriorityReplacesIt) {
  const struct {
    const char* name;
    // The ratings of the two records that share the resource ID R:X. With 50 and 50 the first verb
    // stays, as it does with 50 and 40; with 50 and 60 the second takes over.
    std::uint32_t first, second;
    bool oneCall;      // both records in one addResourceInfo
    const char* kept;  // title of the verb that stays
  } cases[] = {
      {"equal", 50, 50, false, "first"},          {"lower", 50, 40, false, "first"},
      {"higher", 50, 60, false, "second"},        {"equal, one call", 50, 50, true, "first"},
      {"lower, one call", 50, 40, true, "first"}, {"higher, one call", 50, 60, true, "second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WordLinkLibrary library;
    const auto model = library.build();
    const auto first = Resource("R:X", "first", {Rated("bible", c.first)});
    // The second record names bible+kjv, which files under bible, so it collides with the first
    // one only after the name is mapped. Its strongs+g rating has the last argument false and must
    // give no verb at all, whichever record wins.
    const auto second = Resource("R:X", "second", {Rated("bible+kjv", c.second), Rated("strongs+g", 10, false)});
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    // Both routes must end alike: a duplicate inside one call is judged by the same rule as one
    // that meets a verb from an earlier call.
    if (c.oneCall) {
      model->addResourceInfo({first, second});
    } else {
      model->addResourceInfo({first});
      model->addResourceInfo({second});
    }
    const auto bible = model->dataTypeForReference("bible.1");
    ASSERT_EQ(bible->verbCount(), 1u);
    EXPECT_EQ(bible->verbAtIndex(0)->title(), c.kept);
    // The lookup by resource ID and the ordered list must hold the same verb object. A replacement
    // made in only one of them would show here, even though the count is still 1.
    EXPECT_EQ(bible->verbForResourceID("R:X"), bible->verbAtIndex(0));
    EXPECT_EQ(model->dataTypeForReference("strongs+g.1")->verbCount(), 0u) << "not WordLink-able";
    // A replacement is silent. The notice appears only when the later record is the one ignored,
    // and it gives the mapped name bible instead of the bible+kjv of the record.
    const bool replaced = std::string(c.kept) == "second";
    EXPECT_EQ(WordLinkLines(log),
              replaced ? std::vector<std::string>{}
                       : std::vector<std::string>{
                             "NOTICE WordLink: Ignoring duplicate verb: (ResourceID=R:X; DataType=bible)"});
  }
}

TEST(WordLinkModel, ADataTypeNewToTheModelIsMadeForAResource) {
  WordLinkLibrary library;
  library.writeVerbs("");
  const auto model = library.build();
  // bible+kjv is not filed by the build (it files under bible), but a
  // resource of an unmapped name that the manager knows gets one.
  const auto before = model->dataTypeMap();
  // One record carries both ratings, so this also checks that the unknown nosuch is passed over
  // without losing the strongs+h verb that follows it.
  model->addResourceInfo({Resource("R:Y", "y", {Rated("nosuch", 50), Rated("strongs+h", 30)})});
  // Comparing pointers is sound here because `before` still owns the old map, so the new one can't
  // get the same address. A reader that holds the old map keeps a consistent view while resources
  // are added.
  EXPECT_NE(model->dataTypeMap(), before) << "the map is replaced, not changed in place";
  EXPECT_EQ(before->count("nosuch"), 0u);
  EXPECT_EQ(model->dataTypeMap()->count("nosuch"), 0u) << "the manager lacks it";
  EXPECT_EQ(Names(model->dataTypeForReference("strongs+h.1")->defaultVerbOrder()), std::vector<std::string>{"R:Y"});
}

// The user's order: the edits, what each writes, and the indexes outside.
class UserOrder : public testing::Test {
 protected:
  // The ratings 90, 80 and 70 and the file verb's priority 0 fix the default order as R:A, R:B,
  // R:C, SearchLibrary. The tests below use those places, 0 to 3, as default indexes. The data
  // type is fetched last, after addResourceInfo, which can put a new map in place.
  UserOrder() {
    library_.writeVerbs(VerbEntry("bible", "SearchLibrary", "0", "50", "command|name=SearchLibrary",
                                  "<title>Search My Library</title>"));
    model_ = library_.build();
    model_->addResourceInfo({Resource("R:A", "A", {Rated("bible", 90)}), Resource("R:B", "B", {Rated("bible", 80)}),
                             Resource("R:C", "C", {Rated("bible", 70)})});
    bible_ = model_->dataTypeForReference("bible.1");
  }
  std::vector<std::string> promoted() const { return Names(bible_->userPromotedVerbOrder()); }
  std::vector<std::string> stored(const char* key) { return StoredNames(library_.defaults(), key, "bible"); }

  // Members are destroyed in reverse order, so the data type and the model go before the library
  // whose defaults they write to. Keep library_ first.
  WordLinkLibrary library_;
  std::unique_ptr<VWordLinkDataTypes> model_;
  WordLinkDataTypeRef bible_;
};

TEST_F(UserOrder, EditsChangeThePromotedOrderAndWriteIt) {
  ASSERT_EQ(Names(bible_->defaultVerbOrder()), (std::vector<std::string>{"R:A", "R:B", "R:C", "SearchLibrary"}));
  // Promotion takes a place in the default order, here 2 for R:C, whatever is promoted already.
  // The default order itself doesn't move, so the same index names the same verb the second time.
  bible_->promoteVerbAtDefaultIndex(2);
  bible_->promoteVerbAtDefaultIndex(2);
  EXPECT_EQ(promoted(), std::vector<std::string>{"R:C"}) << "the same verb once";
  bible_->promoteVerbAtDefaultIndex(3);
  bible_->promoteVerbAtDefaultIndex(0);
  EXPECT_EQ(promoted(), (std::vector<std::string>{"R:C", "SearchLibrary", "R:A"}));
  // From here on the index is a place in the promoted list, not in the default order. Increasing
  // place 2 swaps it with place 1, so R:A passes SearchLibrary; decreasing place 0 swaps it with
  // place 1, so R:C falls behind R:A.
  bible_->increasePriorityOfVerbAtIndex(2);
  EXPECT_EQ(promoted(), (std::vector<std::string>{"R:C", "R:A", "SearchLibrary"}));
  bible_->decreasePriorityOfVerbAtIndex(0);
  EXPECT_EQ(promoted(), (std::vector<std::string>{"R:A", "R:C", "SearchLibrary"}));
  bible_->removeVerbAtUserPromotedIndex(1);
  EXPECT_EQ(promoted(), (std::vector<std::string>{"R:A", "SearchLibrary"}));
  EXPECT_EQ(stored(bridge::kWordLinkUserPromotedVerbMapKey), promoted());
  EXPECT_EQ(bible_->userVerbNameCount(), 2u);
  EXPECT_EQ(bible_->userVerbNames(1)->name(), "SearchLibrary");

  // The second promoted verb to the top takes the first one's place.
  bible_->setResourceIDAsTopUserPromotion("SearchLibrary");
  EXPECT_EQ(promoted(), std::vector<std::string>{"SearchLibrary"});
  // R:B was not promoted before and still replaces the top entry instead of being put in front of
  // it; otherwise the list would be R:B, SearchLibrary. Calling this several times therefore
  // doesn't make the list grow.
  bible_->setResourceIDAsTopUserPromotion("R:B");
  EXPECT_EQ(promoted(), std::vector<std::string>{"R:B"});
  EXPECT_EQ(stored(bridge::kWordLinkUserPromotedVerbMapKey), std::vector<std::string>{"R:B"});
  // Written to the file, not only kept in memory.
  platform::UserDefaults reread(library_.defaults().file());
  reread.load();
  EXPECT_EQ(StoredNames(reread, bridge::kWordLinkUserPromotedVerbMapKey, "bible"), std::vector<std::string>{"R:B"});
}

TEST_F(UserOrder, TopPromotionOfAnUnknownVerbChangesNothing) {
  bible_->setResourceIDAsTopUserPromotion("R:C");
  // The log is captured only after the valid promotion, so the single line expected below must
  // come from the unknown name.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  bible_->setResourceIDAsTopUserPromotion("R:Nowhere");
  EXPECT_EQ(promoted(), std::vector<std::string>{"R:C"});
  EXPECT_EQ(WordLinkLines(log), std::vector<std::string>{"ERROR WordLink: Could not set preferred Bible because "
                                                         "R:Nowhere resource is not in the default verb list."});
}

TEST_F(UserOrder, AnIndexOutsideItsListChangesNothingAndLogsOneLine) {
  // Leaves R:B and R:A promoted, in that order, and R:C disabled. The first index outside is then
  // 4 for the default order and 2 for the promoted list, and the table uses those limits.
  bible_->promoteVerbAtDefaultIndex(1);
  bible_->promoteVerbAtDefaultIndex(0);
  bible_->disableDefaultVerbAtIndex(2);
  // Besides indexes past the end, the table has moves that have nowhere to go: the first verb up
  // and the last one down. SIZE_MAX is there because index + 1 wraps to 0, which a bounds test
  // written as index + 1 < count would let through.
  const struct {
    const char* edit;
    void (*run)(VWordLinkDataType& dataType);
  } cases[] = {
      {"promote past the end", [](VWordLinkDataType& d) { d.promoteVerbAtDefaultIndex(4); }},
      {"remove past the end", [](VWordLinkDataType& d) { d.removeVerbAtUserPromotedIndex(2); }},
      {"increase the first", [](VWordLinkDataType& d) { d.increasePriorityOfVerbAtIndex(0); }},
      {"increase past the end", [](VWordLinkDataType& d) { d.increasePriorityOfVerbAtIndex(2); }},
      {"decrease the last", [](VWordLinkDataType& d) { d.decreasePriorityOfVerbAtIndex(1); }},
      {"decrease far past the end", [](VWordLinkDataType& d) { d.decreasePriorityOfVerbAtIndex(SIZE_MAX); }},
      {"enable past the end", [](VWordLinkDataType& d) { d.enableDefaultVerbAtIndex(4); }},
      {"disable past the end", [](VWordLinkDataType& d) { d.disableDefaultVerbAtIndex(4); }},
      {"verb at -1", [](VWordLinkDataType& d) { EXPECT_EQ(d.verbAtIndex(-1), nullptr); }},
      {"verb at the count", [](VWordLinkDataType& d) { EXPECT_EQ(d.verbAtIndex(4), nullptr); }},
      {"user verb at the count", [](VWordLinkDataType& d) { EXPECT_EQ(d.userVerbNames(2), nullptr); }},
  };
  const std::vector<std::string> promotedBefore = promoted();
  const std::vector<std::string> disabledBefore = stored(bridge::kWordLinkDisabledVerbMapKey);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    // The snapshot is kept so that its pointer can be compared after the edit. A rejected edit
    // must not publish a new one, even one with the same contents.
    const auto snapshot = bible_->orders();
    // Removing the stored order makes a write visible: an edit that saved even the unchanged order
    // would put the key back. The promoted list in memory doesn't depend on the key, so promoted()
    // still gives the full order below.
    library_.defaults().remove(bridge::kWordLinkUserPromotedVerbMapKey);
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    c.run(*bible_);
    EXPECT_EQ(bible_->orders(), snapshot) << "no new snapshot";
    EXPECT_EQ(promoted(), promotedBefore);
    EXPECT_EQ(WordLinkLines(log).size(), 1u) << log.text();
    EXPECT_FALSE(library_.defaults().value(bridge::kWordLinkUserPromotedVerbMapKey)) << "nothing written";
    std::vector<bool> enabled;
    for (const auto& verb : bible_->defaultVerbOrder()) enabled.push_back(verb->enabled());
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true}));
  }
  // The loop never removes the disabled names, so comparing them once at the end covers all the
  // rows.
  EXPECT_EQ(stored(bridge::kWordLinkDisabledVerbMapKey), disabledBefore);

  // With nothing promoted there is nothing to move either way.
  bible_->removeVerbAtUserPromotedIndex(0);
  bible_->removeVerbAtUserPromotedIndex(0);
  ASSERT_EQ(bible_->userVerbNameCount(), 0u);
  // In an empty list even index 0 is outside. A last place worked out as count - 1 would wrap in
  // unsigned arithmetic and let a move through. Each of the three calls must log its own line.
  for (std::size_t index : {0u, 1u}) {
    SCOPED_TRACE(index);
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    bible_->increasePriorityOfVerbAtIndex(index);
    bible_->decreasePriorityOfVerbAtIndex(index);
    bible_->removeVerbAtUserPromotedIndex(index);
    EXPECT_EQ(WordLinkLines(log).size(), 3u) << log.text();
    EXPECT_EQ(bible_->userVerbNameCount(), 0u);
  }
}

TEST_F(UserOrder, DisabledVerbsAreStoredButOnlyResourceVerbsComeBack) {
  bible_->disableDefaultVerbAtIndex(3);  // SearchLibrary, not a resource verb
  bible_->disableDefaultVerbAtIndex(1);  // R:B
  // Disabled names are stored in default order, not in the order of disabling: SearchLibrary was
  // disabled first but comes last. The promoted names keep the order in which they were promoted.
  EXPECT_EQ(stored(bridge::kWordLinkDisabledVerbMapKey), (std::vector<std::string>{"R:B", "SearchLibrary"}));
  bible_->promoteVerbAtDefaultIndex(3);
  bible_->promoteVerbAtDefaultIndex(2);
  EXPECT_EQ(stored(bridge::kWordLinkUserPromotedVerbMapKey), (std::vector<std::string>{"SearchLibrary", "R:C"}));

  // The next start.
  const auto again = library_.build();
  again->addResourceInfo({Resource("R:A", "A", {Rated("bible", 90)}), Resource("R:B", "B", {Rated("bible", 80)}),
                          Resource("R:C", "C", {Rated("bible", 70)})});
  again->loadUserPrefs();
  const auto bible = again->dataTypeForReference("bible.1");
  std::map<std::string, bool> enabled;
  // SearchLibrary was stored both as disabled and as promoted. It comes back enabled and
  // unpromoted, since stored names take effect for resource verbs only.
  for (const auto& verb : bible->defaultVerbOrder()) enabled[verb->name()] = verb->enabled();
  EXPECT_EQ(enabled,
            (std::map<std::string, bool>{{"R:A", true}, {"R:B", false}, {"R:C", true}, {"SearchLibrary", true}}));
  EXPECT_EQ(Names(bible->userPromotedVerbOrder()), std::vector<std::string>{"R:C"});

  bible->enableAllDefaultVerbs();
  // Enabling all the verbs stores an empty list and keeps the entry; with the entry gone, stored()
  // would give "<no entry>". Disabling all of them then stores all four names, SearchLibrary
  // included.
  EXPECT_EQ(stored(bridge::kWordLinkDisabledVerbMapKey), std::vector<std::string>{});
  bible->disableAllDefaultVerbs();
  EXPECT_EQ(stored(bridge::kWordLinkDisabledVerbMapKey).size(), 4u);
}

TEST(WordLinkModel, StoredPreferencesOfTheWrongTypeAreIgnored) {
  const struct {
    const char* fault;
    PropertyValue promoted;
    std::vector<std::string> applied;
    // Lines logged for one map. A wrong type is reported once, whether it is the whole map, an
    // entry or a single name in an entry; a data type the model doesn't have is passed over
    // silently.
    std::size_t lines;
  } cases[] = {
      {"a map that is text", PropertyValue("R:A"), {}, 1},
      {"an entry that is a number", PropertyDictionary{{"bible", PropertyValue(3)}}, {}, 1},
      {"names among numbers",
       PropertyDictionary{{"bible", PropertyArray{PropertyValue(1), PropertyValue("R:B")}}},
       {"R:B"},
       1},
      {"an entry of an unknown type", PropertyDictionary{{"nosuch", PropertyArray{PropertyValue("R:B")}}}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    WordLinkLibrary library;
    const auto model = library.build();
    model->addResourceInfo({Resource("R:A", "A", {Rated("bible", 90)}), Resource("R:B", "B", {Rated("bible", 80)})});
    // The same value goes under both keys, so each row tests the promoted and the disabled map
    // together. That is why the expected line count is doubled, and why R:B is disabled in just
    // the row where it is also promoted.
    library.defaults().set(bridge::kWordLinkUserPromotedVerbMapKey, c.promoted);
    library.defaults().set(bridge::kWordLinkDisabledVerbMapKey, c.promoted);
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    model->loadUserPrefs();
    const auto bible = model->dataTypeForReference("bible.1");
    EXPECT_EQ(Names(bible->userPromotedVerbOrder()), c.applied);
    EXPECT_EQ(bible->verbForResourceID("R:B")->enabled(), c.applied.empty());
    EXPECT_EQ(WordLinkLines(log).size(), c.lines * 2) << log.text();
    // A later write replaces a broken map with a good one.
    bible->promoteVerbAtDefaultIndex(0);
    // R:A is the first verb of the default order. It is the whole entry in three rows, and follows
    // R:B in the row where R:B was read, so only the last name is compared.
    EXPECT_EQ(StoredNames(library.defaults(), bridge::kWordLinkUserPromotedVerbMapKey, "bible").back(), "R:A");
  }
}

TEST(WordLinkModel, DisplayOptionsComeFromTheDefinitionsMetadata) {
  WordLinkLibrary library;
  // Asking for the data type first makes sure the manager has it while its definition file is
  // still there. Only then is the file removed, so the metadata is what fails and not the lookup
  // of the name.
  ASSERT_NE(library.manager()->getDataType("gone"), nullptr);
  std::filesystem::remove(library.home().root() / "datatypes" / "gone.dtp");
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const struct {
    const char* name;
    bool hyperlink;
    const char* color;
    const char* hover;  // null: none
    const char* over;
  } cases[] = {
      {"linked", true, "#0000ff", "tip|name=Linked", "status|text=Linked"},
      {"strongs+g", false, "auto", nullptr, nullptr},
      // Its definition file went after the manager listed it.
      {"gone", false, "auto", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Creates the data type directly, without a model. A missing definition file still gives a
    // usable object with the defaults: no hyperlink, color "auto" and no actions. Only a name the
    // manager doesn't know gives null.
    const auto dataType = VWordLinkDataType::initWithName(c.name, library.services());
    ASSERT_NE(dataType, nullptr);
    EXPECT_EQ(dataType->isHyperlink(), c.hyperlink);
    EXPECT_EQ(dataType->textColor(), c.color);
    EXPECT_EQ(dataType->hoverAction(), c.hover ? std::optional<std::string>(c.hover) : std::nullopt);
    EXPECT_EQ(dataType->overAction(), c.over ? std::optional<std::string>(c.over) : std::nullopt);
  }
  // Without its file the title cannot be read either.
  const auto lines = WordLinkLines(log);
  // Counts this one message instead of comparing the whole log, as the failed title may add lines
  // of its own. Exactly one is expected, so strongs+g, which has its file, must not log it.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "ERROR WordLink: VWordLinkDataType could not determine metadata XML for data type: "),
            1)
      << log.text();
  EXPECT_EQ(VWordLinkDataType::initWithName("nosuch", library.services()), nullptr);
}

}  // namespace
}  // namespace vestamar::test
