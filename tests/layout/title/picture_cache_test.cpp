#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/title/buffered_graphic.h"
#include "layout/title/title.h"
#include "layout/graphics/hgraph.h"

namespace picturecache {
namespace {

std::unique_ptr<CBufferedGraphic> Entry(const std::string& name) {
  return std::make_unique<CBufferedGraphic>(name, std::make_shared<CHGraph>());
}

std::vector<std::string> Names(const CBufferedGraphicList& list) {
  std::vector<std::string> names;
  for (const auto& entry : list.GetEntries()) names.push_back(entry->GetName());
  return names;
}

TEST(PictureCacheTest, EntriesInUseAreKept) {
  CBufferedGraphicList list;
  for (int i = 0; i < 21; ++i) list.Add(Entry("p" + std::to_string(i)));
  EXPECT_EQ(list.GetCount(), 21u);

  // After a release the next addition evicts the first entry without use.
  list.Find("p3")->ReleaseUse();
  list.Find("p7")->ReleaseUse();
  list.Find("p3");  // p3 back at the head, p7 behind it
  EXPECT_EQ(Names(list).front(), "p3");
  list.Add(Entry("p21"));
  EXPECT_EQ(list.GetCount(), 21u);
  EXPECT_EQ(list.Find("p3"), nullptr);
  ASSERT_NE(list.Find("p7"), nullptr);
  EXPECT_EQ(list.Find("p7")->GetUseCount(), 0);
  EXPECT_EQ(Names(list).back(), "p21");
}

TEST(PictureCacheTest, FindIgnoresCaseAndMovesToTheHead) {
  CBufferedGraphicList list;
  list.Add(Entry("Map.png"));
  list.Add(Entry("Chart.jpg"));
  list.Add(Entry("Plan.gif"));
  CBufferedGraphic* found = list.Find("PLAN.GIF");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "Plan.gif");
  EXPECT_EQ(found->GetUseCount(), 1);  // finding adds no use
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Plan.gif", "Map.png", "Chart.jpg"}));
  EXPECT_EQ(list.Find("plan"), nullptr);
}

TEST(PictureCacheTest, RemoveEntriesByUseAndLimit) {
  CBufferedGraphicList list;
  for (const char* name : {"a", "b", "c", "d"}) list.Add(Entry(name));
  list.Find("b")->ReleaseUse();
  list.Find("d")->ReleaseUse();
  list.Find("a");
  // Head to tail: a d b c; d and b have no use.
  EXPECT_EQ(list.RemoveEntries(true, 1), 1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.RemoveEntries(true, 5), 1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.RemoveEntries(false, -1), 2);
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST(PictureCacheTest, PicturesOutliveTheCacheWhileARunHoldsThem) {
  std::shared_ptr<CHGraph> shown;
  std::weak_ptr<CHGraph> unused;
  {
    CTitle title;
    CBufferedGraphicList& cache = title.GetPictureCache();
    cache.Add(Entry("shown"));
    cache.Add(Entry("unused"));
    shown = cache.Find("shown")->GetPicture();  // a run takes it
    unused = cache.Find("unused")->GetPicture();
    cache.Find("unused")->ReleaseUse();
  }
  // The title and its cache are gone: the shown picture is still whole, the
  // other one is freed.
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetPixelWidth(), 0);
  EXPECT_TRUE(unused.expired());
  std::weak_ptr<CHGraph> last = shown;
  shown.reset();
  EXPECT_TRUE(last.expired());
}

TEST(PictureCacheTest, ClearPictureForgetsWithoutFreeing) {
  auto picture = std::make_shared<CHGraph>();
  CBufferedGraphic entry("p", picture);
  entry.ClearPicture();
  EXPECT_EQ(entry.GetPicture(), nullptr);
  EXPECT_EQ(picture.use_count(), 1);
}

}  // namespace
}  // namespace picturecache
