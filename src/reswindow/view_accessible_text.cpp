/*
 * Turns the engine view's paragraphs into one UTF-8 string and keeps two tables that convert
 * between raw body positions and character offsets. Calls from a screen reader first go through
 * refresh(), which rebuilds string and tables when the loaded source differs, and then convert
 * offsets to positions for the engine, or its positions back to offsets. String and tables are
 * only valid together, so build() fills them in one pass. Offsets count code points, not bytes,
 * while the caret and the selection are kept by the engine window alone.
 */
#include "reswindow/view_accessible_text.h"

#include <algorithm>
#include <utility>

#include "core/unicode/utf8.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/base/copy_sink.h"
#include "layout/display/fedit.h"
#include "layout/title/parsed_references.h"
#include "layout/title/title.h"

namespace reswindow {
namespace {

// Plain 16-bit text of one copied range: footnotes left out, marks dropped.
class PlainTextSink final : public ICopySink {
 public:
  explicit PlainTextSink(ITitle* title) : title_(title) {}

  std::uint32_t GetFlags() const override { return CD_UNICODE | CD_NO_FOOTNOTES; }
  ITitle* GetTitle() const override { return title_; }
  std::vector<HvrUtil::ParsedReference> ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                          std::u16string_view options = {}) override {
    return HvrUtil::ReadRunReferences(GetTitle(), run, kind, options);
  }
  void WriteBytes(const char* text, std::int32_t length) override {
    if (text == nullptr) return;
    const std::size_t count = length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length);
    // Plain text writes ASCII through here (spaces, separators).
    for (std::size_t i = 0; i < count; ++i) text_.push_back(static_cast<unsigned char>(text[i]));
  }
  void WriteText(const char16_t* text, std::int32_t length) override {
    if (text == nullptr) return;
    text_.append(text, length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<std::size_t>(length));
  }
  void WriteParagraphBreak(const char16_t*, std::int32_t) override { text_.push_back(u'\n'); }
  void WriteParagraphBreak(const char*, std::int32_t) override { text_.push_back(u'\n'); }
  void WriteMark(const char*, const char*) override {}
  void SetCurrentReference(const refs::CExtRef&) override {}
  void WriteBibleMarks() override {}

  std::u16string take() { return std::exchange(text_, {}); }

 private:
  ITitle* title_;
  std::u16string text_;
};

// Code points of 16-bit text as UTF-8, each counted; control characters
// other than tab become spaces, carriage returns go, so a paragraph is one
// line.
int AppendCharacters(std::u16string_view units, std::string& out) {
  int count = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char16_t unit = units[i];
    if (unit == u'\r') continue;
    std::size_t width = 1;
    // A surrogate pair is taken as one character: D83D DE00 adds 1 to the count and four bytes to
    // the text. A lone half goes on with width 1.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      width = 2;
    std::u16string_view character = units.substr(i, width);
    const char16_t space = u' ';
    if (width == 1 && unit < 0x20 && unit != u'\t') character = std::u16string_view(&space, 1);
    out += UnicodeRangeToUTF8(character);
    i += width - 1;
    ++count;
  }
  return count;
}

}  // namespace

ViewAccessibleText::ViewAccessibleText(CFEdit& edit, std::function<void()> moved)
    : edit_(edit), moved_(std::move(moved)) {}

ViewAccessibleText::Source ViewAccessibleText::currentSource() const {
  Source source;
  const CParaList* body = edit_.GetBodyList();
  source.body = body;
  if (body != nullptr) {
    source.paragraphs = body->GetCount();
    source.length = body->m_nLength;
  }
  source.firstArticle = edit_.GetFirstArticle();
  source.lastArticle = edit_.GetLastArticle();
  source.options = edit_.GetDisplayOptions();
  return source;
}

bool ViewAccessibleText::refresh() {
  const Source now = currentSource();
  // built_ forces the first build, as the source of an empty window may equal the default one;
  // without it the tables would lack even their end entry.
  if (built_ && now == source_) return false;
  source_ = now;
  build();
  built_ = true;
  return true;
}

