// Helpers shared by the morphology tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "morph/agree/morph_trace.h"
#include "morph/core/parsed_morph.h"

namespace morph_test {

inline std::string Utf8(std::u16string_view text) { return MorphUtil::TraceText(text); }

// Parses a code that the test expects to be usable.
template <class Morph>
std::unique_ptr<Morph> Parsed(std::u16string_view text) {
  auto code = std::make_unique<Morph>();
  EXPECT_TRUE(code->Parse(MorphUtil::MakeText(text))) << Utf8(text);
  return code;
}

inline std::string Normalized(const MorphUtil::CParsedMorph& code) {
  return Utf8(code.GetNormalizedText().view());
}

// A code given as text, whether it parses, and when it does, its normalized
// text and part of speech.
struct ValidationCase {
  std::u16string_view text;
  bool ok;
  const char* normalized;
  uint32_t partOfSpeech;
};

template <class Morph>
void CheckValidation(const ValidationCase& c) {
  SCOPED_TRACE(Utf8(c.text));
  Morph code;
  ASSERT_EQ(code.Parse(MorphUtil::MakeText(c.text)), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(Normalized(code), c.normalized);
  EXPECT_EQ(code.GetPartOfSpeech(), c.partOfSpeech);
}

}  // namespace morph_test
