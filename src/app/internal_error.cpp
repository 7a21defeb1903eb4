#include "app/internal_error.h"

#include <new>
#include <stdexcept>

namespace app {

ErrorReport describeError(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const InternalError& e) {
    return {"InternalInconsistency", e.description()};
  } catch (const util::RuntimeError& e) {
    return {"RuntimeError", e.description()};
  } catch (const std::bad_alloc&) {
    return {"OutOfMemory", "Out of memory."};
  } catch (const std::exception& e) {
    return {"Exception", e.what()};
  } catch (...) {
    return {"UnknownException", "An error of an unknown kind."};
  }
  return {"UnknownException", ""};
}

}  // namespace app
