// The process-wide Bible data tables and their start-up loader. The tables are
// filled once, before any window or search runs, and only read afterwards, from
// any thread, without locks.
#pragma once

#include <filesystem>

namespace refs {

class CRefMaps;
class CRefConvertMaps;

CRefMaps& TheRefMaps();
CRefConvertMaps& TheRefConvertMaps();

// Loads the reference maps, then the reference conversion maps, from the
// folder (by default the "QWSystem" folder of the system data). Succeeds when
// at least one reference map was loaded; conversion files never cause failure.
bool LoadBibleReferenceData(const std::filesystem::path& folder);
bool LoadBibleReferenceData();

}  // namespace refs
