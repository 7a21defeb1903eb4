// What every index of a book shares: where its chunk is in the index file,
// the two values of its "info" chunk, and the open protocol's first steps.
//
// Every "info" chunk starts with:
//   offset | size | meaning
//   0      | 2    | version, signed
//   2      | 4    | header count: records in the kind's "hlst"
//
// An index borrows its owner and input; it keeps no chunk tree between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/input/file.h"
#include "files/riff/tag.h"
#include "indexes/base/index_chunks.h"

namespace indexes {

class CIndexInfo;

class CIndexBase {
 public:
  CIndexBase() = default;
  virtual ~CIndexBase() = default;
  CIndexBase(const CIndexBase&) = delete;
  CIndexBase& operator=(const CIndexBase&) = delete;

  // Sets the path under the parent path; each kind adds its own tag.
  virtual void SetPath(std::string_view parentPath) = 0;
  // Reads the version and header count at the input's position; answers the
  // version. Kinds with a longer "info" record read the rest after this.
  virtual std::int32_t ReadInfo(input::File& input);
  virtual void SetLoaded() { loaded_ = true; }
  virtual void Unload() { loaded_ = false; }
  // The path of the header list, written into a buffer of `capacity` bytes.
  // Not provided here: logs the port notice, answers null.
  virtual char* GetHdrListPath(char* buffer, std::size_t capacity);
  virtual void UnportedOperationA();
  // The two values of ReadInfo, from another header source.
  virtual void ReadHeaderWords(input::File& input);
  virtual void UnportedOperationB();

  void SetOwnerAndInput(CIndexInfo* owner, input::File* input);
  // The header step of every kind's open: the header words of the
  // alternative source when one is given, else "info" from the index file.
  void ReadOpeningHeader(input::File* input, input::File* alternative);
  // Reads "info" of the index's own chunk; false (nothing read) when the
  // chunk or its "info" is missing.
  bool ReadInfoFromFile(input::File& input);
  // One 32-bit value at record × recordSize of the own chunk's first `tag`
  // part. False, with `out` unchanged, when the chunk or part is missing; a
  // place outside the part throws io::OverrunError. The form is not used.
  bool GoToAndRead(riff::Tag tag, riff::Tag form, std::int32_t record, std::int32_t recordSize, std::int32_t& out);

  // The index's list in its file, the chunk tree read once for the index and
  // the searches it makes (CbListSearch::ShareList).
  IndexListLocator& ListParts();
  // The part of the index's own list with this tag, as FindListPartRange
  // answers it, without reading the chunk tree again.
  std::optional<input::Range> FindPartRange(riff::Tag tag);

  CIndexInfo* GetOwner() const { return owner_; }
  input::File* GetInput() const { return input_; }
  const std::string& GetPath() const { return path_; }
  std::int32_t GetVersion() const { return version_; }
  std::int32_t GetHeaderCount() const { return headerCount_; }
  bool IsLoaded() const { return loaded_; }

 protected:
  CIndexInfo* owner_ = nullptr;
  std::string path_;
  input::File* input_ = nullptr;
  std::int32_t version_ = 0;
  std::int32_t headerCount_ = 0;
  bool loaded_ = false;

 private:
  // The chunk tree of the input, read on the first look-up rather than on
  // every one; read again when the input or the path changes.
  IndexListLocator parts_;
};

// An index kept per language of the book.
class CLangDependentIndex : public CIndexBase {
 public:
  void Init(CIndexInfo* owner, input::File* input, std::uint16_t languageId);
  // The slot comes from the owner's language list.
  void SetLanguage(std::uint16_t languageId);

  std::uint16_t GetLanguageId() const { return languageId_; }
  std::int32_t GetLanguageSlot() const { return languageSlot_; }

 protected:
  std::uint16_t languageId_ = 0;
  std::int32_t languageSlot_ = -1;
};

}  // namespace indexes
