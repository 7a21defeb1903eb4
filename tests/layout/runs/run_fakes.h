// Fakes of the title and of the formatted-text sink, for the run tests and
// the article record fuzz program. Header-only, over the engine alone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "indexes/book/bk_index.h"
#include "layout/base/copy_sink.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/base/title_interface.h"
#include "layout/title/parsed_references.h"
#include "refs/ref/ext_ref.h"

namespace layout_testing {

// A title over a book index the test owns (none by default: no scripture
// scheme is the title's). Its data-type styles keep every format.
class FakeTitle : public ITitle {
 public:
  // The index is borrowed: the title hands back the raw pointer and does not delete it, so the
  // test must keep the index alive as long as the title uses it.
  indexes::CBkIndex* GetBkIndex() override { return book; }
  std::int32_t GetFirstArticle() override { return 0; }
  std::int32_t GetLastArticle() override { return 0; }
  std::string_view GetResourceName() override { return resourceName; }
  std::string_view GetRefMapName() override { return refMapName; }
  std::uint32_t GetOptions() override { return options; }
  // The map is keyed by std::string, so the view is copied into one for the search. A name that
  // was not put into `fieldBits` gives 0, meaning no bit at all.
  std::uint32_t GetFieldBit(std::string_view name) override {
    const auto found = fieldBits.find(std::string(name));
    return found != fieldBits.end() ? found->second : 0;
  }
  unsigned GetTextOptions() override { return textOptions; }
  // Hands back the format it was given and counts the call, so a test can tell from `styledRuns`
  // how often a style was asked for.
  CFormat* ApplyDataTypeStyle(CFormat* format, const CRun&) override {
    ++styledRuns;
    return format;
  }
  std::string_view GetDefaultFontName() override { return defaultFontName; }
  CFormatList* GetFormatList() override { return formatList; }
  // Even "default" gives null until a test sets `defaultFormat`.
  CFormat* GetNamedFormat(std::string_view name) override { return name == "default" ? defaultFormat : nullptr; }
  // Built at the first call that passes `create`; before that the answer is null. Later calls
  // return the same object, which the title owns and which keeps a pointer back to this title.
  CInterlinearData* GetInterlinearData(bool create) override {
    if (interlinear == nullptr && create) interlinear = std::make_unique<CInterlinearData>(this);
    return interlinear.get();
  }
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. With markers "ab", index 1 gives 'b', while 2 and -1 give 0.
  char GetMarkerCharacter(int index) override {
    return index >= 0 && static_cast<std::size_t>(index) < markers.size() ? markers[static_cast<std::size_t>(index)] : 0;
  }
  void AddArticleAnchors(std::uint32_t article, std::uint32_t firstAnchor,
                         std::shared_ptr<const ArticleAnchors> anchorList) override {
    anchors.Add(article, firstAnchor, std::move(anchorList));
  }
  void ReleaseArticle(std::uint32_t article) override { anchors.Release(article); }

  indexes::CBkIndex* book = nullptr;
  std::string resourceName = "FAKEBOOK";
  std::string refMapName;
  std::uint32_t options = 0;
  std::map<std::string, std::uint32_t> fieldBits;
  unsigned textOptions = 7;
  int styledRuns = 0;
  std::string defaultFontName;
  CFormatList* formatList = nullptr;
  CFormat* defaultFormat = nullptr;
  std::unique_ptr<CInterlinearData> interlinear;
  std::string markers;
  CArticleAnchorTable anchors;
};

// Writes every call into one transcript: B(8-bit) T(16-bit) P(8-bit
// paragraph end) Q(16-bit paragraph end) M(name|ref) R(reference number)
// and W for the Bible marks. 16-bit units above 0xFF are written as '?'
// (`units` keeps the 16-bit text whole). Field masks pushed are kept in
// `fieldsPushed`; RTF faces and colours are found in `faces` and `colors`.
class RecordingSink : public ICopySink {
 public:
  // The title is not owned and may be null; a run that asks the sink for its title must then cope
  // with null.
  explicit RecordingSink(std::uint32_t outputFlags, ITitle* sinkTitle = nullptr)
      : flags(outputFlags), title(sinkTitle) {}

