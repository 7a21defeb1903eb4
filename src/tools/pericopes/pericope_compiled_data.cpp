/*
 * Checks a block of compiled pericope tables once, on construction, and then cuts single texts out
 * of it on request. The constructor reads the header words, has each table and text start checked,
 * and last adds up the text lengths. That order matters, because Word reads without a bounds check
 * and the later steps index with values the earlier ones have accepted.
 */
#include "tools/pericopes/pericope_compiled_data.h"

#include <string>

#include "core/util/runtime_error.h"

namespace LibraryTools {

namespace {

class CompiledDataError : public util::RuntimeError {
 public:
  explicit CompiledDataError(const std::string& problem) : RuntimeError("pericope compiled data: " + problem) {}
};

}  // namespace

PericopeCompiledData::PericopeCompiledData(std::vector<std::uint8_t> data) : data_(std::move(data)) {
  // The count stays 0, so each text asked of an empty object comes back empty.
  if (data_.empty()) return;
  if (data_.size() < kHeaderBytes)
    throw CompiledDataError(std::to_string(data_.size()) + " bytes, shorter than the header");
  count_ = Word(8);
  titleTable_ = Word(12);
  titlePool_ = Word(16);
  referenceTable_ = Word(20);
  referencePool_ = Word(24);
  CheckTable(titleTable_, titlePool_, "title");
  CheckTable(referenceTable_, referencePool_, "reference");
  CheckTextTotal();
}

void PericopeCompiledData::CheckTextTotal() const {
  // Units from each byte position to the next zero unit (or the data's end).
  std::vector<std::uint32_t> units(data_.size() + 2, 0);
  // Running backwards gives each length in one step from the one two bytes on. The bytes 41 00 42
  // 00 00 00 give 2 at position 0, 1 at position 2 and 0 at position 4. Odd positions are filled
  // too, since a pool may start at an odd offset.
  for (std::size_t at = data_.size(); at-- > 0;) {
    // A last single byte cannot form a unit, so it counts as an end, just as Text stops there.
    const bool zero = at + 1 >= data_.size() || (data_[at] == 0 && data_[at + 1] == 0);
    units[at] = zero ? 0 : units[at + 2] + 1;
  }
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count_; ++i) {
    total += units[std::size_t{titlePool_} + std::size_t{Word(titleTable_ + std::size_t{i} * 4)} * 2];
    total += units[std::size_t{referencePool_} + std::size_t{Word(referenceTable_ + std::size_t{i} * 4)} * 2];
  }
  // Texts may share their units, but not without bound: a whole-set list
  // holds every text.
  if (total > std::uint64_t{kTextUnitsPerByte} * data_.size() + kTextUnitsAllowance)
    throw CompiledDataError("texts of " + std::to_string(total) + " units in " + std::to_string(data_.size()) +
                            " bytes");
}

// The caller must know that four bytes follow `at`. Bytes 10 02 00 00 give 0x210, or 528.
std::uint32_t PericopeCompiledData::Word(std::size_t at) const {
  return std::uint32_t{data_[at]} | std::uint32_t{data_[at + 1]} << 8 | std::uint32_t{data_[at + 2]} << 16 |
         std::uint32_t{data_[at + 3]} << 24;
}

void PericopeCompiledData::CheckTable(std::uint32_t table, std::uint32_t pool, const char* what) const {
  const std::uint64_t size = data_.size();
  // Reckoned in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass.
  if (std::uint64_t{table} + std::uint64_t{count_} * 4 > size)
    throw CompiledDataError(std::string(what) + " table of " + std::to_string(count_) + " entries at " +
                            std::to_string(table) + " outside " + std::to_string(size) + " bytes");
  if (pool > size) throw CompiledDataError(std::string(what) + " pool at " + std::to_string(pool) + " outside the data");
  for (std::uint32_t i = 0; i < count_; ++i) {
    const std::uint64_t start = std::uint64_t{pool} + std::uint64_t{Word(table + std::size_t{i} * 4)} * 2;
    // A start equal to the size is accepted and gives an empty text.
    if (start > size)
      throw CompiledDataError(std::string(what) + " " + std::to_string(i) + " starts outside the data");
  }
}

unicode::ustring PericopeCompiledData::Text(std::uint32_t table, std::uint32_t pool, std::uint32_t i) const {
  unicode::ustring text;
  // This check keeps Word inside the table, whose full length was checked for count_ entries only.
  if (i >= count_) return text;
  std::size_t at = std::size_t{pool} + std::size_t{Word(table + std::size_t{i} * 4)} * 2;
  for (; at + 1 < data_.size(); at += 2) {
    const char16_t unit = static_cast<char16_t>(data_[at] | data_[at + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace LibraryTools
