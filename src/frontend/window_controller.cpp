/*
 * Answers kind questions about a window by climbing from its kind to the parent kind until a kind
 * is its own parent.
 */
#include "frontend/window_controller.h"

namespace frontend {

WindowKind parentKind(WindowKind kind) {
  switch (kind) {
    case WindowKind::kResourceSwap:
      return WindowKind::kResource;
    case WindowKind::kReport:
    case WindowKind::kSearchResults:
    case WindowKind::kHomePage:
      return WindowKind::kReportBase;
    case WindowKind::kOther:
    case WindowKind::kResource:
    case WindowKind::kReportBase:
      break;
  }
  return kind;
}

bool isExactly(const WindowController& controller, WindowKind kind) { return controller.windowKind() == kind; }

bool isSubkindOf(const WindowController& controller, WindowKind kind) {
  // The starting kind is not compared, only those above it: kHomePage finds kReportBase on the
  // first pass, while kReportBase, its own parent, stops at once.
  for (WindowKind k = controller.windowKind(), up = parentKind(k); up != k; k = up, up = parentKind(k))
    if (up == kind) return true;
  return false;
}

bool isKindOf(const WindowController& controller, WindowKind kind) {
  return isExactly(controller, kind) || isSubkindOf(controller, kind);
}

}  // namespace frontend
