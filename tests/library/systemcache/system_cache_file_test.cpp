// The saved catalogue "SystemCache.qeldat": what a whole file gives through
// the cache's queries and collections, the version gate, and damaged files
// (cut, huge or negative counts, unknown IDs, long lines).
#include "library/systemcache/system_cache_file.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/interfaces/system_cache.h"
#include "library/systemcache/qel_system_cache.h"
#include "platform/folders.h"
#include "support/files.h"
#include "support/system_cache_file_writer.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

using SystemCache::CQelSystemCache;
using SystemCache::SystemCacheData;

// The tests create a TempHome before they ask for this path, so that the cache folder is one of
// their own.
std::filesystem::path CacheFile() { return platform::Folders::caches() / SystemCache::kSystemCacheFileName; }

std::u16string Units(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A file of two resources (one removed), an alias, two volumes and three
// locations.
SystemCacheFileWriter FullFile() {
  // Gives a new writer on each call, so a test can change its copy before turning it into text.
  SystemCacheFileWriter file;
  // The values differ from field to field, so two fields read in the wrong order would show. The
  // negative reserved number checks that the sign survives.
  file.resources = {{"ESV", "KardoRes.KardoResourceDriver", kSystemCacheSystemResource, 7, 1600000000, "ext-ESV"},
                    {"OLD", "Other.Driver", kSystemCacheRemoved, -3, 12, "ext-OLD"}};
  // The second alias names a resource that is not in the file.
  file.aliases = {{"esv-alias", "ESV"}, {"nothing-alias", "NONE"}};
  // Type 9 lies outside the range 1 to 6 that AddVolumeInfo keeps.
  file.volumes = {{"local:1", 1, "Disk", 0}, {"odd:9", 9, "Ninth", kSystemCacheDisabled}};
  file.locations = {{"ESV", "local:1", "/lib/ESV.res", 4, 0, 1500},
                    {"ESV", "odd:9", "/ESV.res", 5, kSystemCacheDisabled, 1600},
                    {"OLD", "local:1", "/lib/OLD.res", 1, 0, 1700}};
  return file;
}

// Loads text as the cache file into a fresh cache; answers the trace lines.
std::string Load(CQelSystemCache& cache, const std::string& text) {
  // Overwrites the file of an earlier call, so a test can load several texts in turn within one
  // home.
  writeFile(CacheFile(), text);
  testing::internal::CaptureStdout();
  cache.LoadSystemCache();
  return testing::internal::GetCapturedStdout();
}

// Gives "volume|path" for the locations of a resource, in stored order. The list is empty when the
// resource is absent or removed, because FindResource answers neither.
std::vector<std::u16string> LocationPaths(SystemCacheData& data, const char16_t* id) {
  std::vector<std::u16string> paths;
  const SystemCache::ResourceEntry* entry = data.FindResource(id);
  if (entry == nullptr) return paths;
  // A location points to its volume's entry, whose key is the volume ID; the ID is not repeated in
  // the location.
  for (const SystemCache::LocationRecord* location : data.LocationsOf(*entry))
    paths.push_back(location->volume->first + u"|" + location->path);
  return paths;
}

TEST(SystemCacheFile, AWholeFileShowsThroughTheCache) {
  TempHome home;
  CQelSystemCache cache;
  Load(cache, FullFile().Text());
  SystemCacheData& data = cache.Data();

  // FindResourceRecord answers removed resources too, FindResource does not. The checks on OLD
  // rely on that difference.
  const SystemCache::ResourceRecord* esv = data.FindResourceRecord(u"ESV");
  ASSERT_NE(esv, nullptr);
  EXPECT_EQ(esv->driver, u"KardoRes.KardoResourceDriver");
  EXPECT_EQ(esv->flags, kSystemCacheSystemResource);
  EXPECT_EQ(esv->reserved, 7);
  EXPECT_EQ(esv->lastModified, 1600000000);
  EXPECT_EQ(esv->externalId, u"ext-ESV");
  const SystemCache::ResourceRecord* old = data.FindResourceRecord(u"OLD");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->flags, kSystemCacheRemoved) << "flags are kept exactly as read";
  EXPECT_EQ(old->reserved, -3);
  EXPECT_EQ(data.FindResource(u"OLD"), nullptr) << "a removed resource is not answered";

  WideStrArrayHolder stored;
  ASSERT_EQ(cache.GetResourceId(u"esv-alias", stored.receive()), S_OK);
  EXPECT_EQ(stored.view(), u"ESV");
  WideStrArrayHolder none;
  // An alias of an undefined resource resolves to nothing, and the answer is S_FALSE, not an
  // error.
  EXPECT_EQ(cache.GetResourceId(u"nothing-alias", none.receive()), S_FALSE);

  const SystemCache::VolumeRecord* odd = data.FindVolumeRecord(u"odd:9");
  ASSERT_NE(odd, nullptr);
  // AddVolumeInfo would turn this type into 6; reading a file keeps it.
  EXPECT_EQ(odd->type, 9) << "a saved type is not limited to 1 to 6";
  EXPECT_EQ(odd->name, u"Ninth");
  EXPECT_EQ(odd->flags, kSystemCacheDisabled);

  // The removed resource's location is stored too: it names a saved record.
  EXPECT_EQ(data.LocationCount(), 3u);
  EXPECT_EQ(LocationPaths(data, u"ESV"), (std::vector<std::u16string>{u"local:1|/lib/ESV.res", u"odd:9|/ESV.res"}));
  // The second location is checked field by field, because its version, flags and added time
  // differ from those of the first.
  const auto& locations = data.LocationsOf(*data.FindResource(u"ESV"));
  EXPECT_EQ(locations[1]->version, 5);
  EXPECT_EQ(locations[1]->flags, kSystemCacheDisabled);
  EXPECT_EQ(locations[1]->added, 1600);

  // Through the collections: the alias gives the resource, its locations in
  // order with their versions.
  const char16_t* ids[] = {u"esv-alias"};
  void* out = nullptr;
  ASSERT_EQ(cache.GetResources(1, ids, IID_IQelSystemCacheResources, &out), S_OK);
  std::unique_ptr<IQelSystemCacheResources> resources(static_cast<IQelSystemCacheResources*>(out));
  IUnknown* unknown = nullptr;
  ASSERT_EQ(resources->GetLocations(0, 1, &unknown), S_OK);
  // GetLocations hands out a plain IUnknown. The holder owns the object from here on through the
  // interface cast from it.
  std::unique_ptr<IQelSystemCacheLocations> collection(InterfaceCast<IQelSystemCacheLocations>(unknown));
  ASSERT_NE(collection, nullptr);
  std::uint32_t count = 0;
  EXPECT_EQ(collection->GetCount(&count), S_OK);
  EXPECT_EQ(count, 2u);
  // GetLocationValues gives the version numbers, 4 and 5 in the saved file.
  std::int32_t versions[2] = {};
  EXPECT_EQ(collection->GetLocationValues(0, 2, versions), S_OK);
  EXPECT_EQ(versions[0], 4);
  EXPECT_EQ(versions[1], 5);
}

