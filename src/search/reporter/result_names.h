// The element and attribute names of a "qel-search-results" document, and
// the ProgID of the driver whose results the reporter writes: one constant
// table shared by every reporter.
#pragma once

namespace KardoRes::reporter {

struct ResultNames {
  const char* results;
  const char* terms;
  const char* count;
  const char* resource;
  const char* driver;
  const char* hitCount;
  const char* totalCount;
  const char* totalCountExact;
  const char* result;
  const char* term;
  const char* index;
  const char* driverIndex;
  const char* article;
  const char* score;
  const char* title;
  const char* preview;
  const char* reference;
  const char* type;
  const char* rank;
  const char* hits;
  const char* hit;
  const char* pos;
  const char* termId;
  const char* yes;
  const char* driverProgId;
};

inline constexpr ResultNames kNames = {
    "results", "terms", "count", "resource", "driver", "hit-count", "total-count", "total-count-exact",
    "result",  "term",  "index", "driver-index", "article", "score", "title", "preview", "reference",
    "type",    "rank",  "hits",  "hit",  "pos", "term-id", "yes", "KardoRes.KardoResourceDriver",
};

}  // namespace KardoRes::reporter
