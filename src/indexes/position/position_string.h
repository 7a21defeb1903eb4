// Position strings: a place in a resource of the older format (article,
// offset, length) as text, and the hit move a search writes after one. The
// text forms are described in position_text.h. The article part may carry
// the article's context name, so that the position survives a renumbering
// of the articles; resolving it needs the title's context index.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"
#include "indexes/position/position_text.h"

namespace indexes {
class ITitleBook;
}

namespace HvrUtil {

class CPositionString {
 public:
  explicit CPositionString(indexes::ITitleBook* title = nullptr) : title_(title) {}
  CPositionString(indexes::ITitleBook* title, std::uint32_t article, std::uint32_t offset, std::uint32_t length)
      : article_(article), offset_(offset), length_(length), title_(title) {}
  virtual ~CPositionString() = default;

  void Set(std::uint32_t article, std::uint32_t offset, std::uint32_t length);
  std::uint32_t GetArticle() const { return article_; }
  std::uint32_t GetOffset() const { return offset_; }
  std::uint32_t GetLength() const { return length_; }

  // With an article change c: article + c, offset a, length l (0 when l is
  // 0). Without: offset + a, and length l when l is not 0.
  void Move(std::int32_t a, std::int32_t l, std::int32_t c);

  // "HVR-AOL:" text; with the article's context name unless `noContext`,
  // when the title's context index has one.
  unicode::ustring Format(bool noContext) const;
  // True when the text is a position string (a hit move after it applied);
  // the fields then hold it. False, fields unchanged, otherwise, and for a
  // context name found neither at its article nor by name.
  bool Parse(const char16_t* text);

 private:
  // The article a context name stands for: the stored article when its
  // context is that name, else the article found by name.
  bool ResolveContext(std::uint32_t& article, const std::u16string& name) const;

  std::uint32_t article_ = 0;
  std::uint32_t offset_ = 0;
  std::uint32_t length_ = 0;
  indexes::ITitleBook* title_;  // borrowed; may be null
};

class CHitPositionString {
 public:
  CHitPositionString() = default;
  virtual ~CHitPositionString() = default;

  void Set(std::int32_t offset, std::int32_t length, std::int32_t articleChange);
  std::int32_t GetOffset() const { return move_.offset; }
  std::int32_t GetLength() const { return move_.length; }
  std::int32_t GetArticleChange() const { return move_.articleChange; }

  // "::OLA:" offset "." length "." article change.
  unicode::ustring Format() const;
  // The text must begin "::OL"; false, fields unchanged, otherwise.
  bool Parse(const char16_t* text);

 private:
  HitMoveFields move_;
};

}  // namespace HvrUtil
