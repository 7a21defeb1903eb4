// Set-up, bounds, positions and saved forms of a window's text range. The
// library range holds the ends and does the work; what is here is the
// window's part: lending its laid-out articles, the bounds of its article,
// and the saved kinds.
#include "reswindow/textrange/window_text_range.h"

#include "core/com/check.h"
#include "core/interfaces/resource_text_range.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "reswindow/textrange/text_range_display.h"

namespace {

// Clears the view flag for the length of a save that must not write it.
class ViewFlagOff {
 public:
  ViewFlagOff(KardoRes::CKardoResourceTextRange& range, bool off) : range_(range), saved_(range.GetViewFlag()) {
    if (off) range_.SetViewFlag(false);
  }
  ViewFlagOff(const ViewFlagOff&) = delete;
  ViewFlagOff& operator=(const ViewFlagOff&) = delete;
  ~ViewFlagOff() { range_.SetViewFlag(saved_); }

 private:
  KardoRes::CKardoResourceTextRange& range_;
  bool saved_;
};

}  // namespace

WindowTextRange::WindowTextRange() = default;

WindowTextRange::WindowTextRange(const WindowTextRange& other)
    : resource_(other.resource_), display_(other.display_), window_(other.window_) {
  range_.CopyFrom(other.range_);
  if (window_ != nullptr) range_.SetArticleSource(this);
}

WindowTextRange::~WindowTextRange() {
  // The library range may point at the holder; it goes first.
  range_.SetArticleSource(nullptr);
}

void WindowTextRange::Init(KardoRes::ITextRangeResource* resource, CTitle* title) {
  CheckArgument(resource != nullptr && title != nullptr);
  resource_ = resource;
  range_.Init(resource, title);
  ResetBounds();
}

void WindowTextRange::InitFromDisplay(ITextRangeDisplay* display, CFEdit* window) {
  CheckArgument(display != nullptr && window != nullptr && window->GetTitle() != nullptr &&
                display->GetDisplayResource() != nullptr);
  display_ = display;
  window_ = window;
  resource_ = display->GetDisplayResource();
  range_.Init(resource_, window->GetTitle());
  range_.SetViewFlag(true);
  range_.SetArticleSource(this);
  ResetBounds();
}

void WindowTextRange::ResetBounds() {
  CTitle* title = range_.GetTitle();
  if (title == nullptr) return;
  if (range_.GetViewFlag() && window_ != nullptr && !title->IsContinuousText()) {
    const auto current = static_cast<std::int32_t>(window_->GetCurrentArticle());
    range_.SetBounds(current, current);
  } else {
    range_.SetBoundsFromTitle();
  }
}

void WindowTextRange::SetStart(std::int32_t linear, std::int32_t raw) { range_.SetStart(linear, raw); }

void WindowTextRange::SetEnd(std::int32_t linear, std::int32_t raw) { range_.SetEnd(linear, raw); }

bool WindowTextRange::LoadArticle(std::uint32_t article) { return range_.LoadArticle(article); }

CArticle* WindowTextRange::LendArticle(std::uint32_t article) {
  if (window_ == nullptr) return nullptr;
  if (windowArticle_ == nullptr) windowArticle_ = std::make_unique<CArticle>();
  CParaList* body = nullptr;
  CParaList* header = nullptr;
  bool windowOwned = true;
  if (!window_->GetArticleParaLists(article, &body, &header, &windowOwned) || (body == nullptr && header == nullptr)) {
    // The holder no longer stands for any article: the range must not keep
    // it as current by its number.
    windowArticle_->Reset();
    return nullptr;
  }
  windowArticle_->SetParaLists(body, header, !windowOwned);
  windowArticle_->SetArticleNumber(static_cast<std::int32_t>(article));
  return windowArticle_.get();
}

void WindowTextRange::ArticleRead(CArticle& article) {
  // The article stays the range's; the window only lays it out.
  if (window_ != nullptr) window_->LayOutArticle(article.GetHeaderParaList(), article.GetBodyParaList());
}

int WindowTextRange::SetFromPositionString(const char16_t* position) {
  if (position == nullptr) return 1;
  return range_.SetFromPositionString(position);
}

bool WindowTextRange::SetFromString(const char16_t* text) {
  // Saved strings come from pages, bookmarks and commands: a damaged one
  // sets nothing. A bare position string needs no resource identifier.
  return range_.RestoreFromText(text);
}

unicode::ustring WindowTextRange::SaveToString(int kind) {
  // Only a page's range of an open window says it is a window's.
  const ViewFlagOff off(range_, kind != kSaveForPage);
  return range_.Save(KardoRes::CKardoResourceTextRange::kSaveShort);
}

unicode::ustring WindowTextRange::GetPositionString() const { return range_.FormatPosition(); }

void WindowTextRange::GetStart(std::uint32_t& article, std::int32_t& offset, std::int32_t& length) const {
  range_.GetPosition(article, offset, length);
}

int WindowTextRange::MoveRangeEndPoint(std::int32_t endPoint, const char16_t* unit, std::int32_t mode,
                                               std::int32_t count, std::int32_t* moved) {
  return Move(endPoint == kTextRangeStart, unit, mode, count, moved) == S_OK ? 0 : 1;
}
