/*
 * Tests pictures from their stored bytes to their place on the screen: loading streams, reading
 * size specifications, fitting, drawing, hit testing and copying. Most tests write a run record
 * with a specification, build a run from it against a fake title, and then check the run, the
 * title's shared entries or the calls recorded by the view. A name after "!" is looked up among
 * the title's shared pictures first and then in the bag of its chunk file; other names go by their
 * file extension. Fitting comes before drawing, since drawing uses the size that fitting or a
 * setter has left in the run.
 */
#include "layout/graphics/hgraph_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../runs/run_stream.h"
#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/format/format_list.h"
#include "layout/graphics/hgraph.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/empty_rect_image.h"
#include "layout/winsys/graphic.h"
#include "layout/winsys/window_view.h"
#include "picture_fakes.h"
#include "support/captured_log.h"
#include "support/expanded_writer.h"
#include "support/picture_stream_writer.h"

namespace {

using layout_testing::FakePictureTitle;
using layout_testing::ImageBytes;
using layout_testing::RecordingSink;
using layout_testing::RunStream;
using vestamar::test::BagEntry;
using vestamar::test::ByteWriter;
using vestamar::test::CapturedLog;
using vestamar::test::PictureStreamSpec;

// Both hot spots contain the points from (10, 10) to (20, 20), and the smaller one is listed
// first. The hit tests rely on this order, expecting the small spot where the two overlap and
// "whole" elsewhere.
std::vector<std::uint8_t> MapPictureStream() {
  PictureStreamSpec spec;
  spec.image = ImageBytes(30, 30);
  spec.hotSpots = {{10, 10, 20, 20, 0x0001, "bible.1.1.1"}, {0, 0, 29, 29, 0, "whole"}};
  return vestamar::test::pictureStream(spec);
}

// Members are built in the order they are declared: the device before its installation, and the
// view before the device context taken from it. Runs that a test holds in local variables die
// before the title, so they can still give back their shared pictures.
class PictureTest : public ::testing::Test {
 protected:
  // A picture of 72 by 36 pixels: 96 by 48 units at 96 dpi.
  CHGraph* AddShared(const std::string& name, int width = 72, int height = 36) {
    PictureStreamSpec spec;
    spec.image = ImageBytes(width, height);
    RunStream data(vestamar::test::pictureStream(spec));
    auto picture = std::make_unique<CHGraph>();
    // The check cannot be an ASSERT, which returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_TRUE(picture->Load(data.file));
    title.entries.push_back({name, std::move(picture), 0});
    // The entry owns the picture through a smart pointer, so this address stays good while further
    // entries are added.
    return title.entries.back().picture.get();
  }
  // Builds a run by writing a record and reading it back. The stream dies when this returns, so
  // everything the run needs must have been read by then; the check for the end of the file also
  // catches a record that is read short.
  std::unique_ptr<CHGraphRun> Run(const std::string& specification) {
    ByteWriter w;
    vestamar::test::writePictureRunRecord(w, {}, specification);
    RunStream data(w.take());
    auto run = std::make_unique<CHGraphRun>(data.file, &title, 97);
    EXPECT_TRUE(data.file.atEnd());
    return run;
  }

  layout_testing::PictureDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 800, 600}};
  CDC* dc = VWndView::Install(view).cdc();
  FakePictureTitle title;
};

// --- Picture streams ---

