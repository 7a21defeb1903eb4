// The definition tables: reading the library's definitions, the cache file
// that stands in for them at start-up, and when either counts as stale.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "datatypes/manager/data_type_definitions.h"
#include "datatypes/manager/definition_cache.h"
#include "support/data_type_library.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CDataTypeDefinitions;
using vestamar::test::DataTypeDefinition;
using vestamar::test::FakeFileManager;

// Entries the library writes before any filler is added; tests subtract it from the total they
// want, so catalogue(85) asks for 85 minus this many fillers.
constexpr int kEntriesBesideFillers = vestamar::test::DataTypeLibrary::kEntriesBesideFillers;

class DefinitionsTest : public ::testing::Test {
 protected:
  // A catalogue of `entries` definition-table entries at stamp `stamp`.
  void catalogue(int entries, std::int32_t stamp = 1000) {
    // The stamp has to be in place before SetFileManager runs, because start-up compares the saved
    // cache with it.
    files_.setStamp(u"DataTypes", stamp);
    vestamar::test::writeDataTypeLibrary(home_.root() / "DataTypes", files_, entries - kEntriesBesideFillers);
  }
  // The definitions are handed only a file manager, never a path, so this must match the place
  // they choose for the cache under the temporary home. Tests overwrite, age or block the file
  // through this path.
  std::filesystem::path cachePath() const { return home_.cacheHome() / "vestamar" / "DataTypeManagerCache.txt"; }
  std::string cacheText() const { return vestamar::test::readFileText(cachePath()); }

  vestamar::test::TempHome home_;
  FakeFileManager files_;
};

// Checks one full read of the library. The tables are tied together by index and key: an entry
// holds firstAlias and aliasCount into the shared alias list, while implementations are keyed by
// the type name without its subtype.
TEST_F(DefinitionsTest, RefreshReadsEntriesAliasesAndImplementationsOfEveryDefinition) {
  catalogue(85);
  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&files_);

  const auto& table = definitions.definitions();
  EXPECT_EQ(table.size(), 85u);
  // Subtypes make their own entries; one implementation record serves both.
  ASSERT_TRUE(table.count(u"strongs+h") && table.count(u"strongs+g"));
  // A type that defines only subtypes gets no plain entry, which is also why "strongs+q" has
  // nothing to fall back to further down.
  EXPECT_FALSE(table.count(u"strongs"));
  const auto& strongs = definitions.implementations().at(u"strongs");
  ASSERT_EQ(strongs.parseRender.size(), 2u);
  EXPECT_EQ(strongs.parseRender[0].language, u"en");
  EXPECT_EQ(strongs.parseRender[1].language, u"de");
  ASSERT_EQ(strongs.scanText.size(), 1u);
  EXPECT_EQ(strongs.scanText[0].language, u"en");

  // Aliases in document order, each pointing back at its entry.
  const auto& h = table.at(u"strongs+h");
  ASSERT_EQ(h.aliasCount, 2);
  // Aliases of one entry lie side by side, so firstAlias + 1 is the second of the two, here the
  // German one.
  const auto& alias = definitions.aliases()[h.firstAlias + 1];
  EXPECT_EQ(alias.alias, u"Strong hebräisch");
  EXPECT_EQ(alias.language, u"de");
  EXPECT_EQ(alias.dataType, u"strongs+h");

  // Titles stand in for missing aliases.
  const auto& vpEntry = table.at(u"vp");
  ASSERT_EQ(vpEntry.aliasCount, 2);
  EXPECT_EQ(definitions.aliases()[vpEntry.firstAlias].alias, u"Verse Picker");
  EXPECT_EQ(definitions.aliases()[vpEntry.firstAlias + 1].language, u"de");

  // "vp" serves English although its document names no parse-render element.
  const auto& vp = definitions.implementations().at(u"vp");
  ASSERT_EQ(vp.parseRender.size(), 1u);
  EXPECT_EQ(vp.parseRender[0].language, u"en");

  // A wrong root contributes nothing; a definition without metadata only its
  // implementation record.
  EXPECT_FALSE(table.count(u"wrongroot"));
  EXPECT_FALSE(definitions.implementations().count(u"wrongroot"));
  EXPECT_FALSE(table.count(u"nometadata"));
  EXPECT_TRUE(definitions.implementations().count(u"nometadata"));

  // Lookup tries the full name first and then the part before "+": "vp+q" ends at "vp", while
  // "strongs+q" ends in an empty path rather than an error.
  EXPECT_EQ(definitions.GetDataTypePath(u"vp+q"), definitions.GetDataTypePath(u"vp"))
      << "an unknown subtype falls back to the type's own entry";
  EXPECT_EQ(definitions.GetDataTypePath(u"strongs+q"), u"") << "strongs has no entry of its own";
  EXPECT_EQ(definitions.GetDataTypePath(u"unknown"), u"");
}

