/*
 * Checks how fonts, brushes and pictures turn their inputs into device objects, using a recording
 * device that keeps the font requests it receives and a clipboard that can be read back. Font
 * tests build a description, create the font and inspect the requests, clearing them between
 * cases. Picture tests place a small text header inside a zeroed buffer, load from the file's
 * current position and check both the sizes and where the file stands afterwards. The device must
 * be installed throughout, so the fixture does it.
 */
#include "layout/winsys/gdi_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/graphic.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "support/captured_log.h"

namespace {

using platform::FontRequest;
using Lookup = platform::FontRequest::Lookup;

FontDescription DescribeFont(const char* face, int height, int weight, bool italic) {
  return MakeFontDescription(face, height, weight, italic);
}

class GdiTest : public ::testing::Test {
 protected:
  platform::RecordingDevice device;
  // Declared after the device so that it is destroyed first, while the device it refers to still
  // exists.
  platform::DeviceInstallation installation{device};
};

TEST_F(GdiTest, FontDescriptionChoosesSizeWeightAndItalic) {
  struct Case {
    int height;
    int weight;
    bool italic;
    double size;
    int step;
  };
  // The sign of the height is dropped, and 0 becomes 13. Weight turns into a step: below 400 gives
  // -1, 400 to 699 gives 0 and 700 gives 1, so 399, 400 and 699 pin the edges.
  const Case cases[] = {
      {-16, 700, true, 16, 1},  {16, 400, false, 16, 0}, {0, 400, false, 13, 0},
      {12, 399, false, 12, -1}, {12, 699, false, 12, 0}, {12, 0, false, 12, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << "/" << c.weight);
    device.fontRequests.clear();
    CFont font;
    const FontDescription d = DescribeFont("Helvetica", c.height, c.weight, c.italic);
    EXPECT_TRUE(font.CreateFontIndirect(&d));
    // One request means the family lookup succeeded at once; a failed lookup would add further
    // requests.
    ASSERT_EQ(1u, device.fontRequests.size());
    const FontRequest& request = device.fontRequests[0];
    EXPECT_EQ("Helvetica", request.face);
    EXPECT_EQ(c.size, request.size);
    EXPECT_EQ(c.italic, request.italic);
    EXPECT_EQ(c.step, request.weightStep);
    EXPECT_EQ(Lookup::kFamily, request.lookup);
    ASSERT_NE(nullptr, font.GetDeviceFont());
    EXPECT_EQ(c.size, font.GetDeviceFont()->size());
  }
  EXPECT_EQ(MFCObjectType::Font, CFont().GetObjectType());
}

TEST_F(GdiTest, UnknownFacesFallBackByNameThenToTheFallbackFace) {
  // Limiting the known faces is what makes lookups fail. A miss goes from family to face name to
  // best match, in that order, and ends with a usable font, so creation still answers true. An
  // empty name takes the same path as an unknown one.
  device.knownFaces = {"Gentium", "Liberation Serif Bold"};
  struct Case {
    const char* face;
    std::vector<Lookup> asked;
    const char* found;
  };
  const Case cases[] = {
      {"Gentium", {Lookup::kFamily}, "Gentium"},
      {"Liberation Serif Bold", {Lookup::kFamily}, "Liberation Serif Bold"},
      {"No Such Face", {Lookup::kFamily, Lookup::kFaceName, Lookup::kBestMatch}, "Times New Roman"},
      {"", {Lookup::kFamily, Lookup::kFaceName, Lookup::kBestMatch}, "Times New Roman"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    device.fontRequests.clear();
    CFont font;
    const FontDescription d = DescribeFont(c.face, 12, 400, false);
    EXPECT_TRUE(font.CreateFontIndirect(&d));
    std::vector<Lookup> asked;
    for (const FontRequest& r : device.fontRequests) asked.push_back(r.lookup);
    EXPECT_EQ(c.asked, asked);
    ASSERT_NE(nullptr, font.GetDeviceFont());
    EXPECT_EQ(c.found, font.GetDeviceFont()->family());
  }
}

TEST_F(GdiTest, FaceNameReadsNoFurtherThanItsField) {
  FontDescription d = DescribeFont("", 12, 400, false);
  // Filling the whole field leaves no zero byte to stop at, so the reader must stop at the field's
  // size. The request then holds exactly 32 letters.
  std::memset(d.faceName, 'A', sizeof d.faceName);  // no terminator
  d.pitchAndFamily = 0;
  CFont font;
  EXPECT_TRUE(font.CreateFontIndirect(&d));
  EXPECT_EQ(std::string(32, 'A'), device.fontRequests.at(0).face);
  EXPECT_FALSE(font.CreateFontIndirect(nullptr));
}

// Neither flag makes creation fail; each just leaves its own message in the log.
TEST_F(GdiTest, UnderlineAndStrikeOutOnlyLog) {
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  FontDescription d = DescribeFont("Gentium", 12, 400, false);
  d.underline = 1;
  d.strikeOut = 1;
  CFont font;
  EXPECT_TRUE(font.CreateFontIndirect(&d));
  EXPECT_NE(std::string::npos, log.text().find("Font wants to be underline!"));
  EXPECT_NE(std::string::npos, log.text().find("Font wants to be strikeout!"));
}

TEST_F(GdiTest, BrushesHoldTheirColour) {
  EXPECT_EQ((platform::DeviceColor{0, 1, 0, 1}), CBrush(0x00FF00).GetColor());
  EXPECT_EQ((platform::DeviceColor{1, 0, 0, 1}), CBrush(3, 0x0000FF).GetColor());
  // A default brush has no colour at all, which is different from holding black.
  EXPECT_FALSE(CBrush().GetColor());
  EXPECT_EQ(MFCObjectType::Brush, CBrush().GetObjectType());
}

// --- Pictures ---

std::vector<std::uint8_t> FileWithPicture(std::size_t size, std::size_t at, const char* header) {
  // The header is copied without its terminator, and the zeroed bytes around it stand for other
  // file content. Nothing checks the bounds, so at plus the header's length must not exceed size.
  std::vector<std::uint8_t> bytes(size, 0);
  std::memcpy(bytes.data() + at, header, std::strlen(header));
  return bytes;
}

TEST_F(GdiTest, LoadWithCountZeroReadsTheRestOfTheFile) {
  const auto bytes = FileWithPicture(5000, 1000, "IMG 300 200");
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  // Loading starts here, not at the file's beginning, so a count of 0 means the remaining 4000
  // bytes and leaves the position at 5000.
  file.seek(1000);
  CGraphic picture;
  ASSERT_TRUE(picture.Load(file, 0));
  EXPECT_EQ(5000u, file.position());
  EXPECT_EQ(300, picture.GetWidth());
  EXPECT_EQ(200, picture.GetHeight());
  EXPECT_EQ(300, picture.GetLogicalWidth());
  EXPECT_EQ(200, picture.GetLogicalHeight());
  EXPECT_EQ(72, picture.GetResolutionX());
  EXPECT_EQ(72, picture.GetResolutionY());
  EXPECT_EQ(MFCObjectType::Graphic, picture.GetObjectType());
}

TEST_F(GdiTest, LoadRefusesACountBeyondTheFileBeforeAllocating) {
  const auto bytes = FileWithPicture(5000, 1000, "IMG 300 200");
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  file.seek(1000);
  CGraphic picture;
  // Just 4000 bytes remain, so 4001 is one too many; the refusal must leave the position at 1000.
  EXPECT_FALSE(picture.Load(file, 4001));
  EXPECT_EQ(1000u, file.position());
  // The largest 32-bit count guards against wrapping: 1000 + 0xFFFFFFFF in 32 bits is 999, which
  // would look as if it fitted in the file.
  EXPECT_FALSE(picture.Load(file, 0xFFFFFFFF));
  EXPECT_EQ(0, picture.GetWidth());
  // Not a picture: false, sizes 0; a good load after it works.
  file.seek(0);
  EXPECT_FALSE(picture.Load(file, 100));
  EXPECT_EQ(0, picture.GetWidth());
  // Unlike a refused count, a failed decode has already consumed its 100 bytes.
  EXPECT_EQ(100u, file.position());
  file.seek(1000);
  // The header is exactly 11 bytes long, so this count covers it and nothing more.
  EXPECT_TRUE(picture.Load(file, 11));
  EXPECT_EQ(300, picture.GetWidth());
  // A picture above the device's limit is refused.
  device.setMaxPicturePixels(300 * 200 - 1);
  file.seek(1000);
  // The picture has 60,000 pixels, one above the limit. The failed load also drops the picture
  // loaded before it, so its height reads 0 and not 200.
  EXPECT_FALSE(picture.Load(file, 11));
  EXPECT_EQ(0, picture.GetHeight());
}

TEST_F(GdiTest, PicturesDrawThroughTheContextAndCopyAsPng) {
  platform::RecordingHostView view(platform::ViewRect{0, 0, 100, 100});
  CDC* dc = VWndView::Install(view).cdc();
  CGraphic empty;
  // An empty picture draws nothing and a null context is ignored, so of the three Draw calls one
  // reaches the view. It carries the target size, 60 by 40, beside the image's own 30 by 20.
  empty.Draw(dc, 1, 2, 3, 4);
  EXPECT_FALSE(empty.CopyToClipboard());
  CGraphic picture(std::make_unique<platform::RecordingImage>(30, 20));
  picture.Draw(dc, 1, 2, 60, 40);
  picture.Draw(nullptr, 1, 2, 60, 40);
  EXPECT_EQ((std::vector<std::string>{"drawImage 30x20 {1 2 60 40}"}), view.calls());
  ASSERT_TRUE(picture.CopyToClipboard());
  EXPECT_EQ(std::vector<std::string>{"image/png"}, device.clipboard().types());
  ASSERT_NE(nullptr, device.clipboard().data("image/png"));
  // The clipboard must hold the same bytes the image gives as its PNG data.
  EXPECT_EQ(picture.GetImage()->pngData(), *device.clipboard().data("image/png"));
}

}  // namespace