  std::uint32_t GetFlags() const override { return flags; }
  ITitle* GetTitle() const override { return title; }
  std::vector<HvrUtil::ParsedReference> ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                          std::u16string_view options = {}) override {
    return HvrUtil::ReadRunReferences(GetTitle(), run, kind, options);
  }
  // In all the text calls a negative length means that the text ends at its first zero unit.
  void WriteBytes(const char* text, std::int32_t length) override { add('B', narrow(text, length)); }
  void WriteText(const char16_t* text, std::int32_t length) override {
    add('T', narrow(text, length));
    // Follows the same length rule as `narrow`, but keeps each unit unchanged. Successive calls
    // are joined without a separator, so `units` alone does not show where one call ended.
    for (std::int32_t i = 0; text != nullptr && (length < 0 ? text[i] != 0 : i < length); ++i) units.push_back(text[i]);
  }
  void WriteParagraphBreak(const char16_t* text, std::int32_t length) override { add('Q', narrow(text, length)); }
  void WriteParagraphBreak(const char* text, std::int32_t length) override { add('P', narrow(text, length)); }
  // Both pointers must be non-null, because they are turned into strings here without a check.
  void WriteMark(const char* name, const char* ref) override { add('M', std::string(name) + "|" + ref); }
  // The transcript shows the number alone; a test that needs the rest of the reference reads
  // `current`.
  void SetCurrentReference(const refs::CExtRef& reference) override {
    current = reference;
    add('R', std::to_string(reference.GetNumber()));
  }
  void WriteBibleMarks() override { add('W', ""); }
  // Pushing and popping leave nothing in the transcript. `fieldDepth` is back at 0 when the calls
  // balance, while `fieldsPushed` keeps each mask even after its pop.
  void PushField(std::uint32_t fields) override {
    fieldsPushed.push_back(fields);
    ++fieldDepth;
  }
  void PopField() override { --fieldDepth; }
  // Adds an unknown face at the end, so an index once given stays valid: the first face gets 0, a
  // second one gets 1, and asking for the first again gives 0.
  int FindFont(std::string_view face) override {
    for (std::size_t i = 0; i < faces.size(); ++i) {
      if (faces[i] == face) return static_cast<int>(i);
    }
    faces.emplace_back(face);
    return static_cast<int>(faces.size() - 1);
  }
  // Cells are written with a capital letter for the start and a small one for the end: C(width)
  // and c() for the cell, L() and l() for a line in it.
  void BeginCell(std::int32_t width) override { add('C', std::to_string(width)); }
  void BeginCellLine() override { add('L', ""); }
  void EndCellLine() override { add('l', ""); }
  void EndCell() override { add('c', ""); }
  // Unlike `FindFont` this adds nothing: a colour the test has not put into `colors` beforehand
  // gives -1.
  int FindColor(std::uint32_t color) override {
    for (std::size_t i = 0; i < colors.size(); ++i) {
      if (colors[i] == color) return static_cast<int>(i);
    }
    return -1;
  }

  std::uint32_t flags;
  ITitle* title;
  std::string transcript;
  std::u16string units;
  refs::CExtRef current;
  std::vector<std::uint32_t> fieldsPushed;
  int fieldDepth = 0;
  std::vector<std::string> faces;
  std::vector<std::uint32_t> colors;

 private:
  // A null text gives an empty string whatever the length. With a length of zero or more, zero
  // units inside the text are copied too.
  template <typename Char>
  static std::string narrow(const Char* text, std::int32_t length) {
    std::string out;
    if (text == nullptr) return out;
    for (std::int32_t i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
      // Going through the unsigned type of the same size keeps a negative 8-bit char in range:
      // 0xE9 stays 0xE9 instead of being sign-extended to 0xFFFFFFE9 and written as '?'.
      const auto unit = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
      out.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
    }
    return out;
  }
  void add(char kind, const std::string& text) { transcript += std::string(1, kind) + "(" + text + ")"; }
};

}  // namespace layout_testing
