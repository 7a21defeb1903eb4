// Copying the picture under a window range: a one-position range on a
// picture run puts the picture's PNG on the clipboard; any other range
// copies nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../layout/title/title_fixture.h"
#include "../resource/textrange/fake_text_range_resource.h"
#include "../resource/textrange/range_title_fixture.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "refs/system/bible_reference_data.h"
#include "reswindow/textrange/window_text_range.h"
#include "support/article_record_writer.h"
#include "support/picture_stream_writer.h"
#include "support/title_file_writer.h"

namespace window_range_picture_test {
namespace {

using text_range_testing::FakeTextRangeResource;
using vestamar::test::ByteWriter;

// One article: "See " (4 positions), a picture of 30 by 20 (1 position),
// " here" (5 positions) and the paragraph end.
constexpr std::int32_t kPictureAt = 4;

// Builds a title in memory with one paragraph of text, picture and text, for the copy test to
// select from. The three runs are written in reading order, gathered into a paragraph, a list and
// an article record, and the record becomes the title's bytes. The index is made after those bytes
// because it needs their record offsets. The paragraph's length, 4 + 1 + 5 + 1 = 11 with the
// paragraph end, is also the list's total and the article's character count, so a change to the
// runs has to change that sum.
std::unique_ptr<title_testing::TitleFiles> PictureTitle() {
  using namespace vestamar::test;
  ParagraphSpec para;
  ByteWriter before;
  TextRunSpec beforeRun;
  beforeRun.text = u"See ";
  writeTextRun(before, beforeRun);
  para.runs.push_back(before.take());
  PictureStreamSpec stream;
  const std::string image = "IMG 30 20";
  stream.image.assign(image.begin(), image.end());
  ByteWriter picture;
  writePictureRun(picture, {}, "", pictureStream(stream));
  para.runs.push_back(picture.take());
  ByteWriter after;
  TextRunSpec afterRun;
  afterRun.text = u" here";
  writeTextRun(after, afterRun);
  para.runs.push_back(after.take());
  para.length = 4 + 1 + 5 + 1;
  ParaListSpec list;
  list.entries.push_back(paragraphEntry(para));
  list.totalLength = para.length;
  ArticleSpec article;
  article.body = list;
  const std::vector<std::vector<std::uint8_t>> records{articleRecord(article)};
  TitleFileBytes written = titleFile(title_testing::TitleWith(records));
  auto book = title_testing::BookFor(written.recordOffsets);
  book.articles->charCounts = {para.length};
  return std::make_unique<title_testing::TitleFiles>(std::move(written.bytes), bookIndexFile(book).build());
}

TEST(WindowRangePicture, OnePositionOnAPictureCopiesItsPng) {
  // The range reads its article's references through the shipped Bible
  // reference data, which a test run must not count on another test loading.
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  // The recording device is installed for the whole test, so what CopyGraphic puts on the
  // clipboard can be read back from it.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  auto files = PictureTitle();
  ASSERT_TRUE(files->object->Open());
  text_range_testing::AddBodyAndHeaderStyles(*files->object, text_range_testing::kHeaderStyleNumber);
  FakeTextRangeResource resource;

  struct Case {
    const char* name;
    std::int32_t start;
    std::int32_t end;
    bool copies;
  };
  // The picture takes up position 4 alone, so only the range 4 to 5 copies. The ranges 3 to 4 and
  // 5 to 6 are also one position long but lie on letters, 4 to 6 takes in a letter as well, and 4
  // to 4 is empty.
  const Case cases[] = {
      {"the picture", kPictureAt, kPictureAt + 1, true},
      {"a letter before it", kPictureAt - 1, kPictureAt, false},
      {"a letter after it", kPictureAt + 1, kPictureAt + 2, false},
      {"the picture and a letter", kPictureAt, kPictureAt + 2, false},
      {"an empty range at the picture", kPictureAt, kPictureAt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves a PNG behind; without clearing, the cases that expect no types would
    // find it.
    device.clipboard().clear();
    WindowTextRange range;
    range.Init(&resource, files->object.get());
    range.SetStart(c.start);
    range.SetEnd(c.end);
    EXPECT_EQ(c.copies, range.CopyGraphic());
    if (c.copies) {
      // Comparing the whole list also shows that no other type is offered beside the PNG.
      EXPECT_EQ(std::vector<std::string>{"image/png"}, device.clipboard().types());
      // Has to stop the test on null, since the next line dereferences the same result.
      ASSERT_NE(nullptr, device.clipboard().data("image/png"));
      EXPECT_FALSE(device.clipboard().data("image/png")->empty());
    } else {
      EXPECT_TRUE(device.clipboard().types().empty());
    }
  }
}

}  // namespace
}  // namespace window_range_picture_test
