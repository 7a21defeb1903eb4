// Word and line breaks of a paragraph: its text run through ICU's word
// iterator per language stretch and its line iterator over the whole, with
// the resource texts' own conventions on top: a zero width space inside a
// word does not split it, a dash between numbers breaks as a hyphen, a
// picture is a word of its own and a line never breaks inside an
// interlinear stack.
#include <algorithm>
#include <string>
#include <vector>

#include "core/icu/char_category.h"
#include "core/icu/word_break_iterator.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "layout/article/para.h"
#include "layout/article/paragraph_info.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "text/langtable/language_list.h"
#include "text/lstring/lstring.h"

// One event line of the stream logger, placed at the calling function.
#define PARA_BREAK_LOG(pieces)                                                                     \
  do {                                                                                             \
    ::loglib::Entry breakEntry(::loglib::Logger::instance(), ::loglib::Entry::kEvent, __FILE__, __LINE__, __func__); \
    breakEntry.writeHeader("ParaWordBreak");                                                       \
    if (breakEntry.enabled()) breakEntry.stream() << pieces;                                       \
  } while (0)

namespace {

// The runs are flattened into one text with a unit per position, and ICU's word and line breaks
// over that text are stored as bit sets in m_pBreakInfo. ParseLoadAt builds the record on first
// need, and each look-up calls it before reading bits. FindWordAt, GetNextWord and GetPrevWord use
// the word sets, while the methods ending in Simple use the line-break set. The record is not
// refreshed when runs change, so it must be dropped then, or the bits no longer fit the positions.
constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kEnDash = 0x2013;
constexpr char16_t kEmDash = 0x2014;
constexpr int kLogTextUnits = 20;

// The major Unicode category group (1 letter ... 7 other) of a code point.
int GetCharClass(std::uint32_t codePoint) { return MajorCategory(GetCharCategory(codePoint)); }

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The class of the character starting at i (a surrogate pair read as one).
int ClassAt(const std::u16string& text, std::size_t i, std::size_t end) {
  // A high surrogate whose partner lies at or beyond end is classed by itself. The pair D801 DC01
  // gives 0x10000 + (1 << 10) + 1 = 0x10401.
  const char16_t unit = text[i];
  if (IsHigh(unit) && i + 1 < end && IsLow(text[i + 1])) {
    return GetCharClass(0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
  }
  return GetCharClass(unit);
}

// The class of the character ending just before i.
int ClassBefore(const std::u16string& text, std::size_t i) {
  // Needs i to be at least 1. For a pair it steps back two units and reads the whole character.
  const char16_t unit = text[i - 1];
  if (IsLow(unit) && i >= 2 && IsHigh(text[i - 2])) return ClassAt(text, i - 2, i);
  return GetCharClass(unit);
}

// Depends on the order of the category groups: all those numbered up to kMajorNumber make words.
bool IsWordClass(int charClass) { return charClass <= kMajorNumber; }

std::string LogText(const std::u16string& text, std::int32_t count) {
  const auto n = static_cast<std::size_t>(std::min(count, kLogTextUnits));
  return UnicodeRangeToUTF8(text.data(), text.data() + n);
}

// Positions outside the record read as unset, so the loops below may probe one place past the end
// and stop there.
bool Bit(const ParaBreakRecord& record, ParaBreakSet set, std::int32_t i) {
  return i >= 0 && static_cast<std::uint32_t>(i) < record.unitCount && record.bitSets[set][static_cast<std::size_t>(i)];
}

void SetBit(ParaBreakRecord& record, ParaBreakSet set, std::int32_t i, bool on) {
  if (i >= 0 && static_cast<std::uint32_t>(i) < record.unitCount) record.bitSets[set][static_cast<std::size_t>(i)] = on;
}

// Writes the request's arrays as the runs contribute positions.
class InfoWriter {
 public:
  // Two counters run side by side: textCounter_ counts the units handed out, and raw_ also counts
  // the hidden positions that were skipped. The length serves only to log a mismatch; it does not
  // limit what is written.
  InfoWriter(ParagraphInfoRequest& request, std::int32_t length) : request_(request), length_(length) {}

  void Visit(const CRun& run) {
    const std::uint32_t mask = request_.mask;
    const std::int32_t count = run.GetPositionCount();
    if ((mask & ParagraphInfoRequest::kSkipHidden) != 0 && (run.GetState() & CRun::kStateHidden) != 0) {
      // Only the raw counter moves. After 5 shown and 3 hidden positions, the next unit has text
      // position 5 and raw position 8.
      raw_ += count;
      return;
    }
    const bool text = run.GetObjectType() == MFCObjectType::CharRun;
    std::int32_t units = count;
    // An end-of-paragraph run without positions still gives one unit, so the text has a place for
    // the paragraph's end.
    if (!text && units == 0 && run.GetObjectType() == MFCObjectType::EndOfParagraphRun) units = 1;
    if (textCounter_ + units > length_) {
      PARA_BREAK_LOG("nRunning+nLen is greater than CPara's length (" << textCounter_ << '+' << units << " > "
                                                                       << length_ << ")\n");
    }
    const std::uint32_t fields = run.GetFields();
    if (text) {
      const auto& charRun = static_cast<const CCharRun&>(run);
      const std::uint16_t language = charRun.GetText().GetLangId();
      // A new stretch begins at the first text run and wherever the language differs from the last
      // text run's. Runs of one language share a stretch, even with other objects between them.
      if (!seenText_ || language != language_) {
        if ((mask & ParagraphInfoRequest::kLanguageChanges) != 0) {
          request_.languageChanges.push_back({textCounter_, language});
        }
        seenText_ = true;
        language_ = language;
      }
      std::int32_t i = 0;
      // The first position of such a run is the line break itself, which the stored text does not
      // hold. A run of 5 positions thus gives a space and then characters 0 to 3.
      if ((run.GetFlags() & CRun::kLineBreak) != 0 && count > 0) {
        Put(u' ', fields);
        i = 1;
      }
      // One unit per position, whatever the stored text holds.
      const CLString& chars = charRun.GetText();
      for (std::int32_t k = 0; i < count; ++i, ++k) Put(k < chars.GetLength() ? chars.GetAt(k) : u' ', fields);
      return;
    }
    // A paragraph that opens with something other than text gets a stretch of language 0 from
    // there. Without it the positions before the first text run would belong to no stretch.
    if (!seenText_ && !started_ && request_.languageChanges.empty() &&
        (mask & ParagraphInfoRequest::kLanguageChanges) != 0) {
      request_.languageChanges.push_back({textCounter_, 0});
    }
    if ((mask & ParagraphInfoRequest::kGraphics) != 0 && run.GetObjectType() == MFCObjectType::HGraphRun) {
      request_.graphics.push_back(textCounter_);
    }
    // Other objects read as spaces, one for each position, so the units after them keep their
    // places.
    for (std::int32_t i = 0; i < units; ++i) Put(u' ', fields);
  }

  // Must be called before the stack's runs are visited, while textCounter_ still is the position
  // where they begin.
  void Stack(std::int32_t count) { request_.stacks.push_back({textCounter_, count}); }

  void Finish() {
    // The count is taken without the closing null, so a requested text is one unit longer than
    // textCount.
    request_.textCount = textCounter_;
    if ((request_.mask & ParagraphInfoRequest::kText) != 0) request_.text.push_back(u'\0');
  }

 private:
  void Put(char16_t unit, std::uint32_t fields) {
    started_ = true;
    const std::uint32_t mask = request_.mask;
    if ((mask & ParagraphInfoRequest::kText) != 0) {
      request_.text.push_back(unit);
      // Raw positions are filled only when the text is requested too.
      if ((mask & ParagraphInfoRequest::kRawPositions) != 0) request_.rawPositions.push_back(raw_);
    }
    if ((mask & ParagraphInfoRequest::kFields) != 0) request_.fields.push_back(fields);
    if ((mask & ParagraphInfoRequest::kLanguages) != 0) request_.languages.push_back(language_);
    ++raw_;
    ++textCounter_;
  }

  ParagraphInfoRequest& request_;
  std::int32_t length_;
  std::int32_t raw_ = 0;
  std::int32_t textCounter_ = 0;
  std::uint16_t language_ = 0;
  bool seenText_ = false;
  bool started_ = false;
};

}  // namespace

// The arrays are emptied first, so a request can be used again. The return value is the stored
// length; the number of units written is in textCount, and the two can differ.
std::int32_t CPara::GetParagraphInfo(ParagraphInfoRequest& request) const {
  request.text.clear();
  request.textCount = 0;
  request.rawPositions.clear();
  request.fields.clear();
  request.languages.clear();
  request.languageChanges.clear();
  request.graphics.clear();
  request.stacks.clear();
  if ((request.mask & ParagraphInfoRequest::kTextBreaks) != 0) {
    PARA_BREAK_LOG("ParagraphInfo Text Break info not implemented.\n");
  }

  InfoWriter writer(request, m_nLength);
  std::vector<CRun*> lineRuns;
  for (const auto& run : m_runs) {
    if (run->GetObjectType() != MFCObjectType::InterlinearRun) {
      writer.Visit(*run);
      continue;
    }
    // A stack reads as the word on its first line.
    if ((request.mask & ParagraphInfoRequest::kStacks) != 0) writer.Stack(run->GetPositionCount());
    static_cast<const CInterlinearRun&>(*run).GetLineRuns(0, lineRuns);
    for (const CRun* part : lineRuns) writer.Visit(*part);
  }
  writer.Finish();
  return m_nLength;
}

// Does nothing when a record exists. Otherwise the word pass runs for each language stretch, the
// line pass over the whole text, and the stacks come last because they override the line pass.
// Each substitution in the working copy swaps one unit for one unit, so offsets in it remain
// positions.
void CPara::ParseLoadAt() {
  if (m_pBreakInfo != nullptr) return;
  ParagraphInfoRequest info;
  info.mask = ParagraphInfoRequest::kText | ParagraphInfoRequest::kLanguageChanges | ParagraphInfoRequest::kGraphics |
              ParagraphInfoRequest::kStacks;
  GetParagraphInfo(info);
  // The record covers what the runs gave, which a damaged record's stored
  // length may understate.
  const std::int32_t n = info.textCount;
  const auto size = static_cast<std::size_t>(n);
  auto record = std::make_unique<ParaBreakRecord>(static_cast<std::uint32_t>(n));
  std::u16string work = info.text;

  // A zero width space between word characters joins them for the word pass.
  std::vector<std::size_t> joined;
  // The first and last units are left out, as the test needs a neighbour on both sides. The byte
  // order mark is a format character that the word rules pass over, so "ab", a zero width space
  // and "cd" make one word from 0 to 5.
  for (std::size_t i = 1; i + 1 < size; ++i) {
    if (work[i] == kZeroWidthSpace && IsWordClass(ClassBefore(info.text, i)) && IsWordClass(ClassAt(info.text, i + 1, size))) {
      work[i] = kByteOrderMark;
      joined.push_back(i);
    }
  }

  for (std::size_t k = 0; k < info.languageChanges.size(); ++k) {
    const std::int32_t from = std::clamp(info.languageChanges[k].position, 0, n);
    // A stretch reaches to the next change, or to the end of the text for the last one. The
    // clamping keeps both ends inside the text and in order.
    const std::int32_t to = k + 1 < info.languageChanges.size() ? std::clamp(info.languageChanges[k + 1].position, from, n) : n;
    if (from >= to) continue;
    const char* tag = GetLanguageTagById(info.languageChanges[k].language);
    const std::u16string tag16 = tag != nullptr ? std::u16string(tag, tag + std::char_traits<char>::length(tag)) : u"";
    const char16_t* begin = work.data() + from;
    const char16_t* end = work.data() + to;
    CWordBreakIterator words(begin, end, tag != nullptr ? tag16.c_str() : nullptr);
    for (const char16_t* s = begin; s < end;) {
      const char16_t* t = words.Following(s);
      // A step that does not advance or leaves the stretch would loop forever or mark foreign
      // positions. The rest of the stretch then stays without word bits.
      if (t <= s || t > end) {
        PARA_BREAK_LOG("No Word break found! (" << (tag != nullptr ? tag : "") << "): " << LogText(info.text, n) << "\n");
        break;
      }
      const auto first = static_cast<std::size_t>(s - work.data());
      // The first character decides for the whole segment, so segments of spaces or punctuation
      // leave their bits clear. The two listed characters open a word only when the segment has at
      // least two units.
      const bool word = IsWordClass(ClassAt(work, first, static_cast<std::size_t>(to))) ||
                        (t - s >= 2 && (*s == 0x02D2 || *s == 0x02D3));
      if (word) {
        const auto start = static_cast<std::int32_t>(first);
        // For "the cat" the starts are 0 and 4, and the in-word bits are 0 to 2 and 4 to 6. The
        // separate start set is what parts two words that touch.
        SetBit(*record, kWordStartSet, start, true);
        for (std::int32_t i = start; i < static_cast<std::int32_t>(t - work.data()); ++i) SetBit(*record, kInWordSet, i, true);
      }
      s = t;
    }
  }

  // Put back before the line pass, because a line may break at a zero width space but not at the
  // mark that stood in for it.
  for (std::size_t i : joined) work[i] = kZeroWidthSpace;
  // A picture is a one-position word.
  for (std::int32_t position : info.graphics) {
    SetBit(*record, kInWordSet, position, true);
    SetBit(*record, kWordStartSet, position, true);
  }

  // The line pass: a joined space before a number breaks as a space, and a
  // dash between numbers as a hyphen-minus.
  for (std::size_t i = 0; i < size; ++i) {
    // The marks met here are the text's own, the joined ones having been put back. The test
    // accepts a letter after the mark as well as a number.
    if (work[i] == u' ' && i + 2 < size && work[i + 1] == kByteOrderMark && IsWordClass(ClassAt(work, i + 2, size)) &&
        (i == 0 || work[i - 1] != kByteOrderMark)) {
      work[i + 1] = u' ';
      i += 2;
      continue;
    }
    // Both neighbours must be numbers, so a dash between words keeps its own breaking rules.
    if ((work[i] == kEnDash || work[i] == kEmDash) && i > 0 && i + 1 < size && ClassBefore(work, i) == kMajorNumber &&
        ClassAt(work, i + 1, size) == kMajorNumber) {
      work[i] = u'-';
    }
  }
  if (n > 0) {
    // A set bit means a line may begin at that position. The first position has one whatever the
    // iterator finds.
    SetBit(*record, kLineBreakSet, 0, true);
    const char16_t* begin = work.data();
    const char16_t* end = begin + n;
    CWordBreakIterator lines(begin, end, nullptr);
    for (const char16_t* s = begin; s < end;) {
      const char16_t* t = lines.FollowingLineBreak(s);
      if (t <= s || t > end) {
        PARA_BREAK_LOG("No Line break found! " << LogText(info.text, n) << "\n");
        break;
      }
      // A break at the very end has no position to mark. For "ab cd" and the unit of the
      // paragraph's end, the set becomes 0 and 3, and the mark on the last position below adds 5.
      if (t < end) SetBit(*record, kLineBreakSet, static_cast<std::int32_t>(t - begin), true);
      s = t;
    }
    SetBit(*record, kLineBreakSet, n - 1, true);
  }

  // A line never breaks inside an interlinear stack.
  for (std::size_t k = 0; k < info.stacks.size(); ++k) {
    const std::int32_t p = info.stacks[k].position;
    if (p < 0 || p >= n) continue;
    // A line may begin at the stack in all but one case: when the position before it is itself a
    // break, and an earlier stack exists that does not begin there. Then the bit stays as the line
    // pass left it.
    if (p == 0 || !Bit(*record, kLineBreakSet, p - 1) || k == 0 || info.stacks[k - 1].position == p - 1) {
      SetBit(*record, kLineBreakSet, p, true);
    }
    // The stack is cut off at the end of the text. One at 4 with 3 positions keeps its bit at 4
    // and loses those at 5 and 6.
    const std::int32_t last = std::min(n, p + std::max(info.stacks[k].count, 0));
    for (std::int32_t i = p + 1; i < last; ++i) SetBit(*record, kLineBreakSet, i, false);
  }
  m_pBreakInfo = std::move(record);
}

// Gives the word as a range with an exclusive end, or -1 for both when the position is in no word.
// In "the cat", position 5 walks back to the start bit at 4 and on to the first clear bit at 7. A
// negative position counts as 0.
void CPara::FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  start = end = -1;
  ParseLoadAt();
  const ParaBreakRecord& record = *m_pBreakInfo;
  const std::int32_t p = std::max(position, 0);
  if (!Bit(record, kInWordSet, p)) return;
  std::int32_t s = p;
  while (s > 0 && !Bit(record, kWordStartSet, s) && Bit(record, kInWordSet, s - 1)) --s;
  std::int32_t e = p + 1;
  while (Bit(record, kInWordSet, e) && !Bit(record, kWordStartSet, e)) ++e;
  start = s;
  end = e;
}

