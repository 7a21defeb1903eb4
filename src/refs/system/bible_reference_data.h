// The process-wide Bible data tables and their start-up loader. The tables are
// filled at start-up, before any window or search runs, and only read
// afterwards, from any thread, without locks.
//
// Lifetime: every table and every map in it (reference maps, book-name maps,
// conversion maps) stays valid until the process ends, whatever is loaded
// later, so callers keep plain pointers to maps. A load never frees what an
// earlier load read: loading files that were loaded before (the same names in
// the same order, with the same bytes) makes the tables read from them current
// again without reading them anew; loading other files makes new tables
// current and keeps the earlier ones for those who still hold their maps.
// Memory thus follows the distinct sets of files loaded (one in the program,
// which loads once at start-up; tests load a few folders of their own).
// A load may run while other threads read: a reader keeps the maps it found,
// and lookups after the load answer from the new tables.
#pragma once

#include <filesystem>

namespace refs {

class CRefMaps;
class CRefConvertMaps;
class CBibleNameMaps;

// The current tables (empty before the first load). A table held across a
// load stays valid but goes on answering from the files it was read from.
const CRefMaps& TheRefMaps();
const CRefConvertMaps& TheRefConvertMaps();
const CBibleNameMaps& TheBibleNameMaps();

// Loads the reference maps, the book-name maps, then the reference conversion
// maps, from the folder (by default the "QWSystem" folder of the system data),
// and makes them current. Succeeds when at least one reference map and a
// book-name map named "Default" were loaded; conversion files never cause
// failure.
bool LoadBibleReferenceData(const std::filesystem::path& folder);
bool LoadBibleReferenceData();

}  // namespace refs
