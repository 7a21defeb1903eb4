// Resource filters over one populated cache: leaves and their conditions,
// nested groups, the documents the librarian sends, and bad filter text.
#include "library/systemcache/resource_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/interfaces/system_cache.h"
#include "library/systemcache/qel_system_cache.h"
#include "library/systemcache/system_cache_file.h"
#include "support/system_cache_file_writer.h"

namespace vestamar::test {
namespace {

using SystemCache::CQelSystemCache;

// Set on volumes as well as locations. A, B, C and E have it on both, yet the
// available-location-state='any' case expects just A, since B is disabled, C is a system resource
// and E is removed.
constexpr std::uint32_t kAvailable = kSystemCacheAvailable;

// Widens byte by byte, so it is right for ASCII alone. A byte of a multi-byte character would
// become a unit of its own, which is why the accented texts below are written as char16_t
// literals.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class ResourceFilterTest : public testing::Test {
 protected:
  // Builds a fresh cache for each test. The eight resources differ in one or two properties, so
  // that the letters in an expected answer tell which condition took effect. G has neither
  // location nor metadata and shows what a condition does with a resource that lacks both.
  ResourceFilterTest() {
    SystemCacheFileWriter file;
    // The fields are ID, driver, flags, reserved number, last modification in seconds since 1970,
    // and external ID. A's 1000 and F's 2000000000 lie on either side of the dates used in the
    // filters; the others have zero.
    file.resources = {
        {"A", "KardoRes.KardoResourceDriver", 0, 0, 1000, "A"},
        {"B", "KardoRes.KardoResourceDriver", kSystemCacheDisabled, 0, 0, "B"},
        {"C", "KardoRes.KardoResourceDriver", kSystemCacheSystemResource, 0, 0, "C"},
        {"D", "KardoRes.KardoResourceDriver", kSystemCacheDisabled | kSystemCacheSystemResource, 0, 0, "D"},
        {"E", "KardoRes.KardoResourceDriver", kSystemCacheRemoved, 0, 0, "E"},
        {"F", "Other.Driver", kSystemCacheMetadataAvailable, 0, 2000000000, "F"},
        {"G", "KardoRes.KardoResourceDriver", 0, 0, 0, "G"},
        {"H", "KardoRes.KardoResourceDriver", 0, 0, 0, "H"}};
    file.aliases = {{"a-alias", "A"}};
    file.volumes = {{"local:1", 1, "Disk", kAvailable},
                    {"net:2", 2, "Server", kAvailable},
                    {"cd:3", 4, "Disc", kAvailable},
                    {"web:5", 5, "Web", 0},
                    {"odd:6", 6, "Other", 0}};
    // The fields are resource ID, volume ID, path, version, flags and added time. The IDs must be
    // among the resources and volumes above, because the reader skips a location that names an
    // undefined one.
    file.locations = {{"A", "local:1", "/A", 1, kAvailable, 0},
                      {"F", "net:2", "/F", 1, 0, 0},
                      {"B", "local:1", "/B", 1, kAvailable, 0},
                      {"C", "cd:3", "/C", 1, kAvailable, 0},
                      {"D", "web:5", "/D", 1, 0, 0},
                      {"E", "local:1", "/E", 1, kAvailable, 0},
                      {"H", "odd:6", "/H", 1, 0, 0},
                      {"H", "net:2", "/H", 1, kSystemCacheDisabled, 0}};
    // Reads the text straight into the cache's data, so no file or temporary home is needed. It
    // has to come before SetMetadata, which looks up the entries made here.
    SystemCache::ReadSystemCacheText(file.Text(), cache.Data());
    SetMetadata(u"A", {{u"dc.title", u"Genesis Commentary"}});
    SetMetadata(u"E", {{u"dc.title", u"Genesis old"}});
    SetMetadata(u"F", {{u"dc.title", u"G\u00E9nesis Notes"}, {u"dc.creator", u"Calvin"}});
    SetMetadata(u"H", {{u"dc.subject", u"Exodus"}});
  }

  // Replaces the whole metadata of a resource. The lookup that includes removed resources is
  // needed for E, which the ordinary one does not answer.
  void SetMetadata(const char16_t* id, const SystemCache::Metadata& values) {
    const SystemCache::ResourceEntry* entry = cache.Data().FindResourceEvenRemoved(id);
    // A failed ASSERT leaves this helper but not the constructor that called it, so the test would
    // still run, with that resource's metadata missing.
    ASSERT_NE(entry, nullptr);
    cache.Data().MetadataOf(*entry) = values;
  }

