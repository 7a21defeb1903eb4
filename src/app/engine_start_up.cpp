#include "app/engine_start_up.h"

#include <system_error>

#include "app/internal_error.h"
#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "layout/format/special_fonts.h"
#include "layout/references/data_type_name_maps.h"
#include "platform/folders.h"
#include "refs/scr/scr_schemes.h"
#include "refs/system/bible_reference_data.h"
#include "text/langtable/language_list.h"

namespace app {
namespace {

constexpr const char* kFacility = "Startup";

[[noreturn]] void stop(const std::string& logLine, const std::string& reason) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kFacility, logLine);
  throw InternalError(reason);
}

// The language table is read from the engine's system folder once per
// process; the folder must hold it.
bool loadLanguages(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(folder / "LANGUAGE.DAT", error)) return false;
  try {
    return LoadLanguageList();
  } catch (const std::exception&) {
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, kFacility, std::string("LANGUAGE.DAT: ") + util::DescribeCurrentException());
    return false;
  }
}

}  // namespace

void VInitialize::initializeHVRResourceDisplayEngine(const std::filesystem::path& folder) {
  if (LogLevelEnabled(kLogNotice)) VLogMessage(kLogNotice, kFacility, "Initializing HVR resource display engine");
  const std::string name = folder.string();
  if (!refs::LoadBibleReferenceData(folder)) {
    stop("Unable to read .VMP, .BNM and .RCM files from folder: " + name,
         "Unable to read .VMP, .BNM and .RCM files from " + name + " folder.");
  }
  if (refs::LoadScriptureSchemes(folder) <= 0) {
    stop("Unable to read .VSR files from folder: " + name, "Unable to read .VSR files files from " + name + " folder.");
  }
  if (!loadLanguages(folder)) {
    stop("Unable to read LANGUAGE.DAT from folder: " + name,
         "Unable to read LANGUAGE.DAT from files from " + name + " folder.");
  }
  HvrUtil::InitDataTypeNameMaps();
  LoadSpecialFonts();
}

void VInitialize::initializeHVRResourceDisplayEngine() {
  initializeHVRResourceDisplayEngine(platform::Folders::engineSystemData());
}

}  // namespace app
