// The shared folder of the whole KJV: CTest's setup entry
// "whole_kjv_fixture" writes it into VESTAMAR_WHOLE_KJV for the whole-KJV
// programs to read; run by hand, into a folder of its own. The files are
// whole (the export's every verse, the corpus's index opening, each
// variant opening at all its chapters), and what an earlier run left is
// replaced, never read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/unicode/utf8.h"
#include "ixbuild/opened_index.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_scan.h"
#include "layout/title/title.h"
#include "real_kjv.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "support/files.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace vestamar::kjvimport {
namespace {

namespace fs = std::filesystem;

TEST(RealKjvFolder, HoldsTheExportAndBothVariantsWhole) {
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  vestamar::test::TempHome home;
  const char* shared = std::getenv(test::kWholeKjvFolderVariable);
  const fs::path folder = shared != nullptr && *shared != '\0' ? fs::path(shared) : home.root() / "whole-kjv";
  fs::create_directories(folder);
  // What an earlier run left is not kept: a stale resource never meets a
  // new export.
  const fs::path stock = folder / test::WholeKjvResourceName(ResourceVariant::kStock);
  vestamar::test::writeFile(stock, "left by an earlier run");
  const std::string skipReason = test::WriteWholeKjvFolder(folder);
  if (!skipReason.empty()) {
    EXPECT_FALSE(fs::exists(stock));
    GTEST_SKIP() << skipReason;
  }

  std::size_t verses = 0;
  ScanOsisVerses(vestamar::test::readFileText(folder / test::kWholeKjvExportName),
                 [&](const ScannedVerse&) { ++verses; });
  EXPECT_EQ(verses, 31102u);
  const ixbuild::testing::OpenedIndex index(vestamar::test::readFileBytes(folder / test::kWholeKjvIndexName));
  EXPECT_TRUE(index.opened);
  for (const ResourceVariant variant : {ResourceVariant::kLegacy, ResourceVariant::kStock}) {
    const fs::path file = folder / test::WholeKjvResourceName(variant);
    SCOPED_TRACE(file.string());
    vestamar::test::StandInDriver parent((home.root() / "caches").string());
    KardoRes::CKardoResource resource;
    resource.SetParent(&parent);
    const std::u16string path = unicode::Utf16(file.string());
    ASSERT_EQ(resource.OpenByPath(path.c_str()), 0);
    ASSERT_NE(resource.title(), nullptr);
    EXPECT_EQ(resource.title()->GetArticleCount(), 1189);
    EXPECT_EQ(resource.searchIndexVersion(), variant == ResourceVariant::kStock ? kStockSearchIndexVersion : 0);
  }
}

}  // namespace
}  // namespace vestamar::kjvimport