// For one paragraph of three positions, a mark showing nothing, then a and b, the text is "ab\n".
// offsetOfPosition_ becomes 0, 0, 1 and the end entry 3; positionOfOffset_ becomes 1, 2 and, for
// the line end, 2. Offsets in the first table never decrease, which selection() relies on.
void ViewAccessibleText::build() {
  text_.clear();
  offsetOfPosition_.clear();
  positionOfOffset_.clear();
  CParaList* body = edit_.GetBodyList();
  PlainTextSink sink(edit_.GetTitle());
  std::int32_t base = 0;
  if (body != nullptr) {
    for (std::size_t i = 0; i < body->GetCount(); ++i) {
      CPara* para = body->GetAt(i);
      const std::int32_t length = std::max(para->m_nLength, 0);
      for (std::int32_t p = 0; p < length; ++p) {
        offsetOfPosition_.push_back(static_cast<int>(positionOfOffset_.size()));
        para->Copy(p, p + 1, sink);
        std::u16string shown = sink.take();
        // A line break inside a position's text would look like a paragraph end to lineAt, so it
        // becomes a space.
        std::replace(shown.begin(), shown.end(), u'\n', u' ');
        const int added = AppendCharacters(shown, text_);
        // A position showing several characters is entered once for each, and one showing none is
        // left out, which keeps length() equal to the number of characters in text_.
        positionOfOffset_.insert(positionOfOffset_.end(), added, base + p);
      }
      // One line per paragraph; its end stands for the paragraph's last
      // position.
      text_.push_back('\n');
      // An empty paragraph still gets its line, with base itself as the position.
      positionOfOffset_.push_back(base + std::max(length - 1, 0));
      base += length;
    }
  }
  offsetOfPosition_.push_back(static_cast<int>(positionOfOffset_.size()));
}

// Does not refresh by itself; the calling methods do that first. Positions past the end give the
// end offset.
int ViewAccessibleText::offsetOfPosition(std::int32_t position) const {
  if (offsetOfPosition_.empty() || position < 0) return 0;
  const std::size_t at = std::min(static_cast<std::size_t>(position), offsetOfPosition_.size() - 1);
  return offsetOfPosition_[at];
}

std::int32_t ViewAccessibleText::positionOfOffset(int offset) const {
  if (positionOfOffset_.empty() || offset < 0) return 0;
  if (static_cast<std::size_t>(offset) >= positionOfOffset_.size()) {
    const CParaList* body = edit_.GetBodyList();
    return body != nullptr ? body->m_nLength : 0;
  }
  return positionOfOffset_[static_cast<std::size_t>(offset)];
}

const std::string& ViewAccessibleText::text() {
  refresh();
  return text_;
}

int ViewAccessibleText::caretOffset() {
  refresh();
  const std::int32_t caret = edit_.GetCaretPos();
  // With a negative caret position, the top of the view stands in for the caret.
  return caret < 0 ? offsetOfPosition(edit_.GetTopPosition(false)) : offsetOfPosition(caret);
}

// The end offset length() is accepted; offsets outside the text are refused and leave the engine's
// caret alone. moved_ runs even when the caret lands where it was.
bool ViewAccessibleText::setCaretOffset(int offset) {
  refresh();
  if (edit_.GetBodyList() == nullptr || offset < 0 || offset > length()) return false;
  const std::int32_t position = positionOfOffset(offset);
  edit_.SetSelection(-1, -1, true);
  edit_.SetCaret(position);
  if (moved_) moved_();
  return true;
}

std::pair<int, int> ViewAccessibleText::selection() {
  refresh();
  if (!edit_.HasSelection()) {
    const int caret = caretOffset();
    return {caret, caret};
  }
  std::int32_t start = 0;
  std::int32_t end = 0;
  edit_.GetSelection(&start, &end, false);
  if (start > end) std::swap(start, end);
  return {offsetOfPosition(start), offsetOfPosition(end)};
}

bool ViewAccessibleText::setSelection(int start, int end) {
  refresh();
  if (edit_.GetBodyList() == nullptr || start < 0 || end < 0 || start > length() || end > length()) return false;
  edit_.SetSelection(positionOfOffset(start), positionOfOffset(end), false);
  if (moved_) moved_();
  return true;
}

