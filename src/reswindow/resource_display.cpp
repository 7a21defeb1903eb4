/*
 * Shows the articles of one resource in an edit window and moves that window from place to place.
 * Init has to run once before anything else, directly or through AttachResource; it creates the
 * edit and ties it to the resource's title. A jump resolves a position or reference through the
 * resource, checks the article against the title, shows it, and records it in article_ and
 * offset_, from which the next relative step starts. A finished move sends a navigation cue as a
 * command, and the flags nested_ and cueAllowed_ decide whether it may go out.
 */
#include "reswindow/resource_display.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "indexes/position/position_string.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "platform/event_loop.h"
#include "platform/view/host_view.h"
#include "reswindow/window_resource_adapter.h"

namespace {

// How long the navigation cue waits after a move.
constexpr std::chrono::milliseconds kCueDelay{10};

void ExecuteCommand(const shell::VVestamarParameters& command) {
  if (!frontend::isRegistered<shell::CommandExecutor>()) {
    // The level is tested first so that the command is rendered only when the message will be
    // logged. Without an executor the command is dropped.
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "ResourceDisplay", "No command executor for '%s'", command.render().c_str());
    return;
  }
  frontend::implementation<shell::CommandExecutor>().executeCommand(command);
}

}  // namespace

ResourceDisplay::ResourceDisplay(reswindow::DisplayServices services) : services_(std::move(services)) {}

ResourceDisplay::~ResourceDisplay() {
  // Done only while the window is still owned here. After TakeWindow, edit_ points at an object
  // that belongs to someone else and may already be gone.
  if (edit_ != nullptr && ownedEdit_ != nullptr) edit_->ClearTitle();
  title_ = nullptr;
}

void ResourceDisplay::AttachResource(::WindowResource* resource, bool /*popup*/) {
  VESTAMAR_ASSERT_AS(resource != nullptr, "pResource != __null");
  VESTAMAR_ASSERT_AS(resource_ == nullptr, "m_cpResource == __null");
  // The adapter has to be kept in a member, because Init stores only a plain pointer to it.
  ownedResource_ = reswindow::MakeWindowResourceAdapter(*resource);
  Init(ownedResource_.get(), false);
}

// Meant for one call per display, as the second assertion says. The resource is not owned here, so
// whoever calls this directly has to keep it alive as long as the display.
void ResourceDisplay::Init(reswindow::DisplayResource* resource, bool /*displayOnly*/) {
  VESTAMAR_ASSERT_AS(resource != nullptr, "pResource != __null");
  VESTAMAR_ASSERT_AS(resource_ == nullptr, "m_cpResource == __null");
  resource_ = resource;
  ownedEdit_ = std::make_unique<CFEdit>();
  edit_ = ownedEdit_.get();
  title_ = resource->GetTitleObject();
  VESTAMAR_ASSERT_AS(title_ != nullptr, "m_pTitle");
  if (services_.dataTypeManager) {
    if (IQelDataTypeManager* manager = services_.dataTypeManager()) title_->SetDataTypeManager(manager, u"en");
  }
  AttachRanges();
  edit_->SetMargins(kLeftMargin, edit_->GetTopMargin());
  // Clearing the flag makes the next call apply the settings to the new edit; afterwards
  // EnsureInitialised does nothing.
  initialised_ = false;
  EnsureInitialised();
}

// Hands over ownership while edit_ keeps pointing at the window, so the display goes on working
// with it as long as the new owner keeps it alive. A second call gives null.
std::unique_ptr<CFEdit> ResourceDisplay::TakeWindow() { return std::move(ownedEdit_); }

void ResourceDisplay::EnsureInitialised() {
  if (initialised_) return;
  ApplySettings();
  if (edit_ != nullptr && edit_->GetHostView() != nullptr) edit_->GetHostView()->showWindow();
  initialised_ = true;
}

// --- Position ---

unicode::ustring ResourceDisplay::GetPosition() const {
  // Before the first move both values are kNone and are read as 0, so the position is then the
  // start of article 0.
  const std::uint32_t article = article_ == kNone ? 0 : article_;
  const std::uint32_t offset = offset_ == kNone ? 0 : offset_;
  return HvrUtil::CPositionString(title_, article, offset, 0).Format(false);
}

std::optional<unicode::ustring> ResourceDisplay::GetDescription() const {
  if (resource_ == nullptr) return std::nullopt;
  return resource_->DescribePosition(GetPosition());
}

