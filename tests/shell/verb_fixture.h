// The executor of executor_fixture.h with the fakes of verb_fakes.h
// registered beside it, and a tips panel.
#pragma once

#include "frontend/registry.h"
#include "shell/executor_fixture.h"
#include "shell/tips/tip_controller.h"
#include "shell/verb_fakes.h"

namespace vestamar::test {

class VerbFixture : public ExecutorFixture {
 protected:
  VerbFixture() {
    // Members are constructed before this body runs, so the executor is given a finished tip
    // controller.
    executor_->setTipController(&tips_);
  }

  RenderingDataTypeManager types_;
  // A registration stands after the fake it is given, so it is constructed later and destroyed
  // earlier than that fake.
  frontend::Registration<bridge::DataTypeManager> typesRegistered_{types_};
  FakeReports reports_;
  frontend::Registration<reports::Reports> reportsRegistered_{reports_};
  FakePageApplication application_;
  frontend::Registration<bridge::Application> applicationRegistered_{application_};
  FakeWordLinkHandler wordLink_;
  frontend::Registration<bridge::WordLinkHandler> wordLinkRegistered_{wordLink_};
  FakeMainMenu menu_;
  frontend::Registration<shell::MainMenu> menuRegistered_{menu_};
  FakeTooltipMaker tooltips_;
  frontend::Registration<reswindow::ResourceWindows> tooltipsRegistered_{tooltips_};
  // Declared last because it takes the executor and the openers by reference; those belong to the
  // base fixture and exist before any member here.
  shell::VTipController tips_{{toolkit_, defaults_, center_, {0, 40, 1280, 960}, *executor_, openers_}};
};

}  // namespace vestamar::test