// The lowest accepted version is 0x01000205, which is 16777733 in decimal. The line may be
// hexadecimal or decimal, and text after the number is ignored. -1 passes as well, while an empty
// line is refused.
TEST(SystemCacheFile, VersionGate) {
  TempHome home;
  struct Case {
    const char* line;
    bool loaded;
  };
  for (const Case& c : {Case{"0x01000204", false}, Case{"0x01000205", true}, Case{"16777733", true}, Case{"-1", true},
                        Case{"0x01000205 and more", true}, Case{"", false}}) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = FullFile().Lines();
    // The version is the second line of the file.
    lines[1] = c.line;
    // A new cache for each line, so that a resource loaded in an earlier turn cannot hide a
    // refusal.
    CQelSystemCache cache;
    const std::string trace = Load(cache, JoinLines(lines));
    EXPECT_EQ(cache.Data().FindResourceRecord(u"ESV") != nullptr, c.loaded);
    // The message must appear exactly when the file was refused, so both directions are checked.
    EXPECT_EQ(trace.find("not loading old system cache") == std::string::npos, c.loaded) << trace;
  }
  // Repeats the refused version to check the whole message, which gives both versions in decimal.
  std::vector<std::string> lines = FullFile().Lines();
  lines[1] = "0x01000204";
  CQelSystemCache cache;
  const std::string trace = Load(cache, JoinLines(lines));
  EXPECT_NE(trace.find("SystemCache : System Cache version is 16777732 (expected 16777733), "
                       "not loading old system cache.\n"),
            std::string::npos)
      << trace;
  EXPECT_EQ(cache.Data().LocationCount(), 0u);
}

