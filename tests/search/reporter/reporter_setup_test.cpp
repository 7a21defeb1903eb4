// The results reporter's set-up: finding the n-th result across the
// resources of either list, the counts of one resource, and the search's
// driver and parse-render service asked through the bound search.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/com/check.h"
#include "search/reporter/search_results_context.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace reporter_setup_test {
namespace {

using KardoRes::CKardoSearchResultsReporter;
using KardoRes::ResourceResults;
using KardoRes::SearchResults;
using KardoRes::TermListResourceData;
using KardoRes::TermListResults;

// A search as the reporter sees it: a driver and a parse-render service
// that count how often they are asked for.
class CountingContext final : public KardoRes::ISearchResultsContext {
 public:
  IUnknown* GetResourceDriver() override { return driver; }
  IQelDataTypeParseRender* QueryParseRender() override {
    // Counts calls so that a test can tell a kept service from one asked for again.
    ++parseRenderAsked;
    return parseRender;
  }
  unicode::ustring GetDriverLanguage() override { return u"en"; }
  KardoRes::IReportedResource* OpenResultResource(const unicode::ustring&) override { return nullptr; }

  IUnknown* driver = nullptr;
  IQelDataTypeParseRender* parseRender = nullptr;
  int parseRenderAsked = 0;
};

// A finished resource record with `results` results of `hits` hits each.
std::unique_ptr<ResourceResults> Record(const char16_t* id, std::uint32_t results, std::uint32_t hits = 1) {
  auto record = std::make_unique<ResourceResults>(id);
  for (std::uint32_t r = 0; r < results; ++r) {
    // Result r lies at article r, offset 0. Its hits start 10 apart with length 3, so they don't
    // share a place and each AddHit gives a hit of its own: 2 results of 3 hits make 6.
    KardoRes::SearchResult& result = record->GetResult(r, 0);
    for (std::uint32_t h = 0; h < hits; ++h) result.AddHit(r, h * 10, 3, "term");
  }
  // Closes the record after the last hit; the reporter is given finished records here.
  record->Finish();
  return record;
}

std::unique_ptr<TermListResourceData> Terms(const char16_t* id, std::uint32_t count) {
  auto data = std::make_unique<TermListResourceData>(id);
  // Gives one-letter terms from 'a' upwards, so a small count yields distinct texts.
  for (std::uint32_t t = 0; t < count; ++t) data->AddTerm(unicode::ustring(1, static_cast<char16_t>(u'a' + t)), 0);
  data->Finish();
  return data;
}

struct Found {
  bool found = false;
  // FindResult writes 0 on a miss, so 99 tells a written value from one that was left alone.
  std::uint32_t resource = 99;
  std::uint32_t index = 99;
  ResourceResults* record = nullptr;
  TermListResourceData* terms = nullptr;
};

Found Find(const CKardoSearchResultsReporter& reporter, std::uint32_t number) {
  Found out;
  // Address 1 is a marker that is compared and not dereferenced. It shows that the call writes
  // both pointers, null included, and that a null in the result did not come from the start value.
  out.record = reinterpret_cast<ResourceResults*>(1);
  out.terms = reinterpret_cast<TermListResourceData*>(1);
  out.found = reporter.FindResult(number, &out.resource, &out.index, &out.record, &out.terms);
  return out;
}

TEST(ReporterSetUp, FindsTheNthResultAcrossIndexResults) {
  // Numbers run on across the records: A holds 0 and 1, B holds 2 to 4, and the empty records take
  // no number while still taking a place in the resource index. Number 4 is therefore resource 3,
  // index 4 - 2 = 2, and 5 is the first miss.
  SearchResults results;
  results.Add(Record(u"Empty", 0));
  results.Add(Record(u"A", 2));
  results.Add(Record(u"AlsoEmpty", 0));
  results.Add(Record(u"B", 3));
  CKardoSearchResultsReporter reporter(&results, nullptr, false);

  const struct {
    std::uint32_t number;
    bool found;
    std::uint32_t resource;
    std::uint32_t index;
  } cases[] = {
      {0, true, 1, 0},  // the empty first resource is passed over
      {1, true, 1, 1},
      {2, true, 3, 0},  // and so is the empty one between
      {4, true, 3, 2},
      {5, false, 0, 0},  // the total itself
      {0xFFFFFFFF, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const Found found = Find(reporter, c.number);
    EXPECT_EQ(found.found, c.found);
    EXPECT_EQ(found.resource, c.resource);
    EXPECT_EQ(found.index, c.index);
    EXPECT_EQ(found.record, c.found ? results.At(c.resource) : nullptr);
    EXPECT_EQ(found.terms, nullptr) << "the other kind's out is cleared";
  }
}

TEST(ReporterSetUp, FindsTheNthTermListEntryInTermListMode) {
  SearchResults results;
  results.Add(Record(u"A", 5));
  TermListResults terms;
  terms.Add(Terms(u"None", 0));
  terms.Add(Terms(u"T", 2));
  // Both kinds are present on purpose. The five index results would satisfy number 2, so the miss
  // below proves that the mode picks the list to count.
  CKardoSearchResultsReporter reporter(&results, &terms, true);

  Found found = Find(reporter, 1);
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.resource, 1u);
  EXPECT_EQ(found.index, 1u);
  EXPECT_EQ(found.terms, terms.At(1));
  EXPECT_EQ(found.record, nullptr);
  found = Find(reporter, 2);
  EXPECT_FALSE(found.found) << "the index results are not counted in term-list mode";
  EXPECT_EQ(found.terms, nullptr);

  // Null lists are allowed and behave like empty ones.
  CKardoSearchResultsReporter without(nullptr, nullptr, true);
  EXPECT_FALSE(Find(without, 0).found);
}

TEST(ReporterSetUp, NullOutAnswersFalseWritingNothing) {
  SearchResults results;
  results.Add(Record(u"A", 2));
  CKardoSearchResultsReporter reporter(&results, nullptr, false);
  std::uint32_t resource = 7;
  std::uint32_t index = 7;
  ResourceResults* record = reinterpret_cast<ResourceResults*>(1);
  TermListResourceData* terms = reinterpret_cast<TermListResourceData*>(1);
  // Each call leaves out another one of the four pointers while number 0 does exist, so the false
  // can come just from the null. The checks have to precede the first write, as the markers must
  // survive all four calls.
  EXPECT_FALSE(reporter.FindResult(0, nullptr, &index, &record, &terms));
  EXPECT_FALSE(reporter.FindResult(0, &resource, nullptr, &record, &terms));
  EXPECT_FALSE(reporter.FindResult(0, &resource, &index, nullptr, &terms));
  EXPECT_FALSE(reporter.FindResult(0, &resource, &index, &record, nullptr));
  EXPECT_EQ(resource, 7u);
  EXPECT_EQ(index, 7u);
  EXPECT_EQ(record, reinterpret_cast<ResourceResults*>(1));
  EXPECT_EQ(terms, reinterpret_cast<TermListResourceData*>(1));
}

TEST(ReporterSetUp, CountsOfOneResource) {
  SearchResults results;
  results.Add(Record(u"A", 2, 3));
  results.Add(Record(u"B", 4, 1));
  CKardoSearchResultsReporter reporter(&results, nullptr, false);
  std::uint32_t resultCount = 0;
  std::uint32_t hitCount = 0;
  reporter.GetResourceCounts(u"A", &resultCount, &hitCount);
  EXPECT_EQ(resultCount, 2u);
  EXPECT_EQ(hitCount, 6u);
  // Values no record would give here, to show that a miss does not even zero them; a caller that
  // wants zeros has to set them beforehand.
  resultCount = 9;
  hitCount = 9;
  reporter.GetResourceCounts(u"Missing", &resultCount, &hitCount);
  EXPECT_EQ(resultCount, 9u) << "an unknown resource leaves the outs";
  EXPECT_EQ(hitCount, 9u);
}

// GetDriver reports a missing search or driver by throwing a long, while GetDataTypeInterface
// answers null. Callers must handle the two differently.
TEST(ReporterSetUp, DriverAndParseRenderComeFromTheBoundSearch) {
  CKardoSearchResultsReporter reporter(nullptr, nullptr, false);
  EXPECT_EQ(reporter.GetDataTypeInterface(), nullptr);
  try {
    reporter.GetDriver();
    ADD_FAILURE() << "no search: no driver";
  } catch (long code) {
    // The thrown long is turned back into an HRESULT before it is compared.
    EXPECT_EQ(ResultFromThrownCode(code), E_POINTER);
  }

  CountingContext context;
  // The context's address serves as a recognisable pointer for the service and later for the
  // driver. Both are compared and not called.
  auto* service = reinterpret_cast<IQelDataTypeParseRender*>(&context);
  context.parseRender = service;
  // Null was already answered for the unbound reporter, so Reset has to drop that kept answer
  // along with binding the search; otherwise the service set above would not be found.
  reporter.Reset(&context);
  EXPECT_EQ(reporter.GetContext(), &context);
  EXPECT_THROW(reporter.GetDriver(), long) << "a search without a driver";
  IUnknown* driver = reinterpret_cast<IUnknown*>(&context);
  context.driver = driver;
  EXPECT_EQ(reporter.GetDriver(), driver);

  EXPECT_EQ(reporter.GetDataTypeInterface(), service);
  EXPECT_EQ(reporter.GetDataTypeInterface(), service);
  EXPECT_EQ(context.parseRenderAsked, 1) << "asked once and kept";

  // A new round asks the new search again.
  CountingContext other;
  // Without clearing on Reset the first search's service would still come back. The new context
  // has none, and asking twice must reach it once, so "already asked" has to be remembered apart
  // from the pointer.
  reporter.Reset(&other);
  EXPECT_EQ(reporter.GetDataTypeInterface(), nullptr);
  EXPECT_EQ(reporter.GetDataTypeInterface(), nullptr);
  EXPECT_EQ(other.parseRenderAsked, 1) << "a null answer is kept too";
}

}  // namespace
}  // namespace reporter_setup_test