  // The IDs the filter selects, joined by blanks; "error" for a failure.
  std::string Filter(const std::u16string* text) {
    // Starts as a non-null value, so that the check after a failure proves that the call itself
    // cleared the pointer.
    void* out = reinterpret_cast<void*>(this);
    const HRESULT hr =
        cache.GetFilteredResources(text != nullptr ? text->c_str() : nullptr, IID_IQelSystemCacheResources, &out);
    if (hr != S_OK) {
      EXPECT_EQ(out, nullptr);
      // E_INVALIDARG gets its own word, "invalid", so that a rejected filter text can be told from
      // other failures. S_FALSE would count as "error" too.
      return hr == E_INVALIDARG ? "invalid" : "error";
    }
    // The caller owns the collection. The void pointer holds the interface that was asked for by
    // its ID, so it must be cast back to that same type.
    std::unique_ptr<IQelSystemCacheResources> resources(static_cast<IQelSystemCacheResources*>(out));
    std::uint32_t count = 0;
    resources->GetCount(&count);
    std::vector<char16_t*> ids(count);
    if (count != 0) resources->GetResourceIds(0, count, ids.data());
    std::string joined;
    for (char16_t* id : ids) {
      if (!joined.empty()) joined += ' ';
      // Narrowing a unit to a char is enough for the one-letter IDs here.
      for (const char16_t* unit = id; *unit != 0; ++unit) joined += static_cast<char>(*unit);
      // The ID texts are arrays handed over to the caller, so they are released one by one after
      // copying.
      delete[] id;
    }
    return joined;
  }
  std::string Filter(const std::string& document) {
    const std::u16string text = U16(document);
    return Filter(&text);
  }