TEST_F(PictureTest, StreamsLoadByTheirForm) {
  PictureStreamSpec bare;
  bare.signature = false;
  bare.image = ImageBytes(5, 6);
  PictureStreamSpec toEnd;
  toEnd.form = vestamar::test::kPictureImageToEnd;
  toEnd.image = ImageBytes(7, 8);
  // This copy and the two below start from the bare stream with its image already filled in, so
  // each one differs from a loading case in a single field.
  PictureStreamSpec badVersion = bare;
  badVersion.version = 2;
  PictureStreamSpec metafile;
  metafile.form = vestamar::test::kPictureMetafile;
  PictureStreamSpec zeroLength = bare;
  zeroLength.imageLength = 0;
  PictureStreamSpec notAnImage = bare;
  notAnImage.image = {'x', 'y'};
  // These bytes are the stream itself, with no picture header around them, so the loader has to
  // know the form from the leading "BM".
  std::vector<std::uint8_t> bitmap = ImageBytes(9, 4, "BM");
  bitmap.insert(bitmap.end(), {'\0', 1, 0, 1, 0, 0, 0});  // read as part of the image, never as a record

  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool loads;
    int width, height, hotSpots;
  } cases[] = {
      {"HS signature, hot spots", MapPictureStream(), true, 30, 30, 2},
      {"no signature", vestamar::test::pictureStream(bare), true, 5, 6, 0},
      {"image to the end", vestamar::test::pictureStream(toEnd), true, 7, 8, 0},
      {"BM image file", bitmap, true, 9, 4, 0},
      {"version 2", vestamar::test::pictureStream(badVersion), false, 0, 0, 0},
      {"metafile form", vestamar::test::pictureStream(metafile), false, 0, 0, 0},
      {"image length 0", vestamar::test::pictureStream(zeroLength), false, 0, 0, 0},
      {"not an image", vestamar::test::pictureStream(notAnImage), false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    RunStream data(c.bytes);
    CHGraph picture;
    // An unsupported or unreadable form is reported by a false result and not by an exception, and
    // it leaves the picture with no size and no hot spots.
    EXPECT_EQ(c.loads, picture.Load(data.file)) << c.what;
    EXPECT_EQ(c.width, picture.GetPixelWidth()) << c.what;
    EXPECT_EQ(c.height, picture.GetPixelHeight()) << c.what;
    EXPECT_EQ(c.hotSpots, picture.GetHotSpotCount()) << c.what;
    // Where the file stands after a refused stream is left open; a loaded one must have been used
    // up to its last byte.
    if (c.loads) {
      EXPECT_TRUE(data.file.atEnd()) << c.what;
    }
  }
}

TEST_F(PictureTest, MetafileFormLogsAWarning) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  PictureStreamSpec metafile;
  metafile.form = vestamar::test::kPictureMetafile;
  RunStream data(vestamar::test::pictureStream(metafile));
  CHGraph picture;
  EXPECT_FALSE(picture.Load(data.file));
  EXPECT_NE(std::string::npos, log.text().find("Error because about to read CQWSMetaFile.")) << log.text();
}

TEST_F(PictureTest, BrokenStreamsThrowTheFileErrors) {
  PictureStreamSpec manyHotSpots;
  manyHotSpots.image = ImageBytes(5, 5);
  // The stream claims 5000 hot spots but holds none, so reading them runs off its end.
  manyHotSpots.hotSpotCount = 5000;
  PictureStreamSpec longImage;
  longImage.image = ImageBytes(5, 5);
  // This length is 16 short of 2^32, so adding it to a position of 16 or more in 32 bits would
  // wrap round to a small number and pass a careless bounds check.
  longImage.imageLength = 0xFFFFFFF0;
  for (const auto& bytes : {vestamar::test::pictureStream(manyHotSpots), vestamar::test::pictureStream(longImage),
                            std::vector<std::uint8_t>{'H', 'S', 0}}) {
    RunStream data(bytes);
    CHGraph picture;
    EXPECT_THROW(picture.Load(data.file), io::OverrunError);
    // A load that throws must not leave hot spots behind, not even those it had announced.
    EXPECT_EQ(0, picture.GetHotSpotCount());
  }
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  RunStream metafile({0xD7, 0xCD, 0xC6, 0x9A, 1, 0, 0, 4});
  CHGraph picture;
  // A metafile found as a bare file throws, unlike the metafile form inside a picture stream,
  // which logs a warning and returns false.
  EXPECT_THROW(picture.Load(metafile.file), input::BagfileLoadingError);
  EXPECT_NE(std::string::npos, log.text().find("*** Error *** : MetaFile encountered")) << log.text();
}

// --- Specifications and fitting ---