// Two subtypes differ in their second field. The one with "path" drops its own title for the two
// root aliases; the other ignores the root, and its title stands in as its single alias.
TEST_F(DefinitionsTest, SubtypeWithPathTakesItsAliasesFromTheRoot) {
  DataTypeDefinition definition;
  definition.metadata = {{"a", "path", {{"Own", "en"}}, {}}, {"b", "other", {{"Kept", "en"}}, {}}};
  definition.rootAliases = {{"Root alias", "en"}, {"Wurzel", "de"}};
  const auto path = home_.root() / "rooted.dtp";
  vestamar::test::writeDefinitionFile(path, definition);
  files_.addFile(u"DataTypes", u"rooted", path.string());

  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&files_);
  const auto& a = definitions.definitions().at(u"rooted+a");
  ASSERT_EQ(a.aliasCount, 2);
  EXPECT_EQ(definitions.aliases()[a.firstAlias].alias, u"Root alias");
  const auto& b = definitions.definitions().at(u"rooted+b");
  ASSERT_EQ(b.aliasCount, 1);
  EXPECT_EQ(definitions.aliases()[b.firstAlias].alias, u"Kept");
}

// Pins the smallest table for which start-up relies on the cache: 82 entries are enough, 81 are
// not. The count of getFiles calls shows which source was used, since reading the cache makes no
// such call.
TEST_F(DefinitionsTest, StartUpUsesTheCacheOnlyWhenItHoldsEnoughEntries) {
  struct Case {
    int entries;
    bool cacheUsed;
  };
  for (const Case c : {Case{82, true}, Case{81, false}}) {
    SCOPED_TRACE(c.entries);
    // Each case needs its own home; with a shared one the second case would start with the cache
    // of the first, and the first count below would no longer show a start without a cache.
    vestamar::test::TempHome home;
    FakeFileManager files;
    files.setStamp(u"DataTypes", 1000);
    vestamar::test::writeDataTypeLibrary(home.root() / "DataTypes", files, c.entries - kEntriesBesideFillers);

    CDataTypeDefinitions first;
    first.SetFileManager(&files);
    EXPECT_EQ(files.getFilesCalls(), 1);

    CDataTypeDefinitions second;
    second.SetFileManager(&files);
    // With 82 entries the second start leaves the count at 1; with 81 the library is read again
    // and the count becomes 2.
    EXPECT_EQ(files.getFilesCalls(), c.cacheUsed ? 1 : 2);
    // Either way the tables hold every definition.
    EXPECT_EQ(second.definitions(), first.definitions());
    EXPECT_EQ(second.definitions().size(), static_cast<size_t>(c.entries));
    EXPECT_TRUE(second.initialised());
  }
}

// Compares tables built from the library with tables loaded from the cache, using values that
// strain the format: a very long title and a path outside ASCII.
TEST_F(DefinitionsTest, CacheRoundTripsTheTablesWithLongValues) {
  catalogue(82);
  // A title longer than any fixed line buffer, with multi-byte characters.
  DataTypeDefinition longOne;
  std::string longTitle;
  // "Длинный " is 8 UTF-16 units but 15 bytes in UTF-8, so 60 repeats make 480 units and 900
  // bytes.
  for (int i = 0; i < 60; ++i) longTitle += "Длинный ";
  longOne.metadata = {{"", nullptr, {{longTitle, "ru"}}, {}}};
  longOne.parseRenderLanguages = {"ru"};
  const auto path = home_.root() / "Ünïcode folder" / "long.dtp";
  vestamar::test::writeDefinitionFile(path, longOne);
  files_.addFile(u"DataTypes", u"long", path.string());
  ASSERT_GT(longTitle.size(), 125u);

  CDataTypeDefinitions built;
  built.SetFileManager(&files_);
  CDataTypeDefinitions loaded;
  loaded.SetFileManager(&files_);
  // Without this check both objects might have been built from the library, and the comparisons
  // below would say nothing about the cache.
  EXPECT_EQ(files_.getFilesCalls(), 1) << "the second start-up reads the cache";
  EXPECT_EQ(loaded.definitions(), built.definitions());
  EXPECT_EQ(loaded.aliases(), built.aliases());
  // Only the number of implementation records is compared here; the language check at the end of
  // the test looks inside one of them.
  EXPECT_EQ(loaded.implementations().size(), built.implementations().size());
  const auto& entry = loaded.definitions().at(u"long");
  EXPECT_EQ(loaded.GetDataTypePath(u"long"), built.GetDataTypePath(u"long"));
  // The document's text is trimmed of its last blank.
  EXPECT_EQ(loaded.aliases()[entry.firstAlias].alias.size(), 60u * 8u - 1u);
  EXPECT_EQ(loaded.implementations().at(u"long").parseRender.at(0).language, u"ru");
}

