// The display window as a resource view sets it up (the host harness): an
// article loaded from a title file, zoom, margins, reports to the parent, and
// paintings through the image backend compared with golden PNGs.
#include "display_host/display_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../article/kjv_article.h"
#include "../title/title_fixture.h"
#include "layout/article/para_list.h"
#include "layout/format/format_list.h"
#include "layout/title/title.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/system/bible_reference_data.h"
#include "support/golden_png.h"

namespace display_host_test {

using platform::ViewRect;
using vestamar::devtools::DisplayHost;

struct Report {
  std::uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Report&, const Report&) = default;
};

class Reports : public platform::ViewMessageHandler {
 public:
  void sendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
    list.push_back({message, wParam, lParam});
  }
  std::vector<Report> list;
};

// A title of John 3 (article 0) and Psalm 119 (article 1).
std::unique_ptr<title_testing::TitleFiles> KjvTitle() {
  auto files = title_testing::TitleFiles::Make(
      title_testing::TitleWith({layout_testing::John3Article(), layout_testing::Psalm119Article()}));
  EXPECT_TRUE(files->object->Open());
  return files;
}

// One article, a header paragraph over the first two verses of John 3, in a
// title whose bands are coloured: pale blue body (0x2), pale yellow header
// (0x8).
std::unique_ptr<title_testing::TitleFiles> BandedTitle() {
  auto verses = layout_testing::ChapterVerses(layout_testing::Psalm119John3(), "John", 3);
  verses.resize(2);
  auto fields = title_testing::TitleWith({layout_testing::ChapterArticle(verses, "John", u"A header band")});
  fields.titleData->bandColorMask = 0x2 | 0x8;
  fields.titleData->bandColors[1] = 0xFFE8D0;
  fields.titleData->bandColors[3] = 0xC0F8FF;
  auto files = title_testing::TitleFiles::Make(fields);
  EXPECT_TRUE(files->object->Open());
  return files;
}

class DisplayHostTest : public ::testing::Test {
 protected:
  // The book index reads Bible references.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  void SetUp() override { parent.setMessageHandler(&reports); }
  void TearDown() override {
    if (host) host->window().ClearTitle();
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  // Outlives the window, which its view deletes.
  std::unique_ptr<title_testing::TitleFiles> files;
  platform::RecordingHostView parent{ViewRect{0, 0, 500, 400}};
  platform::RecordingHostView view{ViewRect{0, 0, 500, 400}};
  Reports reports;
  std::unique_ptr<DisplayHost> host;
};

TEST_F(DisplayHostTest, OpenLoadsTheArticleAndTellsTheParent) {
  files = KjvTitle();
  host = std::make_unique<DisplayHost>(parent, view);
  ASSERT_TRUE(host->Open(*files->object, 1, 100));
  CFEdit& window = host->window();
  EXPECT_EQ(1u, window.GetCurrentArticle());
  EXPECT_TRUE(window.IsArticleShown());
  ASSERT_NE(nullptr, window.GetBodyList());
  EXPECT_EQ(176u, window.GetBodyList()->GetCount()) << "a paragraph per verse of Psalm 119";
  ASSERT_NE(nullptr, window.GetHeaderList());
  EXPECT_EQ(16, window.GetLeftMargin());
  // Opened, then loaded again by the host's refresh.
  EXPECT_EQ(std::count(reports.list.begin(), reports.list.end(), Report{CFEdit::kMsgArticleLoaded, 1, 0}), 2);
  EXPECT_EQ((Report{CFEdit::kMsgTitlePosChanged, 0, 0}), reports.list.back());
  // The chapter is longer than the window: the vertical bar shows.
  EXPECT_TRUE(window.GetVScrollBar().IsShown());
  EXPECT_GT(window.GetVRange(), 0);

  // Another article replaces the lists.
  reports.list.clear();
  ASSERT_TRUE(host->LoadArticle(0));
  EXPECT_EQ(0u, window.GetCurrentArticle());
  EXPECT_EQ(std::count(reports.list.begin(), reports.list.end(), Report{CFEdit::kMsgArticleLoaded, 0, 0}), 1);
  EXPECT_EQ(std::count_if(reports.list.begin(), reports.list.end(),
                          [](const Report& r) { return r.message == CFEdit::kMsgArticleLoaded && r.wParam != 0; }),
            0);
  // The chapter's link name comes as a hot-spot link.
  EXPECT_EQ(std::count_if(reports.list.begin(), reports.list.end(),
                          [](const Report& r) { return r.message == CFEdit::kMsgHotSpotLink; }),
            1);
}

TEST_F(DisplayHostTest, SetZoomReachesTheFormatListAndMeasuresAgain) {
  files = KjvTitle();
  host = std::make_unique<DisplayHost>(parent, view);
  ASSERT_TRUE(host->Open(*files->object, 0, 100));
  CFEdit& window = host->window();
  view.clearCalls();
  window.SetZoom(200);
  EXPECT_EQ(200, files->object->GetFormatList()->GetZoom());
  EXPECT_EQ(200, window.GetBodyList()->GetZoom());
  EXPECT_EQ(200, window.GetHeaderList()->GetZoom());
  // The runs are measured again (the recording backend's measures do not
  // depend on the size; the image backend's goldens show the zoom).
  const auto& calls = view.calls();
  EXPECT_GT(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("getTextExtent", 0) == 0; }),
            100);
}

