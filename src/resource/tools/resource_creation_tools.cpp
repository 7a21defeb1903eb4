/*
 * Registers the resource creation classes by ProgID and defines Stop, the one operation here that
 * runs code instead of giving a fixed answer.
 */
#include "resource/tools/resource_creation_tools.h"

#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/log/loglib.h"

namespace KardoRes {
namespace {

const ClassRegistration<CQelKardoResourceCompiler> kRegisterCompiler(CLSID_KardoRes_QelKardoResourceCompiler);
const ClassRegistration<CQelKardoResourceCreator> kRegisterCreator(CLSID_KardoRes_QelKardoResourceCreator);
const ClassRegistration<CQelKardoResourceIndexer> kRegisterIndexer(CLSID_KardoRes_QelKardoResourceIndexer);
const ClassRegistration<CQelKardoResourceCreationManager> kRegisterCreationManager(
    CLSID_KardoRes_QelKardoResourceCreationManager);
const ClassRegistration<CQelKardoResourceCreationEventsBridge> kRegisterCreationEventsBridge(
    CLSID_KardoRes_QelKardoResourceCreationEventsBridge);

}  // namespace

// Reached through slot 6, operation 4, which kToolFixedResults does not list for the compiler.
// MethodFrame turns a thrown exception into the result, and the early return below gives S_OK.
HRESULT CQelKardoResourceCompiler::Stop() {
  return MethodFrame([&] {
    loglib::Logger& logger = loglib::Logger::instance();
    if (!logger.traceOn()) return;
    loglib::Entry entry(logger, loglib::Entry::kTrace, __FILE__, __LINE__, "Stop");
    entry.writeHeader(nullptr);
    if (entry.enabled()) entry.stream() << "ResourceCompiler Stopping compile " << static_cast<const void*>(this) << ".\n";
  });
}

}  // namespace KardoRes
