// Markup of runs (bordered spans and named annotations) and the one
// process-wide registry of markup combinations. A run holds only the index of
// its combination (-1: none); equal combinations share an index, so runs
// compare markup by index alone.
//
// The registry takes no lock: layout and drawing run on one thread.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A border: style, sides, two further values, line count and width in
// hundredths of a point. Ordered field by field, the style signed.
struct MarkupBorder {
  std::int32_t style = 0;
  std::uint32_t sides = 0;
  std::uint32_t value3 = 0;
  std::uint32_t value4 = 0;
  std::uint32_t lineCount = 0;
  std::uint32_t width = 0;
  auto operator<=>(const MarkupBorder&) const = default;
};

// An element of the second set: three values, the first signed.
struct MarkupSecondElement {
  std::int32_t value1 = 0;
  std::uint32_t value2 = 0;
  std::uint32_t value3 = 0;
  auto operator<=>(const MarkupSecondElement&) const = default;
};

// A named annotation: its name, a second text and five numbers (a new one
// has 0, 0, 0, -1, 0), then a number of its own. Ordered by name, second
// text, the five numbers, then the number unsigned; two annotations are the
// same when all of it is equal, the texts compared by value.
struct MarkupAnnotation {
  std::u16string name;
  std::u16string text;
  std::array<std::int32_t, 5> values{0, 0, 0, -1, 0};
  std::uint32_t number = 0;
  auto operator<=>(const MarkupAnnotation&) const = default;
};

class MarkupFormat {
 public:
  std::set<MarkupBorder> borders;
  std::set<MarkupSecondElement> second;
  std::set<MarkupAnnotation> annotations;

  bool IsEmpty() const { return borders.empty() && second.empty() && annotations.empty(); }
  // All three sets equal, element by element.
  bool Equals(const MarkupFormat& other) const {
    return borders == other.borders && second == other.second && annotations == other.annotations;
  }
  // Each set becomes its union with the other's set of the same place.
  void Union(const MarkupFormat& other);
};

class CMarkupFormatList {
 public:
  // Entry 0 is the empty format.
  CMarkupFormatList();
  CMarkupFormatList(const CMarkupFormatList&) = delete;
  CMarkupFormatList& operator=(const CMarkupFormatList&) = delete;
  virtual ~CMarkupFormatList() = default;

  // The first entry equal to the format, or -1.
  int Find(const MarkupFormat& format) const;
  // The entry equal to the format, appended when there is none.
  int Add(const MarkupFormat& format);
  // The entry, or null for an index below 0 or past the end. Valid until the
  // next Add or Merge.
  const MarkupFormat* Get(int index) const;
  // The entry of the run's markup united with the format; without an entry
  // at the index (-1 included), the format's own entry.
  int Merge(int index, const MarkupFormat& format);
  int GetCount() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<MarkupFormat> entries_;
};

// The process's one registry.
CMarkupFormatList& GetMarkupFormatList();
