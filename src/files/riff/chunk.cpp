/*
 * Links chunks into a tree and looks them up by tag, form and index. add() makes the parent the
 * owner and gives the sub-chunk a pointer back to it. findPath() climbs those back pointers for a
 * path from the root, then parses one component at a time and descends with find().
 */
#include "files/riff/chunk.h"

#include <boost/core/null_deleter.hpp>

#include "files/riff/errors.h"

namespace riff {
namespace {

boost::shared_ptr<const Chunk> borrow(const Chunk* chunk) {
  if (!chunk) return {};
  // The deleter does nothing, because the chunk belongs to its parent's list or to the holder of
  // the root; a normal one would delete it twice.
  return boost::shared_ptr<const Chunk>(chunk, boost::null_deleter());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One path component: tag, then form and "[index]" in any order. False when
// the component is malformed.
bool parseComponent(std::string_view text, Tag& tag, Tag& form, std::size_t& index) {
  if (text.size() < 4) return false;
  tag = makeTag(text[0], text[1], text[2], text[3]);
  form = 0;
  index = 0;
  text.remove_prefix(4);
  // A "[" starts an index and anything else is taken as a four-character form, so "AIDX[12]info"
  // and "AIDXinfo[12]" both give form "info" and index 12.
  while (!text.empty()) {
    if (text.front() == '[') {
      std::size_t close = text.find(']');
      // A closing bracket at 1 means "[]", an index without digits.
      if (close == std::string_view::npos || close == 1) return false;
      std::size_t value = 0;
      for (std::size_t i = 1; i < close; ++i) {
        if (!isDigit(text[i])) return false;
        // Beyond any real count of sub-chunks: nothing can match.
        if (value > 1'000'000'000) return false;
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
      }
      index = value;
      text.remove_prefix(close + 1);
    } else {
      if (text.size() < 4) return false;
      form = makeTag(text[0], text[1], text[2], text[3]);
      text.remove_prefix(4);
    }
  }
  return true;
}

}  // namespace

Chunk::Chunk(Tag tag, Tag form, io::offset_t offset, io::offset_t length, std::size_t expectedSubChunks)
    : tag_(tag), form_(form), offset_(offset), length_(length) {
  subChunks_.reserve(expectedSubChunks);
}

void Chunk::add(Chunk* sub) {
  VESTAMAR_CHECK(sub != this, ChunkAddingSelfError());
  subChunks_.push_back(sub);
  // Set only after the list has taken the chunk; push_back throws on null, so a null pointer is
  // not followed here.
  sub->parent_ = this;
}

boost::shared_ptr<const Chunk> Chunk::parent() const { return borrow(parent_); }

Chunk::const_iterator Chunk::find(Tag tag, Tag form, std::size_t index) const {
  // The index is lowered only when tag and form both match. With index 1, the first match lowers
  // it to 0 and the second is returned.
  for (auto it = subChunks_.begin(); it != subChunks_.end(); ++it)
    if (it->tag_ == tag && it->form_ == form && index-- == 0) return it;
  return subChunks_.end();
}

Chunk::iterator Chunk::findMutable(Tag tag, Tag form, std::size_t index) {
  for (auto it = subChunks_.begin(); it != subChunks_.end(); ++it)
    if (it->tag_ == tag && it->form_ == form && index-- == 0) return it;
  return subChunks_.end();
}

std::size_t Chunk::count(Tag tag, Tag form) const {
  std::size_t n = 0;
  for (const Chunk& sub : subChunks_)
    if (sub.tag_ == tag && sub.form_ == form) ++n;
  return n;
}

boost::shared_ptr<const Chunk> Chunk::findPath(const Chunk& chunk, std::string_view path) {
  const Chunk* at = &chunk;
  if (!path.empty() && path.front() == '\\') {
    while (at->parent_) at = at->parent_;
    path.remove_prefix(1);
  }
  // An empty path names the starting chunk, and "\" alone the root. One trailing separator is
  // ignored, but a doubled one yields an empty component, which is refused.
  while (!path.empty()) {
    std::size_t slash = path.find('\\');
    std::string_view component = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Tag tag = 0, form = 0;
    std::size_t index = 0;
    if (!parseComponent(component, tag, form, index)) return {};
    auto found = at->find(tag, form, index);
    if (found == at->end()) return {};
    at = &*found;
  }
  return borrow(at);
}

}  // namespace riff