// Sections are read in the order resources, aliases, volumes, locations. A mismatch in the volume
// section does not undo what came before it, but the sections after it are lost.
TEST(SystemCacheFile, AVolumeSectionOfAnotherVersionIsPassedOver) {
  TempHome home;
  SystemCacheFileWriter file = FullFile();
  file.volumeVersion = 0x01000000;
  CQelSystemCache cache;
  Load(cache, file.Text());
  EXPECT_NE(cache.Data().FindResourceRecord(u"ESV"), nullptr) << "the sections before are read";
  EXPECT_NE(cache.Data().FindResource(u"esv-alias"), nullptr);
  EXPECT_EQ(cache.Data().FindVolumeRecord(u"local:1"), nullptr);
  // The location reader starts on the volume count line, so its version
  // line does not match either.
  EXPECT_EQ(cache.Data().LocationCount(), 0u);
}

// Damaged and unusual files, each over a fresh cache.
TEST(SystemCacheFile, UnusualAndDamagedFiles) {
  TempHome home;
  // The slash and 2999 letters make 3000 bytes, to show that long lines are not cut.
  const std::string longPath = "/" + std::string(2999, 'p');
  const std::string longVolume = "volume:" + std::string(200, 'v');
  struct Case {
    const char* name;
    std::string text;
    std::vector<const char16_t*> resources;  // IDs that must be held
    std::vector<const char16_t*> absent;     // IDs that must not
    // The number of locations in the whole cache, not of one resource.
    std::size_t locations;
  };
  // The second record of ESV must replace the first without adding a resource.
  SystemCacheFileWriter twice = FullFile();
  twice.resources.push_back({"ESV", "Second.Driver", 0, 0, 0, "second"});
  SystemCacheFileWriter longLines = FullFile();
  // The volume has to be in the file, or the long location would be skipped as undefined.
  longLines.volumes.push_back({longVolume, 2, "Long", 0});
  longLines.locations.push_back({"ESV", longVolume, longPath, 1, 0, 0});
  SystemCacheFileWriter unknown = FullFile();
  // Three of the four name an ID that is not stored, so one location remains. Aliases are not
  // resolved here, whereas AddLocationInfo accepts them.
  unknown.locations = {{"ESV", "nowhere:1", "/a", 1, 0, 0},
                       {"NONE", "local:1", "/b", 1, 0, 0},
                       {"esv-alias", "local:1", "/c", 1, 0, 0},  // exact IDs only
                       {"ESV", "local:1", "/d", 1, 0, 0}};

  // Cuts: the line count of each section's start in the full file.
  const std::vector<std::string> full = FullFile().Lines();
  // Keeps the first lineCount lines. A cut at 10 leaves five of the six lines of the first
  // resource, a cut at 20 ends right after the alias count, and a cut at 30 leaves three of the
  // four lines of the first volume.
  const auto cutAt = [&](std::size_t lineCount) {
    return JoinLines(std::vector<std::string>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(lineCount)));
  };
  // Line numbers (0-based) of the full file: resources start at 2 (12
  // record lines), aliases at 17, volumes at 24, locations at 35.
  const auto withCount = [&](std::size_t countLine, const char* count) {
    std::vector<std::string> lines = full;
    lines[countLine] = count;
    return JoinLines(lines);
  };
  // The line numbers above hold for the writer's present layout. If it changes, the test stops
  // here and does not damage the wrong lines.
  ASSERT_EQ(full[4], "2");
  ASSERT_EQ(full[19], "2");
  ASSERT_EQ(full[26], "2");
  ASSERT_EQ(full[37], "3");

  const Case cases[] = {
      {"no last line end", JoinLines(full, false), {u"ESV"}, {}, 3},
      {"one ID twice keeps the second", twice.Text(), {u"ESV"}, {}, 3},
      {"3 000-byte path and a long volume ID", longLines.Text(), {u"ESV"}, {}, 4},
      {"locations of undefined IDs are skipped", unknown.Text(), {u"ESV"}, {}, 1},
      {"cut inside resources", cutAt(10), {}, {u"ESV", u"OLD"}, 0},
      {"cut inside aliases", cutAt(20), {u"ESV"}, {u"esv-alias"}, 0},
      {"cut inside volumes", cutAt(30), {u"ESV", u"esv-alias"}, {}, 0},
      {"cut inside locations", cutAt(45), {u"ESV", u"esv-alias"}, {}, 0},
      {"resource count -1", withCount(4, "-1"), {}, {u"ESV"}, 0},
      {"resource count 4 000 000 000", withCount(4, "4000000000"), {}, {u"ESV"}, 0},
      {"location count -1", withCount(37, "-1"), {u"ESV"}, {}, 0},
      {"alias count 0x7fffffff", withCount(19, "0x7fffffff"), {u"ESV"}, {u"esv-alias"}, 0},
      {"octal count", withCount(37, "02"), {u"ESV"}, {}, 2},
      {"count without a number", withCount(37, "two"), {u"ESV"}, {}, 0},
      {"only two lines", cutAt(2), {}, {u"ESV"}, 0},
      {"empty file", "", {}, {u"ESV"}, 0},
      {"binary noise", std::string("\0\xff\n\x01\n", 5), {}, {u"ESV"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQelSystemCache cache;
    Load(cache, c.text);
    for (const char16_t* id : c.resources) EXPECT_NE(cache.Data().FindResource(id), nullptr);
    for (const char16_t* id : c.absent) EXPECT_EQ(cache.Data().FindResource(id), nullptr);
    // Also checked where no location can be held, so a partly stored section would show.
    EXPECT_EQ(cache.Data().LocationCount(), c.locations);
  }

  // The table shows that ESV is held, not which of the two records; its driver tells.
  CQelSystemCache cache;
  Load(cache, twice.Text());
  EXPECT_EQ(cache.Data().FindResourceRecord(u"ESV")->driver, u"Second.Driver");
  EXPECT_EQ(cache.Data().LocationCount(), 3u) << "the replaced record keeps its locations";

  CQelSystemCache withLong;
  Load(withLong, longLines.Text());
  const auto& list = withLong.Data().LocationsOf(*withLong.Data().FindResource(u"ESV"));
  // Two locations come from the full file and the long one follows them.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]->path, Units(longPath));
  EXPECT_EQ(list[2]->volume->first, Units(longVolume));
}

// In UTF-8 the last letter of the ID is the two bytes C3 A9. In IDs and names they become the
// single unit 00E9. In the external ID each byte becomes one unit, which makes five units for the
// same text.
TEST(SystemCacheFile, TextsAreUtf8AndExternalIdsBytes) {
  TempHome home;
  SystemCacheFileWriter file;
  file.resources = {{"Caf\xC3\xA9", "Driver", 0, 0, 0, "Caf\xC3\xA9"}};
  file.volumes = {{"local:1", 1, "Disque \xC3\xA9t\xC3\xA9", 0}};
  CQelSystemCache cache;
  Load(cache, file.Text());
  const SystemCache::ResourceRecord* record = cache.Data().FindResourceRecord(u"Caf\u00E9");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->externalId, (std::u16string{u'C', u'a', u'f', 0xC3, 0xA9})) << "one unit per byte";
  EXPECT_EQ(cache.Data().FindVolumeRecord(u"local:1")->name, u"Disque \u00E9t\u00E9");
}