TEST_F(PictureTest, AttributesReduceToOneRule) {
  AddShared("map");
  // One size rule survives from each group. HeightLine wins over WidthFit, WidthStretch over
  // WidthFit, and Percent over TwipsX, whose 5 is dropped. HeightAscent wins over Percent too, but
  // the 10 stays stored. A zero amount sets no rule at all. Percent=300 keeps 300 - 256 = 44. In
  // the last row the second group replaces the attributes, while the 50 of the first remains.
  const struct {
    const char* spec;
    std::uint16_t attributes;
    std::uint16_t twipsX, twipsY;
    std::uint8_t percent;
    bool hotSpots;
  } cases[] = {
      {"!map", 0, 0, 0, 0, true},
      {"[TwipsX=1440]!map", 0x0029, 1440, 0, 0, true},
      {"[twipsx=1440 TWIPSY=720]!map", 0x0009, 1440, 720, 0, true},
      {"[TwipsX=0 TwipsY=0]!map", 0, 0, 0, 0, true},
      {"[HeightLine WidthFit]!map", 0x0061, 0, 0, 0, true},
      {"[HeightAscent Percent=10]!map", 0x00A1, 0, 0, 10, true},
      {"[WidthFit WidthStretch]!map", 0x0121, 0, 0, 0, true},
      {"[WidthFit]!map", 0x0221, 0, 0, 0, true},
      {"[Percent=50 TwipsX=5]!map", 0x0011, 0, 0, 50, true},
      {"[Percent=0]!map", 0, 0, 0, 0, true},
      {"[Percent=300]!map", 0x0011, 0, 0, 44, true},  // kept in 8 bits
      {"[NoHotSpots]!map", 0x0001, 0, 0, 0, false},
      {"[Bogus=1 PixelSize ActualSize]!map", 0x0007, 0, 0, 0, true},
      {"[Percent=50][PixelSize]!map", 0x0003, 0, 0, 50, true},  // each group starts afresh
  };
  for (const auto& c : cases) {
    auto run = Run(c.spec);
    EXPECT_EQ(c.attributes, run->GetAttributes()) << c.spec;
    EXPECT_EQ(c.twipsX, run->GetTwipsWidth()) << c.spec;
    EXPECT_EQ(c.twipsY, run->GetTwipsHeight()) << c.spec;
    EXPECT_EQ(c.percent, run->GetPercent()) << c.spec;
    EXPECT_EQ(c.hotSpots, run->HotSpotsOn()) << c.spec;
    // The specification is handed back as it was written, brackets and unknown words included.
    EXPECT_EQ(c.spec, run->GetSpecification());
    EXPECT_NE(nullptr, run->GetPicture()) << c.spec;
  }
}

TEST_F(PictureTest, FitFollowsTheRule) {
  AddShared("map");
  title.entries.push_back({"empty", std::make_unique<CHGraph>(), 0});
  // The runs in the table are fitted with a null format, yet the height rules are measured against
  // the default format, so null has to fall back to it.
  CFormat& format = GetDefaultFormat();
  const int ascent = format.GetAscent(dc);
  const int descent = format.GetDescent(dc);
  // With an ascent of zero the height rules would expect empty pictures, and those rows would show
  // little.
  ASSERT_GT(ascent, 0);
  // The picture is twice as wide as it is high, and the side without a rule follows that shape.
  // Percent=50 of 400 gives 200 by 100. 1440 twips are one inch, or 96 units, so TwipsY=1440 gives
  // 192 by 96. WidthFit shrinks to 50 but does not grow to 500, whereas WidthStretch does grow to
  // 300. Without an image the size is 25 by 25, or 10 by 10 under PixelSize.
  const struct {
    const char* spec;
    int available;
    int width, height;
  } cases[] = {
      {"!map", 400, 96, 48},
      {"[Percent=50]!map", 400, 200, 100},
      {"[TwipsX=1440 TwipsY=720]!map", 400, 96, 48},
      {"[TwipsY=1440]!map", 400, 192, 96},
      {"[TwipsX=720]!map", 400, 48, 24},
      {"[HeightLine WidthFit]!map", 40, (ascent + descent) * 2, ascent + descent},
      {"[HeightAscent]!map", 40, ascent * 2, ascent},
      {"[WidthFit]!map", 50, 50, 25},
      {"[WidthFit]!map", 500, 96, 48},
      {"[WidthStretch]!map", 300, 300, 150},
      {"[Percent=0]!map", 400, 96, 48},
      {"[ActualSize]!map", 400, 96, 48},
      {"[PixelSize]!map", 400, 96, 48},
      {"[PixelSize]!empty", 400, 10, 10},
      {"!empty", 400, 25, 25},
      {"[Percent=50]!empty", 400, 25, 25},
      {"[TwipsY=720]!empty", 400, 25, 25},
      {"picture.gif", 400, 25, 25},
  };
  for (const auto& c : cases) {
    auto run = Run(c.spec);
    run->Fit(dc, c.available, nullptr);
    EXPECT_EQ(c.width, run->GetWidth()) << c.spec;
    EXPECT_EQ(c.height, run->GetHeight()) << c.spec;
  }
  // The height rules stand on the format's ascent; HeightLine reaches below.
  auto line = Run("[HeightLine]!map");
  // HeightLine splits its height at the baseline as the text does. Hiding the run brings both
  // parts to 0 without another Fit.
  line->Fit(dc, 400, &format);
  EXPECT_EQ(ascent, line->GetAscent());
  EXPECT_EQ(descent, line->GetDescent());
  line->SetFlags(CRun::kHidden);
  EXPECT_EQ(0, line->GetAscent());
  EXPECT_EQ(0, line->GetDescent());
  auto plain = Run("!map");
  plain->Fit(dc, 400, &format);
  // A picture without a height rule stands on the baseline with its whole height of 48 above it.
  EXPECT_EQ(48, plain->GetAscent());
  EXPECT_EQ(0, plain->GetDescent());
}

