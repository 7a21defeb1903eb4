// CHotSpot: a rectangular link area on a picture in resource text. A picture
// reads its hot spots from the resource file; the display window hit-tests
// their rectangles and the reference parser reads their link texts.
//
// The stored record (little-endian):
//
//   offset | size   | meaning
//   0      | i16    | left   (widened with its sign)
//   2      | i16    | top
//   4      | i16    | right
//   6      | i16    | bottom
//   8      | u16    | flags, kept as they are (bits 0 and 5 are link kinds)
//   10     | i16    | text length n; 0 or negative: no text follows
//   12     | n      | the link text, 8-bit, no terminator; a NUL ends it early
#pragma once

#include <array>
#include <cstdint>

#include "core/collections/object.h"
#include "core/port/cstring.h"
#include "layout/winsys/geometry.h"

class CRun;

namespace input {
class File;
}

class CHotSpot : public CObject {
 public:
  // Empty: rectangle 0, flags 0, no text, no run, the further values -1.
  CHotSpot() = default;
  // Reads one record at the file's position and leaves the position after
  // it. A record cut short throws io::OverrunError.
  explicit CHotSpot(input::File& file);

  MFCObjectType GetObjectType() const override { return MFCObjectType::HotSpot; }

  const CRect& GetRect() const { return rect_; }
  void SetRect(const CRect& rect) { rect_ = rect; }
  std::uint16_t GetFlags() const { return flags_; }
  void SetFlags(std::uint16_t flags) { flags_ = flags; }
  // The link; "!" followed by a name links to a named place.
  const CString& GetText() const { return text_; }
  void SetText(const char* text) { text_ = text; }
  // The picture run that shows the hot spot; not owned.
  CRun* GetRun() const { return run_; }
  void SetRun(CRun* run) { run_ = run; }
  // Four values no stored record fills; -1 each.
  std::int32_t GetFurtherValue(int i) const { return further_.at(static_cast<std::size_t>(i)); }
  // A hit on a run inside an interlinear stack gives the first two: the line
  // and run hit, and the x inside the run.
  void SetFurtherValue(int i, std::int32_t value) { further_.at(static_cast<std::size_t>(i)) = value; }

 private:
  CRect rect_;
  std::uint16_t flags_ = 0;
  CString text_;
  CRun* run_ = nullptr;
  std::array<std::int32_t, 4> further_{-1, -1, -1, -1};
};
