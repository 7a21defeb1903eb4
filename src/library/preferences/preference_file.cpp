/*
 * Saves a document in two stages: its stored form is first built completely in memory, and only
 * then is the folder made and the file replaced, so a document that cannot be stored leaves the
 * disk untouched.
 */
#include "library/preferences/preference_file.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/fs/file_system.h"
#include "core/interfaces/library.h"
#include "platform/atomic_save.h"

namespace Preferences {
namespace {

// The document's stored form, produced by its own Save into memory.
bool SaveToMemory(IPersistStreamInit& document, bool clearDirty, std::string& bytes) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return false;
  const HRESULT hr = document.Save(stream, clearDirty);  // closes the stream
  // Takes ownership before the result is checked, so that the buffer is freed on failure too.
  std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
  if (hr < 0) return false;
  bytes.assign(buffer != nullptr ? buffer : "", size);
  return true;
}

}  // namespace

bool SavePreferenceFile(IPersistStreamInit& document, const std::string& path, bool clearDirty) {
  std::string bytes;
  if (!SaveToMemory(document, clearDirty, bytes)) return false;
  const std::string::size_type slash = path.rfind('/');
  // A bare file name, or a file directly under "/", has no folder to make.
  if (slash != std::string::npos && slash > 0) EnsureDirectoryExists(path.substr(0, slash).c_str());
  platform::saveFileAtomically(path, bytes);
  return true;
}

}  // namespace Preferences