TEST_F(PictureTest, ActualSizeFollowsTheScreenWidthOnAScaledScreen) {
  AddShared("map");
  device.depth = 8;
  const struct {
    double screenWidth;
    int width;
  } cases[] = {{640, 50}, {800, 62}, {1024, 80}, {1152, 88}, {1280, 96}, {1600, 126}, {1440, 96}};
  // The sizes are steps and not a proportion. Half of 1280 would give 48, but 640 gives 50, and
  // 1440 keeps the 96 of 1280 although it lies on the way to the 126 of 1600.
  for (const auto& c : cases) {
    device.screen = {c.screenWidth, 900};
    auto run = Run("[ActualSize]!map");
    run->Fit(dc, 400, nullptr);
    EXPECT_EQ(c.width, run->GetWidth()) << c.screenWidth;
    EXPECT_EQ(c.width / 2, run->GetHeight()) << c.screenWidth;
  }
}

TEST_F(PictureTest, TwipsHeightsMarkTheTitleWhileItWatches) {
  AddShared("map");
  // The run is dropped at once and never fitted, so any mark on the title comes from reading the
  // specification.
  Run("[TwipsY=720]!map");
  EXPECT_EQ(0u, title.displayFlags);
  title.displayFlags = 0x10;
  Run("[TwipsX=720]!map");
  EXPECT_EQ(0x10u, title.displayFlags);
  // With 0x10 already set, a height in twips adds 0x80 and makes 0x90. The width alone, just
  // above, added nothing, and without 0x10 the height did not either.
  Run("[TwipsX=720 TwipsY=720]!map");
  EXPECT_EQ(0x90u, title.displayFlags);
}

// --- Shared pictures and file names ---

TEST_F(PictureTest, SharedPicturesAreUsedAndReleasedNotDeleted) {
  CHGraph* map = AddShared("Map");
  {
    // Both spellings find the entry "Map", since names are compared without regard to case. The
    // inner block ends the lives of the two runs, so that the uses can be seen to fall from 2 to
    // 0.
    auto first = Run("!map");
    auto second = Run("[Percent=20]!MAP");
    EXPECT_EQ(map, first->GetPicture());
    EXPECT_EQ(map, second->GetPicture());
    EXPECT_TRUE(first->IsShared());
    EXPECT_EQ(2, title.entries[0].uses);
  }
  EXPECT_EQ(0, title.entries[0].uses);
  // The title keeps its entry at zero uses, with the picture intact; a run gives up its use but
  // does not own the picture.
  ASSERT_EQ(1u, title.entries.size());
  EXPECT_EQ(72, title.entries[0].picture->GetPixelWidth());
}