// An empty rectangle, with height 0, means the character has no place in the view; a placed one
// has a height of at least 1, and lineAt relies on the difference. With at.x 40, the text starting
// at 10 and a horizontal offset of 5, x is 40 + 10 - 5 = 45.
platform::ViewRect ViewAccessibleText::characterExtents(int offset) {
  refresh();
  CParaList* body = edit_.GetBodyList();
  CPara* top = edit_.GetTopPara();
  if (body == nullptr || top == nullptr || offset < 0 || offset >= length()) return {};
  const std::int32_t position = positionOfOffset(offset);
  CDC* dc = edit_.GetDC();
  std::int32_t height = 0;
  const CPoint at = body->PointFromPosition(dc, top, position, &height, false);
  // Above the top paragraph: not where it could be shown.
  if (at.y == -1) return {};
  const CRect& text = edit_.GetTextRect();
  const double x = static_cast<double>(at.x) + text.left - edit_.GetHOffset();
  const double y = static_cast<double>(at.y) + text.top - edit_.GetTopOffset();
  // A character's width is where the next one starts on the same line.
  std::int32_t nextHeight = 0;
  const CPoint next = body->PointFromPosition(dc, top, position + 1, &nextHeight, true);
  // If the next position is at 52 and this one at 40, the width is 12. At a line's end there is no
  // such neighbour, so half the height stands in, and at least 1.
  double width = next.y == at.y && next.x > at.x ? next.x - at.x : std::max(height / 2, 1);
  return {x, y, width, static_cast<double>(std::max(height, 1))};
}

int ViewAccessibleText::offsetAtPoint(platform::ViewPoint point) {
  refresh();
  CParaList* body = edit_.GetBodyList();
  CPara* top = edit_.GetTopPara();
  const CRect& text = edit_.GetTextRect();
  if (body == nullptr || top == nullptr || point.x < text.left || point.x >= text.right || point.y < text.top ||
      point.y >= text.bottom)
    return -1;
  // Undoes the shift of characterExtents: with the same numbers, x 45 becomes 45 - 10 + 5 = 40.
  const std::int32_t position =
      body->PositionFromPoint(edit_.GetDC(), top, static_cast<std::int32_t>(point.x) - text.left + edit_.GetHOffset(),
                              static_cast<std::int32_t>(point.y) - text.top + edit_.GetTopOffset(), nullptr);
  return position < 0 ? -1 : offsetOfPosition(position);
}

// Answers a half-open range. In "ab\ncd\n" offset 4 is the d: the line end at 2 sets the
// paragraph's start to 3, the one at 5 sets its end to 6, and if the paragraph is drawn on one
// line the result is 3 to 6.
std::pair<int, int> ViewAccessibleText::lineAt(int offset) {
  refresh();
  const int count = length();
  if (count == 0) return {0, 0};
  offset = std::clamp(offset, 0, count - 1);
  // The paragraph first: a line never crosses its end.
  int first = offset;
  int last = offset + 1;
  // The paragraph's bounds in characters: the "\n" around the offset.
  int paragraphStart = 0;
  int seen = 0;
  std::size_t byte = 0;
  int paragraphEnd = count;
  for (; byte < text_.size() && seen < count; ++byte) {
    const unsigned char c = static_cast<unsigned char>(text_[byte]);
    // Bytes of the form 10xxxxxx continue a character and are not counted, so `seen` stays an
    // offset in characters.
    if ((c & 0xC0) == 0x80) continue;
    if (c == '\n') {
      // A line end at the offset itself closes the offset's own paragraph, hence the strict
      // comparison.
      if (seen < offset) paragraphStart = seen + 1;
      else {
        paragraphEnd = seen + 1;
        break;
      }
    }
    ++seen;
  }
  // Within it, the characters drawn at the offset's height.
  const platform::ViewRect here = characterExtents(offset);
  // There is no drawn height to compare, as above the top paragraph, so the whole paragraph is the
  // answer.
  if (here.height <= 0) return {paragraphStart, paragraphEnd};
  while (first > paragraphStart && characterExtents(first - 1).y == here.y) --first;
  while (last < paragraphEnd && characterExtents(last).y == here.y) ++last;
  // The paragraph's "\n" ends its last line.
  if (last == paragraphEnd - 1) last = paragraphEnd;
  return {first, last};
}

}  // namespace reswindow
