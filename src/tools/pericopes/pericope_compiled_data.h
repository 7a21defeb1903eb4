// A pericope set's compiled tables: titles and references by pericope index.
// Little-endian 32-bit words at the start:
//   0, 4  not read
//   8     count of pericopes
//   12    byte offset of the title offset table (count 32-bit values)
//   16    byte offset of the title pool (UTF-16 texts, each ending in 0)
//   20    byte offset of the reference offset table
//   24    byte offset of the reference pool
// Table value i is where text i starts in its pool, in 16-bit units.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"

namespace LibraryTools {

class PericopeCompiledData {
 public:
  static constexpr std::size_t kHeaderBytes = 28;
  // The texts of all pericopes together may hold this many units per byte of
  // data (plus the allowance); beyond that the data is refused as hostile.
  static constexpr std::uint32_t kTextUnitsPerByte = 8;
  static constexpr std::uint32_t kTextUnitsAllowance = 65536;

  // Checks the header, both tables against the data, every text's start
  // against its pool and the texts' total length; throws util::RuntimeError
  // when one lies outside or the total is past the bound above. Empty
  // data is left empty (the caller treats it as "no compiled data").
  explicit PericopeCompiledData(std::vector<std::uint8_t> data);

  bool empty() const { return data_.empty(); }
  std::uint32_t count() const { return count_; }
  // Texts of index i (below count); a text without its zero unit ends at
  // the end of the data.
  unicode::ustring Title(std::uint32_t i) const { return Text(titleTable_, titlePool_, i); }
  unicode::ustring Reference(std::uint32_t i) const { return Text(referenceTable_, referencePool_, i); }

 private:
  std::uint32_t Word(std::size_t at) const;
  unicode::ustring Text(std::uint32_t table, std::uint32_t pool, std::uint32_t i) const;
  void CheckTable(std::uint32_t table, std::uint32_t pool, const char* what) const;
  void CheckTextTotal() const;

  std::vector<std::uint8_t> data_;
  std::uint32_t count_ = 0;
  std::uint32_t titleTable_ = 0, titlePool_ = 0, referenceTable_ = 0, referencePool_ = 0;
};

}  // namespace LibraryTools