// Resolves a position without moving anything, so the tests for whether a jump is possible use it
// as well as the jump itself. A result always names an article within the title's bounds.
std::optional<ResourceDisplay::Converted> ResourceDisplay::ConvertPosition(
    const unicode::ustring& position) {
  if (resource_ == nullptr || title_ == nullptr || position.empty()) return std::nullopt;
  std::optional<Converted> converted;
  if (std::optional<reswindow::ParsedDisplayPosition> parsed = resource_->ParsePosition(position)) {
    converted = Converted{parsed->article, parsed->offset, parsed->anchor, parsed->length};
  } else {
    // A text the resource cannot parse as a position gets a second try as a range.
    converted = RangeStartOf(position);
  }
  if (!converted) return std::nullopt;
  const std::int32_t first = title_->GetFirstArticle();
  const std::int32_t last = title_->GetLastArticle();
  // With first 5 and last 9, articles 5 to 9 pass. When the title gives no usable bounds the count
  // decides: 3 articles allow 0 to 2, and a negative count is taken as 0 and refuses everything.
  if (first >= 0 && last >= first) {
    if (converted->article < static_cast<std::uint32_t>(first) || converted->article > static_cast<std::uint32_t>(last))
      return std::nullopt;
  } else if (converted->article >= static_cast<std::uint32_t>(std::max(0, title_->GetArticleCount()))) {
    return std::nullopt;
  }
  return converted;
}

bool ResourceDisplay::CannotGoToPosition(const unicode::ustring& position) {
  return !position.empty() && !ConvertPosition(position);
}

bool ResourceDisplay::CannotGoRelative(std::uint32_t direction, const unicode::ustring& navigationID) const {
  if (!initialised_ || resource_ == nullptr) return true;
  std::int32_t article = 0;
  std::int32_t offset = 0;
  // The article and offset found are thrown away; only whether there is such a place counts.
  return !resource_->GetRelativePosition(static_cast<std::int32_t>(article_), static_cast<std::int32_t>(offset_),
                                         direction, navigationID, article, offset);
}

// A position that is given decides alone and the reference is not looked at. Otherwise the
// reference needs a score of at least 2: a score of 1 is refused.
bool ResourceDisplay::CannotGoToReference(const unicode::ustring& reference,
                                                const unicode::ustring& position) {
  if (!position.empty()) return CannotGoToPosition(position);
  if (resource_ == nullptr) return true;
  const std::optional<std::int32_t> score = resource_->ScoreReference(reference);
  return !score || *score < 2;
}

int ResourceDisplay::GoToPosition(const unicode::ustring& position, const unicode::ustring& /*navigationID*/) {
  const std::optional<Converted> converted = ConvertPosition(position);
  if (!converted || edit_ == nullptr) return 1;
  // An anchor with offset 0 leaves the exact place within the article open. Equal numbers then do
  // not prove that the window is already there, so the article is shown again.
  const bool anchored = converted->offset == 0 && !converted->anchor.empty();
  // Already at the place: the cue is shown, but the 1 tells the caller that nothing moved.
  if (converted->article == article_ && converted->offset == offset_ && !anchored) {
    ShowNavigationCue();
    return 1;
  }
  inNavigation_ = true;
  edit_->ShowArticle(static_cast<std::int32_t>(converted->article), static_cast<std::int32_t>(converted->offset),
                     converted->anchor.empty() ? nullptr : converted->anchor.c_str());
  // What was selected stays behind: the caret is where the jump went.
  edit_->SetSelection(-1, 0, true);
  article_ = converted->article;
  offset_ = converted->offset;
  MarkJumpedTo(*converted);
  AfterNavigate(true);
  inNavigation_ = false;
  cueAllowed_ = true;
  return 0;
}

void ResourceDisplay::MarkJumpedTo(const Converted& place) {
  // A negative start means that the article has no place in the window's text, so there is nothing
  // to mark.
  const std::int32_t start = edit_->ArticleStartPosition(place.article, true);
  if (place.length == 0 || start < 0) {
    edit_->SetSelection(-1, -1, true);
    return;
  }
  // With the article starting at 1000, offset 20 and length 35, the indexes 1020 and 1055 are
  // marked. Each end is converted to a body position on its own.
  const std::int32_t first = start + static_cast<std::int32_t>(place.offset);
  edit_->SetSelection(edit_->WindowIndexToBodyPosition(first),
                      edit_->WindowIndexToBodyPosition(first + static_cast<std::int32_t>(place.length)), true);
}

