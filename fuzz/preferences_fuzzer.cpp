// Loads arbitrary bytes as a preference file, reads every key and value,
// edits, saves, and loads the saved text again. Every failure must be a
// result code; a crash, or a saved file that no longer loads, is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/com/wide_str.h"
#include "entry_points.h"
#include "library/preferences/qel_preferences.h"

namespace {

constexpr int kMaxDepth = 32;

// Every key is read, however many siblings it has: looking a key up by its
// path costs the same whatever the number of its siblings.
void ReadKey(Preferences::CQelPreferences& document, const std::u16string& path, int depth) {
  std::uint32_t count = 0;
  char16_t** names = nullptr;
  if (document.GetValueNames(path.c_str(), &count, &names) == S_OK) {
    for (std::uint32_t i = 0; i < count; ++i) {
      WideStrArrayHolder text;
      document.GetValue(path.c_str(), names[i], text.receive());
      delete[] names[i];
    }
    delete[] names;
  }
  if (depth >= kMaxDepth) return;
  if (document.GetKeyNames(path.c_str(), &count, &names) == S_OK) {
    for (std::uint32_t i = 0; i < count; ++i) {
      // A key without a name, or with "/" in it, cannot be reached by a path.
      const std::u16string_view name(names[i]);
      if (!name.empty() && name.find(u'/') == std::u16string_view::npos)
        ReadKey(document, path + u"/" + names[i], depth + 1);
      delete[] names[i];
    }
    delete[] names;
  }
}

std::string Save(Preferences::CQelPreferences& document, HRESULT* answer) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) std::abort();
  *answer = document.Save(stream, true);
  std::string text(buffer != nullptr ? buffer : "", size);
  std::free(buffer);
  return text;
}

std::FILE* StreamOf(const std::uint8_t* data, std::size_t size) {
  std::FILE* stream = std::tmpfile();
  if (stream == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, stream) != size) std::abort();
  std::rewind(stream);
  return stream;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(preferences)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Preferences::CQelPreferences document;
  const HRESULT loaded = document.Load(StreamOf(data, size));
  ReadKey(document, u"", 0);
  document.SetValue(u"fuzz/key", u"text", u" \u0001\u00E9 ");
  document.CreateKey(u"fuzz/other");
  void* element = nullptr;
  if (document.GetKeyXml(u"", nullptr, IID_IUnknown, &element) == S_OK)
    delete static_cast<XmlDom::XmlElement*>(element);
  document.DeleteKey(u"fuzz/other");

  HRESULT saved = S_OK;
  const std::string text = Save(document, &saved);
  if (loaded >= 0 && saved != S_OK) __builtin_trap();
  if (saved != S_OK) return 0;
  Preferences::CQelPreferences again;
  const HRESULT reloaded =
      again.Load(StreamOf(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // Our own file must load with the root it was saved with.
  if (loaded >= 0 && reloaded != loaded) __builtin_trap();
  WideStrArrayHolder value;
  if (again.GetValue(u"fuzz/key", u"text", value.receive()) != S_OK ||
      value.view() != u" \u0001\u00E9 ")
    __builtin_trap();
  return 0;
}
