// The plain text of a range of an article, as multilingual text. The layout
// engine loads articles and writes their paragraphs as plain text; it sits
// on a higher floor and hands both in through ArticleTextSource.
#pragma once

#include <cstdint>
#include <memory>

class CMLString;
class CTitle;

// Receives formatted text as plain text (the layout engine's copy writer).
// Failures are exceptions.
class PlainTextWriter {
 public:
  virtual ~PlainTextWriter() = default;
  virtual void Begin() = 0;
  virtual void Write(const char16_t* units, int count) = 0;
  virtual void End() = 0;
  // The text written, zero-terminated; valid until the writer goes.
  virtual const char16_t* Text() const = 0;
};

// What the range text needs of the layout engine: one loaded article at a
// time, its header and body paragraph lists, and plain-text writers.
class ArticleTextSource {
 public:
  enum class ParaList { kHeader, kBody };

  virtual ~ArticleTextSource() = default;
  // Loads the article into the source's article object, replacing the one
  // loaded before; false when it cannot be loaded.
  virtual bool LoadArticle(CTitle* title, std::uint32_t article) = 0;
  // Positions in the loaded article's header list and body list.
  virtual std::int32_t PositionCount(ParaList list) const = 0;
  // A plain-text writer holding at most `capacity` characters.
  virtual std::unique_ptr<PlainTextWriter> MakeWriter(int capacity) = 0;
  // Writes the paragraphs of [start, end) of a list of the loaded article.
  virtual void CopyRange(ParaList list, std::int32_t start, std::int32_t end, PlainTextWriter& writer) = 0;
};

// Keeps the article it loaded last, and loads again only for another title
// or article.
class ArticleRangeText {
 public:
  explicit ArticleRangeText(ArticleTextSource& source) : source_(source) {}

  // out becomes the plain text of length positions from start, in language
  // 1033: from the header when the range ends inside it, else from the body
  // (offsets counted from the body's start and clipped to it). The writer
  // holds length × 4 + 100 characters, at most 32767, and gets a closing
  // backslash. False when the article cannot be loaded or writing fails.
  bool GetArticleRangeText(CTitle* title, std::uint32_t article, std::int32_t start, std::int32_t length,
                           CMLString* out);

 private:
  ArticleTextSource& source_;
  bool loaded_ = false;
  CTitle* title_ = nullptr;
  std::uint32_t article_ = 0;
};
