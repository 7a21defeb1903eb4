// Lookups: numbered lists of texts stored in a search index (the meta index
// keeps its languages and field sets in them). An entry's number is its
// place in the list, from 0.
//
// Stored form, at the caller's position:
//   offset | size   | meaning
//   0      | 4      | entry count n
//   4      | ...    | n entries: a 16-bit unit count m, then m UTF-16LE units
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"

namespace SearchUtil {

class CIndexFile;

class CLookup {
 public:
  // Called with (number, text, user data); false stops the enumeration.
  using EnumerateCallback = bool (*)(std::uint32_t number, const unicode::ustring& text, void* userData);

  virtual ~CLookup() = default;
  // The number of the first entry equal to text; when none is and `add` is
  // true, text is appended and its number returned; otherwise -1.
  virtual std::int32_t Find(const unicode::ustring& text, bool add) = 0;
  // The entry's text, owned by the lookup; the empty text past the end.
  virtual const unicode::ustring& GetText(std::uint32_t number) const = 0;
  // Replaces the entries by those stored at the file's position. A count the
  // file cannot hold throws io::OverrunError before anything is sized, and a
  // failed load keeps the old entries.
  virtual void Load(CIndexFile& file) = 0;
  virtual void Enumerate(EnumerateCallback callback, void* userData) const = 0;
};

class CTableLookup : public CLookup {
 public:
  // The entries are shared by copies of the lookup.
  struct Impl {
    std::vector<unicode::ustring> entries;
  };

  CTableLookup();

  std::int32_t Find(const unicode::ustring& text, bool add) override;
  const unicode::ustring& GetText(std::uint32_t number) const override;
  void Load(CIndexFile& file) override;
  void Enumerate(EnumerateCallback callback, void* userData) const override;

  std::uint32_t GetCount() const { return count_; }

 private:
  std::shared_ptr<Impl> table_;
  std::uint32_t count_ = 0;
};

}  // namespace SearchUtil
