// The contents outline over 10,000 entries (100 books of 99 chapters): the
// whole outline read as a tree view reads it when the pane opens, and one
// step of the selection following the window's position.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/interfaces/resource.h"
#include "core/unicode/utf8.h"
#include "reswindow/contents_outline.h"

namespace {

// With the chapters this makes 100 * (99 + 1) = 10,000 entries. The step of 100 is written out in
// the arithmetic below, so kChapters can't go above 99 without a chapter taking the next book's
// index.
constexpr std::int32_t kBooks = 100;
constexpr std::int32_t kChapters = 99;  // entries: book b is b * 100, its chapters follow

// Works out each answer from the entry's index and stores no tree, so little of the measured time
// is spent on the source of the contents.
class WideContents final : public IQelResourceContents {
 public:
  HRESULT QueryInterface(InterfaceId, void** out) override {
    *out = nullptr;
    return E_FAIL;
  }
  HRESULT GetRootEntry(ContentsEntry* entry) override {
    *entry = {kContentsEntryKind, -1};
    return 0;
  }
  HRESULT GetChildren(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                      std::uint32_t* count) override {
    // The root is tested first because -1 % 100 is -1 in C++, not 0, so the test for a book would
    // miss it.
    const bool root = entry.index == -1;
    const std::int32_t n = root ? kBooks : (entry.index % 100 == 0 ? kChapters : 0);
    // Appends from the caller's *count on and stops at capacity, so the caller must set *count
    // beforehand. Book 300 yields 301 to 399.
    for (std::int32_t i = 0; i < n && *count < capacity; ++i)
      entries[(*count)++] = {kContentsEntryKind, root ? i * 100 : entry.index + 1 + i};
    return 0;
  }
  HRESULT GetParents(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                     std::uint32_t* count) override {
    *count = 0;
    // Integer division drops the chapter: 350 / 100 * 100 is 300. A book, such as 300, has the
    // root as its parent.
    if (capacity > 0) entries[(*count)++] = {kContentsEntryKind, entry.index % 100 == 0 ? -1 : entry.index / 100 * 100};
    return 0;
  }
  // Ignores the position text and answers with target, which lets the sync benchmark steer the
  // selection.
  HRESULT GetEntryFromPosition(const char16_t*, std::uint32_t, ContentsEntry* entry) override {
    *entry = {kContentsEntryKind, target};
    return 0;
  }
  HRESULT GetEntryInfo(std::uint32_t count, const ContentsEntry* entries, std::uint32_t, std::uint32_t mask,
                       ContentsEntryInfo* infos) override {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::int32_t entry = entries[i].index;
      const std::int32_t children = entry == -1 ? kBooks : (entry % 100 == 0 ? kChapters : 0);
      infos[i] = ContentsEntryInfo();
      // Either flag fills in the full count; a caller asking only whether there are children tests
      // it against zero.
      if ((mask & (kContentsInfoChildCount | kContentsInfoHasChildren)) != 0) infos[i].childCount = children;
      if ((mask & kContentsInfoLabel) != 0) {
        const std::string label = "Book " + std::to_string(entry / 100) + " " + std::to_string(entry % 100);
        infos[i].label = UTF8ToUString(label.data(), label.size());
      }
    }
    return 0;
  }
  std::int32_t target = 0;
};

class Window final : public reswindow::ContentsOutlineWindow {
 public:
  std::optional<unicode::ustring> currentPosition() const override { return unicode::ustring(u"HVR-AOL:1.0.0"); }
  void reportPosition() override {}
  bool autoSync() const override { return true; }
  bool contentsVisible() const override { return true; }
  void moveToPosition(const unicode::ustring&) override {}
  void makeResourceViewFirstResponder() override {}
};

// Every book open: rows by item, as a tree view's store keeps them.
class ExpandedOutline final : public reswindow::ContentsOutlineView {
 public:
  // Numbers the rows depth first, so each row equals its entry's index: book 3 is row 300, its
  // first chapter row 301. The keys are the outline's own item pointers, so the outline must
  // outlive this view.
  explicit ExpandedOutline(reswindow::ContentsOutline& outline) {
    int row = 0;
    for (int b = 0; b < outline.numberOfChildren(nullptr); ++b) {
      const reswindow::ContentsItem* book = outline.child(b, nullptr);
      rows[book] = row++;
      for (int c = 0; c < outline.numberOfChildren(book); ++c) rows[outline.child(c, book)] = row++;
    }
  }
  int rowForItem(const reswindow::ContentsItem* item) const override {
    const auto found = rows.find(item);
    return found == rows.end() ? -1 : found->second;
  }
  // Nothing to do, since the constructor gave every item a row.
  void expandItem(const reswindow::ContentsItem*) override {}
  void selectRow(int row) override { selected = row; }
  std::unordered_map<const reswindow::ContentsItem*, int> rows;
  int selected = -1;
};

void BM_ContentsOutlineBuild(benchmark::State& state) {
  WideContents contents;
  Window window;
  for (auto _ : state) {
    // Built anew on each pass, so no items or labels kept by an earlier outline shorten the
    // reading.
    reswindow::ContentsOutline outline(&contents, window);
    std::size_t labels = 0;
    for (int b = 0; b < outline.numberOfChildren(nullptr); ++b) {
      const reswindow::ContentsItem* book = outline.child(b, nullptr);
      labels += outline.label(book).size();
      for (int c = 0; c < outline.numberOfChildren(book); ++c) labels += outline.label(outline.child(c, book)).size();
    }
    benchmark::DoNotOptimize(labels);
  }
  state.SetItemsProcessed(state.iterations() * kBooks * (kChapters + 1));
}
BENCHMARK(BM_ContentsOutlineBuild)->Unit(benchmark::kMillisecond);

void BM_ContentsOutlineSyncStep(benchmark::State& state) {
  WideContents contents;
  Window window;
  reswindow::ContentsOutline outline(&contents, window);
  ExpandedOutline view(outline);
  outline.setView(&view);
  std::int32_t step = 0;
  for (auto _ : state) {
    // Runs 50, 150 and so on to 9950, then 50 again: each step lands in a different book from the
    // last.
    contents.target = (step++ % kBooks) * 100 + 50;
    outline.processPositionChange(true);
    benchmark::DoNotOptimize(view.selected);
  }
}
BENCHMARK(BM_ContentsOutlineSyncStep);

}  // namespace