// Two files share the name "twice". The order of the addFile calls decides which is the later one,
// and its entry and implementation record replace the earlier ones instead of adding to them.
TEST_F(DefinitionsTest, NameDefinedTwiceKeepsTheLaterFileAndStillCaches) {
  catalogue(82);
  for (const char* title : {"First", "Second"}) {
    DataTypeDefinition twice;
    twice.metadata = {{"", nullptr, {{title, "en"}, {title, "de"}}, {}}};
    twice.parseRenderLanguages = {"en"};
    const auto path = home_.root() / (std::string(title) + ".dtp");
    vestamar::test::writeDefinitionFile(path, twice);
    files_.addFile(u"DataTypes", u"twice", path.string());
  }
  CDataTypeDefinitions built;
  built.SetFileManager(&files_);
  const auto& entry = built.definitions().at(u"twice");
  EXPECT_EQ(built.aliases()[entry.firstAlias].alias, u"Second");
  // A size of 2 would mean that the languages of both files had been merged into one record.
  EXPECT_EQ(built.implementations().at(u"twice").parseRender.size(), 1u);

  CDataTypeDefinitions loaded;
  loaded.SetFileManager(&files_);
  // Loading rejects a cache whose alias total does not add up, so the aliases of the replaced file
  // must not upset the counts that are saved.
  EXPECT_EQ(files_.getFilesCalls(), 1) << "the cache of such a library is usable";
  EXPECT_EQ(loaded.definitions().size(), built.definitions().size());
  EXPECT_EQ(loaded.aliases()[loaded.definitions().at(u"twice").firstAlias].alias, u"Second");
}

TEST_F(DefinitionsTest, TitleCacheIsWrittenAndReadBack) {
  catalogue(82);
  CDataTypeDefinitions built;
  built.SetFileManager(&files_);
  built.SetCachedTitles(u"vp", u"de en", u"Versauswahl", u"Versauswahl");
  // SetFileManager saved its cache before the titles were set, so they reach the file only through
  // this explicit write.
  ASSERT_TRUE(built.WriteCache());

  CDataTypeDefinitions loaded;
  loaded.SetFileManager(&files_);
  std::u16string title, sortTitle;
  // The lookup key is the data type together with the language list exactly as it was passed to
  // SetCachedTitles.
  EXPECT_TRUE(loaded.GetCachedTitles(u"vp", u"de en", &title, &sortTitle));
  EXPECT_EQ(title, u"Versauswahl");
  // A list that differs only by case is another list.
  EXPECT_FALSE(loaded.GetCachedTitles(u"vp", u"DE en", &title, &sortTitle));
}

TEST_F(DefinitionsTest, StampZeroIsWrittenAsOne) {
  catalogue(82, 0);
  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&files_);
  EXPECT_EQ(definitions.changeStamp(), 1);
  // The file opens with the signature line and the format version, 7 characters with their line
  // breaks; the stamp follows at offset 7.
  EXPECT_EQ(cacheText().substr(0, 7), "CMTD\n1\n");
  EXPECT_EQ(cacheText().substr(7, 2), "1\n");
}

// Missing cache, stale cache, a wrong root and a definition without
// parse-render element each have a trace entry; tracing is off.
TEST_F(DefinitionsTest, TraceEntriesAreNotWritten) {
  catalogue(82, 1000);
  testing::internal::CaptureStdout();
  CDataTypeDefinitions built;
  built.SetFileManager(&files_);
  // The cache was saved at 1000, so moving the stamp to 2000 makes the next start take the stale
  // path.
  files_.setStamp(u"DataTypes", 2000);
  CDataTypeDefinitions stale;
  stale.SetFileManager(&files_);
  const std::string output = testing::internal::GetCapturedStdout();
  // Two library reads prove that both the missing and the stale cache were met; otherwise the
  // absence of trace text would mean little.
  ASSERT_EQ(files_.getFilesCalls(), 2);
  EXPECT_EQ(output.find("TRACE"), std::string::npos) << output;
  for (const char* text : {"No cache file", "out of date", "has no <parse-render-impl>", "should be qel-data-type"})
    EXPECT_EQ(output.find(text), std::string::npos) << text << " in\n" << output;
}

