// A tree of four-character chunks, each naming a stretch of a chunk file.
#pragma once

#include <cstddef>
#include <string_view>

#include <boost/noncopyable.hpp>
#include <boost/ptr_container/ptr_vector.hpp>
#include <boost/shared_ptr.hpp>

#include "files/io/offset.h"
#include "files/riff/tag.h"

namespace riff {

class Chunk : private boost::noncopyable {
 public:
  using List = boost::ptr_vector<Chunk>;
  using iterator = List::iterator;
  using const_iterator = List::const_iterator;

  // A form of 0 means none. Room is reserved for the expected sub-chunks.
  Chunk(Tag tag, Tag form, io::offset_t offset, io::offset_t length, std::size_t expectedSubChunks = 0);

  Tag tag() const { return tag_; }
  Tag form() const { return form_; }
  io::offset_t offset() const { return offset_; }
  io::offset_t length() const { return length_; }

  // Takes ownership of `sub` and becomes its parent. Adding a chunk to itself
  // throws ChunkAddingSelfError (and does not take it); a null `sub` is refused.
  void add(Chunk* sub);

  // The chunk that holds this one, empty for the root. The pointer does not
  // own: the tree must outlive it.
  boost::shared_ptr<const Chunk> parent() const;

  // The index-th (from 0) direct sub-chunk with this tag and form, or end().
  const_iterator find(Tag tag, Tag form, std::size_t index = 0) const;
  iterator findMutable(Tag tag, Tag form, std::size_t index = 0);
  // The number of direct sub-chunks with this tag and form.
  std::size_t count(Tag tag, Tag form) const;

  const_iterator begin() const { return subChunks_.begin(); }
  const_iterator end() const { return subChunks_.end(); }
  iterator begin() { return subChunks_.begin(); }
  iterator end() { return subChunks_.end(); }
  std::size_t size() const { return subChunks_.size(); }

  // The chunk that a path names, or an empty pointer (never an exception).
  // Components are separated by "\"; a leading "\" starts at the root. Each
  // component is a four-character tag, then in any order a four-character
  // form and "[n]", the index among equal tag and form: "\AIDX[1]\info".
  // The pointer does not own: the tree must outlive it.
  static boost::shared_ptr<const Chunk> findPath(const Chunk& chunk, std::string_view path);

 private:
  Tag tag_;
  Tag form_;
  io::offset_t offset_;
  io::offset_t length_;
  const Chunk* parent_ = nullptr;
  List subChunks_;
};

}  // namespace riff
