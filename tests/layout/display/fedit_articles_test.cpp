// Article loading of the display window on the recording backend: showing
// an article at an offset or anchor, the default article, continuous text
// growing and trimmed as the reader moves, the thumb, Refresh, display
// options, highlights and the lists of a loaded article. The titles are
// written files of KJV verse paragraphs; the walk checks the invariants of
// continuous text after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../article/fixed_runs.h"
#include "../article/kjv_article.h"
#include "../title/title_fixture.h"
#include "fedit_invariants.h"
#include "layout/article/expand_request.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/format/format.h"
#include "layout/runs/char_run.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/system/bible_reference_data.h"
#include "support/captured_log.h"
#include "text/mlstring/mlstring.h"

namespace fedit_articles_test {

using platform::RecordingHostView;
using platform::ViewRect;

// Only the message and wParam are kept. The lParam of kMsgThumbArticle is a pointer to a string,
// which is used while the message is handled, not compared afterwards.
struct Report {
  std::uint32_t message;
  WPARAM wParam;
};

class Parent : public platform::ViewMessageHandler {
 public:
  // Stands in for the parent window: it records what the window reports and can answer a preview
  // request. The record comes first, so a test sees the request whether or not a text is supplied.
  void sendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
    reports.push_back({message, wParam});
    // lParam is read as a CMLString only for this message, and only when a test has set
    // previewText. Other messages may carry something else there, so the cast must stay behind the
    // message check.
    if (message == CFEdit::kMsgThumbArticle && previewText != nullptr) {
      reinterpret_cast<CMLString*>(lParam)->SetTextA(previewText, 1033);
    }
  }
  // Picks the wParam, which is the article number, out of each kMsgArticleLoaded report. Order and
  // repeats are kept, so comparing with a list also shows that no other article was loaded.
  std::vector<std::uint32_t> Loaded() const {
    std::vector<std::uint32_t> out;
    for (const Report& r : reports) {
      if (r.message == CFEdit::kMsgArticleLoaded) out.push_back(static_cast<std::uint32_t>(r.wParam));
    }
    return out;
  }
  std::vector<Report> reports;
  // Null means the preview string is left as the window passed it.
  const char* previewText = nullptr;
};

// Article i: a header "Chapter i" and 3 to 7 verses of John 3.
std::unique_ptr<title_testing::TitleFiles> MakeChapterTitle(int count, bool continuous, std::uint32_t defaultArticle) {
  // These are pointers to verses, so the slices below copy pointers and not text.
  const auto verses = layout_testing::ChapterVerses(layout_testing::Psalm119John3(), "John", 3);
  std::vector<std::vector<std::uint8_t>> records;
  for (int i = 0; i < count; ++i) {
    // The slice starts at i % 20 and takes 3 + i % 5 verses. The furthest end comes at i = 19:
    // start 19, 3 + 4 = 7 verses, end 26, which is inside the 36 verses of John 3. Raising either
    // modulus needs this sum checked again, because nothing here tests the range. Neighbouring
    // articles differ in length, so positions and heights cannot match by accident of equal sizes.
    std::vector<const vestamar::kjvimport::Verse*> some(verses.begin() + (i % 20),
                                                        verses.begin() + (i % 20) + 3 + (i % 5));
    const std::string heading = "Chapter " + std::to_string(i);
    // The heading is widened to UTF-16 one character at a time, which is right only while it is
    // plain ASCII. Headings grow with the number: "Chapter 9" has nine characters and "Chapter 10"
    // has ten.
    records.push_back(layout_testing::ChapterArticle(some, "John", std::u16string(heading.begin(), heading.end())));
  }
  auto fields = title_testing::TitleWith(records);
  fields.titleData->defaultArticle = defaultArticle;
  // This assigns the whole options word, so continuous text is the one option set. Without it the
  // options stay as TitleWith made them.
  if (continuous) fields.titleData->options = CTitle::kContinuousText;
  auto files = title_testing::TitleFiles::Make(fields);
  EXPECT_TRUE(files->object->Open());
  return files;
}

class ArticlesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  // The titles live as long as the test: the window may still show one.
  title_testing::TitleFiles* ChapterTitle(int count, bool continuous, std::uint32_t defaultArticle = 0) {
    // The vector holds unique_ptrs, so a pointer returned earlier stays valid when a later call
    // makes the vector grow. A test can therefore keep several titles at once.
    titles.push_back(MakeChapterTitle(count, continuous, defaultArticle));
    return titles.back().get();
  }
  void SetUp() override { parentView.setMessageHandler(&parent); }
  // The window lets go of its title first, while both still exist. The view goes next and takes
  // the window with it, so edit must not be used after that.
  void TearDown() override {
    if (edit != nullptr) edit->ClearTitle();
    view.reset();
  }
  // The host's set-up of a 500 by `height` window over the title.
  void Open(CTitle& title, std::int32_t article = -1, double height = 300) {
    view = std::make_unique<RecordingHostView>(ViewRect{0, 0, 500, height});
    parentView.addSubview(*view);
    auto window = std::make_unique<CFEdit>();
    // The raw pointer is taken before the window is moved into its view. From then on the view
    // owns the window and edit only refers to it.
    edit = window.get();
    VWndView::Install(*view).SetWindow(std::move(window));
    edit->SetHostView(view.get());
    ASSERT_TRUE(edit->Create(0x40000000, CRect{0, 0, 500, int(height)}, pcwnd, 1, 917));
    // The title must be set before OpenAt, which looks up the article and the text mode in it.
    // Zoom and margins change the layout of the text just loaded, so Refresh comes last.
    edit->SetTitle(&title);
    edit->OpenAt(article);
    edit->SetZoom(100);
    edit->SetMargins(16, edit->GetTopMargin());
    edit->Refresh();
  }
  // Paints as the view does: continuous text loads until the area is full.
  void Paint() { edit->WindowProc(WM_PAINT, 0, 0); }
  // The last argument, false, says the position is a raw body position and not an index position.
  // The caret is kept as a raw position, so the two agree.
  std::int32_t ArticleOfCaret() {
    std::int32_t start = 0;
    return static_cast<std::int32_t>(edit->ArticleAtPosition(edit->GetCaretPos(), &start, false));
  }
  // The verse text at the top of the text area.
  CPara* Top() const { return edit->GetTopPara(); }

  // Declared first and so destroyed last, after the views and the device, which keeps each title
  // alive for as long as a window could refer to it.
  std::vector<std::unique_ptr<title_testing::TitleFiles>> titles;
  platform::RecordingDevice device;
  // Holds a reference to device, so it must be declared after it.
  platform::DeviceInstallation installation{device};
  RecordingHostView parentView{ViewRect{0, 0, 1000, 1000}};
  // Initialised from parentView, so it must be declared after it. It is the parent window that
  // Open passes to Create.
  CWnd* pcwnd = VWndView::Install(parentView).cwnd();
  Parent parent;
  std::unique_ptr<RecordingHostView> view;
  CFEdit* edit = nullptr;
};

// The mode comes from the title's option as long as the article asked for exists. An article of -1
// is replaced by the default, here 4.
TEST_F(ArticlesTest, OpenAtChoosesTheModeAndTheDefaultArticle) {
  struct Case {
    bool continuous;
    std::int32_t article;
    bool mode;
    std::uint32_t shown;
  };
  const Case cases[] = {
      {false, -1, false, 4},  // the default article
      {false, 2, false, 2},
      {true, -1, true, 4},
      {true, 7, true, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.article);
    auto files = ChapterTitle(10, k.continuous, 4);
    Open(*files->object, k.article);
    EXPECT_EQ(k.mode, edit->IsContinuous());
    EXPECT_EQ(k.shown, edit->GetCurrentArticle());
    EXPECT_EQ(k.shown, edit->GetFirstArticle());
    EXPECT_TRUE(edit->IsArticleShown());
    ASSERT_NE(nullptr, edit->GetBodyList());
    // Only continuous text keeps a list of loaded articles. Right after opening it holds one,
    // because neighbours are loaded later, by painting or scrolling. Single text reports 0
    // although an article is shown.
    EXPECT_EQ(k.mode ? 1u : 0u, edit->GetLoadedArticleCount());
    // The next round's Open destroys this window, so it is taken off its title first.
    edit->ClearTitle();
  }
  // An article outside the title: single text of the title's last.
  auto files = ChapterTitle(10, true, 4);
  // Opened at a valid article first, so the window is in continuous mode and the next call has to
  // switch it off. With ten articles, 50 is cut to number 9.
  Open(*files->object, 0);
  edit->OpenAt(50);
  EXPECT_FALSE(edit->IsContinuous());
  EXPECT_EQ(9u, edit->GetCurrentArticle());
}

TEST_F(ArticlesTest, ShowArticleMinusOneTakesTheDefaultWhateverIsShown) {
  auto files = ChapterTitle(10, false, 6);
  Open(*files->object, 2);
  ASSERT_EQ(2u, edit->GetCurrentArticle());
  EXPECT_TRUE(edit->ShowArticle(-1, -1, nullptr));
  EXPECT_EQ(6u, edit->GetCurrentArticle());
  // Moving to article 3 in between makes the last check count: without it the window would already
  // be at 6 and a call that did nothing would pass.
  EXPECT_TRUE(edit->GoToArticle(3));
  EXPECT_TRUE(edit->GoToArticle(-1));
  EXPECT_EQ(6u, edit->GetCurrentArticle());
}

TEST_F(ArticlesTest, FailedLoadLeavesNoBodyAndAnswersFalse) {
  // The second record is cut short.
  auto fields = title_testing::TitleWith({layout_testing::John3Article(), std::vector<std::uint8_t>{1, 2, 3}});
  // Kept in titles like the others, because TearDown still clears this title from the window.
  titles.push_back(title_testing::TitleFiles::Make(fields));
  title_testing::TitleFiles* files = titles.back().get();
  ASSERT_TRUE(files->object->Open());
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  Open(*files->object, 0);
  ASSERT_NE(nullptr, edit->GetBodyList());
  // The load replaces what was shown before it can tell that the record is bad, so a failure does
  // not bring article 0 back. Both lists are null and both article numbers are kNoArticle, and
  // callers must test for that.
  EXPECT_FALSE(edit->ShowArticle(1, -1, nullptr));
  EXPECT_EQ(nullptr, edit->GetBodyList());
  EXPECT_EQ(nullptr, edit->GetHeaderList());
  EXPECT_EQ(CFEdit::kNoArticle, edit->GetCurrentArticle());
  EXPECT_EQ(CFEdit::kNoArticle, edit->GetFirstArticle());
  // Nothing else breaks without a body.
  Paint();
  // Scroll code 1 is the Win32 line-down code. It reaches the window with no lists to scroll.
  edit->WindowProc(WM_VSCROLL, MakeScrollParam(1, 0), 0);
  edit->Refresh();
  EXPECT_FALSE(edit->GoToArticle(1));
  // A good article loads again after the failure, so the state without a body is not final.
  EXPECT_TRUE(edit->GoToArticle(0));
  EXPECT_NE(nullptr, edit->GetBodyList());
}