// The return value is just the select argument handed back; whether a word was found shows only in
// start and end.
bool CPara::GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) {
  FindWordAt(position, start, end);
  return select;
}

// Finds the first word that starts after the position, passing over the rest of a word it stands
// in. In "the cat", position 0 gives 4 to 7 and -1 gives 0 to 3. With no such word both ends are
// -1 and the text is empty.
void CPara::GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) {
  start = end = -1;
  if (text != nullptr) text->Empty();
  ParseLoadAt();
  const ParaBreakRecord& record = *m_pBreakInfo;
  const auto length = static_cast<std::int32_t>(record.unitCount);
  std::int32_t i = std::max(position, -1) + 1;
  while (i < length && Bit(record, kInWordSet, i) && !Bit(record, kWordStartSet, i)) ++i;
  while (i < length && !Bit(record, kWordStartSet, i)) ++i;
  if (i >= length) return;
  std::int32_t e = i + 1;
  while (Bit(record, kInWordSet, e) && !Bit(record, kWordStartSet, e)) ++e;
  start = i;
  end = e;
  if (text == nullptr) return;

  // The covered characters of the text runs, a stack's first line in its place.
  std::int32_t at = 0;
  std::vector<CRun*> parts;
  // The counter at must advance for runs without text too, or later runs would be read at the
  // wrong place. For a word from 4 to 7 and a text run beginning at 3, the characters 1 to 3 are
  // taken.
  auto take = [&](const CRun& run) {
    const std::int32_t count = run.GetPositionCount();
    if (run.GetObjectType() == MFCObjectType::CharRun && at < end && at + count > start) {
      const auto& charRun = static_cast<const CCharRun&>(run);
      // The line break's position has no stored character, so the characters are read one place
      // back.
      const std::int32_t lead = (run.GetFlags() & CRun::kLineBreak) != 0 && count > 0 ? 1 : 0;
      const CLString& chars = charRun.GetText();
      for (std::int32_t k = std::max(start - at, lead); k < std::min(end - at, count); ++k) {
        if (k - lead < chars.GetLength()) {
          text->SetLanguage(chars.GetLangId());
          *text += chars.GetAt(k - lead);
        }
      }
    }
    at += count;
  };
  for (const auto& run : m_runs) {
    if (run->GetObjectType() != MFCObjectType::InterlinearRun) {
      take(*run);
      continue;
    }
    // The same first line that GetParagraphInfo read, so the positions counted here match those of
    // the bits.
    static_cast<const CInterlinearRun&>(*run).GetLineRuns(0, parts);
    for (const CRun* part : parts) take(*part);
  }
  if (!text->IsEmpty()) text->FoldFinalForms();
}