  CQelSystemCache cache;
};

// The rows share one cache. Empty text and an empty root give the base set A F G H: B and D are
// disabled, C and D are system resources, E is removed. A bare resource leaf still leaves out
// disabled and system ones but lets the removed E through. D therefore needs both disabled='any'
// and system='yes'.
TEST_F(ResourceFilterTest, FilterDocuments) {
  struct Case {
    // Location words become a bit mask that is compared with the states of a resource's locations.
    // A has 1, F has 2 and H, on a volume of type 6, has 6. With 'local network' the mask is 3,
    // and 6 & 3 leaves 2, so H is selected. With 'not-network' H keeps bit 4 while F's 2 is
    // cleared. G has no location and fails even 'any'.
    const char* filter;
    // IDs in the order the collection gives them, so a change of order fails as well. A metadata
    // key and value must meet in one pair: 'calvin' is found under dc.creator of F but not under
    // its dc.title. The accented title of F passes the fuzzy match at 85 (written 'fuzzy:0') and
    // fails at 100 (written 'fuzzy:150').
    const char* selected;
  };
  // A not group answers from the base set, not from the whole cache. In the row with A, F and B
  // inside an or, the or gives A B F, but "not F" gives A G H, so B drops out and A is left. In
  // the same way, excluding a-alias and G leaves F H. The time 00:16:39 is second 999: A's 1000 is
  // later and is left out, while the zeros of E, G and H are kept.
  const Case cases[] = {
      {"", "A F G H"},
      {"<resource-filter/>", "A F G H"},
      {"<resource-filter><resource/></resource-filter>", "A E F G H"},
      {"<resource-filter sort='title' sort-locale='de'><resource/></resource-filter>", "A E F G H"},
      {"<resource-filter><resource disabled='any' system='yes'/></resource-filter>", "C D"},
      {"<resource-filter><resource disabled='yes'/></resource-filter>", "B"},
      {"<resource-filter><resource driver-id='Other.Driver'/></resource-filter>", "F"},
      {"<resource-filter><resource resource-id='a-alias'/></resource-filter>", "A"},
      {"<resource-filter><resource resource-id='Z'/></resource-filter>", ""},
      {"<resource-filter><resource metadata-available='yes'/></resource-filter>", "F"},
      {"<resource-filter><resource last-modified-after='2000-01-01'/></resource-filter>", "A E G H"},
      {"<resource-filter><resource last-modified-date='1970-01-01T00:16:39'/></resource-filter>", "E G H"},
      // Volume types: A local (1), F network (2), H other (6); C is system.
      {"<resource-filter><resource location-state='local network'/></resource-filter>", "A F H"},
      {"<resource-filter><resource location-state='not-network'/></resource-filter>", "A H"},
      {"<resource-filter><resource location-state='any'/></resource-filter>", "A F H"},
      {"<resource-filter><resource location-state='nowhere'/></resource-filter>", ""},
      {"<resource-filter><resource available-location-state='any'/></resource-filter>", "A"},
      {"<resource-filter><resource available-location-state='network'/></resource-filter>", ""},
      // Metadata: letter case ignored, accents significant.
      {"<resource-filter><resource metadata-key='DC.TITLE'/></resource-filter>", "A E F"},
      {"<resource-filter><resource metadata-key='dc.t' metadata-key-match='prefix'/></resource-filter>", "A E F"},
      {"<resource-filter><resource metadata-key='dc.t'/></resource-filter>", ""},
      {"<resource-filter><resource metadata-value='ENES' metadata-value-match='partial'/></resource-filter>", "A E"},
      {"<resource-filter><resource metadata-key='dc.creator' metadata-value='calvin'/></resource-filter>", "F"},
      {"<resource-filter><resource metadata-key='dc.title' metadata-value='calvin'/></resource-filter>", ""},
      {"<resource-filter><resource metadata-value='Genesys' metadata-value-match='fuzzy'/></resource-filter>", "A E"},
      {"<resource-filter><resource metadata-value='Genesis' metadata-value-match='fuzzy:150'/></resource-filter>",
       "A E"},
      {"<resource-filter><resource metadata-value='Genesis' metadata-value-match='fuzzy:0'/></resource-filter>",
       "A E F"},
      {"<resource-filter><resource metadata-value='x' metadata-value-match='any'/></resource-filter>", "A E F H"},
      // Nested groups.
      {"<resource-filter><or><resource resource-id='A'/><resource resource-id='C' "
       "system='yes'/></or></resource-filter>",
       "A C"},
      {"<resource-filter><and><or><resource resource-id='A'/><resource resource-id='F'/>"
       "<resource resource-id='B' disabled='any'/></or><not><resource resource-id='F'/></not></and></resource-filter>",
       "A"},
      {"<resource-filter><or><resource resource-id='G'/><and><resource driver-id='Other.Driver'/>"
       "<not><resource resource-id='F'/></not></and></or></resource-filter>",
       "G"},
      {"<resource-filter><not><resource location-state='local'/></not></resource-filter>", "F G H"},
      // The documents the librarian builds: an empty exclusion selects
      // nothing; criteria less hidden resources; no criteria less hidden.
      {"<resource-filter><not><or/></not></resource-filter>", ""},
      {"<resource-filter hidden='no'><and><resource location-state='local network'/>"
       "<not><or><resource resource-id='F'/></or></not></and></resource-filter>",
       "A H"},
      {"<resource-filter><and><not><or><resource resource-id='a-alias'/><resource resource-id='G'/></or></not></and>"
       "</resource-filter>",
       "F H"},
      {"<resource-filter hidden='yes'><and><resource location-state='any'/><or><resource resource-id='F'/></or></and>"
       "</resource-filter>",
       "F"},
  };
  for (const Case& c : cases) {
    // Puts the filter text into a failure message, as the rows share one expectation line.
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(Filter(std::string(c.filter)), c.selected);
  }
  // A null argument picks the pointer overload, because a std::string would need a user-defined
  // conversion. That overload passes null on to the cache.
  EXPECT_EQ(Filter(nullptr), "A F G H") << "no text is no filter";
}

// Unknown words do not make the filter fail. The attribute colour has no effect, and
// system='maybe' lets system resources through, so C joins the answer. B and D stay out because
// the default for disabled still holds.
TEST_F(ResourceFilterTest, UnknownWordsAreLogged) {
  // The log goes to standard output, so the capture has to begin before the filter is read.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Filter("<resource-filter><resource colour='red' system='maybe'/></resource-filter>"), "A C E F G H");
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Unrecognized filter attribute colour"), std::string::npos) << log;
  EXPECT_NE(log.find("Unrecognized three state value in filter:maybe"), std::string::npos) << log;
}

// The first three texts are not well-formed XML. The fourth is, but names an unknown match type,
// which is refused, whereas an unknown three-state value is merely logged.
TEST_F(ResourceFilterTest, BadTextAnswersInvalidArgument) {
  for (const char* filter : {"<resource-filter><resource>", "not xml at all", "<a></b>",
                             "<resource-filter><resource metadata-key='x' metadata-key-match='fuzzy-ish'/>"
                             "</resource-filter>"}) {
    SCOPED_TRACE(filter);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Filter(std::string(filter)), "invalid");
    // Ends the capture and drops its text. Google Test allows one capture of standard output at a
    // time, so the next turn could not start its own without this.
    testing::internal::GetCapturedStdout();
  }
  testing::internal::CaptureStdout();
  Filter("<resource-filter>");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Resource filter is not well-formed XML"), std::string::npos);
  testing::internal::CaptureStdout();
  // The match type is read and refused here although the elements do not have the usual filter
  // names.
  Filter("<f><r metadata-value-match='fuzzy-ish'/></f>");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Unrecognized match type value in filter:fuzzy-ish"),
            std::string::npos);
}

