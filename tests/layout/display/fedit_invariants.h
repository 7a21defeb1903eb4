// The invariants of continuous text in a display window, and a scripted walk
// through a continuous title that checks them after every step.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"

namespace display_testing {

// first <= current <= last; one start paragraph per loaded article, in body
// order and the first one the body's first; the body length is the sum of
// its paragraphs' lengths less the end of the last; its height the sum of
// their heights; the top inside the body and the selection inside the text.
inline void ExpectContinuousInvariants(const CFEdit& window, const std::string& step = "") {
  SCOPED_TRACE(step);
  ASSERT_TRUE(window.IsContinuous());
  const CParaList* body = window.GetBodyList();
  ASSERT_NE(nullptr, body);
  const std::uint32_t first = window.GetFirstArticle();
  const std::uint32_t last = window.GetLastArticle();
  ASSERT_NE(CFEdit::kNoArticle, first);
  EXPECT_LE(first, window.GetCurrentArticle());
  EXPECT_LE(window.GetCurrentArticle(), last);
  ASSERT_EQ(static_cast<std::size_t>(last - first + 1), window.GetLoadedArticleCount());
  const CTitle* title = window.GetTitle();
  EXPECT_GE(static_cast<std::int64_t>(first), title->GetFirstArticle());
  EXPECT_LE(static_cast<std::int64_t>(last), title->GetLastArticle());

  const auto& starts = window.GetArticleStarts();
  std::size_t previous = 0;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t at = body->IndexOf(starts[k]);
    ASSERT_LT(at, body->GetCount()) << "article start " << k << " is in the body";
    if (k == 0) {
      EXPECT_EQ(0u, at);
    } else {
      EXPECT_GT(at, previous);
    }
    previous = at;
  }
  std::int64_t length = 0;
  std::int64_t height = 0;
  for (const CPara* para : body->GetParas()) {
    length += para->m_nLength;
    height += para->m_nLayoutHeight;
  }
  EXPECT_EQ(length - 1, body->m_nLength);
  EXPECT_EQ(height, body->m_nHeight);
  ASSERT_LT(body->IndexOf(window.GetTopPara()), body->GetCount()) << "topPara is in the body";
  EXPECT_GE(window.GetTopOffset(), 0);
  EXPECT_LE(window.GetTopOffset(), window.GetTopPara()->m_nLayoutHeight);
  for (const std::int32_t position : {window.GetSelStart(), window.GetSelEnd(), window.GetCaretPos()}) {
    EXPECT_GE(position, -1);
    EXPECT_LE(position, body->m_nLength + 1);
  }
}

// Lines, pages, the wheel, the thumb, top and bottom, jumps to articles and
// paints (through `paint`), each followed by the invariants. Fails the test
// at the first broken step.
inline void WalkContinuousTitle(CFEdit& window, int articleCount, const std::function<void()>& paint,
                                int rounds = 40) {
  std::mt19937 random(129);
  const auto bar = reinterpret_cast<LPARAM>(&window.GetVScrollBar());
  const auto scroll = [&](unsigned code, std::uint32_t position) {
    window.WindowProc(WM_VSCROLL, MakeScrollParam(code, position), bar);
  };
  paint();
  ExpectContinuousInvariants(window, "opened");
  for (int round = 0; round < rounds && !::testing::Test::HasFatalFailure(); ++round) {
    const std::string at = "round " + std::to_string(round) + " ";
    for (int i = 0; i < 30; ++i) scroll(1, 0);
    paint();
    ExpectContinuousInvariants(window, at + "lines down");
    // A page down after a paint moves a page, short of the title's end.
    const auto scrolled = [&] {
      return window.GetBodyList()->GetParaTop(window.GetTopPara()) + window.GetTopOffset();
    };
    const std::int32_t before = scrolled();
    scroll(3, 0);
    if (static_cast<std::int64_t>(window.GetLastArticle()) < window.GetTitle()->GetLastArticle()) {
      EXPECT_EQ(before + window.GetTextRect().Height() - window.GetLineUnit(), scrolled()) << at << "page down";
    }
    paint();
    ExpectContinuousInvariants(window, at + "page down");
    window.WindowProc(WM_MOUSEWHEEL, 1, 0);
    paint();
    ExpectContinuousInvariants(window, at + "wheel");
    // Back over the start of the loaded text: the previous article loads.
    for (int i = 0; i < 45; ++i) scroll(0, 0);
    paint();
    ExpectContinuousInvariants(window, at + "lines up");
    scroll(2, 0);
    ExpectContinuousInvariants(window, at + "page up");
    const auto thumb = static_cast<std::uint32_t>(random() % static_cast<std::uint32_t>(window.GetVRange() + 1));
    scroll(5, thumb);
    scroll(4, thumb);
    paint();
    ExpectContinuousInvariants(window, at + "thumb " + std::to_string(thumb));
    const auto article = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(articleCount));
    window.GoToArticle(article);
    paint();
    ExpectContinuousInvariants(window, at + "go to " + std::to_string(article));
    EXPECT_EQ(static_cast<std::uint32_t>(article), window.GetCurrentArticle());
    window.ShowArticle(article + 1 < articleCount ? article + 1 : 0, 3, nullptr);
    paint();
    ExpectContinuousInvariants(window, at + "show");
    if (round % 10 == 3) {
      scroll(7, 0);
      paint();
      ExpectContinuousInvariants(window, at + "bottom");
      EXPECT_EQ(static_cast<std::uint32_t>(window.GetTitle()->GetLastArticle()), window.GetLastArticle());
      for (int i = 0; i < 10; ++i) scroll(1, 0);
      ExpectContinuousInvariants(window, at + "lines past the bottom");
      scroll(6, 0);
      paint();
      ExpectContinuousInvariants(window, at + "top");
      EXPECT_EQ(0u, window.GetFirstArticle());
    }
  }
}

}  // namespace display_testing
