// The terms a search in term-list mode collects: per resource, the distinct
// query terms its indexes hold (for word wheels and term pickers), and the
// lists of all resources of one search.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"

namespace KardoRes {

class TermListResourceData {
 public:
  // A null identifier leaves it empty.
  explicit TermListResourceData(const char16_t* identifier = nullptr);
  virtual ~TermListResourceData() = default;

  void SetIdentifier(const char16_t* identifier);
  const unicode::ustring& GetIdentifier() const { return identifier_; }

  std::uint32_t TermCount() const { return static_cast<std::uint32_t>(terms_.size()); }
  // Empty past the end.
  unicode::ustring TermText(std::uint32_t index) const;
  // The term type (0 location .. 3 topic); 4 past the end.
  std::int32_t TermType(std::uint32_t index) const;

  void AddTerm(const unicode::ustring& text, std::int32_t type);
  // Sorts the terms by text, then type, and drops repeats.
  void Finish();

 private:
  struct Term {
    unicode::ustring text;
    std::int32_t type = 4;
  };

  unicode::ustring identifier_;
  std::vector<Term> terms_;
};

class TermListResults {
 public:
  TermListResults() = default;
  virtual ~TermListResults() = default;
  TermListResults(const TermListResults&) = delete;
  TermListResults& operator=(const TermListResults&) = delete;

  void Add(std::unique_ptr<TermListResourceData> data);
  std::uint32_t Count() const { return static_cast<std::uint32_t>(data_.size()); }
  // Null past the end.
  TermListResourceData* At(std::uint32_t index) const;
  // The first entry with that identifier, or null.
  TermListResourceData* Find(const unicode::ustring& identifier) const;
  std::uint32_t TotalTerms() const;
  void Clear() { data_.clear(); }

 private:
  std::vector<std::unique_ptr<TermListResourceData>> data_;
};

}  // namespace KardoRes
