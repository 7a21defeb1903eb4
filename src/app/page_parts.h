// The later parts that belong to pages: the application object of pages
// (start-up step 10), made over the program's own neighbours and registered
// as bridge::Application, and the bridge's entry point, registered as
// bridge::Bridge beside it, with the application's Bible tools
// (bridge::BibleTools), the host that lends data type scripts the
// application's utilities and log, the morphology service
// (bridge::MorphUtil, which reads the catalogue at its first question) and
// the search windows that make search agents (searchui::SearchWindows). All
// go at termination, before the log closes.
#pragma once

#include <functional>
#include <memory>

namespace platform {
class EventLoop;
class UserDefaults;
}  // namespace platform
namespace frontend {
template <class Interface>
class Registration;
}
namespace searchui {
class SearchWindows;
class VSearchWindows;
}  // namespace searchui
namespace bridge {
class Application;
class BibleTools;
class DataTypeScriptHost;
class Bridge;
class MorphUtil;
class ProgramBridge;
class VApplication;
class VMorphUtil;
}  // namespace bridge

namespace app {

class ProgramApplicationNeighbours;

class PageParts {
 public:
  PageParts(platform::EventLoop& loop, platform::UserDefaults& defaults);
  ~PageParts();  // releases first
  PageParts(const PageParts&) = delete;
  PageParts& operator=(const PageParts&) = delete;

  // Makes and registers both objects; `status` sets the splash's status line.
  // A second call does nothing.
  void makeApplicationObject(const std::function<void(const char*)>& status);
  // Unregisters and drops both; deferred page calls still queued go with them.
  void releaseApplicationObject();

  bridge::VApplication* application() const { return application_.get(); }
  // The program's search windows; null before the application object or
  // when a test registered its own.
  searchui::VSearchWindows* searchWindows() const { return searchWindows_.get(); }

 private:
  platform::EventLoop& loop_;
  platform::UserDefaults& defaults_;
  std::unique_ptr<bridge::ProgramBridge> bridge_;
  std::unique_ptr<frontend::Registration<bridge::Bridge>> bridgeRegistration_;
  std::unique_ptr<ProgramApplicationNeighbours> neighbours_;  // kept while pages may hold the object
  std::shared_ptr<bridge::VApplication> application_;
  std::unique_ptr<frontend::Registration<bridge::Application>> applicationRegistration_;
  std::unique_ptr<bridge::DataTypeScriptHost> dataTypeScriptHost_;
  std::unique_ptr<frontend::Registration<bridge::BibleTools>> bibleToolsRegistration_;
  std::unique_ptr<bridge::VMorphUtil> morphUtil_;
  std::unique_ptr<frontend::Registration<bridge::MorphUtil>> morphUtilRegistration_;
  // The search windows, which make the agents pages ask for.
  std::unique_ptr<searchui::VSearchWindows> searchWindows_;
  std::unique_ptr<frontend::Registration<searchui::SearchWindows>> searchWindowsRegistration_;
};

}  // namespace app