TEST_F(PictureTest, FileNamesGoByExtension) {
  // Three outcomes are told apart. Bitmap and metafile names log an error and still get a picture
  // without an image; GIF, JPEG and TIFF names get no picture; an unknown or absent extension gets
  // an empty picture with no line of its own. The extension starts at the last dot, so
  // "dir.v2/plate.jpg" counts as a JPEG.
  const struct {
    const char* spec;
    bool hasPicture;
    const char* line;
  } cases[] = {
      {"plate.bmp", true, "*** Error *** : reading BMP or DIB file not handled"},
      {"plate.DIB", true, "*** Error *** : reading BMP or DIB file not handled"},
      {"plate.wmf", true, "*** Error *** : reading MetaFile not handled"},
      {"plate.GIF", false, "Need to implement!"},
      {"dir.v2/plate.jpg", false, "Need to implement!"},
      {"plate.tif", false, "Need to implement!"},
      {"plate.txt", true, nullptr},
      {"plate", true, nullptr},
      {"!plate", false, nullptr},  // no chunk file: a bag name gives nothing
  };
  for (const auto& c : cases) {
    // A fresh log for each case keeps a line written by an earlier one from satisfying this
    // search.
    CapturedLog log(3, CapturedLog::StandardError::kSwallow);
    auto run = Run(c.spec);
    EXPECT_EQ(c.hasPicture, run->GetPicture() != nullptr) << c.spec;
    if (run->GetPicture() != nullptr) {
      EXPECT_EQ(nullptr, run->GetPicture()->GetImage()) << c.spec;
    }
    EXPECT_FALSE(run->IsShared());
    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Needs to be completed!!")) << c.spec;
    if (c.line != nullptr) {
      EXPECT_NE(std::string::npos, text.find(c.line)) << c.spec << "\n" << text;
    }
    run->Fit(dc, 400, nullptr);
    EXPECT_EQ(25, run->GetWidth()) << c.spec;
  }
  // Pictures from file names belong to their runs and must not appear among the shared ones, nor
  // may a bag name that found no chunk file leave an entry.
  EXPECT_TRUE(title.entries.empty());
}

// --- Bags ---

class BagTest : public PictureTest {
 protected:
  // The title keeps a plain pointer into the stream, so the two are replaced together. The fixture
  // holds the stream because runs built later still read from it.
  void UseChunkFile(std::vector<std::uint8_t> bytes) {
    chunk = std::make_unique<RunStream>(std::move(bytes));
    title.chunkFile = &chunk->file;
  }
  std::unique_ptr<RunStream> chunk;
};

TEST_F(BagTest, NamedPicturesComeFromTheBag) {
  PictureStreamSpec second;
  second.image = ImageBytes(8, 8);
  // The wanted picture is the second in the bag, so taking the first entry without comparing names
  // would give a width of 8 in place of 30.
  UseChunkFile(vestamar::test::titleChunkFile(
      {vestamar::test::bagChunk({{"Other", vestamar::test::pictureStream(second), {}}, {"Map", MapPictureStream(), {}}},
                                true, 16)}));
  auto run = Run("!map");
  ASSERT_NE(nullptr, run->GetPicture());
  EXPECT_TRUE(run->IsShared());
  EXPECT_EQ(30, run->GetPicture()->GetPixelWidth());
  EXPECT_EQ(2, run->GetHotSpotCount());
  // The flag follows the picture: "map" brings two hot spots and sets it, while "other" below has
  // none and leaves it clear.
  EXPECT_NE(0, run->GetFlags() & CRun::kOwnHotSpots);
  ASSERT_EQ(1u, title.entries.size());
  // The new entry carries "map" and not the directory's "Map". The next run asks for "MAP" and
  // still finds it.
  EXPECT_EQ("map", title.entries[0].name);
  EXPECT_EQ(1, title.entries[0].uses);
  // A second run shares it without reading the bag again.
  auto again = Run("!MAP");
  EXPECT_EQ(run->GetPicture(), again->GetPicture());
  EXPECT_EQ(2, title.entries[0].uses);
  auto other = Run("!other");
  EXPECT_EQ(8, other->GetPicture()->GetPixelWidth());
  EXPECT_EQ(0, other->GetHotSpotCount());
  EXPECT_EQ(0, other->GetFlags() & CRun::kOwnHotSpots);
}