// Because stamp 0 is saved as 1, a test for equal stamps would call such tables stale at every
// check. A saved stamp above the current one counts as current, both at start-up and in
// ReloadIfStale.
TEST_F(DefinitionsTest, CacheBuiltAtStampZeroIsUsedAndKept) {
  catalogue(82, 0);
  CDataTypeDefinitions built;
  built.SetFileManager(&files_);
  ASSERT_EQ(files_.getFilesCalls(), 1);
  built.ReloadIfStale();
  EXPECT_EQ(files_.getFilesCalls(), 1) << "tables saved as 1 are current at 0";

  CDataTypeDefinitions loaded;
  loaded.SetFileManager(&files_);
  EXPECT_EQ(files_.getFilesCalls(), 1) << "the cache saved as 1 is current at 0";
  loaded.ReloadIfStale();
  EXPECT_EQ(files_.getFilesCalls(), 1);
  EXPECT_EQ(loaded.definitions(), built.definitions());
  EXPECT_EQ(loaded.changeStamp(), 1);
}

// A library too small for its cache to be trusted is read again at every
// start; the cache it gives is the same and is not saved again.
TEST_F(DefinitionsTest, UnchangedCacheIsNotSavedAgain) {
  catalogue(81);
  CDataTypeDefinitions first;
  first.SetFileManager(&files_);
  const std::string text = cacheText();
  // The file is dated back a day so that any rewrite shows in its time, even where the file system
  // keeps coarse times.
  const auto old = std::filesystem::last_write_time(cachePath()) - std::chrono::hours(24);
  std::filesystem::last_write_time(cachePath(), old);

  CDataTypeDefinitions second;
  second.SetFileManager(&files_);
  // The second read shows that the tables were rebuilt, so the unchanged file time below comes
  // from skipping the save and not from using the cache.
  EXPECT_EQ(files_.getFilesCalls(), 2);
  EXPECT_EQ(cacheText(), text);
  EXPECT_EQ(std::filesystem::last_write_time(cachePath()), old);

  // A changed library is saved.
  files_.setStamp(u"DataTypes", 2000);
  // The definitions are the same as before, but the stamp is part of the cache text, so the new
  // stamp alone makes the text differ and causes a save.
  second.RefreshDataTypes();
  EXPECT_NE(cacheText(), text);
  EXPECT_NE(std::filesystem::last_write_time(cachePath()), old);
}

// Staleness runs one way: data built at 1000 is current at 1000 and at 999, and stale at 1001.
// LoadCache applies this to the file and ReloadIfStale to the tables in memory.
TEST_F(DefinitionsTest, CacheAndTablesBuiltBeforeTheCurrentStampAreStale) {
  catalogue(82, 1000);
  CDataTypeDefinitions built;
  built.SetFileManager(&files_);
  ASSERT_EQ(files_.getFilesCalls(), 1);

  struct Case {
    std::int32_t current;
    bool stale;
  };
  for (const Case c : {Case{1000, false}, Case{999, false}, Case{1001, true}}) {
    SCOPED_TRACE(c.current);
    CDataTypeDefinitions other;
    EXPECT_EQ(other.LoadCache(c.current), false) << "no cache path before SetFileManager";

    files_.setStamp(u"DataTypes", 1000);
    CDataTypeDefinitions loaded;
    loaded.SetFileManager(&files_);
    // Counted after start-up, so that only a read made by ReloadIfStale can change the difference.
    const int before = files_.getFilesCalls();
    EXPECT_EQ(loaded.LoadCache(c.current), !c.stale);

    files_.setStamp(u"DataTypes", c.current);
    loaded.ReloadIfStale();
    EXPECT_EQ(files_.getFilesCalls(), before + (c.stale ? 1 : 0));
    EXPECT_EQ(loaded.definitions().size(), 82u);
    // Put the cache back at 1000 for the next case.
    files_.setStamp(u"DataTypes", 1000);
    // The stale case reads the library at 1001, so the tables are rebuilt and saved at 1000 again;
    // a cache left at 1001 would be accepted where a later case expects it to be stale.
    built.RefreshDataTypes();
  }
}

