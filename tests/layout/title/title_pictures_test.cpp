// The title as the picture runs' list of shared pictures: use counts through
// the runs' three calls, eviction only of pictures no run shows, the display
// flags as the title flags, and runs over a real title sharing a bag picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/graphics/hgraph.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/title/title.h"
#include "support/picture_stream_writer.h"

namespace titlepictures {
namespace {

int UsesOf(CTitle& title, const std::string& name) {
  for (const auto& entry : title.GetPictureCache().GetEntries()) {
    if (entry->GetName() == name) return entry->GetUseCount();
  }
  return -1;
}

TEST(TitlePictures, UsesFollowFindAddAndRelease) {
  CTitle title;
  ITitlePictures* list = title.GetPictures();
  ASSERT_EQ(list, static_cast<ITitlePictures*>(&title));
  EXPECT_EQ(list->GetChunkFile(), nullptr) << "a title without files has no bag";

  CHGraph* map = list->AddGraphic("Map", std::make_unique<CHGraph>());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(UsesOf(title, "Map"), 1);
  EXPECT_EQ(list->FindGraphic("MAP"), map);
  EXPECT_EQ(UsesOf(title, "Map"), 2);
  EXPECT_EQ(list->FindGraphic("Plan"), nullptr);
  EXPECT_EQ(list->AddGraphic("Empty", nullptr), nullptr);
  EXPECT_EQ(title.GetPictureCache().GetCount(), 1u);

  list->ReleaseGraphic(map);
  list->ReleaseGraphic(map);
  EXPECT_EQ(UsesOf(title, "Map"), 0);
  list->ReleaseGraphic(map);
  EXPECT_EQ(UsesOf(title, "Map"), 0) << "a release past the uses is ignored";
  CHGraph stranger;
  list->ReleaseGraphic(&stranger);
  list->ReleaseGraphic(nullptr);
  EXPECT_EQ(title.GetPictureCache().GetCount(), 1u);
}

TEST(TitlePictures, OnlyPicturesNoRunShowsAreDropped) {
  CTitle title;
  ITitlePictures* list = title.GetPictures();
  std::vector<CHGraph*> shown;
  for (int i = 0; i <= static_cast<int>(CBufferedGraphicList::kCapacity); ++i)
    shown.push_back(list->AddGraphic("p" + std::to_string(i), std::make_unique<CHGraph>()));
  EXPECT_EQ(title.GetPictureCache().GetCount(), CBufferedGraphicList::kCapacity + 1) << "all in use: it grows";

  list->ReleaseGraphic(shown[5]);
  CHGraph* added = list->AddGraphic("late", std::make_unique<CHGraph>());
  EXPECT_EQ(title.GetPictureCache().GetCount(), CBufferedGraphicList::kCapacity + 1);
  EXPECT_EQ(UsesOf(title, "p5"), -1) << "the picture without use went";
  EXPECT_EQ(list->FindGraphic("p4"), shown[4]);
  EXPECT_EQ(list->FindGraphic("late"), added);
}

TEST(TitlePictures, DisplayFlagsAreTheTitleFlags) {
  CTitle title;
  title.SetTitleFlags(ITitlePictures::kWatchTwipsHeights);
  EXPECT_EQ(title.GetPictures()->GetDisplayFlags(), ITitlePictures::kWatchTwipsHeights);
  title.GetPictures()->SetDisplayFlags(ITitlePictures::kWatchTwipsHeights | ITitlePictures::kTwipsHeightPictures);
  EXPECT_EQ(title.GetTitleFlags(), ITitlePictures::kWatchTwipsHeights | ITitlePictures::kTwipsHeightPictures);
}

// Runs over a title with a bag: the first reads the picture, the next share
// it, and the uses drop back as the runs go. A run with a twips height
// marks the title while it watches for them.
TEST(TitlePictures, RunsShareTheBagPictureOfARealTitle) {
  vestamar::test::PictureStreamSpec stream;
  const std::string image = "IMG 8 8";
  stream.image.assign(image.begin(), image.end());
  std::vector<std::uint8_t> titleBytes = vestamar::test::titleChunkFile(
      {vestamar::test::bagChunk({{"Map", vestamar::test::pictureStream(stream), {}}})});
  input::MemFile<util::op::Noop> titleFile(titleBytes.data(), static_cast<io::offset_t>(titleBytes.size()));
  std::vector<std::uint8_t> indexBytes;
  input::MemFile<util::op::Noop> indexFile(indexBytes.data(), 0);
  CTitle title(&titleFile, &indexFile);
  ASSERT_EQ(title.GetPictures()->GetChunkFile(), &titleFile);
  title.SetTitleFlags(ITitlePictures::kWatchTwipsHeights);

  auto first = std::make_unique<CHGraphRun>("!map", 0, &title);
  ASSERT_NE(first->GetPicture(), nullptr);
  EXPECT_TRUE(first->IsShared());
  EXPECT_EQ(UsesOf(title, "map"), 1);
  EXPECT_EQ(title.GetTitleFlags(), ITitlePictures::kWatchTwipsHeights);
  {
    CHGraphRun second("[TwipsY=240]!MAP", 0, &title);
    EXPECT_EQ(second.GetPicture(), first->GetPicture());
    EXPECT_EQ(UsesOf(title, "map"), 2);
    EXPECT_EQ(title.GetTitleFlags(), ITitlePictures::kWatchTwipsHeights | ITitlePictures::kTwipsHeightPictures);
  }
  EXPECT_EQ(UsesOf(title, "map"), 1);
  first.reset();
  EXPECT_EQ(UsesOf(title, "map"), 0);
  EXPECT_EQ(title.GetPictureCache().GetCount(), 1u) << "kept for the next article";
}

}  // namespace
}  // namespace titlepictures
