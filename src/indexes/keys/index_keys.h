// Key enumerators: the keys of a word or phrase index from a given header
// on, for a word wheel of the keys that begin with typed letters.
//
// A key in "klst" is either 8-bit text ending with a zero byte, or the
// marker byte 0xF0 followed by 16-bit units ending with a zero unit. Keys
// follow each other; the header records give the offset of each.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/object.h"
#include "files/input/mem_file.h"

class CLString;

namespace indexes {

class CIndexBase;

class CbIndexKeys : public CObject {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::IndexKeys; }

  // Binds the index and starts at its first key; keys loaded for another
  // index are dropped, and the new ones are not loaded. A missing index
  // answers NoIndex().
  bool Attach(CIndexBase* index);
  // Loads the keys into memory; false when the index has none to load.
  virtual bool LoadKeys() = 0;
  virtual bool NoIndex() = 0;
  // Moves to key i: the next key read is header i's.
  void SeekTo(std::int32_t i);
  virtual void SeekToKey(std::int32_t i) = 0;
  virtual std::uint32_t GetKeyOffset(std::int32_t i) = 0;
  // Reads the next key; whether there was one.
  virtual bool HasNextKey() = 0;
  virtual void UnloadKeys() {}

  CIndexBase* GetIndex() const { return index_; }
  std::int32_t GetPosition() const { return position_; }

 protected:
  CIndexBase* index_ = nullptr;  // borrowed
  std::int32_t position_ = 0;
};

// Keys of a language-dependent index, read from a copy of its "klst".
class CbLangDependentIndexKeys : public CbIndexKeys {
 public:
  // A key and its terminator fit in this many bytes.
  static constexpr std::size_t kKeyBufferBytes = 1024;
  static constexpr std::uint8_t kWideKeyMarker = 0xF0;

  MFCObjectType GetObjectType() const override { return MFCObjectType::LangDependentIndexKeys; }

  bool LoadKeys() override;
  bool NoIndex() override { return true; }
  void SeekToKey(std::int32_t i) override;
  bool HasNextKey() override;
  void UnloadKeys() override;

  // Reads the next key, as stored (marker and terminator included), into a
  // buffer of `capacity` bytes and moves on by one key. Null, with nothing
  // moved, past the last header, without loaded keys, and for a key that does
  // not fit the buffer or is not terminated before the end of "klst".
  char* ReadNextKey(char* buffer, std::size_t capacity);
  // The next key as 8-bit text of language 0, as stored (the marker
  // included); null, with the string emptied, when there is none.
  CLString* NextKey(CLString& key);

  bool HasKeys() const { return keys_ != nullptr; }

 private:
  std::vector<std::uint8_t> keyBytes_;
  std::unique_ptr<input::MemFile<util::op::Noop>> keys_;
};

// Keys of a phrase index: key i is at the key offset of its header i.
class CPhraseIndexKeys : public CbLangDependentIndexKeys {
 public:
  std::uint32_t GetKeyOffset(std::int32_t i) override;
};

}  // namespace indexes