// Anchors on paragraphs that know them; the ordinary paragraph knows none.
class AnchorPara : public layout_testing::FixedPara {
 public:
  // Answers position 2 for one known name and -1 for any other, -1 being the mark for an unknown
  // anchor.
  std::int32_t FindAnchor(const char* name) override { return std::string(name) == "here" ? 2 : -1; }
};

TEST_F(ArticlesTest, AnchorIgnoredAtMinusOneUsedAtZeroUnknownAtZero) {
  auto files = ChapterTitle(3, false);
  Open(*files->object, 0);
  auto body = std::make_unique<CParaList>();
  for (int i = 0; i < 3; ++i) {
    auto para = std::make_unique<AnchorPara>();
    para->Box(5, 50, 20);
    para->End();
    body->Append(std::move(para));
  }
  // A null header leaves the body alone in the window, so an offset given to PositionArticle is
  // directly the expected caret position. The list passes to the window, and Resize(true) then
  // lays out the new paragraphs before any of them is positioned.
  edit->SetLists(nullptr, std::move(body));
  edit->Resize(true);
  struct Case {
    std::int32_t offset;
    const char16_t* anchor;
    std::int32_t caret;
  };
  const Case cases[] = {
      {-1, u"here", 0},  // offset -1: the start, the anchor ignored
      {0, u"here", 2},   // offset 0: the anchor (in the first paragraph)
      {0, u"nowhere", 0},
      {0, u"", 0},
      {0, nullptr, 0},
      {8, u"here", 8},  // any other offset: the offset
  };
  for (const Case& k : cases) {
    // The caret is not reset between cases. The unknown anchor follows the case that leaves the
    // caret at 2, so its expected 0 shows that the caret really was moved to the start.
    edit->PositionArticle(0, k.offset, k.anchor);
    EXPECT_EQ(k.caret, edit->GetCaretPos()) << k.offset;
  }

  // Through a continuous title: its paragraphs know no anchors, so an
  // anchor lands at raw body position 0, the first loaded article's start.
  edit->ClearTitle();
  auto continuous = ChapterTitle(3, true);
  Open(*continuous->object, 0);
  ASSERT_TRUE(edit->ShowArticle(1, 0, u"v3"));
  EXPECT_EQ(1u, edit->GetCurrentArticle());
  EXPECT_EQ(0, edit->GetCaretPos());
}

// The offset given to ShowArticle counts through the header first and then the body, in index
// positions. The caret is a body position, and one inside the header is negative.
TEST_F(ArticlesTest, SingleTextWithAHeaderPutsTheStartInTheHeaderBand) {
  auto files = ChapterTitle(3, false);
  Open(*files->object, 0);
  ASSERT_NE(nullptr, edit->GetHeaderList());
  // The article's start lies in the header: the caret goes there and
  // nothing scrolls.
  edit->ShowArticle(1, -1, nullptr);
  // A caret of -1 lies before body position 0, that is in the header. The point check confirms
  // that it is also drawn inside the band.
  EXPECT_EQ(-1, edit->GetCaretPos());
  EXPECT_LT(edit->GetCaretPoint().y, edit->GetHeaderRect().bottom);
  EXPECT_EQ(edit->GetBodyList()->GetAt(0), Top());
  // An offset past the header is a body position.
  const std::int32_t header = edit->GetHeaderList()->m_nIndexLength;
  edit->ShowArticle(1, header + 20, nullptr);
  EXPECT_EQ(edit->WindowIndexToBodyPosition(header + 20), edit->GetCaretPos());
}

TEST_F(ArticlesTest, GoToAndAdjacentLoadsStopAtTheTitlesEnds) {
  auto files = ChapterTitle(6, true);
  Open(*files->object, 0);
  std::int32_t height = 0;
  bool relayout = false;
  // The first argument chooses the side: true loads the article before the first one, false the
  // article after the last one. A false result means there is nothing to load, and the loaded
  // range stays as it was.
  EXPECT_FALSE(edit->LoadAdjacentArticle(true, false, &height, &relayout)) << "before the first article";
  EXPECT_EQ(0u, edit->GetFirstArticle());
  EXPECT_TRUE(edit->GoToArticle(5));
  EXPECT_EQ(5u, edit->GetCurrentArticle());
  while (edit->GetLastArticle() < 5) ASSERT_TRUE(edit->LoadAdjacentArticle(false, false, &height, &relayout));
  EXPECT_FALSE(edit->LoadAdjacentArticle(false, false, &height, &relayout)) << "after the last article";
  // A refused load reports a height of 0, so a caller that scrolls by the height does not move.
  EXPECT_EQ(0, height);
  // Past the ends: the title's first and last article.
  EXPECT_TRUE(edit->GoToArticle(40));
  // The articles are numbered 0 to 5, so 40 is cut to 5 and the jump still answers true.
  EXPECT_EQ(5u, edit->GetCurrentArticle());
  EXPECT_TRUE(edit->GoToArticle(0));
  EXPECT_EQ(0u, edit->GetCurrentArticle());
  display_testing::ExpectContinuousInvariants(*edit);

  // A single-article window too.
  auto single = ChapterTitle(6, false);
  edit->ClearTitle();
  Open(*single->object, 0);
  EXPECT_FALSE(edit->LoadAdjacentArticle(false, false, &height, &relayout)) << "single text loads no neighbours";
  EXPECT_TRUE(edit->GoToArticle(99));
  EXPECT_EQ(5u, edit->GetCurrentArticle());
}

