// A formatted-text sink that keeps what paragraphs and runs write, in order,
// as UTF-8: 8-bit text as given, 16-bit text converted, paragraph ends as
// given, marks as qelrt:mark elements; the Bible marks name the current
// reference in the default map. For the copy goldens and the copy benchmark.
// Header-only: the benchmarks include it too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/unicode/utf8.h"
#include "layout/base/copy_sink.h"
#include "layout/title/parsed_references.h"
#include "refs/ref/ext_ref.h"

namespace layout_testing {

class TextCopySink : public ICopySink {
 public:
  TextCopySink(std::uint32_t flags, ITitle* title) : flags_(flags), title_(title) {}

  std::uint32_t GetFlags() const override { return flags_; }
  ITitle* GetTitle() const override { return title_; }
  std::vector<HvrUtil::ParsedReference> ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                          std::u16string_view options = {}) override {
    return HvrUtil::ReadRunReferences(GetTitle(), run, kind, options);
  }
  void WriteBytes(const char* text, std::int32_t length) override { out.append(bytes(text, length)); }
  void WriteText(const char16_t* text, std::int32_t length) override { out.append(utf8(text, length)); }
  void WriteParagraphBreak(const char16_t* text, std::int32_t length) override { out.append(utf8(text, length)); }
  void WriteParagraphBreak(const char* text, std::int32_t length) override { out.append(bytes(text, length)); }
  void WriteMark(const char* name, const char* ref) override {
    out.append("<qelrt:mark name=\"").append(name).append("\" ref=\"").append(ref).append("\"/>");
  }
  void SetCurrentReference(const refs::CExtRef& reference) override { current_ = reference; }
  void WriteBibleMarks() override {
    std::string ref;
    if (current_.FormatDataTypeReference(ref)) WriteMark("bible", ref.c_str());
  }
  bool TakeNewReference() override {
    if (current_.GetNumber() == written_.GetNumber()) return false;
    written_ = current_;
    return true;
  }

  std::string out;

 private:
  static std::string bytes(const char* text, std::int32_t length) {
    if (text == nullptr) return {};
    return length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  }
  static std::string utf8(const char16_t* text, std::int32_t length) {
    if (text == nullptr) return {};
    const std::u16string_view view = length < 0 ? std::u16string_view(text) : std::u16string_view(text, length);
    return UnicodeRangeToUTF8(view);
  }

  std::uint32_t flags_;
  ITitle* title_;
  refs::CExtRef current_;
  refs::CExtRef written_;
};

}  // namespace layout_testing
