// ::ResourceDisplay: joins, for one resource window, the window's
// resource object, the resource's title and the engine's display window. It
// makes the window and applies the display settings, keeps the current
// position and moves the window to a position, a reference, a search hit or
// by a navigation unit, answers the resource's display options, shows the
// navigation cue after a move, highlights the hits of open searches, and
// turns the window's reports into commands for the shell.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/interfaces/resource_window.h"
#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "layout/winsys/messages.h"
#include "reswindow/display_services.h"
#include "reswindow/textrange/window_text_ranges.h"
#include "reswindow/textrange/text_range_display.h"

class CFEdit;
class CHotSpot;
class CPointInfo;

namespace shell {
class VVestamarParameters;
}

class ResourceDisplay : public WindowTextRanges,
                              public resource_window::Display,
                              public ITextRangeDisplay {
 public:
  // Directions of relative moves.
  static constexpr std::uint32_t kFirst = 1;
  static constexpr std::uint32_t kLast = 2;
  static constexpr std::uint32_t kPrevious = 3;
  static constexpr std::uint32_t kNext = 4;
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // The window's left text margin.
  static constexpr std::int32_t kLeftMargin = 16;

  explicit ResourceDisplay(reswindow::DisplayServices services);
  ~ResourceDisplay() override;
  ResourceDisplay(const ResourceDisplay&) = delete;
  ResourceDisplay& operator=(const ResourceDisplay&) = delete;

  // The window's resource object asks for its control "display".
  void AttachResource(::WindowResource* resource, bool popup) override;
  // Makes the window over the resource's title and applies the settings.
  // A null resource, a second call or a resource without a title is a
  // programming error (util::RuntimeError).
  void Init(reswindow::DisplayResource* resource, bool displayOnly);

  reswindow::DisplayResource* GetResource() const { return resource_; }
  CTitle* GetTitle() const { return title_; }
  CFEdit* GetWindow() const { return edit_; }
  // Hands the window to the view that hosts it from now on; null when the
  // window was handed over already or not made yet.
  std::unique_ptr<CFEdit> TakeWindow();
  bool IsInitialised() const { return initialised_; }
  std::uint32_t GetArticle() const { return article_; }
  std::uint32_t GetOffset() const { return offset_; }

  // --- Position (resource_display.cpp) ---
  // The "HVR-AOL:" text of the current article and offset, length 0.
  unicode::ustring GetPosition() const;
  // The resource's description of GetPosition; none when it has none.
  std::optional<unicode::ustring> GetDescription() const;
  struct Converted {
    std::uint32_t article = 0;
    std::uint32_t offset = 0;
    unicode::ustring anchor;
    std::uint32_t length = 0;  // of the range the position names, if any
  };
  // The position inside the window's articles; none otherwise.
  std::optional<Converted> ConvertPosition(const unicode::ustring& position);
  // After a move: the range the position names (a verse jumped to) stays
  // selected until the reader moves on; a bare position leaves no mark.
  void MarkJumpedTo(const Converted& place);
  bool CannotGoToPosition(const unicode::ustring& position);
  bool CannotGoRelative(std::uint32_t direction, const unicode::ustring& navigationID) const;
  bool CannotGoToReference(const unicode::ustring& reference, const unicode::ustring& position);
  // 0 when the window moved, 1 otherwise.
  int GoToPosition(const unicode::ustring& position, const unicode::ustring& navigationID);
  int GoToRelative(std::uint32_t direction, const unicode::ustring& navigationID);
  int GoToSearchArticle(const unicode::ustring& article, const unicode::ustring& hit,
                        const unicode::ustring& navigationID);
  // 0 when the window moved to the reference (or the position given with
  // it), 1 otherwise.
  int GoToReference(const unicode::ustring& reference, const unicode::ustring& position,
                    const unicode::ustring& navigationID, std::uint32_t option);
  void ShowNavigationCue() override;

  // --- Options (resource_display_options.cpp) ---
  // The option's element in the resource's metadata; null when absent.
  XmlDom::XmlElement GetDisplayOption(const std::string& name) const;
  bool LacksDisplayOption(const std::string& name) const;
  // The window's display-mode bits; 0 without a window.
  std::uint32_t GetDisplayModes() const;
  // Switches a display mode (4096 inline Strong's, 16384 interlinear, 273
  // Bible text only) of the window for this title; nothing without a window.
  void SwitchDisplayMode(std::uint32_t mode, bool on);

  // --- Search hits (resource_display_hits.cpp) ---
  int HighlightSearchResults();

  // --- Reports of the window (resource_display_events.cpp); each answers 0
  // and sets `handled`. ---
  LRESULT OnLeftClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  LRESULT OnDoubleClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  LRESULT OnRightClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  LRESULT OnHotspotClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  LRESULT OnMouseMove(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  LRESULT OnMouseHover(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  LRESULT OnLeftRight(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  LRESULT OnTitlePosChanged(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam, bool& handled);
  void ShowInformationAtPoint();

  // --- Text ranges of the window (resource_display_ranges.cpp) ---
  KardoRes::ITextRangeResource* GetDisplayResource() override;
  unicode::ustring GetDisplayPositionString() override { return GetPosition(); }
  // A new range over this display and its window; null when the display
  // has no window resource to make ranges over.
  std::unique_ptr<::WindowTextRange> CreateWindowTextRange();
  // The saved string (kind 2) of the range between two window positions.
  virtual unicode::ustring SavedRangeAt(std::int32_t start, std::int32_t end);
  struct SelectionTexts {
    unicode::ustring saved;                    // the saved string, kind 2
    std::optional<unicode::ustring> plainLang;  // the "plain-lang" text
  };
  virtual SelectionTexts SelectionRange();
  // The start of a range restored from saved text; none when it is not one.
  virtual std::optional<Converted> RangeStartOf(const unicode::ustring& text);

 protected:
  // Runs the command (the window key set as "source" first).
  void Run(shell::VVestamarParameters& command) const;

 private:
  // Gives the text-range part the resource, title and window.
  void AttachRanges();
  void EnsureInitialised();
  void ApplySettings();
  void AfterNavigate(bool cue);
  // With a selection in the window, "ref" (its text as a text reference)
  // and "text-range"; whether "ref" was set.
  bool AddSelectionKeys(shell::VVestamarParameters& command);
  // The event keys of the window's snapshot under the pointer.
  void AddOverKeys(const CPointInfo& snapshot, shell::VVestamarParameters& command);
  unicode::ustring TextRangeAtPoint(const CPointInfo& snapshot);
  CPointInfo* Snapshot() const;

  reswindow::DisplayServices services_;
  std::unique_ptr<reswindow::DisplayResource> ownedResource_;
  reswindow::DisplayResource* resource_ = nullptr;
  CTitle* title_ = nullptr;
  CFEdit* edit_ = nullptr;
  std::unique_ptr<CFEdit> ownedEdit_;  // the window when no view hosts it
  bool inNavigation_ = false;
  bool nested_ = false;
  bool cueAllowed_ = true;
  bool initialised_ = false;
  std::uint32_t article_ = kNone;
  std::uint32_t offset_ = kNone;
  // What the last answered pointer move saw.
  struct SnapshotKey {
    const CHotSpot* hotSpot = nullptr;
    std::int32_t wordStart = -1;
    bool onReferences = false;
    std::array<std::int32_t, 3> further{-1, -1, -1};
    bool operator==(const SnapshotKey&) const = default;
  };
  SnapshotKey snapshot_;
  bool hoverSent_ = false;
};
