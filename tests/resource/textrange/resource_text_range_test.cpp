// A text range bound to the resource object itself: what the resource
// answers its ranges, and the text of its title through them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/unicode/utf8.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace resource_text_range_test {
namespace {

using KardoRes::CKardoResource;
using KardoRes::CKardoResourceTextRange;

TEST(ResourceTextRange, BindsToTheResourceAndReadsItsTitle) {
  // The title's book index opens in the reference maps.
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  // Declared first so that the directory outlives the driver, whose caches lie in it, and the
  // resource opened from it.
  vestamar::test::TempHome home;
  vestamar::test::StandInDriver driver{(home.root() / "caches").string()};
  const std::filesystem::path path = home.root() / "sample.qelres";
  vestamar::test::writeFile(path.string(), vestamar::test::minimalResource({}).build());
  CKardoResource resource;
  resource.SetParent(&driver);
  const std::string text = path.string();
  // Zero means success. The converted path is a temporary that lives only until this statement
  // ends.
  ASSERT_EQ(0, resource.OpenByPath(UTF8ToUString(text.data(), text.size()).c_str()));
  ASSERT_NE(nullptr, resource.title());

  EXPECT_EQ(unicode::ustring(u"VM:SAMPLE"), resource.GetTextRangeResourceId());
  EXPECT_FALSE(resource.HasStockIndex());
  EXPECT_EQ(1207051200, resource.GetTextRangeResourceVersion());  // 2008-04-01T12:00:00Z

  // The range has no stock index or navigator of its own here: its answers must match what the
  // resource gives, down to the same navigator pointer.
  CKardoResourceTextRange range;
  range.Init(&resource, resource.title());
  EXPECT_FALSE(range.HasStockIndex());
  EXPECT_EQ(resource.referenceNavigator(), range.GetReferenceNavigation());
  EXPECT_EQ(nullptr, range.GetStockDataTypes());

  // The first article whole.
  const std::u16string first = vestamar::test::minimalArticleText(0);
  range.SetStart(0);
  range.SetEnd(static_cast<std::int32_t>(first.size()));
  // The first article starts at linear position 0, so a linear end and the offset within the
  // article are the same number. The end is exclusive and stays in this article.
  EXPECT_EQ(static_cast<std::int32_t>(first.size()), range.GetEnd().m_nOffset);
  const unicode::ustring plain = range.GetPlainText(range.GetStart(), range.GetEnd());
  // The plain text comes back one unit longer than the range, with its terminating zero counted.
  EXPECT_EQ(first + u'\0', std::u16string(plain.begin(), plain.end()));

  CKardoResourceTextRange other;
  other.Init(&resource, resource.title());
  // No start or end was set on the second range, so the answer rests on the shared resource and
  // not on equal positions.
  EXPECT_TRUE(range.IsSameResource(other));
}

}  // namespace
}  // namespace resource_text_range_test