TEST_F(BagTest, MissingBagsAndNamesStillGivePictures) {
  UseChunkFile(vestamar::test::titleChunkFile({vestamar::test::bagChunk({{"Map", MapPictureStream(), {}}})}));
  // A name absent from the directory still yields a shared entry, whose picture has no image and
  // takes the fallback size of 25.
  auto missing = Run("!nowhere");
  ASSERT_NE(nullptr, missing->GetPicture());
  EXPECT_EQ(nullptr, missing->GetPicture()->GetImage());
  EXPECT_EQ(1u, title.entries.size());
  missing->Fit(dc, 400, nullptr);
  EXPECT_EQ(25, missing->GetWidth());

  for (const auto& bytes :
       {vestamar::test::titleChunkFile({vestamar::test::bagChunk({{"Map", MapPictureStream(), {}}}, false)}),
        vestamar::test::titleChunkFile({vestamar::test::ChunkSpec("INFO", "", {1, 2, 3, 4})})}) {
    // Each file gets a title of its own, so its entry count starts at zero. The run is declared
    // after the title and dies first, while the title is still there to take back the shared
    // picture.
    FakePictureTitle other;
    RunStream file(bytes);
    other.chunkFile = &file.file;
    ByteWriter w;
    vestamar::test::writePictureRunRecord(w, {}, "!map");
    RunStream record(w.take());
    CHGraphRun run(record.file, &other, 97);
    ASSERT_NE(nullptr, run.GetPicture());
    EXPECT_EQ(GetEmptyRectImage(), run.GetPicture()->GetImage());
    EXPECT_EQ(1u, other.entries.size());
  }
}

TEST_F(BagTest, DirectoryNamesStayInTheirField) {
  // The directory name field is 256 bytes wide, and this name fills it with no room for a
  // terminator. The stored name loses its "bbbb", so the lookup with one "b" more must fail and
  // the one with exactly 256 letters must succeed. The entry "b" behind it shows that the
  // directory is still read in step.
  const std::string full(256, 'a');
  UseChunkFile(vestamar::test::titleChunkFile(
      {vestamar::test::bagChunk({{full + "bbbb", MapPictureStream(), {}}, {"b", ImageBytes(3, 3, "BM"), {}}})}));
  auto longer = Run("!" + full + "b");
  EXPECT_EQ(nullptr, longer->GetPicture()->GetImage());
  auto exact = Run("!" + full);
  ASSERT_NE(nullptr, exact->GetPicture()->GetImage());
  EXPECT_EQ(30, exact->GetPicture()->GetPixelWidth());
  auto second = Run("!B");
  EXPECT_EQ(3, second->GetPicture()->GetPixelWidth());
}

TEST_F(BagTest, BrokenEntriesAndDirectories) {
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  std::vector<std::uint8_t> damaged = vestamar::test::writeBlockExpanded(MapPictureStream(), 16);
  // Keep the header and size table, spoil the imploded blocks.
  for (std::size_t i = 8 + 2 * 4; i < damaged.size(); ++i) damaged[i] = 0xFF;
  std::vector<std::uint8_t> metafile{0xD7, 0xCD, 0xC6, 0x9A, 1, 0, 0, 4};
  UseChunkFile(vestamar::test::titleChunkFile({vestamar::test::bagChunk(
      {{"damaged", MapPictureStream(), damaged}, {"metafile", metafile, {}}})}));
  // Data that cannot be decompressed is logged and gives a picture without an image; it does not
  // throw.
  auto run = Run("!damaged");
  ASSERT_NE(nullptr, run->GetPicture());
  EXPECT_EQ(nullptr, run->GetPicture()->GetImage());
  EXPECT_NE(std::string::npos, log.text().find("Error when reading bagfile: unable to decompress graphic image."))
      << log.text();
  // The metafile error, in contrast, leaves the run's constructor, and no entry is added: the one
  // counted below belongs to "damaged".
  EXPECT_THROW(Run("!metafile"), input::BagfileLoadingError);
  EXPECT_EQ(1u, title.entries.size());

  // A directory whose count the chunk cannot hold.
  ByteWriter directory;
  // The count says 1000, but a single name follows, so the search must stop at the end of the
  // chunk.
  directory.u32(1000).u32(0).u32(0).u32(0).fixedName("map", 256);
  vestamar::test::ChunkSpec bags("BAGS");
  bags.add(vestamar::test::ChunkSpec("bdir", "", directory.take()));
  UseChunkFile(vestamar::test::titleChunkFile({bags}));
  // No entry named "map" exists yet, so the lookup has to go to the new chunk file.
  EXPECT_THROW(Run("!map"), io::OverrunError);
}

