/*
 * Runs a resource catalogue through repeated program starts and checks which resource files are
 * opened, whether the cache file is rewritten and what the catalogue then holds. Library supplies
 * the folders, the defaults and the cache path, and each start() pairs a new VResourceManager with
 * a new CountingCache, so cached metadata passes from one start to the next through the disk. A
 * typical test starts once to fill the cache, alters a file or a setting, and starts again. Others
 * hand the written bytes to decodeResourceMaps, whole, cut short or altered, and look at the maps
 * that come out.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/log/log.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_manager.h"
#include "shell/resources/resource_metadata_cache.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "resource_fixtures.h"

namespace {

namespace fs = std::filesystem;
using resource_fixture::Metadata;
using shell::ResourceMaps;
using shell::VResourceManager;
using Names = std::set<std::string>;


// The cache file of the library, with its writes counted.
class CountingCache final : public shell::ResourceMetadataCache {
 public:
  explicit CountingCache(fs::path file) : file_(std::move(file)) {}
  bool exists() override { return file_.exists(); }
  std::optional<ResourceMaps> read() override { return file_.read(); }
  void write(const ResourceMaps& maps) override {
    // Counted before the write is tried, so a write that fails still shows up in writes; the test
    // with a file in place of the cache folder depends on this.
    ++writes;
    file_.write(maps);
  }
  const fs::path& path() const { return file_.file(); }
  int writes = 0;

 private:
  shell::ResourceMetadataCacheFile file_;
};

// A temporary library: two resource folders (a and b in the first, c in the
// second), user defaults of its own and a cache file in a folder that does
// not exist yet. Each start records the names of the resource files it read.
class Library {
 public:
  Library() : defaults_(home_.root() / "defaults.plist") {
    first = home_.root() / "first";
    second = home_.root() / "second";
    add(first, "a.qelhvr", resource_fixture::book("A", "Alpha"));
    add(first, "b.qelhvr", resource_fixture::book("B", "Beta"));
    add(second, "c.qelhvr", resource_fixture::book("C", "Gamma"));
    setFolders({first, second});
  }

  fs::path add(const fs::path& folder, const std::string& name, const Metadata& metadata) {
    return resource_fixture::writeResource(folder / name, metadata);
  }

  void setFolders(const std::vector<fs::path>& folders) {
    platform::PropertyArray array;
    for (const auto& folder : folders) array.emplace_back(folder.string() + "/");
    defaults_.set(shell::kResourcePathsKey, array);
  }

  // One program start: a catalogue over a fresh cache object.
  std::unique_ptr<VResourceManager> start() {
    // Cleared first, so opened describes the latest start alone. Being a set, it tells which files
    // were read, not how often.
    opened.clear();
    // Replaces the previous start's cache object and its write count, so wrote() also speaks of
    // the latest start. The Library keeps ownership and the manager gets a plain pointer, so the
    // Library must outlive the manager.
    cache_ = std::make_unique<CountingCache>(cacheFile());
    shell::ResourceManagerSeams seams;
    // Only the file name is kept, so the expected sets need not contain the temporary folder's
    // path.
    seams.readingResourceFile = [this](const std::string& path) { opened.insert(fs::path(path).filename().string()); };
    return std::make_unique<VResourceManager>(defaults_, center_, shell::ResourceConfiguration{}, std::move(seams),
                                              cache_.get());
  }

  fs::path cacheFile() const { return home_.root() / "caches" / "vestamar" / shell::kMetadataCacheFileName; }
  bool wrote() const { return cache_ && cache_->writes > 0; }

  // home_ has to stay ahead of defaults_: members are built in the order declared, and the
  // constructor takes the path of the defaults file from home_.
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_;
  platform::NotificationCenter center_;
  fs::path first, second;
  Names opened;

 private:
  std::unique_ptr<CountingCache> cache_;
};

std::vector<std::string> sortedIDs(const VResourceManager& manager) {
  std::vector<std::string> ids;
  for (const auto& record : manager.installedResources()) ids.push_back(record->resourceID());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Each case prepares a library, takes one more start and checks the files read, the write, the
// catalogued IDs and the cache file on disk. For example, after a first start and an added
// d.qelhvr only d is read, yet the IDs run from A to D, so A, B and C must have come from the
// cache.
TEST(ResourceMetadataCache, StartsReadOnlyWhatTheCacheDoesNotKnow) {
  struct Case {
    const char* name;
    // Runs before the start under test (earlier starts included).
    std::function<void(Library&)> before;
    Names opened;
    bool written;
    std::vector<std::string> ids;
  };
  auto startOnce = [](Library& library) { library.start(); };
  const std::vector<Case> cases = {
      {"first start creates the folder and the cache", [](Library&) {}, {"a.qelhvr", "b.qelhvr", "c.qelhvr"}, true,
       {"A", "B", "C"}},
      {"another version is rebuilt and rewritten at 7",
       [&](Library& library) {
         startOnce(library);
         auto bytes = vestamar::test::readFileBytes(library.cacheFile());
         bytes[8] = 6;  // the version follows the eight bytes of the magic
         vestamar::test::writeFile(library.cacheFile(), bytes);
       },
       {"a.qelhvr", "b.qelhvr", "c.qelhvr"}, true, {"A", "B", "C"}},
      {"the same files write nothing", startOnce, {}, false, {"A", "B", "C"}},
      {"one more file reads only that file",
       [&](Library& library) {
         startOnce(library);
         library.add(library.second, "d.qelhvr", resource_fixture::book("D", "Delta"));
       },
       {"d.qelhvr"}, true, {"A", "B", "C", "D"}},
      {"a removed folder rebuilds all",
       [&](Library& library) {
         startOnce(library);
         // Only c.qelhvr leaves the catalogue, yet a and b are read anew: a removed folder
         // discards the whole cache, not just the entries below that folder.
         library.setFolders({library.first});
       },
       {"a.qelhvr", "b.qelhvr"}, true, {"A", "B"}},
      {"a rebuild that reads nothing leaves the old file",
       [&](Library& library) {
         startOnce(library);
         // With no folders the catalogue is empty, but the cache of A, B and C must stay byte for
         // byte, which the comparison with bytesBefore confirms.
         library.setFolders({});
       },
       {}, false, {}},
      {"a requested rebuild reads everything",
       [&](Library& library) {
         startOnce(library);
         library.defaults_.set(shell::kResourceCacheRebuildKey, true);
       },
       {"a.qelhvr", "b.qelhvr", "c.qelhvr"}, true, {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Library library;
    vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
    c.before(library);
    const bool existedBefore = fs::exists(library.cacheFile());
    const auto bytesBefore = existedBefore ? vestamar::test::readFileBytes(library.cacheFile())
                                           : std::vector<std::uint8_t>{};
    auto manager = library.start();
    EXPECT_EQ(library.opened, c.opened);
    EXPECT_EQ(library.wrote(), c.written);
    EXPECT_EQ(sortedIDs(*manager), c.ids);
    ASSERT_TRUE(fs::exists(library.cacheFile()));
    const auto bytesAfter = vestamar::test::readFileBytes(library.cacheFile());
    if (!c.written) {
      EXPECT_EQ(bytesAfter, bytesBefore);
    }
    // The header takes twelve bytes and the version byte at 8 is read next, so a shorter file ends
    // the test here instead of being read past its end.
    ASSERT_GE(bytesAfter.size(), 12u);
    EXPECT_EQ(bytesAfter[8], shell::kMetadataCacheVersion);
    // A rebuild request counts for one start: the start has to clear it, or each later start would
    // read everything again.
    EXPECT_FALSE(library.defaults_.value(shell::kResourceCacheRebuildKey));
  }
}

// A file that keeps its path but gets a later time stamp must be read again, and its new title and
// version must replace the cached ones. The third start reads nothing, which shows that the second
// one stored the new stamp along with the new metadata.
TEST(ResourceMetadataCache, FileReplacedInPlaceIsReadAgain) {
  Library library;
  library.start();
  const fs::path a = library.first / "a.qelhvr";
  const auto earlier = fs::last_write_time(a);
  library.add(library.first, "a.qelhvr", resource_fixture::book("A", "Alpha, Second Edition", "2010-01-01T00:00:00Z"));
  // Whatever the file system's clock resolution, the file is newer.
  fs::last_write_time(a, earlier + std::chrono::seconds(2));

  auto manager = library.start();
  EXPECT_EQ(library.opened, (Names{"a.qelhvr"}));
  EXPECT_TRUE(library.wrote());
  ASSERT_TRUE(manager->resourceForResourceID("A"));
  EXPECT_EQ(manager->resourceForResourceID("A")->preferredTitle(), "Alpha, Second Edition");
  EXPECT_EQ(manager->resourceForResourceID("A")->version(), "2010-01-01T00:00:00Z");

  // The next start trusts the rewritten cache again.
  manager = library.start();
  EXPECT_TRUE(library.opened.empty());
  EXPECT_EQ(manager->resourceForResourceID("A")->preferredTitle(), "Alpha, Second Edition");
}

TEST(ResourceMetadataCache, TouchedFileThatChangesNothingIsReadOnce) {
  // A file that loses to a newer one of its ID changes no catalogue entry
  // when read again; its new stamp is still recorded.
  Library library;
  const fs::path old = library.add(library.second, "old-a.qelhvr",
                                   resource_fixture::book("A", "Alpha Old", "2007-01-01T00:00:00Z"));
  library.start();
  fs::last_write_time(old, fs::last_write_time(old) + std::chrono::seconds(2));
  int changes = 0;
  // Added after the first start, so changes counts nothing from the start that filled the cache.
  auto token = library.center_.addObserver(shell::kResourcesHaveChangedNotification, std::nullopt,
                                           platform::NotificationDelivery::PostingThread,
                                           [&](const platform::Notification&) { ++changes; });
  auto manager = library.start();
  EXPECT_EQ(library.opened, (Names{"old-a.qelhvr"}));
  EXPECT_TRUE(library.wrote());
  EXPECT_FALSE(manager->resourcesHaveChanged());
  EXPECT_EQ(changes, 0);
  // Both paths of A are still known: the older file is kept under its path although it is not the
  // entry for the ID.
  EXPECT_EQ(manager->allPathsForResourceID("A").size(), 2u);
  manager = library.start();
  EXPECT_TRUE(library.opened.empty());
  EXPECT_FALSE(library.wrote());
}

TEST(ResourceMetadataCache, ReplacedCatalogueEntryGivesWayToAnotherFileOfItsID) {
  // Two files of one ID: the newer is the entry. Replaced by a file of another
  // ID, the older one becomes the entry and the new ID is catalogued too.
  Library library;
  library.add(library.second, "newer.qelhvr", resource_fixture::book("A", "Alpha Newer", "2009-01-01T00:00:00Z"));
  library.start();
  const fs::path newer = library.second / "newer.qelhvr";
  const auto earlier = fs::last_write_time(newer);
  library.add(library.second, "newer.qelhvr", resource_fixture::book("E", "Epsilon"));
  fs::last_write_time(newer, earlier + std::chrono::seconds(2));

  auto manager = library.start();
  // a.qelhvr is not read again although it now becomes the entry for A. Its metadata has to come
  // from the cache, which must therefore also keep files that lost to a newer one.
  EXPECT_EQ(library.opened, (Names{"newer.qelhvr"}));
  EXPECT_EQ(sortedIDs(*manager), (std::vector<std::string>{"A", "B", "C", "E"}));
  EXPECT_EQ(manager->resourceForResourceID("A")->preferredTitle(), "Alpha");
  EXPECT_EQ(manager->allPathsForResourceID("A").size(), 1u);
}

// Each bad cache file must act like no cache: all three files are read, the cache is written again
// and the log reports it once. The cut and flipped cases are made from a real cache file of a
// separate library.
TEST(ResourceMetadataCache, UnusableCacheFilesGiveANoCacheStartAndOneLogLine) {
  Library good;
  good.start();
  const auto whole = vestamar::test::readFileBytes(good.cacheFile());
  ASSERT_GT(whole.size(), 100u);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(whole.begin(), whole.begin() + n); };
  auto flipped = whole;
  flipped[whole.size() / 2] ^= 0x20;
  const std::string text = "<?xml version=\"1.0\"?><plist><dict/></plist>";
  const std::vector<Case> cases = {
      {"empty", {}},
      {"garbage", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"magic only", cut(8)},
      {"cut after the header", cut(12)},
      {"cut in the middle", cut(whole.size() / 2)},
      {"last byte missing", cut(whole.size() - 1)},
      {"one byte changed", flipped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Library library;
    vestamar::test::writeFile(library.cacheFile(), c.bytes);
    vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
    auto manager = library.start();
    EXPECT_EQ(library.opened, (Names{"a.qelhvr", "b.qelhvr", "c.qelhvr"}));
    EXPECT_TRUE(library.wrote());
    EXPECT_EQ(sortedIDs(*manager), (std::vector<std::string>{"A", "B", "C"}));
    const std::string lines = log.text();
    std::size_t count = 0;
    for (auto at = lines.find("Resource metadata cache not used"); at != std::string::npos;
         at = lines.find("Resource metadata cache not used", at + 1))
      ++count;
    EXPECT_EQ(count, 1u) << lines;
  }
}

// The whole file has to decode first, so that a later refusal can be put down to the missing
// bytes. Then every shorter length is tried, from 0 to one byte less than the whole, and each must
// give no maps and a reason.
TEST(ResourceMetadataCache, EveryCutOfACacheFileIsRefused) {
  Library library;
  library.start();
  const auto whole = vestamar::test::readFileBytes(library.cacheFile());
  std::string reason;
  ASSERT_TRUE(shell::decodeResourceMaps(whole, reason)) << reason;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    EXPECT_FALSE(shell::decodeResourceMaps(std::span(whole.data(), n), reason)) << n;
    EXPECT_FALSE(reason.empty());
  }
}

// A damaged byte behind a checksum made good again reaches the structure
// checks: the file is refused or reads into maps that keep the catalogue's
// rules, and nothing crashes.
TEST(ResourceMetadataCache, DamageBehindAGoodChecksumIsRefusedOrHarmless) {
  Library library;
  library.add(library.second, "old-a.qelhvr", resource_fixture::book("A", "Alpha Old", "2007-01-01T00:00:00Z"));
  library.start();
  const auto whole = vestamar::test::readFileBytes(library.cacheFile());
  std::size_t refused = 0;
  // Starts behind the eight bytes of the magic and stops before the four bytes of the checksum. In
  // a file of 100 bytes, at runs from 8 to 95 and the checksum covers bytes 0 to 95.
  for (std::size_t at = 8; at + 4 < whole.size(); ++at) {
    // The lowest value, the highest, and the original with its lowest bit turned over. The last
    // always differs from the original; the other two may equal it, and then the file is unchanged
    // and decodes.
    for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(whole[at] ^ 0x01)}) {
      auto bytes = whole;
      bytes[at] = value;
      const std::size_t body = bytes.size() - 4;
      const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(body)));
      // The checksum is stored with its lowest byte first: 0x11223344 becomes 44 33 22 11. Without
      // this step the old checksum would give the damage away before the structure checks were
      // reached.
      for (int i = 0; i < 4; ++i) bytes[body + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
      std::string reason;
      auto maps = shell::decodeResourceMaps(bytes, reason);
      if (!maps) {
        ++refused;
        continue;
      }
      // Rules for maps that do decode: an ID key is the record's own ID, and the entry is the same
      // object that the path map holds for its file. at() throws if that path is missing, which
      // also fails the test.
      for (const auto& [id, record] : maps->resourceIDToResource) {
        ASSERT_EQ(record->resourceID(), id);
        ASSERT_EQ(maps->pathToResource.at(record->fullPathToFile()), record);
      }
      for (const auto& [path, record] : maps->pathToResource) ASSERT_EQ(record->fullPathToFile(), path);
    }
  }
  EXPECT_GT(refused, 0u);
}

// Compares two records getter by getter, so a failure shows which value differs. The size
// assertion keeps the index into b in range; when it fails it leaves only this function, and the
// calling test goes on.
void expectSameRecord(const shell::VResource& a, const shell::VResource& b) {
  EXPECT_EQ(a.fullPathToFile(), b.fullPathToFile());
  EXPECT_EQ(a.resourceID(), b.resourceID());
  EXPECT_EQ(a.alternateResourceIDs(), b.alternateResourceIDs());
  EXPECT_EQ(a.version(), b.version());
  EXPECT_EQ(a.normalizedTitles(), b.normalizedTitles());
  EXPECT_EQ(a.normalizedSubjects(), b.normalizedSubjects());
  EXPECT_EQ(a.normalizedAuthors(), b.normalizedAuthors());
  EXPECT_EQ(a.bestNormalizedTitle(), b.bestNormalizedTitle());
  EXPECT_EQ(a.preferredTitle(), b.preferredTitle());
  EXPECT_EQ(a.preferredSortTitle(), b.preferredSortTitle());
  EXPECT_EQ(a.preferredFilterTitle(), b.preferredFilterTitle());
  EXPECT_EQ(a.preferredTitleWithAuthors(), b.preferredTitleWithAuthors());
  EXPECT_EQ(a.abbreviatedResourceTitle(), b.abbreviatedResourceTitle());
  EXPECT_EQ(a.resourceTypes(), b.resourceTypes());
  EXPECT_EQ(a.resourceLanguage(), b.resourceLanguage());
  ASSERT_EQ(a.supportedDataTypes().size(), b.supportedDataTypes().size());
  for (std::size_t i = 0; i < a.supportedDataTypes().size(); ++i) {
    const auto& x = a.supportedDataTypes()[i];
    const auto& y = b.supportedDataTypes()[i];
    EXPECT_EQ(std::tie(x.dataTypeName, x.isWordLinkable, x.breadth, x.depth, x.ease, x.score, x.range, x.relation,
                       x.isSubtype),
              std::tie(y.dataTypeName, y.isWordLinkable, y.breadth, y.depth, y.ease, y.score, y.range, y.relation,
                       y.isSubtype));
  }
  EXPECT_EQ(a.metadataXML(), b.metadataXML());
}

// Compares the maps in memory with those decoded from the file the same start wrote. Equal sizes
// together with a lookup of each written key mean that both sides have the same keys, so neither a
// lost nor an extra entry can pass.
TEST(ResourceMetadataCache, WrittenThenReadGivesEqualMaps) {
  Library library;
  Metadata rich = resource_fixture::book("R:1", "Rich Book|Book, Rich");
  rich.alternateIDs = {"R:OLD", "R:OLDER"};
  rich.elements.emplace_back("dc.title.abbrev", "RB");
  rich.elements.emplace_back("dc.creator", "Writer, A.");
  rich.elements.emplace_back("dc.subject", "Bible--Dictionaries");
  rich.elements.emplace_back("dc.language", "de");
  rich.type("text.monograph.bible").type("text.monograph.reverse-interlinear");
  rich.dataTypes = {R"(name="bible" wordlink="yes" breadth="50" depth="60" ease="70")",
                    R"(name="strongs" wordlink="no")"};
  library.add(library.second, "rich.qelhvr", rich);
  // A losing older file of an ID stays in the path map only.
  library.add(library.second, "old-a.qelhvr", resource_fixture::book("A", "Alpha Old", "2007-01-01T00:00:00Z"));
  auto manager = library.start();
  const auto written = manager->maps();
  ASSERT_EQ(written->pathToResource.size(), 5u);

  std::string reason;
  auto read = shell::decodeResourceMaps(vestamar::test::readFileBytes(library.cacheFile()), reason);
  ASSERT_TRUE(read) << reason;
  ASSERT_EQ(read->pathToResource.size(), written->pathToResource.size());
  for (const auto& [path, record] : written->pathToResource) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(read->pathToResource.count(path));
    expectSameRecord(*read->pathToResource.at(path), *record);
    EXPECT_EQ(read->pathStamps.at(path), written->pathStamps.at(path));
  }
  ASSERT_EQ(read->resourceIDToResource.size(), written->resourceIDToResource.size());
  for (const auto& [id, record] : written->resourceIDToResource) {
    ASSERT_TRUE(read->resourceIDToResource.count(id));
    const auto& entry = read->resourceIDToResource.at(id);
    EXPECT_EQ(entry->fullPathToFile(), record->fullPathToFile());
    // One object, as in the catalogue: the entry is its path's record.
    EXPECT_EQ(entry, read->pathToResource.at(entry->fullPathToFile()));
  }
  EXPECT_EQ(read->aliasToResourceID, written->aliasToResourceID);
  EXPECT_EQ(read->aliasToResourceID.at("R:OLDER"), "R:1");
}

// A plain file stands where the cache folder belongs, so the folder cannot be created and the
// write fails. The catalogue must still be complete, with both messages in the log. wrote() is
// true because the attempt is counted, not its success.
TEST(ResourceMetadataCache, FileWhereTheFolderShouldBeIsLoggedAndTheCatalogueRunsOn) {
  Library library;
  vestamar::test::writeFile(library.cacheFile().parent_path(), std::string_view("not a folder"));
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto manager = library.start();
  EXPECT_TRUE(library.wrote());
  EXPECT_EQ(sortedIDs(*manager), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_NE(log.text().find("Metadata cache directory already exists as normal file: "), std::string::npos);
  EXPECT_NE(log.text().find("Could not write resource cache to: " + library.cacheFile().string()), std::string::npos);
}

}  // namespace
