// The interlinear sheet on the controller's side: made on first use over
// the toolkit's sheet window, filled from the resource's metadata and the
// stored preference each time it opens.
#include <memory>
#include <string>
#include <vector>

#include "reswindow/interlinear_configuration.h"
#include "reswindow/interlinear_options.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

void VResourceController::performInterlinearConfig() {
  if (!preferences_) return;
  if (!interlinearSheet_) {
    if (!services_.makeInterlinearSheet) return;
    interlinearSheetView_ = services_.makeInterlinearSheet(*this);
    if (!interlinearSheetView_) return;
    interlinearSheet_ = std::make_unique<VInterlinearConfigurationController>(*interlinearSheetView_);
    interlinearSheet_->setCompleted([this](const VInterlinearConfigurationController::Result& result) {
      if (preferences_) preferences_->updateInterlinearPrefs(result.names, result.order);
    });
  }
  interlinearSheet_->setOptionNames(interlinear::LoadData(resourceMetadata_).value_or(std::vector<std::string>()));
  interlinearSheet_->setOption(preferences_->interlinearSheetOption());
  interlinearSheet_->setDefaultOption(interlinear::LoadOptionString(resourceMetadata_));
  interlinearSheet_->showInterlinearConfigurationSheet();
}

}  // namespace reswindow
