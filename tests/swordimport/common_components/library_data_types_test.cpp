// The sample KJV read through the library's own data types, as the program
// reads it: the window's resource gets the library system's usable data
// types and data type manager (no stand-ins), which load the "bible"
// definition `swordimport datatypes` writes into this program's data root
// (see tests/CMakeLists.txt). What it finds must be what the stand-in finds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "../../kjvimport/kjv_window_services.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "platform/folders.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "support/common_components_home.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {
namespace {

namespace fs = std::filesystem;
using kjvimport::ResourceVariant;
using kjvimport::test::KjvDataTypes;
using kjvimport::test::OpenedKjvWindow;

fs::path KjvFile() { return platform::Folders::dataRoot() / "Resources" / "KJV.qelhvr"; }

// The data root as `scripts/run` fills it: the feature lists, the excerpt
// imported and the data type definitions.
class SampleHome : public testing::Environment {
 public:
  void SetUp() override {
    vestamar::test::CommonComponentsHome();  // refuses to run outside ctest's folder
    const fs::path dataRoot = platform::Folders::dataRoot();
    fs::create_directories(dataRoot);
    vestamar::test::InstallShippedFeatureLists(dataRoot);
    std::ostringstream log;
    SampleImportOptions options;
    options.exportFile = fs::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml";
    ImportSample(*FindSampleModule("KJV"), KjvFile(), options, log);
    WriteSampleDataTypes(dataRoot, log);
    if (refs::TheRefMaps().FindMap("Default") == nullptr) refs::LoadBibleReferenceData();
  }
};
testing::Environment* const kSampleHome = testing::AddGlobalTestEnvironment(new SampleHome);

std::string Narrow(const char16_t* text) {
  return text != nullptr ? UnicodeRangeToUTF8(std::u16string_view(text)) : std::string("<null>");
}

std::u16string Wide(const std::string& text) {
  const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  return std::u16string(wide.c_str(), wide.size());
}

// The first position of a reference; "<none>" when there is none.
std::string FirstPosition(::WindowResource& resource, const std::string& reference) {
  std::uint32_t count = 0;
  char16_t** positions = nullptr;
  const HRESULT hr = resource.ConvertReferenceToPositions(Wide(reference).c_str(), 1, 0, &count, &positions);
  if (hr != S_OK || count == 0) return "<none>";
  WideStrListHolder held(positions, count);
  return Narrow(positions[0]);
}

// The Bible reference at a position; "<none>" when there is none.
std::string ReferenceAt(::WindowResource& resource, const std::string& position) {
  char16_t* reference = nullptr;
  if (resource.ConvertPositionToReference(Wide(position).c_str(), u"bible", 0, &reference) != S_OK) return "<none>";
  WideStrArrayHolder held(reference);
  return Narrow(reference);
}

// Where one step by `unit` from a reference's place lands, as a reference.
std::string Step(::WindowResource& resource, const std::string& from, std::uint32_t relation, const char16_t* unit) {
  SearchUtil::CArticleOffsetRange range;
  const std::u16string position = Wide(FirstPosition(resource, from));
  if (!resource.ParsePosition(position.c_str(), range)) return "<no place>";
  std::int32_t article = 0;
  std::int32_t offset = 0;
  if (!resource.GetRelativePosition(static_cast<std::int32_t>(range.StartArticle()),
                                    static_cast<std::int32_t>(range.StartOffset()), relation, unit, article, offset))
    return "<no step>";
  std::vector<unicode::ustring> found;
  resource.DoFindReferences(
      SearchUtil::CArticleOffsetRange(static_cast<std::uint32_t>(article), static_cast<std::uint32_t>(offset), 0),
      unicode::ustring(u"bible"), false, found);
  return found.empty() ? "<nothing there>" : Narrow(found.front().c_str());
}

class LibraryDataTypes : public testing::Test {
 protected:
  OpenedKjvWindow library{KjvFile(), ResourceVariant::kStock, KjvDataTypes::kLibrary};
  OpenedKjvWindow standIn{KjvFile(), ResourceVariant::kStock, KjvDataTypes::kStandIn};
};

// A reference is found where the stand-in finds it (the program used to
// answer Genesis 1:1 for every one of them), and its place reads back as it.
TEST_F(LibraryDataTypes, ReferencesAreFoundWhereTheyAre) {
  for (const char* reference : {"bible.1.1.1", "bible.1.2.4", "bible.2.20.2", "bible.64.3.16", "bible.64.3.17"}) {
    SCOPED_TRACE(reference);
    const std::string position = FirstPosition(*library.resource, reference);
    EXPECT_EQ(FirstPosition(*standIn.resource, reference), position);
    EXPECT_EQ(reference, ReferenceAt(*library.resource, position));
  }
  EXPECT_EQ("<none>", FirstPosition(*library.resource, "bible.64.99.1")) << "a chapter John does not have";
}

// The stock data types learn from the library's "bible" definition that
// its references are a hierarchy: steps by chapter and book work.
TEST_F(LibraryDataTypes, StepsByChapterAndBookReadTheDefinition) {
  constexpr std::uint32_t kPrevious = 3;
  constexpr std::uint32_t kNext = 4;
  struct Case {
    const char* from;
    std::uint32_t relation;
    const char16_t* unit;
    const char* to;
  };
  const Case cases[] = {
      {"bible.1.1.5", kNext, u"bible-chapter", "bible.1.2.4"},
      {"bible.64.3.17", kPrevious, u"bible-verse", "bible.64.3.16"},
      {"bible.64.3.16", kNext, u"bible-verse", "bible.64.3.17"},
      {"bible.1.2.4", kNext, u"bible-book", "bible.2.6.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + Narrow(c.unit));
    EXPECT_EQ(c.to, Step(*library.resource, c.from, c.relation, c.unit));
    EXPECT_EQ(Step(*standIn.resource, c.from, c.relation, c.unit), Step(*library.resource, c.from, c.relation, c.unit));
  }
}

}  // namespace
}  // namespace vestamar::swordimport
