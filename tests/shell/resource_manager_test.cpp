/*
 * Runs the resource manager against real files in a temporary home and checks what it catalogues,
 * announces and saves. Most tests follow one path: write resource files, set the folder list,
 * start a manager, which scans the folders while it is being constructed, then query it. Tests
 * that change files afterwards call discoverInstalledResources() before they look again. The
 * home's defaults carry the folder list in and the saved edits out, and its notification centre
 * feeds the counters that show whether a step was announced. One test runs lookups on other
 * threads during discoveries, and the last one loads the configuration lists without a manager.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_manager.h"
#include "shell/resources/resource_script.h"
#include "support/captured_log.h"
#include "support/temp_home.h"
#include "resource_fixtures.h"

namespace {

namespace fs = std::filesystem;
using resource_fixture::Metadata;
using shell::VResourceManager;

using resource_fixture::book;

// Keeps the order of the list, so a comparison with the result also checks sorting. Tests that
// don't rely on an order sort the IDs themselves.
std::vector<std::string> idsOf(const shell::ResourceList& list) {
  std::vector<std::string> ids;
  for (const auto& record : list) ids.push_back(record->resourceID());
  return ids;
}

// A home with two resource folders, user defaults of its own and a
// notification centre whose two catalogue notifications are counted.
class CatalogueHome {
 public:
  // The defaults file lives under the temporary root, so home_ has to be declared, and thereby
  // constructed, before defaults_.
  CatalogueHome() : defaults_(home_.root() / "defaults.plist") {
    first_ = home_.root() / "first";
    second_ = home_.root() / "second";
    fs::create_directories(first_);
    fs::create_directories(second_);
    // Done here so that a manager started without further setup finds both folders, first_ ahead
    // of second_. Tests that need another list replace it before start().
    setFolders({first_.string() + "/", second_.string() + "/"});
    // Delivery on the posting thread means the counter is already up to date when the call that
    // caused the change returns. Tests can therefore compare it at once, and a plain int is enough
    // as long as discoveries run on the test's own thread.
    changed_ = center_.addObserver(shell::kResourcesHaveChangedNotification, std::nullopt,
                                   platform::NotificationDelivery::PostingThread, [this](const auto&) { ++changes_; });
    pathsChanged_ = center_.addObserver(shell::kResourcePathsChangedNotification, std::string("VResourceManager"),
                                        platform::NotificationDelivery::PostingThread,
                                        [this](const auto&) { ++pathChanges_; });
  }

  // Replaces the whole list. An empty vector stores an empty array, which is not the same as
  // having no value: without the key the registered default folder applies.
  void setFolders(const std::vector<std::string>& folders) {
    platform::PropertyArray array;
    for (const auto& folder : folders) array.emplace_back(folder);
    defaults_.set(shell::kResourcePathsKey, array);
  }

  // Returns the path of the written file for later comparison. The folder need not exist
  // beforehand; some tests write into subfolders they never create.
  fs::path write(const fs::path& folder, const std::string& name, const Metadata& metadata) {
    return resource_fixture::writeResource(folder / name, metadata);
  }

  // The files and folder list must be in place before this call, because the first discovery
  // happens during construction. The manager works with this home's defaults and centre, so it
  // must be destroyed before the home; declaring it after the home ensures that.
  std::unique_ptr<VResourceManager> start(shell::ResourceConfiguration configuration = {}) {
    return std::make_unique<VResourceManager>(defaults_, center_, std::move(configuration));
  }

  // Declaration order matters: members are destroyed in reverse, so the observer tokens at the end
  // go before the counters and the centre that the callbacks depend on.
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_;
  platform::NotificationCenter center_;
  fs::path first_, second_;
  int changes_ = 0;
  int pathChanges_ = 0;

 private:
  platform::NotificationToken changed_, pathsChanged_;
};

TEST(ResourceCatalogue, EmptyFolderListGivesEmptyCatalogueWithoutNotification) {
  CatalogueHome home;
  // This file lies in a folder that is then taken off the list, so an empty catalogue shows that
  // the stored list is followed and that an empty one doesn't fall back to a default.
  home.write(home.first_, "a.qelhvr", book("A", "Alpha"));
  home.setFolders({});
  auto manager = home.start();
  EXPECT_TRUE(manager->resourcePaths().empty());
  EXPECT_TRUE(manager->installedResources().empty());
  EXPECT_FALSE(manager->resourcesHaveChanged());
  EXPECT_TRUE(manager->cachesHaveBeenCleared());
  EXPECT_EQ(home.changes_, 0);
}

TEST(ResourceCatalogue, RegisteredDefaultIsTheSharedFolder) {
  CatalogueHome home;
  // Removing the key, rather than storing an empty array, is what brings the registered default
  // into effect.
  home.defaults_.remove(shell::kResourcePathsKey);
  auto manager = home.start();
  EXPECT_EQ(manager->resourcePaths(),
            (std::vector<std::string>{(platform::Folders::dataRoot() / "Resources").string() + "/"}));
}

// Two files share one ID and differ in version. Both folder arrangements are tried so that scan
// order can't be what picks the winner.
TEST(ResourceCatalogue, NewestVersionWinsInEitherFolderOrder) {
  for (bool newerFirst : {false, true}) {
    SCOPED_TRACE(newerFirst ? "newer in the first folder" : "newer in the second folder");
    CatalogueHome home;
    fs::path newer = home.write(newerFirst ? home.first_ : home.second_, "n.qelhvr",
                                book("ID", "Newer", "2009-01-01T00:00:00Z"));
    fs::path older = home.write(newerFirst ? home.second_ : home.first_, "o.qelhvr",
                                book("ID", "Older", "2008-01-01T00:00:00Z"));
    auto manager = home.start();
    ASSERT_TRUE(manager->resourceForResourceID("ID"));
    EXPECT_EQ(manager->resourceForResourceID("ID")->fullPathToFile(), newer.string());
    // The losing file isn't forgotten: the path list holds both copies, newest first, while
    // installedResources() counts the ID once.
    auto all = manager->allPathsForResourceID("ID");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->fullPathToFile(), newer.string());
    EXPECT_EQ(all[1]->fullPathToFile(), older.string());
    EXPECT_EQ(manager->installedResources().size(), 1u);
  }
}

// Neither book is given a version, so both get the same one and the tie is settled by reading
// order. The file names run against the folder order, z in the first and a in the second, so a
// sort by file name alone would pick the wrong one.
TEST(ResourceCatalogue, EqualVersionsKeepTheFirstRead) {
  CatalogueHome home;
  fs::path first = home.write(home.first_, "z.qelhvr", book("ID", "First"));
  fs::path second = home.write(home.second_, "a.qelhvr", book("ID", "Second"));
  auto manager = home.start();
  EXPECT_EQ(manager->resourceForResourceID("ID")->fullPathToFile(), first.string());
  EXPECT_EQ(manager->allPathsForResourceID("ID").size(), 2u);
  EXPECT_EQ(manager->allPathsForResourceID("ID")[0]->fullPathToFile(), first.string());
  // Two files were read, but the ID is reported once.
  EXPECT_EQ(idsOf(manager->lastInstalledResources()), (std::vector<std::string>{"ID"}));
}

// An alternate ID leads to the main record, which still reports its main ID. Path lists are kept
// under the main ID alone, so asking with the alias gives an empty list, not an error.
TEST(ResourceCatalogue, AlternateIDsFindTheRecordButNotItsPaths) {
  CatalogueHome home;
  Metadata m = book("MAIN", "Main");
  m.alternateIDs = {"ALIAS"};
  home.write(home.first_, "m.qelhvr", m);
  auto manager = home.start();
  ASSERT_TRUE(manager->resourceForResourceID("ALIAS"));
  EXPECT_EQ(manager->resourceForResourceID("ALIAS")->resourceID(), "MAIN");
  EXPECT_TRUE(manager->allPathsForResourceID("ALIAS").empty());
  EXPECT_EQ(manager->allPathsForResourceID("MAIN").size(), 1u);
  EXPECT_FALSE(manager->resourceForResourceID("NONE"));
}

TEST(ResourceCatalogue, RemovedFileEmptiesTheMapsAndReadsEverythingAgain) {
  CatalogueHome home;
  home.write(home.first_, "a.qelhvr", book("A", "Alpha"));
  fs::path b = home.write(home.second_, "b.qelhvr", book("B", "Beta"));
  auto manager = home.start();
  EXPECT_EQ(manager->installedResources().size(), 2u);
  EXPECT_EQ(home.changes_, 1);

  // A removal can't be handled by adding to the existing maps, so they are emptied and the
  // remaining files read again. That is why A, whose file never changed, turns up in
  // lastInstalledResources() and a second change is announced.
  fs::remove(b);
  manager->discoverInstalledResources();
  EXPECT_TRUE(manager->cachesHaveBeenCleared());
  EXPECT_FALSE(manager->resourceForResourceID("B"));
  EXPECT_TRUE(manager->resourceForResourceID("A"));
  EXPECT_EQ(manager->maps()->pathToResource.size(), 1u);
  EXPECT_EQ(idsOf(manager->lastInstalledResources()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(home.changes_, 2);
}

TEST(ResourceCatalogue, NotifiesOnlyAfterADiscoveryThatChangedSomething) {
  CatalogueHome home;
  home.write(home.first_, "a.qelhvr", book("A", "Alpha"));
  auto manager = home.start();
  EXPECT_EQ(home.changes_, 1);
  // Kept to compare pointers later: a discovery that finds nothing new must leave the same record
  // object in place, not an equal copy.
  auto entry = manager->resourceForResourceID("A");
  manager->discoverInstalledResources();
  EXPECT_EQ(home.changes_, 1);
  EXPECT_TRUE(manager->lastInstalledResources().empty());
  // Read again, the entry's own file keeps the entry under its path.
  EXPECT_EQ(manager->resourceForResourceID("A"), entry);
  EXPECT_EQ(manager->maps()->pathToResource.at(entry->fullPathToFile()), entry);

  home.write(home.second_, "b.qelhvr", book("B", "Beta"));
  manager->discoverInstalledResources();
  EXPECT_EQ(home.changes_, 2);
  // Only the addition is listed. A was known already, and adding a file, unlike removing one,
  // doesn't cause a full reread.
  EXPECT_EQ(idsOf(manager->lastInstalledResources()), (std::vector<std::string>{"B"}));
  // A broken file is tried at every discovery and changes nothing.
  vestamar::test::writeFile(home.second_ / "broken.qelhvr", std::string_view("junk"));
  // Captures the complaints about the broken file and keeps them out of the test output.
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Run twice because the file is still unread after the first attempt; neither the first try nor
  // the repeat may count as a change.
  manager->discoverInstalledResources();
  manager->discoverInstalledResources();
  EXPECT_EQ(home.changes_, 2);
  EXPECT_EQ(manager->installedResources().size(), 2u);
}

TEST(ResourceCatalogue, ScansOnlyResourceFilesAndLogsMissingFolders) {
  CatalogueHome home;
  // The extension matches regardless of case, so this file belongs in the catalogue. The .txt file
  // and the one in a subfolder below do not: the scan doesn't descend.
  home.write(home.first_, "upper.QELHVR", book("U", "Upper"));
  home.write(home.first_, "other.txt", book("T", "Text"));
  home.write(home.first_ / "sub", "deep.qelhvr", book("D", "Deep"));
  home.write(home.second_, "s.qelhvr", book("S", "Second"));
  vestamar::test::writeFile(home.home_.root() / "plain-file", std::string_view("x"));
  const std::string missing = (home.home_.root() / "missing").string() + "/";
  const std::string file = (home.home_.root() / "plain-file").string();
  // Mixes the forms an entry can take: a missing folder, a doubled trailing slash, a regular file
  // instead of a folder, and a folder without a trailing slash. The two bad entries are logged and
  // skipped without stopping the scan of those after them.
  home.setFolders({missing, home.first_.string() + "//", file, home.second_.string()});
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto manager = home.start();
  // The paths come back in folder order with single separators, however the folder was spelled in
  // the list.
  EXPECT_EQ(manager->resourceDirectoryContents(),
            (std::vector<std::string>{(home.first_ / "upper.QELHVR").string(), (home.second_ / "s.qelhvr").string()}));
  std::vector<std::string> ids = idsOf(manager->installedResources());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"S", "U"}));
  const std::string text = log.text();
  EXPECT_NE(text.find("Encountered invalid path while discovering resources: " + missing), std::string::npos);
  EXPECT_NE(text.find("Encountered invalid path while discovering resources: " + file), std::string::npos);
}

// Three files drop out for different reasons: one is on the ignore list, one isn't a resource at
// all, and one has no title. None of them may keep the good file from being catalogued.
TEST(ResourceCatalogue, BrokenAndIgnoredFilesLeaveTheRestCatalogued) {
  CatalogueHome home;
  home.write(home.first_, "good.qelhvr", book("GOOD", "Good"));
  home.write(home.first_, "skipme.qelhvr", book("SKIP", "Skipped"));
  vestamar::test::writeFile(home.first_ / "junk.qelhvr", std::string_view("junk"));
  Metadata noTitle = book("NOTITLE", "x");
  // The title is stored among the elements, so clearing them leaves a readable file without one.
  noTitle.elements.clear();
  home.write(home.second_, "notitle.qelhvr", noTitle);
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  shell::ResourceConfiguration configuration;
  // Given without the extension, yet it excludes skipme.qelhvr.
  configuration.ignoredNames = {"skipme"};
  auto manager = home.start(configuration);
  EXPECT_EQ(idsOf(manager->installedResources()), (std::vector<std::string>{"GOOD"}));
  // Rejected files leave no entry in the path map either.
  EXPECT_EQ(manager->maps()->pathToResource.size(), 1u);
}

TEST(ResourceCatalogue, KindListsAndTypeQueries) {
  CatalogueHome home;
  // The types are added in the order given, and that order counts: the queries below treat a type
  // in first place differently from the same type in second place.
  auto typed = [](std::string id, std::string title, std::vector<std::string> types) {
    Metadata m = book(std::move(id), std::move(title));
    for (auto& t : types) m.type(t);
    return m;
  };
  home.write(home.first_, "notes.qelhvr",
             typed("NOTES", "Study Notes", {"text.monograph.notes.bible", "text.monograph.bible"}));
  home.write(home.first_, "kjv.qelhvr", typed("KJV", "King James", {"text.monograph.bible.kjv"}));
  home.write(home.first_, "asv.qelhvr", typed("ASV", "American Standard", {"text.monograph.bible"}));
  home.write(home.first_, "comm.qelhvr", typed("COMM", "Commentary", {"text.monograph.commentary.bible"}));
  home.write(home.first_, "tsk.qelhvr", typed("TSK", "Treasury", {"text.monograph.cross-references.bible"}));
  home.write(home.first_, "ri.qelhvr",
             typed("RI", "Reverse", {"text.monograph.reverse-interlinear", "text.monograph.bible"}));
  // Lacks the Bible type that RI has as well, so it must stay out of the reverse interlinear list.
  home.write(home.first_, "rionly.qelhvr", typed("RIONLY", "Reverse Only", {"text.monograph.reverse-interlinear"}));
  home.write(home.first_, "gram.qelhvr", typed("GRAM", "Grammar Typed", {"text.monograph.grammar.greek"}));
  // Its type says nothing about grammar. It reaches the grammar list only through the configured
  // IDs below.
  home.write(home.first_, "listed.qelhvr", typed("LISTED", "Listed Grammar", {"text.monograph"}));
  Metadata dictionary = book("DICT", "Dictionary");
  // Dictionaries are recognised by subject, not by type, and both the English and the Spanish
  // wording count.
  dictionary.elements.emplace_back("dc.subject", "Bible--Dictionaries--English");
  home.write(home.first_, "dict.qelhvr", dictionary);
  Metadata spanish = book("DICC", "Diccionario");
  spanish.elements.emplace_back("dc.subject", "Biblia--Diccionarios");
  home.write(home.first_, "dicc.qelhvr", spanish);
  Metadata sermons = book("SERM", "Illustrations");
  sermons.elements.emplace_back("dc.subject", "Homiletical illustrations");
  home.write(home.first_, "serm.qelhvr", sermons);

  shell::ResourceConfiguration configuration;
  configuration.grammarResourceIDs = {"LISTED"};
  auto manager = home.start(configuration);

  // Sorted by title, not by ID: NOTES comes last because its title is "Study Notes", though by ID
  // it would stand before RI.
  EXPECT_EQ(idsOf(manager->bibleResources()), (std::vector<std::string>{"ASV", "KJV", "RI", "NOTES"}));
  EXPECT_EQ(manager->bibleResourceIDs(), (std::vector<std::string>{"ASV", "KJV", "RI", "NOTES"}));
  EXPECT_EQ(manager->bibleResourceTitles(),
            (std::vector<std::string>{"American Standard", "King James", "Reverse", "Study Notes"}));
  EXPECT_EQ(manager->commentaryResourceIDs(), (std::vector<std::string>{"COMM", "NOTES"}));
  // NOTES is in the Bible list through its second type, but this question goes by the first one,
  // text.monograph.notes.bible, and so is answered with no.
  EXPECT_FALSE(manager->isBibleResource("NOTES"));
  EXPECT_TRUE(manager->isBibleResource("KJV"));
  EXPECT_FALSE(manager->isBibleResource("UNKNOWN"));
  EXPECT_EQ(idsOf(manager->crossReferenceResources()), (std::vector<std::string>{"TSK"}));
  EXPECT_EQ(idsOf(manager->bibleDictionaryResources()), (std::vector<std::string>{"DICC", "DICT"}));
  EXPECT_EQ(idsOf(manager->grammarResources()), (std::vector<std::string>{"GRAM", "LISTED"}));
  EXPECT_EQ(idsOf(manager->sermonIllustrationResources()), (std::vector<std::string>{"SERM"}));
  EXPECT_EQ(idsOf(manager->reverseInterlinearResources()), (std::vector<std::string>{"RI"}));
  // Matches the start of the first type: KJV's text.monograph.bible.kjv qualifies, while NOTES and
  // RI, which carry the Bible type second, do not. The prefix query after it looks at the further
  // types too and returns four IDs.
  EXPECT_EQ(manager->allOfType("text.monograph.bible"), (std::vector<std::string>{"ASV", "KJV"}));
  std::vector<std::string> withPrefix = manager->resourceIDsWithTypePrefix("text.monograph.bible");
  std::sort(withPrefix.begin(), withPrefix.end());
  EXPECT_EQ(withPrefix, (std::vector<std::string>{"ASV", "KJV", "NOTES", "RI"}));

  // A discovery that adds a Bible drops the lists, and the next request sees it.
  EXPECT_EQ(home.changes_, 1);
  // "Aaa Bible" sorts before "American Standard", so the new entry has to appear at the front. The
  // earlier queries have already filled the lists, so a stale one would still begin with ASV.
  home.write(home.second_, "aaa.qelhvr", typed("AAA", "Aaa Bible", {"text.monograph.bible"}));
  manager->discoverInstalledResources();
  EXPECT_EQ(home.changes_, 2);
  EXPECT_EQ(manager->bibleResourceIDs().front(), "AAA");
}

TEST(ResourceCatalogue, TitlesAndPathsByID) {
  CatalogueHome home;
  fs::path path = home.write(home.first_ / "Mein Ördner", "a b.qelhvr", book("A", "Alpha, The"));
  home.setFolders({(home.first_ / "Mein Ördner").string()});
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto manager = home.start();
  // In a batch request an unknown ID stands in for its own title and is logged, so the result
  // stays as long as the input. The single lookup further down returns no value instead.
  EXPECT_EQ(manager->preferredTitlesForResourceIDs({"A", "UNKNOWN"}), (std::vector<std::string>{"Alpha, The", "UNKNOWN"}));
  EXPECT_NE(log.text().find("Could not find preferred title for UNKNOWN"), std::string::npos);
  EXPECT_EQ(manager->preferredTitleOfResource("A"), "Alpha, The");
  // The sortable form is lower case and loses the trailing article but keeps the comma: "Alpha,
  // The" becomes "alpha,".
  EXPECT_EQ(manager->getSortableResourceTitle("A"), "alpha,");
  EXPECT_EQ(manager->preferredTitleOfResource("B"), std::nullopt);
  // Spaces become %20 and the Ö becomes its two UTF-8 bytes, %C3%96, while the slashes between
  // folders are left alone.
  EXPECT_EQ(manager->escapedPathOfResource("A"),
            (home.first_ / "Mein%20%C3%96rdner" / "a%20b.qelhvr").string());

  // The adapter offers the same records through plain fields, and an ID the manager doesn't know
  // yields an empty result here as well.
  shell::ResourceManagerCatalogue catalogue(*manager);
  auto entry = catalogue.resourceForResourceID("A");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->fullPathToFile, path.string());
  EXPECT_EQ(entry->preferredSortTitle, "alpha,");
  EXPECT_FALSE(catalogue.resourceForResourceID("B"));
}

TEST(ResourceCatalogue, OpenResourcesFollowTheWindowList) {
  CatalogueHome home;
  home.write(home.first_, "a.qelhvr", book("A", "Alpha"));
  home.write(home.first_, "b.qelhvr", book("B", "Beta"));
  shell::ResourceManagerSeams seams;
  std::vector<std::string> splash;
  seams.setSplashStatusText = [&](const std::string& text) { splash.push_back(text); };
  // Gives an order that is neither alphabetical nor that of the catalogue, plus an ID with no
  // resource. The result must keep B before A and leave out GONE.
  seams.listOfOpenResourceIDs = [] { return std::vector<std::string>{"B", "GONE", "A"}; };
  // Constructed directly because start() has no parameter for the seams. The splash vector is
  // declared earlier and captured by reference, so it outlives the manager.
  VResourceManager manager(home.defaults_, home.center_, {}, seams);
  EXPECT_EQ(idsOf(manager.openResources()), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(splash, (std::vector<std::string>{"Discovering resources..."}));
}

TEST(ResourceCatalogue, FolderEditsAreSavedAndAnnounced) {
  CatalogueHome home;
  home.setFolders({});
  auto manager = home.start();
  // The folder doesn't have to exist to be added, and a trailing slash is appended. The repeated
  // call finds it listed already and changes nothing, so three calls make two announcements.
  manager->addResourcePath("/Volumes/Books");
  manager->addResourcePath("/Volumes/Books");
  manager->addResourcePath("/Volumes/Other");
  EXPECT_EQ(manager->resourcePaths(), (std::vector<std::string>{"/Volumes/Books/", "/Volumes/Other/"}));
  EXPECT_EQ(home.pathChanges_, 2);
  manager->moveResourcePathUpAtIndex(1);
  EXPECT_EQ(manager->resourcePaths(), (std::vector<std::string>{"/Volumes/Other/", "/Volumes/Books/"}));
  // Moves Other back below Books, so the removal at index 0 takes Books and leaves Other. With the
  // move up before it, that makes three more announcements, five in all.
  manager->moveResourcePathDownAtIndex(0);
  manager->removeResourcePathAtIndex(0);
  EXPECT_EQ(manager->resourcePaths(), (std::vector<std::string>{"/Volumes/Other/"}));
  EXPECT_EQ(home.pathChanges_, 5);
  // Out-of-range indexes change nothing.
  manager->removeResourcePathAtIndex(7);
  // With one entry left, index 0 is both first and last, so it can move neither up nor down.
  manager->moveResourcePathUpAtIndex(0);
  manager->moveResourcePathDownAtIndex(0);
  EXPECT_EQ(home.pathChanges_, 5);

  // A second defaults object loaded from the same file shows that the edits reached the disk and
  // not just the copy in memory.
  platform::UserDefaults reread(home.defaults_.file());
  reread.load();
  auto saved = reread.arrayValue(shell::kResourcePathsKey);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(*saved[0].get<std::string>(), "/Volumes/Other/");
}

TEST(ResourceCatalogue, RebuildRequestIsTakenOnce) {
  CatalogueHome home;
  // The request is consumed during start: the key is cleared in memory and in the file, so a later
  // start doesn't find it again.
  home.defaults_.set(shell::kResourceCacheRebuildKey, true);
  auto manager = home.start();
  EXPECT_FALSE(home.defaults_.boolValue(shell::kResourceCacheRebuildKey));
  platform::UserDefaults reread(home.defaults_.file());
  reread.load();
  // Checks for absence because boolValue() gives false for a stored false as well as for a missing
  // key.
  EXPECT_FALSE(reread.value(shell::kResourceCacheRebuildKey).has_value());
}

TEST(ResourceCatalogue, ScriptNamesAnswerWithoutABridge) {
  CatalogueHome home;
  home.write(home.first_, "a.qelhvr", book("A", "Alpha").type("text.monograph.bible"));
  auto manager = home.start();
  const platform::ScriptClass& managerClass = manager->scriptClass();
  auto method = [](const platform::ScriptClass& c, std::string_view name) {
    for (const auto& m : c.methods)
      if (name == m.name) return m.call;
    ADD_FAILURE() << "no method " << name;
    // Spelled with decltype so that both returns have the same type, which the lambda's deduced
    // return type requires.
    return decltype(c.methods[0].call){};
  };
  const std::vector<platform::ScriptValue> a{platform::ScriptValue::string("A")};
  EXPECT_EQ(method(managerClass, "GetResourceTitle")(*manager, a).asString(), "Alpha");
  EXPECT_TRUE(method(managerClass, "IsBibleResource")(*manager, a).asBoolean());
  // With no bridge set up, opening a resource and listing Bibles answer null, even though A is a
  // Bible. Names that return a plain string or boolean still give real answers, and an unknown ID
  // gives null.
  EXPECT_TRUE(method(managerClass, "OpenResource")(*manager, a).isNull());
  EXPECT_TRUE(method(managerClass, "GetBibleResources")(*manager, {}).isNull());
  const std::vector<platform::ScriptValue> unknown{platform::ScriptValue::string("Z")};
  EXPECT_TRUE(method(managerClass, "GetResourceTitle")(*manager, unknown).isNull());

  // The catalogue hands out pointers to const, so the const is cast away to use the record as a
  // script object.
  auto record = std::const_pointer_cast<shell::VResource>(manager->resourceForResourceID("A"));
  const platform::ScriptClass& recordClass = record->scriptClass();
  EXPECT_EQ(method(recordClass, "GetFirstResourceType")(*record, {}).asString(), "text.monograph.bible");
  // Compares the exact names and their order, so adding, renaming or moving a property fails here.
  std::vector<std::string> keys;
  for (const auto& p : recordClass.properties) keys.push_back(p.name);
  EXPECT_EQ(keys, (std::vector<std::string>{"ResourceID", "PathToFile", "PreferredTitle", "AbbreviatedResourceTitle",
                                            "ResourceVersion", "Available", "Locations"}));
}

// Readers on other threads always see one whole catalogue: never a missing
// entry while the maps are rebuilt, and every entry under its own path.
TEST(ResourceCatalogue, ReadersSeeWholeSnapshotsDuringDiscoveries) {
  CatalogueHome home;
  Metadata stable = book("STABLE", "Stable");
  stable.alternateIDs = {"STABLE-ALIAS"};
  home.write(home.first_, "stable.qelhvr", stable);
  auto manager = home.start();
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value because the loop goes on changing it. Everything else is
    // captured by reference and stays alive until the threads are joined.
    readers.emplace_back([&, i] {
      while (!stop.load()) {
        // Two readers look up the main ID and two the alias, so both routes are tested while the
        // maps are replaced.
        auto record = manager->resourceForResourceID(i % 2 ? "STABLE" : "STABLE-ALIAS");
        if (!record || record->resourceID() != "STABLE") ++failures;
        // One snapshot is held for the whole check. Fetching maps() separately for each lookup
        // could mix two catalogues and report a mismatch that never existed within one.
        auto maps = manager->maps();
        for (const auto& [id, entry] : maps->resourceIDToResource) {
          auto path = maps->pathToResource.find(entry->fullPathToFile());
          // The IDs must agree, so this map is keyed by main ID only, and the path map must hold
          // the very same record object, not an equal one.
          if (entry->resourceID() != id || path == maps->pathToResource.end() || path->second != entry) ++failures;
        }
      }
    });
  }
  const fs::path moving = home.second_ / "moving.qelhvr";
  for (int round = 0; round < 20; ++round) {
    // Even rounds write the file and odd ones remove it, giving ten additions and ten removals.
    // The removals matter most here, since they empty the maps and rebuild them while readers are
    // running.
    if (round % 2 == 0) home.write(home.second_, "moving.qelhvr", book("MOVING", "Moving"));
    else fs::remove(moving);
    manager->discoverInstalledResources();
  }
  // Must come before the joins, because the readers loop until they see it.
  stop = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace

namespace {

TEST(ResourceCatalogueConfiguration, ReadsListsFromTheSystemData) {
  vestamar::test::TempHome home;
  EXPECT_TRUE(shell::ResourceConfiguration::load().ignoredNames.empty());  // the shipped lists
  const fs::path system = home.root() / "system";
  // Covers the parsing rules in one file: comment and blank lines are dropped, surrounding spaces
  // and the carriage return are trimmed, and ignored names are lowered, so "  OldBible  " becomes
  // "oldbible". Resource IDs in the second file keep their case.
  vestamar::test::writeFile(system / "ResourceCatalogue" / "ignored-resource-names.txt",
                            std::string_view("# comment\n\n  OldBible  \r\nsample\n"));
  vestamar::test::writeFile(system / "ResourceCatalogue" / "grammar-resource-ids.txt",
                            std::string_view("LLS:GRAMMAR\n#LLS:NOT\n"));
  // Has to be set before load(), which then reads the lists from this folder instead of the
  // shipped ones.
  home.setVariable("VESTAMAR_SYSTEM", system.string());
  shell::ResourceConfiguration configuration = shell::ResourceConfiguration::load();
  EXPECT_EQ(configuration.ignoredNames, (std::set<std::string>{"oldbible", "sample"}));
  EXPECT_EQ(configuration.grammarResourceIDs, (std::set<std::string>{"LLS:GRAMMAR"}));
}

}  // namespace
