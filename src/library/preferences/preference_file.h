// Writing a preference document to its file: the document's own stored form,
// written beside the target and renamed over it, so that a failed save
// leaves the old file whole.
#pragma once

#include <string>

class IPersistStreamInit;

namespace Preferences {

// Makes the file's folder when missing, then writes the document (clearing
// its changed flag only when `clearDirty`). False when the document could
// not produce its stored form; throws platform::Error when the file could
// not be written.
bool SavePreferenceFile(IPersistStreamInit& document, const std::string& path, bool clearDirty);

}  // namespace Preferences
