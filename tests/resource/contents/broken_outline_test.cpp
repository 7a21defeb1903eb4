// Damaged article indexes: both tables give answers or clean errors (the
// window's as util::RuntimeError, the library's as result codes), never a
// read outside the index.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/util/runtime_error.h"
#include "resource/contents/window_contents.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/contents/outline_fixture.h"

namespace resource::testing {
namespace {

// One row of damage. The name goes to SCOPED_TRACE, so a failure says which row caused it; damage
// edits the spec before any index bytes are built from it.
struct Broken {
  const char* name;
  std::function<void(vestamar::test::ArticleIndexSpec&)> damage;
};

const Broken kBroken[] = {
    {"header count past the list", [](auto& spec) { spec.headerCount = 1000; }},
    {"negative header count", [](auto& spec) { spec.headerCount = -3; }},
    {"article count past the character counts", [](auto& spec) { spec.articleCount = 1000; }},
    {"first headers past the list",
     [](auto& spec) {
       // The undamaged list for the three articles is 0, 2, 3. Here article 0 points far past the
       // four headers, article 1 before the list, and article 2 at header 2, which exists but
       // belongs to article 1.
       spec.articleToHdr = std::vector<std::int32_t>{99999, -5, 2};
     }},
    {"no first-header list", [](auto& spec) { spec.articleToHdr.reset(); }},
    {"no character counts", [](auto& spec) { spec.charCounts.reset(); }},
    {"title offsets past the key list", [](auto& spec) { spec.headers[1].titleOffset = 99999; }},
    {"title count past the key list",
     [](auto& spec) {
       spec.rawTitles = vestamar::test::IndexBytes{0xFF, 0xFF, 'a', 0};
     }},
    {"every level 255",
     [](auto& spec) {
       // The largest value a one-byte level can hold, and the same for all four headers, so none
       // is nested in another.
       for (auto& hdr : spec.headers) hdr.level = 255;
     }},
    {"nothing titled",
     [](auto& spec) {
       for (auto& hdr : spec.headers) hdr.title.reset();
     }},
};

// Swallows util::RuntimeError alone. An exception of another type leaves the test body and
// googletest reports it as a failure.
template <class Step>
void AnswersOrThrowsCleanly(Step step) {
  try {
    step();
  } catch (const util::RuntimeError&) {
  }
}

TEST(BrokenOutlines, BothTablesAnswerOrFailCleanly) {
  for (const Broken& broken : kBroken) {
    SCOPED_TRACE(broken.name);
    // Built anew for each row, so one row's damage does not carry over to the next.
    vestamar::test::ArticleIndexSpec spec = OutlineSpec({{0, 0, 1}, {0, 50, 2}, {1, 0, 3}, {2, 0, 1}});
    broken.damage(spec);
    std::unique_ptr<OutlineTitle> title;
    // Opening the damaged index may itself throw. The title then stays null and there is nothing
    // to attach, so the row ends there.
    AnswersOrThrowsCleanly([&] { title = std::make_unique<OutlineTitle>(spec); });
    if (!title) continue;

    WindowContents window;
    // A throw here does not end the row: the queries below also run on a table whose SetTitle
    // failed.
    AnswersOrThrowsCleanly([&] { window.SetTitle(title.get()); });
    KardoRes::CKardoResourceContentsImpl library;
    AnswersOrThrowsCleanly([&] { library.SetTitle(title.get()); });
    // Covers the root (-1), the four headers (0 to 3) and two entries past the end (4 and 5).
    for (std::int32_t entry = -1; entry < 6; ++entry) {
      std::int32_t list[4];
      std::size_t count = 0;
      AnswersOrThrowsCleanly([&] { window.GetChildren(entry, list, count); });
      count = 0;
      AnswersOrThrowsCleanly([&] { window.GetParents(entry, list, count); });
      ContentsEntryInfo info;
      AnswersOrThrowsCleanly([&] { window.GetEntryInfo(std::span(&entry, 1), 0x1F, std::span(&info, 1)); });

      const ContentsEntry named{kContentsEntryKind, entry};
      ContentsEntry entries[4];
      std::uint32_t found = 0;
      // The braced list makes all three calls, left to right, before the first result is checked,
      // and GetParents receives the count GetChildren left. These calls are not wrapped, so an
      // exception leaving the library's table fails the test.
      for (HRESULT hr : {library.GetChildren(named, 4, entries, &found), library.GetParents(named, 4, entries, &found),
                         library.GetEntryInfo(1, &named, 0, 0x1F, &info)}) {
        EXPECT_TRUE(hr == S_OK || hr == S_FALSE || hr == E_FAIL) << hr;
      }
    }
    for (const char16_t* position : {u"HVR-AOL:0.10.0", u"HVR-AOL:2.0.0", u"HVR-AOL:5.0.0"}) {
      std::int32_t entry = 0;
      AnswersOrThrowsCleanly([&] { window.GetEntryFromPosition(position, entry); });
      ContentsEntry named;
      const HRESULT hr = library.GetEntryFromPosition(position, 0, &named);
      EXPECT_TRUE(hr == S_OK || hr == S_FALSE || hr == E_FAIL) << hr;
    }
  }
}

}  // namespace
}  // namespace resource::testing
