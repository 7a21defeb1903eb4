// Helpers shared by the preference tests: documents in memory streams and
// short ways to read values back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/com/wide_str.h"
#include "library/preferences/qel_preferences.h"

namespace vestamar::test {

// Saves the document through a memory stream and returns the bytes written.
inline std::string SavedText(Preferences::CQelPreferences& document, bool clearDirty = true) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  EXPECT_NE(stream, nullptr);
  EXPECT_EQ(document.Save(stream, clearDirty), S_OK);
  std::string text(buffer != nullptr ? buffer : "", size);
  std::free(buffer);
  return text;
}

// A stream that reads `bytes`; Load closes it.
inline std::FILE* StreamOf(const std::string& bytes) {
  std::FILE* stream = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  return stream;
}

// The value's text, or "<absent>" when GetValue answers 1.
inline std::u16string ValueOf(IQelPreferences& document, const char16_t* keyPath,
                              const char16_t* name) {
  WideStrArrayHolder text;
  const HRESULT hr = document.GetValue(keyPath, name, text.receive());
  if (hr == S_FALSE) return u"<absent>";
  EXPECT_EQ(hr, S_OK);
  return std::u16string(text.view());
}

}  // namespace vestamar::test
