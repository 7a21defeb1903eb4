// ::WindowTextRanges: the factory and front door of a resource
// window's text ranges. The display-side resource and the display each
// embed one; the command executor, the window's controller and its view
// make ranges through it from strings, positions and the selection, select
// them and read their text and references. It holds four links, none
// owned. Results: 0 success, 1 "false"; argument errors are thrown result
// codes.
#pragma once

#include <cstdint>
#include <memory>

#include "core/interfaces/unknown.h"
#include "core/interfaces/resource_window.h"
#include "reswindow/textrange/window_text_range.h"

class CFEdit;
class WindowResource;
class CTitle;
class ITextRangeDisplay;

class WindowTextRanges : public resource_window::TextRanges {
 public:
  WindowTextRanges() = default;
  WindowTextRanges(const WindowTextRanges&) = delete;
  WindowTextRanges& operator=(const WindowTextRanges&) = delete;
  ~WindowTextRanges() override = default;

  void Attach(::WindowResource* resource, CTitle* title) override;
  // Any resource a range can be made over.
  void AttachResource(KardoRes::ITextRangeResource* resource, CTitle* title);
  // The display, its resource and its window.
  void AttachDisplay(ITextRangeDisplay* display, CFEdit* window);

  std::unique_ptr<resource_window::TextRange> CreateTextRange() override;
  // A new range over the attached resource and title; asserts both.
  std::unique_ptr<::WindowTextRange> NewTextRange();
  // 0 and the range when it was set, else 1 and none.
  int CreateTextRangeFromString(const char16_t* text, std::unique_ptr<::WindowTextRange>& range);
  int CreateTextRangeFromPosition(const char16_t* position, std::unique_ptr<::WindowTextRange>& range);
  // The window's selection; without one, the range at the display's
  // position. `range` required (E_POINTER thrown).
  int CreateTextRangeFromSelection(std::unique_ptr<::WindowTextRange>* range);
  int SelectRange(::WindowTextRange* range);
  // A new text the caller deletes with array delete; 1 without a resource.
  int GetText(::WindowTextRange* range, const char16_t* format, char16_t** text);
  // Both outputs cleared first (E_POINTER thrown when missing); the records
  // are a new array the caller deletes.
  int GetReferenceInfo(::WindowTextRange* range, const char16_t* options, std::uint32_t* count,
                       WindowTextRangeElement** records);
  // A new array of new texts (the caller deletes each and the array); 0
  // when any was found, else 1.
  int GetReferences(::WindowTextRange* range, const char16_t* dataType, std::uint32_t maximum,
                    std::uint32_t* count, char16_t*** references);
  int GetSelectionReferences(const char16_t* dataType, std::uint32_t maximum, std::uint32_t* count,
                             char16_t*** references);
  int GetDataTypeReferences(::WindowTextRange* range, std::uint32_t* count, char16_t*** references);

  CTitle* GetAttachedTitle() const { return title_; }
  KardoRes::ITextRangeResource* GetAttachedResource() const { return resource_; }
  CFEdit* GetAttachedWindow() const { return window_; }
  ITextRangeDisplay* GetAttachedDisplay() const { return display_; }

 private:
  CTitle* title_ = nullptr;
  KardoRes::ITextRangeResource* resource_ = nullptr;
  CFEdit* window_ = nullptr;
  ITextRangeDisplay* display_ = nullptr;
};

// A front door as the display-side resource's text-range part.
std::shared_ptr<resource_window::TextRanges> MakeDisplayTextRanges();