// Neither a missing file nor a folder in its place is treated as a failure: loading returns
// without a message and leaves the cache empty.
TEST(SystemCacheFile, MissingOrUnreadableFiles) {
  TempHome home;
  {
    CQelSystemCache cache;
    testing::internal::CaptureStdout();
    cache.LoadSystemCache();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a missing file is not worth a message";
    EXPECT_EQ(cache.Data().LocationCount(), 0u);
  }
  {
    // A folder of the file's name is no file either.
    std::filesystem::create_directories(CacheFile());
    // A second cache, so that nothing depends on the load before the folder existed.
    CQelSystemCache cache;
    testing::internal::CaptureStdout();
    cache.LoadSystemCache();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::filesystem::remove(CacheFile());
  }
}

// Unlike a missing file, one that exists but cannot be opened must be reported.
TEST(SystemCacheFile, AFileThatCannotBeOpenedIsLogged) {
  TempHome home;
  // mknod does not create parent folders, and the new home need not have the cache folder yet.
  std::filesystem::create_directories(CacheFile().parent_path());
  // A device node of an unassigned major number passes the file test but
  // cannot be opened, even by root.
  if (mknod(CacheFile().c_str(), S_IFCHR | 0600, makedev(241, 0)) != 0) {
    // Creating a device node needs privileges. Without them a file of mode 0 serves instead. Its
    // content is valid, so the missing ESV at the end proves that it was not read.
    writeFile(CacheFile(), FullFile().Text());
    ASSERT_EQ(chmod(CacheFile().c_str(), 0), 0);
    // Root can open a file of mode 0, so the case cannot be produced then.
    if (geteuid() == 0) GTEST_SKIP() << "no device nodes here, and root opens files of any mode";
  }
  CQelSystemCache cache;
  testing::internal::CaptureStdout();
  cache.LoadSystemCache();
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("Could not read the system cache file"), std::string::npos) << trace;
  EXPECT_EQ(cache.Data().FindResourceRecord(u"ESV"), nullptr);
}

}  // namespace
}  // namespace vestamar::test
