// Drawing Psalm 119 laid out at 640 units, on the recording backend and into
// a 700 by 480 image through the image backend (each paint draws the whole
// psalm from its top, clipped to the view), and 10 000 hit tests over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/article/article_fixture.h"
#include "layout/article/kjv_article.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

constexpr std::int32_t kWidth = 640;

// The psalm's body laid out through `dc`; the paragraphs' tops.
struct LaidOutPsalm {
  explicit LaidOutPsalm(CDC* dc) {
    const std::vector<std::uint8_t>& record = layout_testing::Psalm119Article();
    input::MemFile<util::op::Noop> file(record.data(), static_cast<io::offset_t>(record.size()));
    article.SetTitle(&fixture.title);
    article.SetArticleNumber(119);
    article.Load(file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
    std::int32_t y = 0;
    for (CPara* para : article.GetBodyParaList()->GetParas()) {
      para->PrepareLayout(dc, kWidth);
      para->Layout(dc, kWidth);
      tops.push_back(y);
      y += para->m_nLayoutHeight;
    }
  }
  // Draws every paragraph that meets the clip; answers the lines drawn.
  std::int64_t Draw(CDC* dc, const CRect& clip) {
    std::int64_t lines = 0;
    const auto& paras = article.GetBodyParaList()->GetParas();
    for (std::size_t i = 0; i < paras.size(); ++i) {
      if (tops[i] > clip.bottom) break;
      paras[i]->Draw(dc, 10, tops[i], 0, &clip);
      lines += static_cast<std::int64_t>(paras[i]->GetLines().GetCount());
    }
    return lines;
  }

  layout_testing::ArticleFixture fixture;
  CArticle article;
  std::vector<std::int32_t> tops;
};

struct ParaRecordingScreen {
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 700, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

void BM_DrawPsalm119Recording(benchmark::State& state) {
  ParaRecordingScreen screen;
  LaidOutPsalm psalm(screen.dc);
  const CRect clip{0, 0, 700, 1 << 20};  // the whole psalm
  for (auto _ : state) {
    benchmark::DoNotOptimize(psalm.Draw(screen.dc, clip));
    screen.view.clearCalls();
  }
}
BENCHMARK(BM_DrawPsalm119Recording)->Unit(benchmark::kMillisecond);

void BM_DrawPsalm119Image(benchmark::State& state) {
  platform::CairoDevice::Settings settings;
  settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
  platform::CairoDevice device(settings);
  platform::DeviceInstallation installation(device);
  platform::CairoHostView view(device, platform::ViewRect{0, 0, 700, 480});
  CDC* dc = VWndView::Install(view).cdc();
  LaidOutPsalm psalm(dc);
  const CRect clip{0, 0, 700, 480};  // one screenful
  for (auto _ : state) benchmark::DoNotOptimize(psalm.Draw(dc, clip));
}
BENCHMARK(BM_DrawPsalm119Image)->Unit(benchmark::kMillisecond);

// 10 000 points spread over the psalm, each hit-tested in its paragraph.
void BM_HitTestPsalm119(benchmark::State& state) {
  ParaRecordingScreen screen;
  LaidOutPsalm psalm(screen.dc);
  const auto& paras = psalm.article.GetBodyParaList()->GetParas();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < 10000; ++i) {
      CPara& para = *paras[static_cast<std::size_t>(i) % paras.size()];
      const std::int32_t x = (i * 37) % (kWidth + 40);
      const std::int32_t y = (i * 13) % std::max(1, para.m_nLayoutHeight);
      bool inside = false;
      sum += para.PositionFromPoint(screen.dc, x, y, &inside);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_HitTestPsalm119)->Unit(benchmark::kMillisecond);

}  // namespace
