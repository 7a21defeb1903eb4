#include "app/page_parts.h"

#include "app/application_neighbours.h"
#include "bridge/application.h"
#include "bridge/bible_tools.h"
#include "bridge/data_type_script_host.h"
#include "bridge/morph_util.h"
#include "bridge/program_bridge.h"
#include "frontend/registry.h"
#include "searchui/agent/search_agent.h"
#include "shell/urls/url_sources.h"

namespace app {

PageParts::PageParts(platform::EventLoop& loop, platform::UserDefaults& defaults) : loop_(loop), defaults_(defaults) {}

PageParts::~PageParts() { releaseApplicationObject(); }

void PageParts::makeApplicationObject(const std::function<void(const char*)>& status) {
  if (application_) return;
  // The bridge first: the catalogue's script objects ask it from the start.
  // One registered already (a test's) is kept.
  if (!frontend::isRegistered<bridge::Bridge>()) {
    bridge_ = std::make_unique<bridge::ProgramBridge>();
    bridgeRegistration_ = std::make_unique<frontend::Registration<bridge::Bridge>>(*bridge_);
  }
  if (!frontend::isRegistered<searchui::SearchWindows>()) {
    searchWindows_ = std::make_unique<searchui::VSearchWindows>(loop_);
    searchWindowsRegistration_ = std::make_unique<frontend::Registration<searchui::SearchWindows>>(*searchWindows_);
  }
  if (!neighbours_) neighbours_ = std::make_unique<ProgramApplicationNeighbours>();
  neighbours_->setSplash(status);
  // Pages open library files where qelfile serves them from, and nowhere else.
  neighbours_->setDataRoots([&defaults = defaults_] { return shell::urls::CatalogueUrlSources(defaults).dataRoots(); });
  application_ = bridge::VApplication::create(loop_, defaults_, *neighbours_);
  applicationRegistration_ = std::make_unique<frontend::Registration<bridge::Application>>(*application_);
  dataTypeScriptHost_ = std::make_unique<bridge::DataTypeScriptHost>(application_);
  if (!frontend::isRegistered<bridge::BibleTools>())
    bibleToolsRegistration_ = std::make_unique<frontend::Registration<bridge::BibleTools>>(*application_->bibleTools());
  if (!frontend::isRegistered<bridge::MorphUtil>()) {
    morphUtil_ = std::make_unique<bridge::VMorphUtil>();
    morphUtilRegistration_ = std::make_unique<frontend::Registration<bridge::MorphUtil>>(*morphUtil_);
  }
}

void PageParts::releaseApplicationObject() {
  morphUtilRegistration_.reset();
  morphUtil_.reset();
  bibleToolsRegistration_.reset();
  dataTypeScriptHost_.reset();
  applicationRegistration_.reset();
  application_.reset();
  // A page may still hold the object: its neighbours stay, without the
  // splash of a start-up long over.
  if (neighbours_) neighbours_->forgetSplash();
  bridgeRegistration_.reset();
  bridge_.reset();
  searchWindowsRegistration_.reset();
  searchWindows_.reset();
}

}  // namespace app
