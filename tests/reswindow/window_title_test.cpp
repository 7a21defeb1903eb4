// The descriptive title of a window's place.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "navigation_fixture.h"
#include "reswindow/navigation/window_title.h"

namespace window_title_test {
namespace {

using navigation_testing::FakeRecord;
using navigation_testing::U;

// Answers from two fields that a case fills in. A field left unset means that the place has no
// reference or no description.
class Source final : public reswindow::TitleSource {
 public:
  std::optional<std::string> currentReference() override { return reference; }
  // Knows one reference and gives back other text unchanged, so a wrong reference would show up in
  // the title.
  std::string renderReference(const std::string& text) override { return text == "bible.64.3.16" ? "John 3:16" : text; }
  std::optional<unicode::ustring> currentDescription() override { return description; }

  std::optional<std::string> reference;
  std::optional<unicode::ustring> description;
};

TEST(WindowTitle, DescriptiveTitles) {
  const std::vector<std::string> kBible = {"text.monograph.bible.kjv"};
  const std::vector<std::string> kCommentary = {"text.monograph.commentary"};
  // "Genesis" tagged as English with plane-14 tags, then cancelled.
  const unicode::ustring tagged = u"\U000E0001\U000E0065\U000E006EGenesis 1\U000E0001\U000E007F";
  struct Case {
    const char* name;
    std::vector<std::string> types;
    std::string abbreviated;
    std::optional<std::string> reference;
    std::optional<unicode::ustring> description;
    std::string title;
  };
  // The abbreviation is used when the resource is a Bible, the place has a reference and the
  // abbreviation is not empty. The other cases drop one of these and get the full title in
  // brackets. Without a reference, or outside a Bible, the description comes first; its language
  // tags are removed, and a missing one leaves nothing before the space.
  const Case cases[] = {
      {"Bible with an abbreviated title", kBible, "ABC", "bible.64.3.16", U("Gospel of John"), "John 3:16 (ABC)"},
      {"Bible with an empty abbreviation", kBible, "", "bible.64.3.16", std::nullopt, "John 3:16 (Alpha Bible)"},
      {"Bible place without a reference", kBible, "ABC", std::nullopt, U("Preface"), "Preface (Alpha Bible)"},
      {"not a Bible", kCommentary, "ABC", "bible.64.3.16", U("On John 3"), "On John 3 (Alpha Bible)"},
      {"description in language tags", kCommentary, "", std::nullopt, tagged, "Genesis 1 (Alpha Bible)"},
      {"no description", kCommentary, "", std::nullopt, std::nullopt, " (Alpha Bible)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRecord record(c.types, "Alpha Bible", c.abbreviated);
    // A new source for each case, so no reference or description carries over.
    Source source;
    source.reference = c.reference;
    source.description = c.description;
    EXPECT_EQ(c.title, reswindow::DescriptiveTitle(&record, source));
  }
}

TEST(WindowTitle, WithoutACatalogueEntryTheDescriptionStands) {
  Source source;
  source.reference = "bible.64.3.16";
  source.description = U("John 3");
  // With no record nothing says that this is a Bible, so the reference is passed over, and the
  // brackets stay though there is no title to put in them.
  EXPECT_EQ("John 3 ()", reswindow::DescriptiveTitle(nullptr, source));
}

}  // namespace
}  // namespace window_title_test
