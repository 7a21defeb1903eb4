// A display window over a small KJV title for the window text range tests:
// chapters of the committed KJV cut as articles (a header "John 3" flowing
// into a body paragraph per verse), shown by a CFEdit on the recording
// backend, and a display that answers its position and counts its
// navigation cues.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../resource/textrange/kjv_chapter_title.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/runs/char_run.h"
#include "layout/runs/run.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "reswindow/textrange/window_text_range.h"
#include "reswindow/textrange/window_text_ranges.h"
#include "reswindow/textrange/text_range_display.h"

namespace window_range_testing {

using Endpoint = KardoRes::CKardoResourceTextRangeEndpoint;

class RecordingDisplay final : public ITextRangeDisplay {
 public:
  explicit RecordingDisplay(KardoRes::ITextRangeResource* resource) : resource_(resource) {}
  KardoRes::ITextRangeResource* GetDisplayResource() override { return resource_; }
  unicode::ustring GetDisplayPositionString() override { return position; }
  void ShowNavigationCue() override { ++cues; }

  unicode::ustring position = u"HVR-AOL:0.0.0";
  int cues = 0;

 private:
  KardoRes::ITextRangeResource* resource_;
};

// Three chapters: John 3 cut in three articles of verses 1-6, 7-12, 13-18.
inline std::vector<text_range_testing::KjvChapter> ThreeChapters() {
  const text_range_testing::KjvChapter john = text_range_testing::KjvCut("John", 3, "John");
  std::vector<text_range_testing::KjvChapter> out;
  for (std::size_t k = 0; k < 3; ++k) {
    text_range_testing::KjvChapter part;
    part.referenceBook = john.referenceBook;
    part.heading = u"John 3 part " + std::u16string(1, static_cast<char16_t>(u'1' + k));
    for (std::size_t v = 6 * k; v < 6 * k + 6 && v < john.verses.size(); ++v) part.verses.push_back(john.verses[v]);
    out.push_back(std::move(part));
  }
  return out;
}

class WindowOverTitle {
 public:
  WindowOverTitle(CTitle& title, std::int32_t article) {
    view = std::make_unique<platform::RecordingHostView>(platform::ViewRect{0, 0, 500, 2000});
    parentView.addSubview(*view);
    auto made = std::make_unique<CFEdit>();
    window = made.get();
    VWndView::Install(*view).SetWindow(std::move(made));
    window->SetHostView(view.get());
    window->Create(0x40000000, CRect{0, 0, 500, 2000}, pcwnd, 1, 917);
    window->SetTitle(&title);
    window->OpenAt(article);
    window->SetZoom(100);
    window->Refresh();
  }
  WindowOverTitle(const WindowOverTitle&) = delete;
  WindowOverTitle& operator=(const WindowOverTitle&) = delete;
  ~WindowOverTitle() {
    if (window != nullptr) window->ClearTitle();
    view.reset();
  }

  // Puts `count` positions of text the index does not count at the start
  // of body paragraph `para`: raw window positions then differ from index
  // ones.
  void InsertUncounted(std::size_t para, const std::u16string& text) {
    CParaList* body = window->GetBodyList();
    CPara* target = body->GetAt(para);
    auto run = std::make_unique<CCharRun>(1033, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                          CRun::kNotIndexed, 0);
    target->AddRun(-1, std::move(run), true);
    body->m_nLength += static_cast<std::int32_t>(text.size());
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView parentView{platform::ViewRect{0, 0, 1000, 3000}};
  CWnd* pcwnd = VWndView::Install(parentView).cwnd();
  std::unique_ptr<platform::RecordingHostView> view;
  CFEdit* window = nullptr;
};

inline std::u16string Take(char16_t* text) {
  std::u16string out = text != nullptr ? std::u16string(text) : std::u16string();
  delete[] text;
  return out;
}

// The text in a format; empty when none could be made (the benchmarks
// share this fixture, so it asserts nothing itself).
inline std::u16string TextOf(WindowTextRange& range, const char16_t* format) {
  char16_t* text = nullptr;
  if (range.GetText(format, &text) != S_OK) return std::u16string();
  return Take(text);
}

}  // namespace window_range_testing
