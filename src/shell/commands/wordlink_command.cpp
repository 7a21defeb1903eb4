// The verb wordlink: which windows should show a reference, worked out on a
// thread of its own per command. The worker reaches the windows only through
// the main thread: the progress timer and the reference-target windows
// without waiting, each result command and the failure tip waiting for it.
#include <atomic>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/util/describe_thrown.h"
#include "frontend/registry.h"
#include "platform/main_thread.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"
#include "shell/util/job_callback.h"

namespace shell {
namespace {

constexpr int kMinimumTargetScore = 50;

bridge::WordLinkHandler* wordLinkHandler() {
  return frontend::isRegistered<bridge::WordLinkHandler>() ? &frontend::implementation<bridge::WordLinkHandler>()
                                                           : nullptr;
}

std::optional<long> wholeNumber(const std::string& text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A present key with an empty value.
bool presentButEmpty(const VVestamarParameters& command, std::string_view key) {
  const std::optional<std::string> value = command.getValue(key);
  return value && value->empty();
}

}  // namespace

bool VApplicationState::executeCommandWordLink(const VVestamarParameters& command) {
  const std::optional<std::string> reference = parseReference(command.getValue("ref"));
  if (!reference || reference->empty()) {
    logCommand(kLogWarning, "executeCommandWordlink: The data type reference is not specified.");
    return false;
  }
  const std::string verb = command.getValueJS("verb");
  if (verb.empty()) {
    startWordLink(command, *reference);
    return true;
  }
  const std::string override = command.getValueJS("override");
  if (!override.empty()) {
    logCommand(kLogError, "NOT YET PORTED: VApplicationState -executeCommandWordLink: reference override: " + override);
  }
  std::optional<std::string> verbCommand;
  if (bridge::WordLinkHandler* handler = wordLinkHandler()) {
    verbCommand = handler->getExecuteCommandForReference(*reference, verb);
  }
  if (verbCommand) {
    forwardExecuteCommand(command, VVestamarParameters(*verbCommand));
  } else {
    logCommand(kLogWarning, "executeCommandWordlink: Could not find execute command for verb: " + verb);
  }
  return false;
}

void VApplicationState::startWordLink(const VVestamarParameters& command, const std::string& reference) {
  // Runs that ended give their threads back.
  std::erase_if(wordLinks_, [](const std::unique_ptr<WordLinkRun>& run) { return run->finished->load(); });
  auto run = std::make_unique<WordLinkRun>();
  WordLinkRun& started = *run;
  wordLinks_.push_back(std::move(run));
  started.worker = std::make_unique<platform::WorkerThread>(
      [this, command, reference, job = started.job, finished = started.finished, alive = alive_] {
        try {
          executeWordLinkOnThread(command, reference, job, alive);
        } catch (const std::exception&) {
          // Quitting: the main thread no longer takes calls.
          VLogMessage(kLogWarning, "ExecuteCommand", "WordLink result dropped: " + util::DescribeCurrentException());
        }
        job->finishJob(true);
        finished->store(true);
      });
}

// On the worker. `alive` turns false on the main thread as the executor
// goes; every call queued to the main thread checks it first.
void VApplicationState::executeWordLinkOnThread(const VVestamarParameters& command, const std::string& reference,
                                                const std::shared_ptr<VJobCallback>& job,
                                                const std::shared_ptr<std::atomic<bool>>& alive) {
  job->startJob();
  platform::MainThread::post([this, job, alive] {
    if (alive->load()) startSystemProgressTimer(job);
  });
  bridge::WordLinkHandler* handler = wordLinkHandler();

  std::vector<std::string> preferred;
  const std::string resourceID = command.getValueJS("res");
  if (!resourceID.empty()) {
    if (ResourceRef record = services_.catalogue.resourceForResourceID(resourceID)) {
      logCommand(kLogWarning, "VApplicationState: May need to create resource verb here instead of just passing resourceID");
      preferred.push_back(record->resourceID());
    }
  }

  const bool knownType = handler != nullptr && handler->dataTypeForReference(reference).has_value();
  long count = knownType ? 1 : -1;
  if (const std::optional<long> number = wholeNumber(command.getValueJS("num"))) {
    count = *number < 0 && knownType ? 1 : *number;
  }

  VVestamarParameters options;
  const std::string override = command.getValueJS("override");
  if (!override.empty()) options.setValue(override, "override");

  if (!presentButEmpty(command, "res") && !presentButEmpty(command, "target") && count > 0) {
    // The windows and their resources, read on the main thread.
    const auto targets = platform::MainThread::run([this, &alive] {
      std::vector<std::pair<std::string, std::string>> found;
      if (!alive->load()) return found;
      for (reswindow::ResourceController* window : services_.windows.getReferenceTargetResourceControllers()) {
        found.emplace_back(window->windowKey(), window->resourceID());
      }
      return found;
    });
    for (const auto& [key, targetID] : targets) {
      if (count <= 0) break;
      if (!services_.scoreReference || services_.scoreReference(targetID, reference, kMinimumTargetScore) <
                                           kMinimumTargetScore) {
        continue;
      }
      platform::MainThread::post([this, key = key, reference, alive] {
        if (!alive->load()) return;
        if (reswindow::ResourceController* window = services_.windows.resourceControllerForName(key)) {
          window->wordLinkGoToReference(reference);
        }
      });
      --count;
    }
  }
  if (count == 0) return;

  std::vector<VVestamarParameters> results;
  if (handler != nullptr) results = handler->wordLink(reference, options, static_cast<int>(count), preferred, job);
  job->finishJob(true);
  if (results.empty()) {
    platform::MainThread::run([this, &reference, &alive] {
      if (alive->load()) fireWordLinkFailedTip(reference);
    });
    return;
  }
  // The last first, so that the first result ends up in front.
  for (auto result = results.rbegin(); result != results.rend(); ++result) {
    platform::MainThread::run([this, &command, &result, &alive] {
      if (alive->load()) forwardExecuteCommand(command, *result);
    });
  }
}

void VApplicationState::fireWordLinkFailedTip(const std::string& reference) {
  VVestamarParameters tip("tip|name=WordLinkFailed");
  tip.setValue(reference, "ref");
  executeCommand(tip);
}

void VApplicationState::endWordLinks() {
  alive_->store(false);
  for (const std::unique_ptr<WordLinkRun>& run : wordLinks_) run->job->abortJob();
  // Joining serves the main-thread calls the workers wait for; they see
  // `alive_` false and do nothing.
  for (const std::unique_ptr<WordLinkRun>& run : wordLinks_) run->worker->join();
  wordLinks_.clear();
}

std::vector<std::shared_ptr<JobCallback>> VApplicationState::runningWordLinkJobs() const {
  std::vector<std::shared_ptr<JobCallback>> jobs;
  for (const std::unique_ptr<WordLinkRun>& run : wordLinks_) {
    if (!run->finished->load()) jobs.push_back(run->job);
  }
  return jobs;
}

}  // namespace shell
