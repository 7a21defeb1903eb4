// The reference answers of both generations over the same verses: the
// title-based one through "RTAX"/"ATRX", the stock one through a "navindex"
// whose keys the data type manager double orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/utility.h"
#include "resource/resource_operations_fixture.h"
#include "resource/stream_trace.h"
#include "support/data_type_manager_double.h"

namespace resource_operations_test {

using KardoRes::CKardoResource;

class VariantServices final : public Component<VariantServices, IQelServiceProvider, IQelDataTypeManagerProvider> {
 public:
  HRESULT QueryService(const char16_t*, InterfaceId, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override {
    return dtm.QueryInterface(iid, out) >= 0 ? S_OK : S_FALSE;
  }
  vestamar::test::DataTypeManagerDouble dtm;
};

// ---- references, both generations ----

class BothVariantsTest : public ResourceOperationsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { services_ = &variantServices_; }
  VariantServices variantServices_;
};

TEST_P(BothVariantsTest, ReferenceToPositionAndBack) {
  auto resource = Open(BibleResource(GetParam()));
  EXPECT_EQ(resource->searchIndexVersion(), GetParam() ? 2 : 0);
  const struct {
    const char16_t* reference;
    const char* position;
  } verses[] = {
      {u"bible.1.1.1", "HVR-AOL:0.0.0"},
      {u"bible.1.1.2", "HVR-AOL:0.1.0"},
      {u"bible.1.1.5", "HVR-AOL:1.1.0"},
      {u"bible.1.2.2", "HVR-AOL:2.1.0"},
      {u"bible.2.1.1", "HVR-AOL:3.0.0"},
  };
  for (const auto& v : verses) {
    const TextAnswer position =
        AskText([&](char16_t** out) { return resource->ConvertReferenceToPosition(v.reference, 0, out); });
    EXPECT_EQ(position.result, S_OK) << Narrow(v.reference);
    EXPECT_EQ(position.text, v.position) << Narrow(v.reference);
    const unicode::ustring wide = Wide(position.text);
    const TextAnswer reference = AskText(
        [&](char16_t** out) { return resource->ConvertPositionToReference(wide.c_str(), u"bible", 0, out); });
    EXPECT_EQ(reference.result, S_OK) << Narrow(v.reference);
    EXPECT_EQ(reference.text, Narrow(v.reference));
    std::int32_t test = 0;
    EXPECT_EQ(resource->TestReference(v.reference, 0, &test), S_OK);
    EXPECT_EQ(test, 4) << Narrow(v.reference);
  }

  // The next verse: the stock answer needs a hierarchical data type, which
  // "bible" is not here.
  if (!GetParam()) {
    const TextAnswer next =
        AskText([&](char16_t** out) { return resource->GetRelatedReference(u"bible.1.1.2", 4, 0, out); });
    EXPECT_EQ(next.result, S_OK);
    EXPECT_EQ(next.text, "bible.1.1.3");
  }

  const ListAnswer types = AskList([&](std::uint32_t* count, char16_t*** list) {
    return resource->ConvertPositionToTextReferences(u"HVR-AO:0.1", 0, count, list);
  });
  EXPECT_EQ(types.result, S_OK);
  EXPECT_EQ(types.texts, std::vector<std::string>{"bible"});

  // Without headings a place is described by its article's number.
  const TextAnswer described =
      AskText([&](char16_t** out) { return resource->DescribePosition(u"HVR-AO:2.1", 0, out); });
  EXPECT_EQ(described.result, S_OK);
  EXPECT_EQ(described.text, "2");

  // A search result's reference through the article and hit.
  const TextAnswer found = AskText([&](char16_t** out) {
    return resource->ConvertSearchArticleToReference(u"HVR-AO:2.0", u"", u"bible", 0, out);
  });
  EXPECT_EQ(found.result, S_OK);
  EXPECT_EQ(found.text, "bible.1.2.1");
}

// Nothing found answers 1 with the outputs cleared, on both paths.
TEST_P(BothVariantsTest, NothingFound) {
  auto resource = Open(BibleResource(GetParam()));
  const char16_t* absent = u"bible.5.1.1";
  const TextAnswer position = AskText([&](char16_t** out) { return resource->ConvertReferenceToPosition(absent, 0, out); });
  EXPECT_EQ(position.result, S_FALSE);
  EXPECT_TRUE(position.null);
  const ListAnswer positions = AskList(
      [&](std::uint32_t* count, char16_t*** list) { return resource->ConvertReferenceToPositions(absent, 5, 0, count, list); });
  EXPECT_EQ(positions.result, S_FALSE);
  EXPECT_TRUE(positions.null);
  const TextAnswer scheme =
      AskText([&](char16_t** out) { return resource->ConvertReferenceToScheme(absent, u"bible", 0, out); });
  EXPECT_EQ(scheme.result, S_FALSE);
  EXPECT_TRUE(scheme.null);
  const ListAnswer schemes = AskList([&](std::uint32_t* count, char16_t*** list) {
    return resource->ConvertReferenceToSchemes(absent, u"bible", 1, 0, count, list);
  });
  EXPECT_EQ(schemes.result, S_FALSE);
  EXPECT_TRUE(schemes.null);
  // A place without a reference of the data type: the search-article step
  // passes on the 1 of the second step.
  const TextAnswer reference = AskText([&](char16_t** out) {
    return resource->ConvertSearchArticleToReference(u"HVR-AO:0.", u"2", u"strongs+h", 0, out);
  });
  EXPECT_EQ(reference.result, S_FALSE);
  EXPECT_TRUE(reference.null);
  const ListAnswer references = AskList([&](std::uint32_t* count, char16_t*** list) {
    return resource->ConvertSearchArticleToReferences(u"HVR-AO:0.", u"2", u"strongs+h", 1, 0, count, list);
  });
  EXPECT_EQ(references.result, S_FALSE);
  EXPECT_TRUE(references.null);
  std::int32_t test = -1;
  EXPECT_EQ(resource->TestReference(absent, 0, &test), S_OK);
  EXPECT_NE(test, 4);
  if (!GetParam()) {
    EXPECT_EQ(test, 1) << "outside the resource";
  }
}

TEST_P(BothVariantsTest, ScoringThenListing) {
  auto resource = Open(BibleResource(GetParam()));
  std::int32_t score = 0;
  ASSERT_EQ(resource->ScoreReference(u"bible.1.2.2", 50, 0, &score), S_OK);
  EXPECT_EQ(score, 100);
  const TextAnswer position =
      AskText([&](char16_t** out) { return resource->ConvertReferenceToPosition(u"bible.1.2.2", 0, out); });
  EXPECT_EQ(position.text, "HVR-AOL:2.1.0");
  const ListAnswer positions = AskList([&](std::uint32_t* count, char16_t*** list) {
    return resource->ConvertReferenceToPositions(u"bible.1.2.2", 10, 0, count, list);
  });
  EXPECT_EQ(positions.result, S_OK);
  EXPECT_EQ(positions.texts, std::vector<std::string>{"HVR-AOL:2.1.0"});
}

// Steps by Bible books and chapters move a range by "sr:bible:1" and
// "sr:bible:2". The stock path moves by the navigation index's entries; this
// data root's "bible" is no hierarchy, so every unit is one verse. The
// title-based moves by references are not provided on this platform, so
// there every Bible step fails with an empty text.
TEST_P(BothVariantsTest, MovesByBookAndChapter) {
  auto resource = Open(BibleResource(GetParam()));
  const struct {
    const char16_t* position;
    std::uint32_t relation;
    const char16_t* type;
    const char* stock;  // "" for 1
  } cases[] = {
      {u"HVR-AO:0.1", 4, u"bible-chapter", "HVR-AOL:0.2.0"},
      {u"HVR-AO:1.1", 4, u"bible-chapter", "HVR-AOL:2.0.0"},
      {u"HVR-AO:2.1", 3, u"bible-chapter", "HVR-AOL:2.0.0"},
      {u"HVR-AO:0.1", 4, u"bible-book", "HVR-AOL:0.2.0"},
      {u"HVR-AO:3.0", 3, u"bible-book", "HVR-AOL:2.1.0"},
      {u"HVR-AO:9.0", 4, u"bible-book", ""},  // no such article
      {u"junk", 4, u"bible-chapter", ""},
  };
  for (const auto& c : cases) {
    const std::string expected = GetParam() ? c.stock : "";
    const TextAnswer answer = AskText(
        [&](char16_t** out) { return resource->GetRelativePosition(c.position, c.relation, c.type, 0, out); });
    EXPECT_EQ(answer.result, expected.empty() ? S_FALSE : S_OK) << Narrow(c.position) << " " << Narrow(c.type);
    EXPECT_EQ(answer.text, expected) << Narrow(c.position) << " " << c.relation << " " << Narrow(c.type);
    EXPECT_FALSE(answer.null);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, BothVariantsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Stock" : "TitleBased"; });

TEST_F(BothVariantsTest, SearchOnlyResourceNotesReferenceTests) {
  for (const bool stock : {false, true}) {
    auto resource = Open(BibleResource(stock));
    resource->setFlags(resource->flags() | CKardoResource::kOptimizedForSearching);
    for (const bool on : {true, false}) {
      std::int32_t test = 0;
      resource_test::StreamTrace trace(on);
      EXPECT_EQ(resource->TestReference(u"bible.1.1.2", 0, &test), S_OK);
      EXPECT_EQ(test, 4);
      EXPECT_EQ(trace.text().find("Error, resource is optimized for searching: bible.1.1.2") != std::string::npos, on)
          << stock << on << trace.text();
    }
  }
}

}  // namespace resource_operations_test