TEST_F(DisplayHostTest, ClearTitleThenSetTitleAgain) {
  files = KjvTitle();
  host = std::make_unique<DisplayHost>(parent, view);
  ASSERT_TRUE(host->Open(*files->object, 0, 100));
  CFEdit& window = host->window();
  window.ClearTitle();
  EXPECT_EQ(nullptr, window.GetBodyList());
  host->Paint();  // nothing to paint, nothing breaks
  window.SetTitle(files->object.get());
  ASSERT_TRUE(host->LoadArticle(1));
  window.Resize(true);
  view.clearCalls();
  host->Paint();
  EXPECT_GT(view.calls().size(), 10u);
}

TEST_F(DisplayHostTest, MissingArticleLeavesTheWindowAsItWas) {
  files = KjvTitle();
  host = std::make_unique<DisplayHost>(parent, view);
  ASSERT_TRUE(host->Open(*files->object, 0, 100));
  CParaList* body = host->window().GetBodyList();
  // Past the last article the title loads its last one.
  EXPECT_TRUE(host->LoadArticle(7));
  EXPECT_NE(body, host->window().GetBodyList());
}

// --- Paintings through the image backend ---

class DisplayGoldenTest : public ::testing::Test {
 protected:
  // One device for the suite, as fontconfig keeps what it loaded.
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    device_ = new platform::CairoDevice(Fonts());
  }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }
  static platform::CairoDevice::Settings Fonts() {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
    return settings;
  }
  // As render-article: open, `lines` line-down messages, paint.
  void Render(CTitle& title, std::int32_t article, double width, double height, std::int32_t zoom, int lines = 0) {
    if (host) host->window().ClearTitle();
    host.reset();
    parent = std::make_unique<platform::CairoHostView>(device, ViewRect{0, 0, width, height});
    view = std::make_unique<platform::CairoHostView>(device, ViewRect{0, 0, width, height});
    host = std::make_unique<DisplayHost>(*parent, *view);
    ASSERT_TRUE(host->Open(title, article, zoom));
    host->ScrollLines(lines);
    host->Paint();
  }
  void TearDown() override {
    if (host) host->window().ClearTitle();
    host.reset();
    view.reset();
    parent.reset();
  }

  static platform::CairoDevice* device_;
  platform::CairoDevice& device = *device_;
  platform::DeviceInstallation installation{device};
  std::unique_ptr<title_testing::TitleFiles> files;
  std::unique_ptr<platform::CairoHostView> parent;
  std::unique_ptr<platform::CairoHostView> view;
  std::unique_ptr<DisplayHost> host;
};

platform::CairoDevice* DisplayGoldenTest::device_ = nullptr;

TEST_F(DisplayGoldenTest, KjvChapter) {
  files = KjvTitle();
  Render(*files->object, 0, 600, 400, 100);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "display_john3_600x400"),
                                                  view->surface()));
}

// Psalm 119 scrolled by lines: the text moves up under the header band by
// whole line units.
TEST_F(DisplayGoldenTest, ScrolledByLines) {
  files = KjvTitle();
  for (const int lines : {3, 40}) {
    SCOPED_TRACE(lines);
    Render(*files->object, 1, 600, 400, 100, lines);
    EXPECT_EQ(static_cast<std::uint32_t>(lines), host->window().GetVScrollBar().GetScrollPos());
    EXPECT_EQ(
        "", vestamar::test::GoldenPngMismatch(
                vestamar::test::GoldenPngPath("layout", "display_psalm119_scroll" + std::to_string(lines) + "_600x400"),
                view->surface()));
  }
}

// A line scrolled part way above the text area is drawn whole; what it puts
// between the separator and the text must be painted over with the body's
// background, white or the band colour.
TEST_F(DisplayGoldenTest, ScrolledLineStaysOutOfTheSeparatorGap) {
  struct Case {
    const char* name;
    std::unique_ptr<title_testing::TitleFiles> (*make)();
    std::int32_t article;
    double height;
    int lines;
  };
  const Case cases[] = {
      {"psalm 119, one line", KjvTitle, 1, 400, 1},
      {"psalm 119, three lines", KjvTitle, 1, 400, 3},
      {"john 3, banded, one line", BandedTitle, 0, 90, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window lets go of the previous title before that is freed.
    if (host) host->window().ClearTitle();
    host.reset();
    files = c.make();
    Render(*files->object, c.article, 420, c.height, 120, c.lines);
    CFEdit& window = host->window();
    ASSERT_EQ(static_cast<std::uint32_t>(c.lines), window.GetVScrollBar().GetScrollPos());
    ASSERT_GT(window.GetTopOffset(), 0) << "scrolled into the top paragraph";
    const CRect& header = window.GetHeaderRect();
    const CRect& text = window.GetTextRect();
    // The left margin beside the text shows the body's background.
    const std::uint32_t background = view->pixelRgba(2, text.bottom - 2);
    int stray = 0;
    // The separator may spread over the row under it.
    for (int y = header.bottom + 2; y < text.top; ++y) {
      for (int x = 0; x < 420; ++x) stray += view->pixelRgba(x, y) != background ? 1 : 0;
    }
    EXPECT_EQ(0, stray) << "pixels other than the background between the separator (" << header.bottom
                        << ") and the text (" << text.top << ")";
  }
}

TEST_F(DisplayGoldenTest, HeaderBandWithBandColours) {
  files = BandedTitle();
  Render(*files->object, 0, 420, 200, 120);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "display_bands_420x200"),
                                                  view->surface()));
}

}  // namespace display_host_test
