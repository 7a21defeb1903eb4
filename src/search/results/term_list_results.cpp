/*
 * Gathers terms per resource and holds the lists of a search's resources together. AddTerm appends
 * without looking for repeats, so the counts are of distinct terms only after Finish. Look-ups by
 * index answer a neutral value past the end, and Find walks the entries in the order of adding.
 */
#include "search/results/term_list_results.h"

#include <algorithm>
#include <tuple>

namespace KardoRes {

TermListResourceData::TermListResourceData(const char16_t* identifier) { SetIdentifier(identifier); }

void TermListResourceData::SetIdentifier(const char16_t* identifier) {
  // Cleared first, so a null identifier also removes an earlier one.
  identifier_.clear();
  if (identifier != nullptr) identifier_ = unicode::ustring(identifier);
}

unicode::ustring TermListResourceData::TermText(std::uint32_t index) const {
  return index < terms_.size() ? terms_[index].text : unicode::ustring();
}

std::int32_t TermListResourceData::TermType(std::uint32_t index) const {
  return index < terms_.size() ? terms_[index].type : 4;
}

void TermListResourceData::AddTerm(const unicode::ustring& text, std::int32_t type) {
  terms_.push_back(Term{text, type});
}

void TermListResourceData::Finish() {
  const auto key = [](const Term& term) { return std::tie(term.text, term.type); };
  // The unique step drops only neighbouring repeats, so the sort has to come first and use the
  // same key: (b,1), (a,3), (b,1) becomes (a,3), (b,1), (b,1) and then (a,3), (b,1).
  std::sort(terms_.begin(), terms_.end(), [&](const Term& a, const Term& b) { return key(a) < key(b); });
  terms_.erase(
      std::unique(terms_.begin(), terms_.end(), [&](const Term& a, const Term& b) { return key(a) == key(b); }),
      terms_.end());
}

void TermListResults::Add(std::unique_ptr<TermListResourceData> data) {
  if (data != nullptr) data_.push_back(std::move(data));
}

TermListResourceData* TermListResults::At(std::uint32_t index) const {
  return index < data_.size() ? data_[index].get() : nullptr;
}

TermListResourceData* TermListResults::Find(const unicode::ustring& identifier) const {
  for (const auto& data : data_) {
    if (data->GetIdentifier() == identifier) return data.get();
  }
  return nullptr;
}

std::uint32_t TermListResults::TotalTerms() const {
  std::uint32_t total = 0;
  for (const auto& data : data_) total += data->TermCount();
  return total;
}

}  // namespace KardoRes
