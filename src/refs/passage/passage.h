// Passages: sorted lists of Bible references and ranges read from texts such
// as "John 3:16, 18; Acts 2" or "Jude". Every element is a reference number
// with the separator that follows it: "-" starts a range whose end is the
// next element, "," and ";" end a list item, and the last element has none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "refs/display/reference_display.h"
#include "refs/ref/ref.h"

namespace refs {

class CRefMap;
class CBibleNameMap;

class CPsgElem : public CRef {
 public:
  enum Separator : std::uint8_t { kNone = 0, kRange = 1, kSemicolon = 2, kComma = 3 };

  CPsgElem() = default;
  CPsgElem(RefNumber number, char separator) : CRef(number) { SetSeparator(separator); }

  // The separator as a character: ",", "-", ";", or 0 for none.
  char GetSeparator() const;
  // 0, ",", "-" and ";" set the kind; any other character leaves it as it was.
  void SetSeparator(char separator);
  bool IsListItem() const { return kind_ == kComma || kind_ == kSemicolon; }
  bool StartsRange() const { return kind_ == kRange; }

  // Sets the separator and the number of the verse in the map (clamping);
  // answers the clamp code.
  int32_t SetFromBookChapterVerse(int book, int chapter, int verse, char separator, const CRefMap& map);

 private:
  std::uint8_t kind_ = kNone;
};

class CPassage {
 public:
  // A maximum of 0 or below allows this many elements.
  static constexpr int kMostElements = 32767;

  CPassage() = default;

  // The map becomes the map of that name (the default map for an empty name
  // or a name no map carries).
  void SetMap(std::string_view mapName);
  const CRefMap* GetMap() const { return map_; }

  int32_t GetCount() const { return static_cast<int32_t>(elements_.size()); }
  const CPsgElem& ElementAt(int32_t i) const { return elements_.at(static_cast<std::size_t>(i)); }
  CPsgElem& ElementAt(int32_t i) { return elements_.at(static_cast<std::size_t>(i)); }

  // Grows (with empty elements) or shrinks the list.
  void SetSize(int32_t count);
  // Sets the size; the element that becomes the last loses its separator.
  void SetCount(int32_t count);

  // Reads a passage in the map (or one named by a leading "[name]") with the
  // book names of `names`, at most `maximum` elements. Answers the first
  // reading code that was not 0 (see read_codes.h); kReadNoBook and
  // kReadNothing also when the reading stopped early, keeping the elements
  // read before. kRefFailed without a map. The passage is left normalised.
  int32_t Parse(std::string_view text, int maximum, const CRefMap* map, const CBibleNameMap& names);

  // Sorts the elements and merges overlapping ones: only the first overlapping
  // entry merges with an incoming range, and touching ranges stay apart.
  void Normalise();

 private:
  const CRefMap* map_ = nullptr;
  std::vector<CPsgElem> elements_;
};

// Hand out the elements in order: a single element gives start and end the
// same number and moves on by 1; a range gives its start and end and moves on
// by 2. Answer 0, or -1 at the end of the list or at an unexpected separator.
int ParseFirstPassageElement(const CPassage& passage, int32_t& position, CRef& start, CRef& end);
int ParsePassageElement(const CPassage& passage, int32_t& position, CRef& start, CRef& end);

// A position in a map while a passage is read.
struct PassagePosition {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  bool IsSet() const { return book > 0 && chapter > 0 && verse > 0; }
};

// The end of a range after "-", from the previous position and its
// granularity; answers a reading code (kReadNoBook leaves `end` unset).
int32_t ParseRangeEnd(const PassagePosition& previous, int granularity, SplitReference item, PassagePosition& end,
                      int& endGranularity, const CRefMap& map, const CBibleNameMap& names);
// An item after "," or ";"; `wholeRange` is set when it stands for a whole
// book or chapter (from `position` to its end). A failed item leaves
// `position` empty.
int32_t ParseListItem(const PassagePosition& previous, int granularity, SplitReference item, PassagePosition& position,
                      int& itemGranularity, bool& wholeRange, const CRefMap& map, const CBibleNameMap& names);

}  // namespace refs
