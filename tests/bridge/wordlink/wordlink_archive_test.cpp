// The archive form of the WordLink model: a model of three data types with
// resource and non-resource verbs comes back equal, the promoted order
// rebuilt from the user defaults; every cut of an archive and the damaged
// archives of tests/data/wordlink decode to nothing.
#include "bridge/wordlink/wordlink_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_fixture.h"

namespace vestamar::test {
namespace {

using bridge::DecodeWordLinkDataTypes;
using bridge::EncodeWordLinkDataTypes;
using bridge::VWordLinkDataTypes;

// Checks encoding and decoding of a WordLink model against a fixture library that supplies
// services and user defaults. ThreeDataTypes builds the model, which is encoded, decoded with the
// same library's services and compared by ExpectEqualModels. The promoted order takes another
// path: decoding reads it from the library's user defaults, so those must still hold it when the
// archive is decoded. The other tests feed shortened or damaged bytes and require both a null
// result and a reason.
std::filesystem::path Damaged(const char* name) {
  return std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "wordlink" / name;
}

// A model of bible, strongs+g and linked with verbs of both kinds, one
// disabled and a promoted order.
std::unique_ptr<VWordLinkDataTypes> ThreeDataTypes(WordLinkLibrary& library) {
  library.writeVerbs(
      VerbEntry("bible", "SearchLibrary", "0", "50", "command|name=SearchLibrary", "<title>Search My Library</title>") +
      VerbEntry("strongs+g", "SearchLibrary", "0", "50", "command|name=SearchLibrary",
                "<title>Search My Library</title>"));
  auto model = library.build();
  // R:WEB is rated for bible+kjv, yet it stands among the default verbs of bible, where the
  // promotion below picks it by index.
  model->addResourceInfo({Resource("R:KJV", "King James Version", {Rated("bible", 90), Rated("strongs+g", 50)}),
                          Resource("R:WEB", "World English Bible", {Rated("bible+kjv", 90)}),
                          Resource("R:Greek", "Strong's Greek", {Rated("strongs+g", 90)}),
                          Resource("R:Link", "Linked Things", {Rated("linked", 30)})});
  // The data types without verbs come along.
  for (const char* unused : {"strongs", "strongs+h", "gone"}) EXPECT_EQ(model->dataTypeMap()->count(unused), 1u);
  const auto bible = model->dataTypeForReference("bible.1");
  // Indexes count in the default order, which promoting leaves alone, so R:WEB is still at 1 after
  // SearchLibrary is promoted. Each promotion goes to the end, giving SearchLibrary, then R:WEB.
  bible->promoteVerbAtDefaultIndex(2);  // SearchLibrary
  bible->promoteVerbAtDefaultIndex(1);  // R:WEB
  // Gives the model a state that the round trip does not carry over: the comparison expects every
  // decoded default verb to be enabled.
  bible->disableDefaultVerbAtIndex(0);
  return model;
}

void ExpectEqualModels(const VWordLinkDataTypes& decoded, const VWordLinkDataTypes& original) {
  const auto left = decoded.dataTypeMap();
  const auto right = original.dataTypeMap();
  // Equal sizes, together with finding each original name below, also rule out extra data types in
  // the decoded model.
  ASSERT_EQ(left->size(), right->size());
  for (const auto& [name, dataType] : *right) {
    SCOPED_TRACE(name);
    ASSERT_EQ(left->count(name), 1u);
    const auto& other = left->at(name);
    EXPECT_EQ(other->appearance(), dataType->appearance());
    const auto theirs = other->orders();
    const auto ours = dataType->orders();
    // Must stop on a mismatch, because the loop indexes both vectors by the same count.
    ASSERT_EQ(theirs->defaultVerbOrder.size(), ours->defaultVerbOrder.size());
    for (std::size_t i = 0; i < ours->defaultVerbOrder.size(); ++i) {
      EXPECT_EQ(theirs->defaultVerbOrder[i]->fields(), ours->defaultVerbOrder[i]->fields()) << i;
      EXPECT_TRUE(theirs->defaultVerbOrder[i]->enabled()) << "verbs come back enabled";
    }
    ASSERT_EQ(theirs->verbMap.size(), ours->verbMap.size());
    for (const auto& [id, verb] : theirs->verbMap) {
      // Compares the pointers, not the contents. Two separate copies of a verb would have equal
      // fields but fail here, and a change made through one lookup would not be seen through the
      // other.
      EXPECT_EQ(other->verbNamed(id), verb) << id << ": one object in both";
      EXPECT_EQ(verb->fields(), dataType->verbForResourceID(id)->fields()) << id;
    }
    EXPECT_EQ(Names(theirs->userPromotedVerbOrder), Names(ours->userPromotedVerbOrder));
    // The promoted order must likewise refer to the data type's own verb objects.
    for (const auto& verb : theirs->userPromotedVerbOrder) EXPECT_EQ(other->verbNamed(verb->name()), verb);
  }
}

TEST(WordLinkArchive, ARoundTripGivesAnEqualModel) {
  WordLinkLibrary library;
  const auto model = ThreeDataTypes(library);
  const std::string bytes = EncodeWordLinkDataTypes(*model);
  std::string whyNot;
  const auto decoded = DecodeWordLinkDataTypes(bytes, library.services(), &whyNot);
  ASSERT_NE(decoded, nullptr) << whyNot;
  ExpectEqualModels(*decoded, *model);
  EXPECT_EQ(Names(decoded->dataTypeForReference("bible.1")->userPromotedVerbOrder()),
            (std::vector<std::string>{"SearchLibrary", "R:WEB"}))
      << "rebuilt from the user defaults, non-resource verbs too";
  EXPECT_EQ(decoded->dataTypeForReference("linked.1")->overAction(), "status|text=Linked");
  // Encoding again must give identical bytes, so nothing encoded is lost or reordered. The
  // original has a disabled verb and the decoded model has none, so that state cannot be part of
  // the bytes either.
  EXPECT_EQ(EncodeWordLinkDataTypes(*decoded), bytes);

  // The promoted order is the user defaults', not the archive's.
  library.defaults().remove(bridge::kWordLinkUserPromotedVerbMapKey);
  // Decodes the same bytes as before; the removed defaults entry is the sole difference, so the
  // archive remains valid but no verbs are promoted.
  const auto without = DecodeWordLinkDataTypes(bytes, library.services());
  ASSERT_NE(without, nullptr);
  EXPECT_EQ(without->dataTypeForReference("bible.1")->userVerbNameCount(), 0u);
}

TEST(WordLinkArchive, EveryCutDecodesToNothing) {
  WordLinkLibrary library;
  const auto model = ThreeDataTypes(library);
  const std::string bytes = EncodeWordLinkDataTypes(*model);
  // Runs from the empty archive to one byte short of the whole. The full length is left out
  // because it decodes.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // Declared anew for each cut, so a reason left by an earlier one cannot satisfy the check.
    std::string whyNot;
    EXPECT_EQ(DecodeWordLinkDataTypes(std::string_view(bytes).substr(0, length), library.services(), &whyNot), nullptr)
        << "cut at " << length;
    EXPECT_FALSE(whyNot.empty()) << "cut at " << length;
  }
}

TEST(WordLinkArchive, DamagedArchivesDecodeToNothingAndSayWhy) {
  WordLinkLibrary library;
  // Their common base, whole, is a good archive.
  std::string good = readFileText(Damaged("bytes_after_the_end.bin"));
  // This file is the good archive with one byte added, so dropping the last byte restores it.
  good.pop_back();
  const auto base = DecodeWordLinkDataTypes(good, library.services());
  // If the base did not decode, the failures below would prove nothing about the individual
  // damage.
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(Names(base->dataTypeForReference("bible.1")->defaultVerbOrder()),
            (std::vector<std::string>{"R:A", "SearchLibrary"}));

  // Each reason is matched as a part of the message, which ties a file to its own kind of damage:
  // an archive refused on other grounds fails the test even though it decodes to nothing.
  const struct {
    const char* file;
    const char* reason;  // part of what whyNot says
  } cases[] = {
      {"count_beyond_the_bytes.bin", "ends early"},
      {"text_beyond_the_bytes.bin", "ends early"},
      {"key_misspelt.bin", "\"sortTitle\", found \"sortTytle\""},
      {"truth_value_2.bin", "no truth value"},
      {"verb_map_index_past_the_verbs.bin", "names no verb"},
      {"verb_map_names_another_resource.bin", "another's verb"},
      {"data_type_filed_under_another_name.bin", "filed as strongs"},
      {"priority_as_text.bin", "wrong type"},
      {"bytes_after_the_end.bin", "after the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string whyNot;
    EXPECT_EQ(DecodeWordLinkDataTypes(readFileText(Damaged(c.file)), library.services(), &whyNot), nullptr);
    EXPECT_NE(whyNot.find(c.reason), std::string::npos) << whyNot;
  }
}

}  // namespace
}  // namespace vestamar::test
