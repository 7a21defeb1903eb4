// The text runs of a 5 000-word chapter (500 runs of ten words) on the
// recording backend: measuring them all, breaking them into lines of 300
// units, and copying them all as RTF and as HTML.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/base/copy_sink.h"
#include "layout/format/font_table.h"
#include "layout/format/format.h"
#include "layout/runs/char_run.h"
#include "layout/title/parsed_references.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "text/fontmaps/unicode_font_map.h"

namespace {

// Each benchmark builds its own Chapter: a recording device and view, a font table, one format,
// and the runs, which share that format and have equal text. Measuring and line breaking work
// through the view's device context and drop the recorded calls after each iteration. Copying uses
// no device context and writes into a sink that only counts. The reported items are runs, not
// words or lines.
constexpr int kRuns = 500;
const char16_t kTenWords[] = u"and God said let there be light and there was ";

// Counts what it is given, as a clipboard writer would take it.
class CountingSink : public ICopySink {
 public:
  explicit CountingSink(std::uint32_t flags) : flags_(flags) {}
  std::uint32_t GetFlags() const override { return flags_; }
  ITitle* GetTitle() const override { return nullptr; }
  // This adds bytes while WriteText adds 16-bit units, so the total is a mixed count. It serves to
  // give the copying a result that can be observed.
  void WriteBytes(const char*, std::int32_t length) override { units += length; }
  void WriteText(const char16_t*, std::int32_t length) override { units += length; }
  void WriteParagraphBreak(const char16_t*, std::int32_t) override {}
  void WriteParagraphBreak(const char*, std::int32_t) override {}
  void WriteMark(const char*, const char*) override {}
  void SetCurrentReference(const refs::CExtRef&) override {}
  void WriteBibleMarks() override {}
  std::vector<HvrUtil::ParsedReference> ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                          std::u16string_view options = {}) override {
    // The qualified name reaches the free function; without it the call would find this method
    // instead. The title passed is null, as this sink has none.
    return HvrUtil::ReadRunReferences(nullptr, run, kind, options);
  }

  std::int64_t units = 0;

 private:
  std::uint32_t flags_;
};

struct Chapter {
  Chapter() : installation(device) {
    format = std::make_unique<CFormat>(&fonts, MakeFontDescription("Times New Roman", 240, 400, false), 0, 0, 96,
                                       1033, 0, 0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF);
    format->SetFontMap(&CUnicodeFontMap::Utf8Map());
    const std::u16string text(kTenWords);
    for (int i = 0; i < kRuns; ++i) runs.push_back(Run(text));
  }
  std::unique_ptr<CCharRun> Run(const std::u16string& text) const {
    return std::make_unique<CCharRun>(1033, text.data(), static_cast<int>(text.size()), format.get(), 0, 0, 0);
  }

  // The order of the members is the order of initialisation: the installation needs the device, dc
  // comes from the view, and the format takes the address of the font table. The runs hold a plain
  // pointer to the format, so they stand last and are destroyed first.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 800, 600}};
  CDC* dc = VWndView::Install(view).cdc();
  CFontTable fonts{96};
  std::unique_ptr<CFormat> format;
  std::vector<std::unique_ptr<CCharRun>> runs;
};

void BM_CharRunMeasure(benchmark::State& state) {
  Chapter chapter;
  for (auto _ : state) {
    for (const auto& run : chapter.runs) run->Measure(chapter.dc);
    // The view records calls, and without this the record would grow with each iteration and slow
    // the later ones.
    chapter.view.clearCalls();
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_CharRunMeasure);

void BM_CharRunBreakIntoLines(benchmark::State& state) {
  Chapter chapter;
  const std::u16string text(kTenWords);
  for (auto _ : state) {
    int lines = 0;
    for (int i = 0; i < kRuns; ++i) {
      // Breaking alters the run it is called on, so the chapter's prepared runs are left alone and
      // a new one is made each time. That construction is therefore part of the time.
      std::unique_ptr<CRun> rest = chapter.Run(text);
      while (rest != nullptr) {
        // The call leaves one line in rest and returns what follows it, or null when nothing is
        // left. Each turn thus counts one line, and the assignment below frees the finished one.
        std::unique_ptr<CRun> next = rest->BreakWithinWidth(chapter.dc, 300);
        ++lines;
        rest = std::move(next);
      }
    }
    benchmark::DoNotOptimize(lines);
    chapter.view.clearCalls();
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_CharRunBreakIntoLines);

void BM_CharRunCopy(benchmark::State& state) {
  Chapter chapter;
  const auto flags = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    // A sink per iteration starts the count at zero.
    CountingSink sink(flags);
    for (const auto& run : chapter.runs) run->Copy(sink, 0, -1);
    benchmark::DoNotOptimize(sink.units);
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_CharRunCopy)->Arg(CD_RTF)->Arg(CD_HTML)->ArgNames({"flags"});

}  // namespace