int ResourceDisplay::GoToRelative(std::uint32_t direction, const unicode::ustring& navigationID) {
  if (resource_ == nullptr || edit_ == nullptr) return 1;
  std::int32_t article = 0;
  std::int32_t offset = 0;
  if (!resource_->GetRelativePosition(static_cast<std::int32_t>(article_), static_cast<std::int32_t>(offset_),
                                      direction, navigationID, article, offset))
    return 1;
  inNavigation_ = true;
  // Cues are held back while the article is being shown and allowed again before AfterNavigate,
  // which sends the one for this step.
  cueAllowed_ = false;
  const bool shown = edit_->ShowArticle(article, offset, nullptr);
  if (shown) edit_->SetSelection(-1, 0, true);
  inNavigation_ = false;
  cueAllowed_ = true;
  // Leaves article_ and offset_ at the old place, so the next step starts from there.
  if (!shown) return 1;
  // A step leaves the verse marked by a jump behind.
  edit_->SetSelection(-1, -1, true);
  // A step that ends where it began sends no cue, yet still counts as done.
  if (static_cast<std::uint32_t>(article) != article_ || static_cast<std::uint32_t>(offset) != offset_) {
    article_ = static_cast<std::uint32_t>(article);
    offset_ = static_cast<std::uint32_t>(offset);
    AfterNavigate(true);
  }
  return 0;
}

int ResourceDisplay::GoToSearchArticle(const unicode::ustring& article, const unicode::ustring& hit,
                                             const unicode::ustring& navigationID) {
  if (resource_ == nullptr) return 1;
  const std::optional<unicode::ustring> position = resource_->SearchArticlePosition(article, hit);
  if (!position) return 1;
  GoToPosition(*position, navigationID);
  return 0;
}

int ResourceDisplay::GoToReference(const unicode::ustring& reference, const unicode::ustring& position,
                                         const unicode::ustring& navigationID, std::uint32_t option) {
  // Without a position this also refuses a missing resource, which is why resource_ is used
  // unchecked in the branches below that handle a reference.
  if (CannotGoToReference(reference, position)) return 1;
  unicode::ustring target = position;
  if (target.empty()) {
    std::optional<unicode::ustring> found = resource_->FirstReferencePosition(reference, option);
    if (!found || found->empty()) return 1;
    target = std::move(*found);
  }
  // Holds back the cue that GoToPosition would send after its move, so that the call to
  // AfterNavigate below sends the only one.
  nested_ = true;
  const int moved = GoToPosition(target, navigationID);
  nested_ = false;
  // A target the window cannot show, or the place already shown, moves
  // nothing: the caller must not take that for a jump made.
  if (moved != 0) return 1;
  // The verse jumped to stays marked: the whole range the reference covers.
  if (position.empty()) {
    // This replaces the mark set by GoToPosition, but only when the range begins in the article
    // now shown.
    if (std::optional<reswindow::ParsedDisplayPosition> covered = resource_->ReferenceRange(reference);
        covered && covered->article == article_)
      MarkJumpedTo(Converted{covered->article, covered->offset, {}, covered->length});
  }
  inNavigation_ = true;
  AfterNavigate(true);
  inNavigation_ = false;
  cueAllowed_ = true;
  return 0;
}

void ResourceDisplay::AfterNavigate(bool cue) {
  if (nested_) return;
  if (cue && cueAllowed_) ShowNavigationCue();
}

void ResourceDisplay::ShowNavigationCue() {
  if (edit_ == nullptr) return;
  CPoint point = edit_->GetCaretPoint();
  edit_->ClientToScreen(&point);
  char text[80];
  // A caret at screen point 640, 360 gives "cue|type=navigation|x=640|y=360". Two 32-bit numbers
  // of full length, with their signs, still fit the buffer.
  std::snprintf(text, sizeof text, "cue|type=navigation|x=%d|y=%d", static_cast<int>(point.x),
                static_cast<int>(point.y));
  // The text is copied into the closure because the buffer is gone by the time the delay ends. The
  // closure does not hold the display, so the cue can still go out after the display has been
  // destroyed.
  auto run = [command = std::string(text)] { ExecuteCommand(shell::VVestamarParameters(command)); };
  if (services_.loop != nullptr)
    services_.loop->after(kCueDelay, std::move(run));
  else
    run();
}

// Adds the window's key to the caller's own command, so the caller sees the change. Without a
// controller the command goes out as it came.
void ResourceDisplay::Run(shell::VVestamarParameters& command) const {
  if (services_.controller != nullptr) command.setValue(services_.controller->windowKey(), "source");
  ExecuteCommand(command);
}
