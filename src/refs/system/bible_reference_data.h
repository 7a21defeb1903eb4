// The process-wide Bible data tables and their start-up loader. The tables are
// filled once, before any window or search runs, and only read afterwards, from
// any thread, without locks.
#pragma once

#include <filesystem>

namespace refs {

class CRefMaps;
class CRefConvertMaps;
class CBibleNameMaps;

CRefMaps& TheRefMaps();
CRefConvertMaps& TheRefConvertMaps();
CBibleNameMaps& TheBibleNameMaps();

// Loads the reference maps, the book-name maps, then the reference conversion
// maps, from the folder (by default the "QWSystem" folder of the system data).
// Succeeds when at least one reference map and a book-name map named
// "Default" were loaded; conversion files never cause failure.
bool LoadBibleReferenceData(const std::filesystem::path& folder);
bool LoadBibleReferenceData();

}  // namespace refs
