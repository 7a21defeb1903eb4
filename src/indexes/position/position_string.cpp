/*
 * Keeps a position or a hit move as numbers and converts it to and from text, leaving the syntax
 * to the functions of position_text.h. What is added here is the title: Format looks up the
 * article's context name, and Parse uses such a name to find the article again when its number has
 * changed. Without a title or context index, positions are written without a name, and a text that
 * carries one is refused.
 */
#include "indexes/position/position_string.h"

#include <array>
#include <string>

#include "core/log/log.h"
#include "core/unicode/wide_text.h"
#include "core/unicode/windows_1252.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"

namespace HvrUtil {
namespace {

indexes::CContextIndex* ContextIndexOf(indexes::ITitleBook* title) {
  indexes::CBkIndex* book = title != nullptr ? title->GetBkIndex() : nullptr;
  return book != nullptr ? book->GetContextIndex() : nullptr;
}

// The context text of the article, when the index has one for it.
std::string ContextText(indexes::CContextIndex& contexts, std::uint32_t article) {
  // An article past the headers gives an empty text, which equals no parsed name, as those have at
  // least one unit.
  if (article >= static_cast<std::uint32_t>(contexts.GetHeaderCount())) return {};
  std::array<char, indexes::CContextIndex::kContextTextCapacity> buffer{};
  contexts.GetContextText(static_cast<std::int32_t>(article), buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data());
}

}  // namespace

// --- CPositionString ---

void CPositionString::Set(std::uint32_t article, std::uint32_t offset, std::uint32_t length) {
  article_ = article;
  offset_ = offset;
  length_ = length;
}

// From article 7, offset 100, length 4, Move(-20, 0, 0) gives 7, 80, 4 and Move(5, 0, 1) gives 8,
// 5, 0: a new article does not inherit the old offset or length.
void CPositionString::Move(std::int32_t a, std::int32_t l, std::int32_t c) {
  // Article and offset are unsigned fields; moves wrap as they would there.
  article_ += static_cast<std::uint32_t>(c);
  offset_ = c != 0 ? static_cast<std::uint32_t>(a) : offset_ + static_cast<std::uint32_t>(a);
  if (l != 0)
    length_ = static_cast<std::uint32_t>(l);
  else if (c != 0)
    length_ = 0;
}

unicode::ustring CPositionString::Format(bool noContext) const {
  std::u16string context;
  if (!noContext) {
    if (indexes::CContextIndex* contexts = ContextIndexOf(title_))
      context = unicode::Windows1252ToUtf16(ContextText(*contexts, article_));
  }
  const std::u16string text = FormatPositionText(article_, context, offset_, length_);
  return unicode::ustring(text.data(), text.size());
}

bool CPositionString::ResolveContext(std::uint32_t& article, const std::u16string& name) const {
  indexes::CContextIndex* contexts = ContextIndexOf(title_);
  if (contexts == nullptr) return false;
  // A stored article that still carries the name spares the search by name.
  if (unicode::Windows1252ToUtf16(ContextText(*contexts, article)) == name) return true;
  const std::string bytes = unicode::Utf16ToWindows1252(name);
  std::uint32_t keyOffset = 0;
  std::int32_t found = 0;
  if (!contexts->FindContext(bytes.c_str(), keyOffset, found)) return false;
  article = static_cast<std::uint32_t>(found);
  return true;
}

bool CPositionString::Parse(const char16_t* text) {
  if (text == nullptr || text[0] == 0) return false;
  const std::u16string_view view = WideStrView(text);
  auto fields = ParsePositionForms(view);
  if (!fields) return false;
  if (fields->context && !ResolveContext(fields->article, *fields->context)) return false;
  // Set only after the name is resolved, so a refused text leaves the fields as they were.
  Set(fields->article, fields->offset, fields->length);
  if (const std::size_t at = FindHitMove(view); at != std::u16string_view::npos) {
    // The move counts from the position just set: "HVR-AOL:7.100.4::OL:-20.6" ends as article 7,
    // offset 80, length 6. A move that does not parse is ignored and the position stands.
    if (const auto move = ParseHitMoveForms(view.substr(at))) Move(move->offset, move->length, move->articleChange);
  }
  return true;
}

// --- CHitPositionString ---

void CHitPositionString::Set(std::int32_t offset, std::int32_t length, std::int32_t articleChange) {
  move_ = {offset, length, articleChange};
}

unicode::ustring CHitPositionString::Format() const {
  // Writing a hit move is reported as not provided, and written in full.
  VESTAMAR_PORT_NOTICE();
  const std::u16string text = FormatHitMoveText(move_);
  return unicode::ustring(text.data(), text.size());
}

bool CHitPositionString::Parse(const char16_t* text) {
  if (text == nullptr) return false;
  const auto move = ParseHitMoveForms(WideStrView(text));
  if (!move) return false;
  move_ = *move;
  return true;
}

}  // namespace HvrUtil