// From inside a word it first goes back to that word's start, so the current word is not the
// answer. In "the cat", position 5 goes to 4, passes the space and gives 0 to 3. A negative
// position, or one past the end, starts from the last position.
void CPara::GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  start = end = -1;
  ParseLoadAt();
  const ParaBreakRecord& record = *m_pBreakInfo;
  std::int32_t p = position;
  if (p < 0 || p >= m_nLength) p = m_nLength - 1;
  // The record may hold fewer units than the stored length says, so the position is checked
  // against both.
  if (p < 0 || p >= static_cast<std::int32_t>(record.unitCount)) return;
  std::int32_t q = p;
  if (Bit(record, kInWordSet, q)) {
    while (q > 0 && !Bit(record, kWordStartSet, q) && Bit(record, kInWordSet, q - 1)) --q;
  }
  std::int32_t x = q - 1;
  while (x >= 0 && !Bit(record, kInWordSet, x)) --x;
  if (x < 0) return;
  std::int32_t s = x;
  while (s > 0 && !Bit(record, kWordStartSet, s)) --s;
  if (!Bit(record, kWordStartSet, s)) s = 0;
  start = s;
  end = x + 1;
}

void CPara::GetStartOfNextWord(std::int32_t position, std::int32_t& start) {
  std::int32_t end = -1;
  GetNextWord(position, start, end, nullptr);
}

