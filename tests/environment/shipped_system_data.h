// The process-wide system data every test program starts from. Before any
// test runs, a GoogleTest environment loads the shipped Bible reference data
// and scripture schemes from the source tree's data folder and sets the
// script time limit, so that no test passes only after another one loaded
// them. A fixture that needs other data loads its own and puts the shipped
// data back when it is done (RestoreShippedSystemData).
#pragma once

#include <filesystem>

namespace vestamar::test {

// The shipped system data folder (holding "QWSystem").
std::filesystem::path ShippedSystemData();

// Loads the shipped reference data and schemes again; true when both loaded.
bool RestoreShippedSystemData();

}  // namespace vestamar::test