unicode::ustring UText(const char16_t* text) {
  return unicode::ustring(text, static_cast<unicode::ustring::size_type>(std::char_traits<char16_t>::length(text)));
}

// Calls the parsers directly, which shows exact masks and thresholds that the selections above
// reveal only indirectly.
TEST(ResourceFilterParsers, LocationStatesAndMatchTypes) {
  struct State {
    const char16_t* text;
    std::uint32_t value;
  };
  // Plain words add their bits: local is 1 and network 2, together 3. A leading not- word starts
  // from all bits, so not-network is ~2, and not-bogus takes nothing away. After another word it
  // clears bits from what is there: "removable not-local" gives 6. Unknown words and blanks give
  // 0.
  for (const State& s :
       {State{u"local network", 3}, State{u"not-network", ~2u}, State{u"bogus", 0}, State{u"not-bogus", 0xFFFFFFFF},
        State{u"", 0}, State{u"  ", 0}, State{u"removable not-local", 6}, State{u"any", 0xFFFFFFFF},
        State{u"internet", 5}, State{u"removable-read-write removable-read-only", 7}}) {
    EXPECT_EQ(SystemCache::ParseLocationState(UText(s.text)), s.value) << std::u16string(s.text).size();
  }
  struct Match {
    const char16_t* text;
    SystemCache::MatchType type;
    int threshold;
  };
  using SystemCache::MatchType;
  // Thresholds above 100 are cut to 100, even one too large for a 32-bit integer. Zero, a negative
  // number and a missing one give the default of 85. Types other than fuzzy leave the caller's
  // number alone, hence the 7 in the last rows.
  for (const Match& m : {Match{u"fuzzy:150", MatchType::kFuzzy, 100}, Match{u"fuzzy:0", MatchType::kFuzzy, 85},
                         Match{u"fuzzy:-5", MatchType::kFuzzy, 85}, Match{u"fuzzy:40", MatchType::kFuzzy, 40},
                         Match{u"fuzzy:", MatchType::kFuzzy, 85}, Match{u"fuzzy:99999999999", MatchType::kFuzzy, 100},
                         Match{u"fuzzy", MatchType::kFuzzy, 85}, Match{u"prefix", MatchType::kPrefix, 7},
                         Match{u"any", MatchType::kAny, 7}}) {
    // A value that no fuzzy row expects, so an untouched threshold can be recognised.
    int threshold = 7;
    EXPECT_EQ(SystemCache::ParseMatchType(UText(m.text), &threshold), m.type);
    EXPECT_EQ(threshold, m.threshold);
  }
  int threshold = 7;
  testing::internal::CaptureStdout();
  // Type names are matched with their letter case, unlike metadata keys and values. An unknown
  // name throws, and GetFilteredResources turns that kind of failure into E_INVALIDARG.
  EXPECT_THROW(SystemCache::ParseMatchType(UText(u"Exact"), &threshold), std::invalid_argument);
  testing::internal::GetCapturedStdout();
}

TEST(ResourceFilterParsers, MatchText) {
  using SystemCache::MatchText;
  using SystemCache::MatchType;
  // The held text comes before the sought one. Order matters for prefix and partial: "Genesis"
  // starts with "gen", but the shorter "Ge" cannot.
  EXPECT_TRUE(MatchText(MatchType::kExact, 85, u"Genesis", u"GENESIS"));
  EXPECT_FALSE(MatchText(MatchType::kExact, 85, u"G\u00E9nesis", u"Genesis"));
  EXPECT_TRUE(MatchText(MatchType::kPrefix, 85, u"Genesis", u"gen"));
  EXPECT_FALSE(MatchText(MatchType::kPrefix, 85, u"Ge", u"gen"));
  EXPECT_TRUE(MatchText(MatchType::kPartial, 85, u"Genesis", u"SIS"));
  EXPECT_FALSE(MatchText(MatchType::kPartial, 85, u"is", u"sis"));
  // Two empty texts match, while an empty text against "x" does not.
  EXPECT_TRUE(MatchText(MatchType::kFuzzy, 85, u"", u""));
  EXPECT_FALSE(MatchText(MatchType::kFuzzy, 85, u"", u"x"));
  // The sought word is found inside a longer text even at the highest threshold, so a fuzzy match
  // does not demand equal lengths.
  EXPECT_TRUE(MatchText(MatchType::kFuzzy, 100, u"Genesis and more", u"Genesis"));
}

}  // namespace
}  // namespace vestamar::test
