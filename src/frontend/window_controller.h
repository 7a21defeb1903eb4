// What every registered window controller of the front end answers: resource
// windows, report windows (with the search results and the home page among
// them) and the shell's own windows. The application delegate keeps them in
// its window registry under a key.
//
// Kinds form a small tree, and look-ups ask one of three questions:
//   isExactly(c, kResource)   the resource window itself, not a substitute page
//   isKindOf(c, kResource)    the resource window or one of its subkinds
//   isSubkindOf(c, kReport)   strictly below the report window base: every
//                             report window (a plain base window answers no)
#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {
class ScriptHostObject;
}
namespace platform::ui {
class MenuTarget;
class Window;
}  // namespace platform::ui

namespace frontend {

// A window's entry in a saved workspace: every value a string.
using WorkspaceProperties = std::map<std::string, std::string>;

enum class WindowKind {
  kOther,            // a window no look-up asks for
  kResource,         // the resource window
  kResourceSwap,     // a resource window showing a substitute page
  kReportBase,       // the report window base itself
  kReport,           // a report window
  kSearchResults,    // the search results report
  kHomePage,         // the home page report
};

// The kind a kind derives from; the kind itself at the top of the tree.
WindowKind parentKind(WindowKind kind);

class WindowController {
 public:
  virtual ~WindowController() = default;

  virtual WindowKind windowKind() const = 0;
  // The registry key, given by the registry when it registers the controller.
  virtual void setWindowKey(const std::string& key) = 0;
  virtual const std::string& windowKey() const = 0;
  // The controller's window; null before it is made.
  virtual platform::ui::Window* window() = 0;
  virtual void showWindow() = 0;
  virtual void makeWindowKeyAndOrderFront() = 0;
  // The controller's place in the menus' responder chain (its window's
  // first responder, then itself) while its window is in front; null when
  // it takes no menu actions.
  virtual platform::ui::MenuTarget* menuTarget() { return nullptr; }
  // What pages get for this window (Application.Windows, GetWindow): the
  // controller's own script object; null for a window pages cannot reach.
  virtual std::shared_ptr<platform::ScriptHostObject> scriptObject() { return nullptr; }
  // The window's entry in a saved workspace ("Type", "LinkCommand", its
  // frame…), and its restoring after the entry's command reopened it. An
  // empty entry: the window cannot be saved.
  virtual WorkspaceProperties getWorkspaceProperties() const { return {}; }
  virtual void setWorkspaceProperties(const WorkspaceProperties& /*properties*/) {}
};

bool isExactly(const WindowController& controller, WindowKind kind);
bool isKindOf(const WindowController& controller, WindowKind kind);
bool isSubkindOf(const WindowController& controller, WindowKind kind);

}  // namespace frontend