// LoadCache must check the whole file before it replaces anything: after each rejected text the
// object still holds the tables it had.
TEST_F(DefinitionsTest, DamagedCachesAreRejectedAndKeepTheTables) {
  catalogue(82);
  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&files_);
  const std::string good = cacheText();
  // A copy, not a reference, so that it keeps the state from before the damaged loads.
  const auto tables = definitions.definitions();

  // Replaces one line, counted from 0, and keeps its line break. For replaceLine(2, "x1000") the
  // loop steps past two breaks to the stamp line and swaps "1000" for "x1000". The index must lie
  // within the file.
  const auto replaceLine = [&](int index, const std::string& with) {
    std::string text = good;
    size_t start = 0;
    for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    return text.replace(start, text.find('\n', start) - start, with);
  };
  struct Case {
    const char* fault;
    std::string text;
  };
  const Case cases[] = {
      {"version 2", replaceLine(1, "2")},
      {"another signature", replaceLine(0, "CMTX")},
      {"stamp not a number", replaceLine(2, "x1000")},
      {"entry count beyond the file", replaceLine(3, "2147483647")},
      {"negative alias count", replaceLine(4, "-1")},
      {"alias total that does not add up", replaceLine(4, "3")},
      {"title flag 2", replaceLine(7, "2")},
      {"last line without its line break", good.substr(0, good.size() - 1)},
      {"trailing line", good + "extra\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    vestamar::test::writeFile(cachePath(), c.text);
    // The stamp passed equals the saved one, so a refusal comes from the damage and not from
    // staleness.
    EXPECT_FALSE(definitions.LoadCache(1000));
    EXPECT_EQ(definitions.definitions(), tables);
  }
  // Every truncation fails cleanly.
  for (size_t length = 0; length < good.size(); length += 7) {
    // Lengths go up in steps of 7 from 0, so the cuts fall both inside lines and near their ends,
    // and each text is shorter than the good one.
    vestamar::test::writeFile(cachePath(), good.substr(0, length));
    ASSERT_FALSE(definitions.LoadCache(1000)) << length;
  }
  vestamar::test::writeFile(cachePath(), good);
  // The untouched text loads again, which shows that the failed attempts left the object usable
  // and that the damage caused the refusals.
  EXPECT_TRUE(definitions.LoadCache(1000));
}

// Saving the cache is optional work: start-up neither throws nor loses its tables when the save
// fails, and only WriteCache reports the failure.
TEST_F(DefinitionsTest, FailedCacheWriteKeepsTheTables) {
  catalogue(82);
  // A folder where the cache file should be.
  std::filesystem::create_directories(cachePath());
  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&files_);
  EXPECT_EQ(definitions.definitions().size(), 82u);
  EXPECT_FALSE(definitions.WriteCache());
  EXPECT_EQ(definitions.definitions().size(), 82u);
  EXPECT_FALSE(definitions.implementations().empty());
  // The folder is empty, so a writer that removed whatever stood at the path before saving could
  // delete it; it must still be there.
  EXPECT_TRUE(std::filesystem::is_directory(cachePath()));
}

// The cache holds one value per line, so a value with a line break would shift all lines after it.
// The save is given up as a whole, while the tables keep the entry: 82 plus this one.
TEST_F(DefinitionsTest, ValueWithLineBreakIsNotCachedAndTheTablesStay) {
  catalogue(82);
  DataTypeDefinition broken;
  broken.metadata = {{"", nullptr, {{"two\nlines", "en"}}, {}}};
  const auto path = home_.root() / "broken.dtp";
  vestamar::test::writeDefinitionFile(path, broken);
  files_.addFile(u"DataTypes", u"broken", path.string());

  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&files_);
  EXPECT_EQ(definitions.definitions().size(), 83u);
  EXPECT_FALSE(std::filesystem::exists(cachePath()));
}

// A failing file manager makes SetFileManager throw, unlike a failing cache write. The two
// failures are set one at a time, so each is seen on its own.
TEST_F(DefinitionsTest, FileManagerFailures) {
  catalogue(82);
  files_.failGetFiles(static_cast<HRESULT>(0x80000008u));
  CDataTypeDefinitions definitions;
  EXPECT_ANY_THROW(definitions.SetFileManager(&files_));
  EXPECT_TRUE(definitions.definitions().empty());

  // Clears the first failure; otherwise the throw below could come from getFiles instead of the
  // stamp.
  files_.failGetFiles(0);
  files_.failStamp(static_cast<HRESULT>(0x80000008u));
  CDataTypeDefinitions other;
  EXPECT_ANY_THROW(other.SetFileManager(&files_));

  // Without a file manager there is nothing to read.
  CDataTypeDefinitions none;
  // A refresh without a file manager does nothing and does not throw.
  none.RefreshDataTypes();
  EXPECT_TRUE(none.definitions().empty());
}

}  // namespace