// Positions count from the first loaded article, so text put in front moves every stored position
// by its length. A position left out would point into other text after the load.
TEST_F(ArticlesTest, PrependingMovesEverySelectionPosition) {
  auto files = ChapterTitle(10, true);
  Open(*files->object, 5, 600);
  ASSERT_EQ(5u, edit->GetFirstArticle());
  edit->SetSelection(3, 9);
  // Brings the drawn selection up to the selection. These are two stored pairs, and both have to
  // move when an article is prepended.
  edit->UpdateSelection();
  const std::int32_t before = edit->GetBodyList()->m_nLength;
  std::int32_t height = 0;
  bool relayout = false;
  ASSERT_TRUE(edit->LoadAdjacentArticle(true, false, &height, &relayout));
  EXPECT_EQ(4u, edit->GetFirstArticle());
  EXPECT_GT(height, 0);
  // Raw length of the prepended article, taken as the growth of the body. Article 5 used to start
  // at 0, so this is also its new start.
  const std::int32_t added = edit->GetBodyList()->m_nLength - before;
  ASSERT_GT(added, 0);
  EXPECT_EQ(3 + added, edit->GetSelStart());
  EXPECT_EQ(9 + added, edit->GetSelEnd());
  EXPECT_EQ(3 + added, edit->GetDrawnSelStart());
  EXPECT_EQ(9 + added, edit->GetDrawnSelEnd());
  // The selection's text is the same: article 5 starts where it was.
  EXPECT_EQ(added, edit->ArticleStartPosition(5, false));
  display_testing::ExpectContinuousInvariants(*edit);

  // Showing the article just before the first one prepends it too.
  parent.reports.clear();
  ASSERT_TRUE(edit->ShowArticle(3, -1, nullptr));
  EXPECT_EQ(3u, edit->GetFirstArticle());
  EXPECT_EQ(3u, edit->GetCurrentArticle());
  // One report, for article 3 alone: articles 4 and 5 stayed loaded and the text was extended, not
  // built anew.
  EXPECT_EQ(std::vector<std::uint32_t>{3}, parent.Loaded());
  display_testing::ExpectContinuousInvariants(*edit);
}