// --- Inline pictures, drawing, hit tests, copying ---

TEST_F(PictureTest, InlinePicturesHitTestTheirHotSpots) {
  ByteWriter w;
  // An empty specification means that the picture itself follows in the stream. The run then owns
  // it, and nothing is shared through the title.
  vestamar::test::writePictureRun(w, {}, "", MapPictureStream());
  vestamar::test::writePictureRun(w, {0x0010, "", {}, {}}, "[NoHotSpots]!nothing");
  RunStream stream(w.take());
  std::unique_ptr<CRun> run = stream.next(&title);
  ASSERT_NE(nullptr, run);
  EXPECT_EQ(MFCObjectType::HGraphRun, run->GetObjectType());
  auto* picture = static_cast<CHGraphRun*>(run.get());
  EXPECT_EQ(CRun::kOwnHotSpots, picture->GetFlags());
  EXPECT_FALSE(picture->IsShared());
  EXPECT_EQ(2, picture->GetHotSpotCount());
  EXPECT_STREQ("whole", picture->GetHotSpot(1)->GetText());
  // There are two hot spots, so index 2 is the first one past the end and gives null.
  EXPECT_EQ(nullptr, picture->GetHotSpot(2));
  picture->Measure(dc);
  EXPECT_EQ(40, picture->GetWidth());  // 30 pixels at 96 dpi

  // Drawn twice its size, the hot spot (10, 10, 20, 20) covers (20..41).
  picture->SetWidth(60);
  picture->SetHeight(60);
  // The given y is the bottom of the picture, so the image starts at 70 - 60 = 10. Drawing also
  // sets the scale that the hit tests divide by, here 60 / 30 = 2, and so has to come first.
  EXPECT_TRUE(picture->Draw(dc, 5, 70, 0, 0));
  EXPECT_EQ(std::vector<std::string>{"drawImage 30x30 {5 10 60 60}"}, view.calls());
  // Points are measured from the run's own corner and not from where it was drawn: (30, 30)
  // becomes (15, 15) in the image, inside both spots, and the first listed wins.
  CHotSpot* hit = picture->HitTestHotSpot(30, 30);
  ASSERT_NE(nullptr, hit);
  EXPECT_STREQ("bible.1.1.1", hit->GetText());
  EXPECT_EQ(picture, hit->GetRun());
  EXPECT_STREQ("whole", picture->HitTestHotSpot(50, 50)->GetText());
  EXPECT_EQ(nullptr, picture->HitTestHotSpot(60, 30));  // past the image
  // 41 halves to 20 in whole pixels, the last one that belongs to the spot.
  EXPECT_EQ(hit, CRun::HitTest(run.get(), 41, 41, CRect{}));

  std::unique_ptr<CRun> off = stream.next(&title);
  ASSERT_NE(nullptr, off);
  // This run was told to have no hot spots and its name leads to no picture, so both queries must
  // cope with there being none.
  EXPECT_EQ(0, off->GetHotSpotCount());
  EXPECT_EQ(nullptr, off->HitTestHotSpot(1, 1));
  EXPECT_TRUE(stream.file.atEnd());
}

