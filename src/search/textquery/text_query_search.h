// The runner of a text query over resources: parses the query once and runs
// it over each resource's title, handing the hits to the resource's search
// state and results record.
#pragma once

#include <cstdint>
#include <memory>

#include "search/textquery/title_search.h"

class CTitle;

namespace KardoRes {

class CKardoSearchState;
class ResourceResults;

class CTextQuerySearch {
 public:
  CTextQuerySearch();
  ~CTextQuerySearch();
  CTextQuerySearch(const CTextQuerySearch&) = delete;
  CTextQuerySearch& operator=(const CTextQuerySearch&) = delete;

  void SetFlags(uint32_t flags) { search_.SetFlags(flags); }
  // Wraps the text in the default language and parses it; answers the
  // parser's result (0 when parsed).
  int32_t SetQuery(const char16_t* text, int32_t length);
  bool IsParsed() const { return parsed_; }
  // The column where the last parse failed; -1 before any failure.
  int32_t GetErrorColumn() const { return errorColumn_; }

  // Runs the parsed query over the title; a query that failed to parse is
  // not run. Always true.
  bool Search(CTitle* title, CKardoSearchState& state, ResourceResults& results);

  // The code with which preparation of the last run refused a node (0
  // when none did); the run goes on without it.
  int32_t GetPrepareFailure() const { return prepareFailure_; }
  void SetPrepareFailure(int32_t code) { prepareFailure_ = code; }

  CTitleSearch& GetTitleSearch() { return search_; }

 private:
  int32_t prepareFailure_ = 0;
  CTitleSearch search_;
  int32_t errorColumn_ = -1;
  bool parsed_ = false;
};

}  // namespace KardoRes