TEST_F(ArticlesTest, TrimmingKeepsTheTopArticleAndTheSelection) {
  // A low window: a few articles are several window heights.
  auto files = ChapterTitle(30, true);
  Open(*files->object, 10, 120);
  std::int32_t height = 0;
  bool relayout = false;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(edit->LoadAdjacentArticle(false, false, &height, &relayout));
  display_testing::ExpectContinuousInvariants(*edit);
  // The top paragraph lies in the first article: nothing was dropped.
  EXPECT_EQ(10u, edit->GetFirstArticle());
  // Article 10 plus the eight appended ones, 10 to 18. Although they are far higher than the
  // window, articles are dropped only from before the one at the top.
  EXPECT_EQ(9u, edit->GetLoadedArticleCount());
  // With article 14 at the top, appending drops the articles before it.
  // (The top moves in whole lines: it may stand a little above the start.)
  edit->GoToArticle(14);
  // Asks where the top paragraph lies and not where the caret is. The two can differ: the caret
  // may be in article 14 while the top line still belongs to 13.
  const auto topArticleOf = [&] {
    return edit->ArticleAtPosition(edit->GetBodyList()->GetParaStart(Top(), 0, false), nullptr, false);
  };
  const std::uint32_t top = topArticleOf();
  ASSERT_GE(top, 13u);
  ASSERT_TRUE(edit->LoadAdjacentArticle(false, false, &height, &relayout));
  EXPECT_GT(edit->GetFirstArticle(), 10u);
  EXPECT_EQ(top, edit->GetFirstArticle()) << "dropped up to the top paragraph's article";
  EXPECT_EQ(top, topArticleOf());
  EXPECT_EQ(14u, edit->GetCurrentArticle());
  display_testing::ExpectContinuousInvariants(*edit);

  // Prepending drops the last articles, but not one the selection reaches.
  const std::uint32_t last = edit->GetLastArticle();
  const std::int32_t lastStart = edit->ArticleStartPosition(last, false);
  // The selection lies inside the last article, just past its start. Each prepend shifts these
  // positions, and the article must be kept by where the selection now stands.
  edit->SetSelection(lastStart + 1, lastStart + 3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(edit->LoadAdjacentArticle(true, false, &height, &relayout));
  EXPECT_EQ(last, edit->GetLastArticle()) << "the selection keeps its article";
  display_testing::ExpectContinuousInvariants(*edit);
  // An empty selection at the start of the body no longer reaches the last article, so the next
  // prepend is free to drop it.
  edit->SetSelection(0, 0);
  ASSERT_TRUE(edit->LoadAdjacentArticle(true, false, &height, &relayout));
  EXPECT_LT(edit->GetLastArticle(), last) << "without the selection the last one goes";
  // The top paragraph's article is never dropped.
  std::int32_t start = 0;
  const std::uint32_t topArticle =
      edit->ArticleAtPosition(edit->GetBodyList()->GetParaStart(Top(), 0, false), &start, false);
  EXPECT_GE(topArticle, edit->GetFirstArticle());
  EXPECT_LE(topArticle, edit->GetLastArticle());
  display_testing::ExpectContinuousInvariants(*edit);
}

TEST_F(ArticlesTest, ThumbJumpsToArticlesAndPreviews) {
  // 100 articles: 200 scroll units each.
  auto files = ChapterTitle(100, true);
  Open(*files->object, 0);
  Paint();
  const std::int32_t unit = edit->GetLineUnit();
  // The scroll bar counts the loaded text in line units with one unit added. Half of that is the
  // offset added to each thumb position below.
  const std::int32_t loaded = edit->GetBodyList()->m_nHeight + unit;
  const std::int32_t half = (loaded / unit) / 2;
  const auto bar = reinterpret_cast<LPARAM>(&edit->GetVScrollBar());
  struct Case {
    std::uint32_t position;
    std::uint32_t article;
  };
  // With half taken off, the positions are 5000, 6030 and 19999. At 200 units an article they
  // divide to 25, 30 and 99, rounding down: the first is exactly on a boundary and the last is one
  // unit short of the end.
  for (const Case& k : {Case{static_cast<std::uint32_t>(5000 + half), 25}, Case{static_cast<std::uint32_t>(201 * 30 + half), 30},
                        Case{static_cast<std::uint32_t>(19999 + half), 99}}) {
    parent.reports.clear();
    // Code 5 is the Win32 thumb-track code, sent while the thumb is dragged. It asks the parent
    // for a preview of the article under the thumb.
    edit->WindowProc(WM_VSCROLL, MakeScrollParam(5, k.position), bar);
    ASSERT_FALSE(parent.reports.empty());
    EXPECT_EQ(CFEdit::kMsgThumbArticle, parent.reports.back().message);
    EXPECT_EQ(k.article, parent.reports.back().wParam) << k.position;
    // Code 4 is the Win32 thumb-position code, sent when the thumb is let go. It jumps to the
    // article the preview named and marks the window as navigated by thumb.
    edit->WindowProc(WM_VSCROLL, MakeScrollParam(4, k.position), bar);
    EXPECT_EQ(k.article, edit->GetCurrentArticle()) << k.position;
    EXPECT_TRUE(edit->GetThumbNavigation());
    display_testing::ExpectContinuousInvariants(*edit);
    // Code 0 is line up. It serves here as an ordinary scroll message, which ends thumb
    // navigation.
    edit->WindowProc(WM_VSCROLL, MakeScrollParam(0, 0), bar);
    EXPECT_FALSE(edit->GetThumbNavigation()) << "cleared by the next scroll message";
  }
  // The thumb at the very bottom: the title's last article, never beyond.
  edit->GoToArticle(0);
  edit->WindowProc(WM_VSCROLL, MakeScrollParam(4, static_cast<std::uint32_t>(edit->GetVRange())), bar);
  EXPECT_EQ(99u, edit->GetCurrentArticle());
  // The largest positive 32-bit position must neither overflow in the conversion nor give an
  // article past 99.
  edit->WindowProc(WM_VSCROLL, MakeScrollParam(4, 0x7FFFFFFF), bar);
  EXPECT_EQ(99u, edit->GetCurrentArticle());
  // Top and bottom go to the title's first and last article.
  edit->WindowProc(WM_VSCROLL, MakeScrollParam(6, 0), bar);
  EXPECT_EQ(0u, edit->GetCurrentArticle());
  EXPECT_FALSE(edit->GetThumbNavigation());
  edit->WindowProc(WM_VSCROLL, MakeScrollParam(7, 0), bar);
  EXPECT_EQ(99u, edit->GetCurrentArticle());
  display_testing::ExpectContinuousInvariants(*edit);
}

TEST_F(ArticlesTest, PreviewIsLimitedToTheLastArticleAndLogsTheParentsText) {
  auto files = ChapterTitle(5, true);
  Open(*files->object, 0);
  parent.reports.clear();
  edit->PreviewArticle(9);
  ASSERT_EQ(1u, parent.reports.size());
  // Five articles are numbered 0 to 4, so the request for 9 is cut to 4 before the parent hears of
  // it.
  EXPECT_EQ(4, parent.reports[0].wParam);
  // Capturing starts after the first preview, for which the parent gave no text, so a line found
  // below comes from the second one.
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  parent.previewText = "John 3";
  edit->PreviewArticle(2);
  EXPECT_NE(std::string::npos, log.text().find("PORT")) << log.text();
}

TEST_F(ArticlesTest, ContinuousBarSpansTheTitle) {
  struct Case {
    int count;
    std::uint32_t first;
  };
  // The titles share about 20000 units among their articles. With 100 articles each has 200 units,
  // so opening at 40 puts the thumb at 8000. With a single article nothing is added for others,
  // and the range is just the loaded text.
  for (const Case& k : {Case{100, 0}, Case{100, 40}, Case{1, 0}}) {
    SCOPED_TRACE(k.count);
    auto files = ChapterTitle(k.count, true);
    Open(*files->object, static_cast<std::int32_t>(k.first));
    const std::int32_t unit = edit->GetLineUnit();
    const float scale = 20000.0f / static_cast<float>(k.count);
    const std::int32_t height = edit->GetBodyList()->m_nHeight;
    // The loaded text counts in real line units plus one, and every other article counts as a
    // fixed share, 99 × 200 = 19800 for 100 articles. The conversions to float and back must round
    // as the window does, or the sums can differ by one.
    EXPECT_EQ((height + unit) / unit + static_cast<std::int32_t>(static_cast<float>(k.count - 1) * scale),
              edit->GetVRange());
    EXPECT_EQ(static_cast<std::uint32_t>(static_cast<float>(k.first) * scale), edit->GetVScrollBar().GetScrollPos());
    edit->ClearTitle();
  }
  // A title that counts no articles counts one: no division by zero.
  auto files = ChapterTitle(3, true);
  Open(*files->object, 0);
  files->object->SetTitleFlags(0);
  files->object->SetFirstArticle(5);  // first past last: the count is below 1
  ASSERT_LT(files->object->GetArticleCount(), 1);
  edit->UpdateContinuousScrollBar(true);
  EXPECT_GT(edit->GetVRange(), 0);
  // The thumb's way from a position to an article divides too, so it is run with the same article
  // count. There is nothing to compare: the call only has to return.
  edit->WindowProc(WM_VSCROLL, MakeScrollParam(5, 100000), reinterpret_cast<LPARAM>(&edit->GetVScrollBar()));
}

TEST_F(ArticlesTest, RefreshKeepsTheSameTextAtTheTop) {
  for (const bool continuous : {false, true}) {
    SCOPED_TRACE(continuous);
    auto files = ChapterTitle(20, continuous);
    Open(*files->object, 3);
    Paint();
    // The argument is in pixels, here five line units, so the top is no longer at the article's
    // start when Refresh has to restore it.
    edit->ScrollLines(-5 * edit->GetLineUnit());
    Paint();
    edit->SetCaret(edit->GetTopPosition(false) + 4);
    std::uint32_t article = 0;
    std::int32_t offset = 0;
    // The top is noted as an article and an offset within it. A raw body position would not do for
    // continuous text, since it depends on which articles are loaded in front.
    edit->GetTopArticlePosition(&article, &offset);
    const std::int32_t topPixel = edit->GetBodyList()->GetParaTop(Top()) + edit->GetTopOffset();
    const std::int32_t caretArticle = ArticleOfCaret();
    std::int32_t caretStart = 0;
    edit->ArticleAtPosition(edit->GetCaretPos(), &caretStart, false);
    const std::int32_t caretOffset = edit->GetCaretPos() - caretStart;

    edit->Refresh();
    std::uint32_t afterArticle = 0;
    std::int32_t afterOffset = 0;
    edit->GetTopArticlePosition(&afterArticle, &afterOffset);
    EXPECT_EQ(article, afterArticle);
    EXPECT_EQ(offset, afterOffset);
    // The pixel position counts from the start of the loaded text. It is compared only for single
    // text, because a refresh of continuous text may hold other articles above the top.
    if (!continuous) {
      EXPECT_EQ(topPixel, edit->GetBodyList()->GetParaTop(Top()) + edit->GetTopOffset());
    }
    EXPECT_EQ(caretArticle, ArticleOfCaret());
    edit->ArticleAtPosition(edit->GetCaretPos(), &caretStart, false);
    // The caret is compared relative to the start of its article, for the same reason as the top.
    EXPECT_EQ(caretOffset, edit->GetCaretPos() - caretStart);
    // Refresh must leave painting switched on, or the window would stop drawing after it.
    EXPECT_FALSE(edit->IsPaintSuppressed());
    if (continuous) {
      display_testing::ExpectContinuousInvariants(*edit);
    }
    edit->ClearTitle();
  }
}

TEST_F(ArticlesTest, DisplayOptionOnAndOffKeepsTheSelection) {
  auto files = ChapterTitle(10, true);
  Open(*files->object, 2);
  std::int32_t height = 0;
  bool relayout = false;
  ASSERT_TRUE(edit->LoadAdjacentArticle(false, false, &height, &relayout));
  // A selection in the second loaded article.
  const std::int32_t start = edit->ArticleStartPosition(3, false);
  edit->SetSelection(start + 12, start + 30);
  // Index positions do not change when an option adds or removes text, while raw positions do.
  // Comparing the index of both ends before and after shows that the selection still covers the
  // same text.
  const std::int32_t indexStart = edit->GetBodyList()->NonIndexToIndex(start + 12);
  const std::int32_t indexEnd = edit->GetBodyList()->NonIndexToIndex(start + 30);
  const std::int32_t length = edit->GetBodyList()->m_nLength;
  ExpandRequest verses{0x111, -1, 0, files->object.get()};
  edit->SetDisplayOption(verses);
  EXPECT_EQ(0x111, edit->GetDisplayOptions());
  EXPECT_EQ(indexStart, edit->GetBodyList()->NonIndexToIndex(edit->GetSelStart()));
  EXPECT_EQ(indexEnd, edit->GetBodyList()->NonIndexToIndex(edit->GetSelEnd()));
  // A newly loaded article is expanded with the options in force.
  ASSERT_TRUE(edit->LoadAdjacentArticle(false, false, &height, &relayout));
  edit->ClearDisplayOption(verses);
  EXPECT_EQ(0, edit->GetDisplayOptions());
  EXPECT_EQ(indexStart, edit->GetBodyList()->NonIndexToIndex(edit->GetSelStart()));
  EXPECT_EQ(indexEnd, edit->GetBodyList()->NonIndexToIndex(edit->GetSelEnd()));
  EXPECT_EQ(3u, edit->ArticleAtPosition(edit->GetSelStart(), nullptr, false));
  // The body now also holds the article loaded while the option was on, so it is at least as long
  // as before. That article has to lose the option too when it is cleared.
  EXPECT_GE(edit->GetBodyList()->m_nLength, length);
  display_testing::ExpectContinuousInvariants(*edit);

  // Two options stay in force together; a value that is no option is refused.
  ExpandRequest inlineNumbers{0x1000, -1, 0, files->object.get()};
  edit->SetDisplayOption(verses);
  edit->SetDisplayOption(inlineNumbers);
  // The options combine by their bits: 0x111 | 0x1000 = 0x1111. Clearing the first takes out just
  // its own bits and leaves 0x1000.
  EXPECT_EQ(0x1111, edit->GetDisplayOptions());
  edit->SetDisplayOption(ExpandRequest{0x20, -1, 0, files->object.get()});
  EXPECT_EQ(0x1111, edit->GetDisplayOptions());
  edit->ClearDisplayOption(verses);
  EXPECT_EQ(0x1000, edit->GetDisplayOptions());
}

TEST_F(ArticlesTest, DisplayOptionMarksTheWindowsArticleCacheStale) {
  auto files = ChapterTitle(3, false);
  Open(*files->object, 0);
  auto article = HvrUtil::NewArticle();
  article->SetArticleNumber(7);
  // release() gives the article up to the cache as a raw pointer. The entry that comes back is
  // kept to watch its stale mark. The number 7 need not exist in the title.
  HvrUtil::CArticleCache::Entry* entry = edit->GetArticleCache().AddArticle(article.release());
  ASSERT_NE(nullptr, entry);
  EXPECT_FALSE(entry->stale);
  edit->ApplyDisplayOption(ExpandRequest{0, -1, 0, files->object.get()});
  EXPECT_FALSE(entry->stale) << "option 0 changes nothing";
  edit->ApplyDisplayOption(ExpandRequest{0x111, -1, 0, files->object.get()});
  EXPECT_TRUE(entry->stale);
}

// The format of the run holding a body position.
const CFormat* FormatAt(CParaList& list, std::int32_t position) {
  std::int32_t start = 0;
  CPara* para = list.GetParaAt(position, &start);
  std::int32_t at = start;
  for (std::size_t i = 0; i < para->GetRunCount(); ++i) {
    CRun* run = para->GetRun(i);
    const std::int32_t count = run->GetPositionCount();
    // The type check must come before the cast, as only a character run has a format to return.
    if (position < at + count && run->GetObjectType() == MFCObjectType::CharRun)
      return static_cast<CCharRun*>(run)->GetFormat();
    at += count;
  }
  return nullptr;
}

TEST_F(ArticlesTest, HighlightsAppliedOnLoadAndCleared) {
  auto files = ChapterTitle(6, true);
  Open(*files->object, 0);
  // Article 1 gets a range when it is loaded; article 0 when applied.
  const std::int32_t header = edit->GetHeaderList()->m_nIndexLength;
  // Ranges are a start, a length and a colour, with the start counted through the article's
  // header. This one covers index positions 5 to 14 of the text after the header, so the checks at
  // header + 7 fall inside it.
  edit->SetArticleHighlights(1, {{header + 5, 10, 0x00FF00}});
  edit->SetArticleHighlights(0, {{header + 5, 10, 0x0000FF}});
  std::int32_t height = 0;
  bool relayout = false;
  CParaList& body = *edit->GetBodyList();
  // Article 0 was loaded before its range was stored, and storing alone changes nothing, so this
  // is still the format without a highlight.
  const CFormat* plain = FormatAt(body, edit->WindowIndexToBodyPosition(header + 7));
  ASSERT_NE(nullptr, plain);
  ASSERT_TRUE(edit->LoadAdjacentArticle(false, false, &height, &relayout));
  // The start of article 1 is a body index. Adding the header length turns it into a window index,
  // which WindowIndexToBodyPosition expects, and 7 lands inside the range. "Chapter 0" and
  // "Chapter 1" are equally long, so one header length serves both articles.
  const std::int32_t inOne = edit->WindowIndexToBodyPosition(edit->ArticleStartPosition(1, true) + header + 7);
  const CFormat* one = FormatAt(body, inOne);
  ASSERT_NE(nullptr, one);
  EXPECT_EQ(0x00FF00u, one->GetEffectColor2());

  edit->ApplyHighlights(-1, -1, true);
  const CFormat* zero = FormatAt(body, edit->WindowIndexToBodyPosition(header + 7));
  ASSERT_NE(nullptr, zero);
  EXPECT_EQ(0x0000FFu, zero->GetEffectColor2());
  // A highlighted run gets another format object. Changing the old one in place would colour every
  // run that shares it.
  EXPECT_NE(plain, zero);

  edit->ClearHighlights();
  // Bit 0x4000 must be gone from both articles, whether the highlight came with the load or was
  // applied later.
  EXPECT_EQ(0u, FormatAt(body, edit->WindowIndexToBodyPosition(header + 7))->GetFlags2() & 0x4000);
  EXPECT_EQ(0u, FormatAt(body, inOne)->GetFlags2() & 0x4000);
  EXPECT_EQ(2u, edit->GetHighlights().size()) << "the stored ranges stay";
  EXPECT_EQ(0, edit->ApplyHighlightSets(0, edit->GetHeaderList(), &body, -1, true));
}

// For continuous text the window has one body for all articles, so it makes a separate list over
// the paragraphs of the one asked for. For single text it hands out its own lists.
TEST_F(ArticlesTest, ArticleParaListsOfLoadedAndUnloadedArticles) {
  auto files = ChapterTitle(8, true);
  Open(*files->object, 2);
  std::int32_t height = 0;
  bool relayout = false;
  ASSERT_TRUE(edit->LoadAdjacentArticle(false, false, &height, &relayout));
  CParaList* body = nullptr;
  CParaList* header = nullptr;
  // Starts as true so that the false expected below must have been written by the call.
  bool owned = true;
  ASSERT_TRUE(edit->GetArticleParaLists(3, &body, &header, &owned));
  // The view has to be deleted by the caller, while its paragraphs still belong to the window's
  // body. The unique_ptr also keeps hold of the view when body is passed to later calls.
  std::unique_ptr<CParaList> view(body);
  EXPECT_FALSE(owned) << "the caller deletes the view";
  EXPECT_EQ(nullptr, header);
  // Article 3: verses 4 to 7 of its chapter, 3 + 3 % 5 = 6 of them.
  EXPECT_EQ(6u, body->GetCount());
  EXPECT_EQ(edit->GetArticleStarts()[1], body->GetAt(0));
  EXPECT_FALSE(edit->GetArticleParaLists(7, &body, &header, &owned)) << "not loaded";
  // Where loaded articles start, raw and as index; -1 for one not loaded.
  const std::int32_t rawStart = edit->GetBodyList()->GetParaStart(edit->GetArticleStarts()[1], 0, false);
  EXPECT_EQ(0, edit->ArticleStartPosition(2, false));
  EXPECT_EQ(rawStart, edit->ArticleStartPosition(3, false));
  EXPECT_EQ(edit->GetBodyList()->NonIndexToIndex(rawStart), edit->ArticleStartPosition(3, true));
  EXPECT_EQ(-1, edit->ArticleStartPosition(7, false));
  EXPECT_EQ(-1, edit->ArticleStartPosition(1, true));
  std::int32_t start = -1;
  EXPECT_EQ(3u, edit->ArticleAtPosition(rawStart + 5, &start, false));
  EXPECT_EQ(rawStart, start);
  // One position before the start of article 3 is still article 2, which is the first one loaded
  // and therefore starts at 0.
  EXPECT_EQ(2u, edit->ArticleAtPosition(rawStart - 1, &start, false));
  EXPECT_EQ(0, start);
  EXPECT_FALSE(edit->GetArticleParaLists(1, &body, &header, &owned));
  view.reset();
  EXPECT_EQ(edit->GetArticleStarts()[1], edit->GetBodyList()->GetAt(edit->GetBodyList()->IndexOf(edit->GetArticleStarts()[1])))
      << "the window's paragraphs outlive the view";

  auto single = ChapterTitle(3, false);
  edit->ClearTitle();
  Open(*single->object, 1);
  ASSERT_TRUE(edit->GetArticleParaLists(1, &body, &header, &owned));
  // True means the lists are the window's own. The caller must not delete them, so this flag has
  // to be checked before freeing anything.
  EXPECT_TRUE(owned);
  EXPECT_EQ(edit->GetBodyList(), body);
  EXPECT_EQ(edit->GetHeaderList(), header);
  EXPECT_FALSE(edit->GetArticleParaLists(0, &body, &header, &owned));
}

TEST_F(ArticlesTest, EndOfScrollingLogsThePortLine) {
  auto files = ChapterTitle(3, false);
  Open(*files->object, 0);
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Code 8 is the Win32 end-of-scroll code. The test expects a line in the log and asks nothing
  // about the position.
  edit->WindowProc(WM_VSCROLL, MakeScrollParam(8, 0), 0);
  EXPECT_NE(std::string::npos, log.text().find("PORT")) << log.text();
}

// A scripted walk over a continuous title of 120 articles: lines, pages,
// the wheel, the thumb, top and bottom, article jumps and paints, with the
// invariants checked after every step.
TEST_F(ArticlesTest, ContinuousWalkKeepsTheInvariants) {
  auto files = ChapterTitle(120, true);
  Open(*files->object, 0);
  // The article count must match the title made above. Painting is passed in as a call, since it
  // is the paint that loads further articles into continuous text.
  display_testing::WalkContinuousTitle(*edit, 120, [&] { Paint(); });
}

}  // namespace fedit_articles_test