TEST_F(PictureTest, HitTestsOutsideTheHotSpotMiss) {
  PictureStreamSpec spec;
  spec.image = ImageBytes(30, 30);
  spec.hotSpots = {{10, 10, 20, 20, 0, "spot"}};
  RunStream data(vestamar::test::pictureStream(spec));
  CHGraph picture;
  ASSERT_TRUE(picture.Load(data.file));
  picture.Draw(dc, 0, 0, 60, 60);
  EXPECT_DOUBLE_EQ(2.0, picture.GetXScale());
  ASSERT_NE(nullptr, picture.HitTest(30, 30));
  // At scale 2 the point becomes (25, 25), beyond the spot's far corner at 20.
  EXPECT_EQ(nullptr, picture.HitTest(50, 50));
  EXPECT_NE(nullptr, picture.HitTest(40, 40));  // the edge belongs to the spot
  // A size of -1 keeps the scale.
  picture.Draw(dc, 0, 0, -1, 30);
  EXPECT_DOUBLE_EQ(2.0, picture.GetXScale());
  // The height of 30 was given, so the vertical scale drops to 30 / 30 = 1 while the horizontal
  // one remains 2.
  EXPECT_DOUBLE_EQ(1.0, picture.GetYScale());
}

TEST_F(PictureTest, DrawingPlacesTheRun) {
  AddShared("map");
  auto run = Run("!map");
  run->Fit(dc, 400, nullptr);
  // The fitted size is 96 by 48 and y is the baseline, so the top lies at 200 - 48 = 152.
  run->Draw(dc, 100, 200, 0, 0);
  run->SetFlags(CRun::kRightToLeft);
  // A run from right to left ends at x, so it starts at 100 - 96 = 4.
  run->Draw(dc, 100, 200, 0, 0);
  // Clearing the flag first shows that the text alignment alone also moves the picture to 4.
  run->SetFlags(0);
  dc->SetTextAlign(4);
  run->Draw(dc, 100, 200, 0, 0);
  dc->SetTextAlign(0);
  run->SetFlags(CRun::kHidden);
  // A hidden run draws nothing, so the expected calls have no entry for it.
  run->Draw(dc, 100, 200, 0, 0);
  auto none = Run("missing.gif");
  none->Fit(dc, 400, nullptr);
  // Without a picture an outline of 25 by 25 is drawn in its place, with its top at 30 - 25 = 5.
  none->Draw(dc, 10, 30, 0, 0);
  EXPECT_EQ((std::vector<std::string>{"drawImage 72x36 {100 152 96 48}", "drawImage 72x36 {4 152 96 48}",
                                      "setTextAlign 4", "drawImage 72x36 {4 152 96 48}", "setTextAlign 0",
                                      "drawRectangle {10 5 25 25}"}),
            view.calls());
}

TEST_F(PictureTest, NearestPositionSplitsAtFourFifths) {
  auto run = Run("none.gif");
  run->SetWidth(100);
  // The run counts as one character, and a point moves on to the position after it at 80 of its
  // 100 units, not at the middle. XToPosition below makes no such split and stays at 0 even for
  // 90.
  EXPECT_EQ(0, run->XToNearestPosition(dc, 79));
  EXPECT_EQ(1, run->XToNearestPosition(dc, 80));
  EXPECT_EQ(0, run->XToPosition(dc, 90));
  EXPECT_EQ(1, run->GetLength());
  EXPECT_EQ(MFCObjectType::HGraphRun, run->GetObjectType());
}

TEST_F(PictureTest, CopyWritesOneSpace) {
  // A picture copies as a single space, with a line break, where flagged, written before it in the
  // form asked for. Hiding the run, or adding 0x08000000 to the form, makes it copy nothing.
  const struct {
    std::uint32_t form;
    std::uint16_t flags;
    const char* transcript;
  } cases[] = {
      {CD_TEXT8, 0, "B( )"},
      {CD_RTF, 0, "B( )"},
      {CD_UNICODE, 0, "T( )"},
      {CD_HTML, 0, "T( )"},
      {CD_LANGUAGE_RUNS, 0, "T( )"},
      {CD_RTF | 0x08000000, 0, ""},
      {CD_TEXT8, CRun::kHidden, ""},
      {CD_TEXT8, CRun::kLineBreak, "B(\r\v)B( )"},
      {CD_HTML, CRun::kLineBreak, "T(<br />)T( )"},
  };
  for (const auto& c : cases) {
    auto run = Run("none.gif");
    run->SetFlags(c.flags);
    RecordingSink sink(c.form);
    run->Copy(sink, 0, run->GetPositionCount());
    EXPECT_EQ(c.transcript, sink.transcript) << c.form << " " << c.flags;
  }
}

}  // namespace
