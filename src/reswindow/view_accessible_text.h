// The text of a resource window's engine view as screen readers read it: the
// body of the loaded article(s) as plain text, one line per paragraph; the
// engine window's caret and selection; where each character is drawn.
//
// The engine counts raw body positions, some of which show no text (marks,
// paragraph ends) and some of which show several characters; the text is
// built position by position through the paragraphs' plain-text copy, and
// two tables map between positions and character offsets. It is built again
// when the window loads other articles or other display options.
//
// Main thread only. The engine window must outlive the object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/view/accessible_text.h"

class CFEdit;

namespace reswindow {

class ViewAccessibleText final : public platform::AccessibleText {
 public:
  // `moved` is called after the caret or selection was set from outside
  // (an assistive technology), so the window can be redrawn and the move
  // announced; may be empty.
  ViewAccessibleText(CFEdit& edit, std::function<void()> moved);

  // Builds the text again when what the window has loaded changed; answers
  // whether it did.
  bool refresh();

  const std::string& text() override;
  int caretOffset() override;
  bool setCaretOffset(int offset) override;
  std::pair<int, int> selection() override;
  bool setSelection(int start, int end) override;
  platform::ViewRect characterExtents(int offset) override;
  int offsetAtPoint(platform::ViewPoint point) override;
  std::pair<int, int> lineAt(int offset) override;

  // The character offset of a raw body position, and back (clamped).
  int offsetOfPosition(std::int32_t position) const;
  std::int32_t positionOfOffset(int offset) const;
  int length() const { return static_cast<int>(positionOfOffset_.size()); }

 private:
  // What the text was built from; a change means building it again.
  struct Source {
    const void* body = nullptr;
    std::size_t paragraphs = 0;
    std::int32_t length = 0;
    std::uint32_t firstArticle = 0;
    std::uint32_t lastArticle = 0;
    std::int32_t options = 0;
    bool operator==(const Source&) const = default;
  };
  Source currentSource() const;
  void build();

  CFEdit& edit_;
  std::function<void()> moved_;
  Source source_;
  bool built_ = false;
  std::string text_;
  // Per raw position (one more for the end): the offset of its first
  // character, or of the next character when it shows none.
  std::vector<int> offsetOfPosition_;
  // Per character: the raw position that shows it.
  std::vector<std::int32_t> positionOfOffset_;
};

}  // namespace reswindow