void CPara::GetStartOfPrevWord(std::int32_t position, std::int32_t& start) {
  std::int32_t end = -1;
  GetPrevWord(position, start, end);
}

// Gives the stretch between two line breaks around the position: with breaks at 0, 3 and 5,
// position 4 gives 3 to 5. When the position lies outside the record, start and end are left
// untouched, so the caller must set them beforehand.
void CPara::ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  ParseLoadAt();
  const ParaBreakRecord& record = *m_pBreakInfo;
  const auto length = static_cast<std::int32_t>(record.unitCount);
  std::int32_t p = std::max(position, 0);
  if (p > m_nLength) p = m_nLength - 1;
  if (p < 0 || p >= length) return;
  std::int32_t s = p;
  while (s >= 1 && !Bit(record, kLineBreakSet, s)) --s;
  std::int32_t e = p + 1;
  while (e < length && !Bit(record, kLineBreakSet, e)) ++e;
  start = s;
  end = e;
}

// Looks for a break after the position. A negative position starts at 0 instead, which is how a
// caller stepping in from another paragraph gets this one's beginning.
std::int32_t CPara::GetStartOfNextWordSimple(std::int32_t position) {
  if (position >= m_nLength) return -1;
  ParseLoadAt();
  const ParaBreakRecord& record = *m_pBreakInfo;
  const std::int32_t limit = std::min(m_nLength, static_cast<std::int32_t>(record.unitCount));
  for (std::int32_t i = position < 0 ? 0 : position + 1; i < limit; ++i) {
    if (Bit(record, kLineBreakSet, i)) return i;
  }
  return -1;
}

std::int32_t CPara::GetStartOfPrevWordSimple(std::int32_t position) {
  std::int32_t p = position;
  if (p < 0 || p >= m_nLength) p = m_nLength - 1;
  if (p <= 0) return -1;
  ParseLoadAt();
  const ParaBreakRecord& record = *m_pBreakInfo;
  for (std::int32_t i = p - 1; i >= 1; --i) {
    if (Bit(record, kLineBreakSet, i)) return i;
  }
  // The paragraph's start is the answer when no break lies between. With breaks at 0, 3 and 5 in 6
  // positions, -1 gives 3, 3 gives 0, and 0 gives -1, since nothing comes before it.
  return 0;
}
