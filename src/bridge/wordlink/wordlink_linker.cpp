#include "bridge/wordlink/wordlink_linker.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "bridge/wordlink/wordlink_detail.h"
#include "bridge/wordlink/wordlink_engine_scorer.h"

namespace bridge {

using wordlink_detail::Log;

namespace {

// The pieces of a value separated by single spaces; empty pieces (two
// spaces in a row) name nothing and are left out.
std::vector<std::string> SpaceSeparated(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// "preferred" and "user" select their lists; with neither, all stay.
std::uint32_t VerbListsOf(const std::optional<std::string>& value) {
  std::uint32_t lists = 0;
  if (value) {
    for (const std::string& word : SpaceSeparated(*value)) {
      if (word == "preferred") lists |= VWordLinker::kPreferredVerbs;
      if (word == "user") lists |= VWordLinker::kUserPromotedVerbs;
    }
  }
  return lists != 0 ? lists
                    : VWordLinker::kPreferredVerbs | VWordLinker::kUserPromotedVerbs | VWordLinker::kDefaultVerbs;
}

}  // namespace

WordLinkRunServices WordLinkRunServices::standard() {
  return {std::make_shared<EngineWordLinkScorer>(), [] { return std::chrono::steady_clock::now(); }};
}

VWordLinker::VWordLinker(WordLinkDataTypeRef dataType, const shell::VVestamarParameters& options,
                         std::uint32_t requestedCount, const std::vector<std::string>& preferredResourceIDs,
                         std::shared_ptr<shell::JobCallback> job, WordLinkRunServices services)
    : dataType_(std::move(dataType)),
      job_(std::move(job)),
      requestedCount_(requestedCount),
      services_(std::move(services)) {
  if (dataType_) {
    for (const std::string& id : preferredResourceIDs) {
      if (WordLinkVerbRef verb = dataType_->verbForResourceID(id)) preferredVerbs_.push_back(std::move(verb));
    }
  }
  verbLists_ = VerbListsOf(options.getValue("verb-lists"));
  fast_ = options.getValue("speed") == "fast";
  if (const std::optional<std::string> overrides = options.getValue("override"))
    overrides_ = SpaceSeparated(*overrides);
  verbType_ = options.getValue("verb-type");
}

std::optional<std::vector<shell::VVestamarParameters>> VWordLinker::performWordLink(const std::string& reference) {
  if (!dataType_) return std::nullopt;
  std::vector<shell::VVestamarParameters> commands;
  if (reference.empty() || ran_) {
    Log(kLogError, "VWordLinker: %s", reference.empty() ? "no reference to link" : "a linker runs only once");
    return commands;
  }
  ran_ = true;
  reference_ = reference;

  // One snapshot for the whole run: edits on the main thread replace it.
  const std::shared_ptr<const VWordLinkDataType::VerbOrders> orders = dataType_->orders();
  if ((verbLists_ & kPreferredVerbs) != 0) addVerbsToVerbOrder(preferredVerbs_, true);
  if ((verbLists_ & kUserPromotedVerbs) != 0) addVerbsToVerbOrder(orders->userPromotedVerbOrder, true);
  const std::size_t preferredEnd = verbOrder_.size();
  if ((verbLists_ & kDefaultVerbs) != 0) addVerbsToVerbOrder(orders->defaultVerbOrder, false);
  const std::size_t end = verbOrder_.size();

  if (fast_ && services_.now) startTime_ = services_.now();
  if (end > 0) {
    if (preferredEnd > 0) doWordLinkWidthFirstWithScores(kPreferredMinimums, 0, preferredEnd);
    // A run of preferred verbs alone has no try-hard pass.
    if (!isWordLinkFinished() && preferredEnd < end) {
      doWordLinkWidthFirstWithScores(kStandardMinimums, preferredEnd, end);
      if (!isWordLinkFinished()) doWordLinkWidthFirstWithScores(kTryHardMinimums, 0, end);
    }
  }

  commands.reserve(results_.size());
  for (const std::size_t place : results_) commands.push_back(commandForNode(verbOrder_[place]));
  return commands;
}

void VWordLinker::addVerbsToVerbOrder(const std::vector<WordLinkVerbRef>& verbs, bool ignoringDisabledState) {
  for (const WordLinkVerbRef& verb : verbs) {
    if (!verb) continue;
    if (!ignoringDisabledState && !verb->enabled()) continue;
    if (verbOrderMap_.count(verb->name()) != 0) continue;
    verbOrderMap_.emplace(verb->name(), verbOrder_.size());
    verbOrder_.emplace_back(verb);
  }
}

bool VWordLinker::isWordLinkFinished() const {
  if (job_ && job_->jobStatus() == shell::JobCallback::kCancelled) return true;
  if (fast_ && services_.now && services_.now() - startTime_ > kFastRunLimit) return true;
  return results_.size() >= requestedCount_;
}

void VWordLinker::doWordLinkWidthFirstWithScores(std::span<const std::int32_t> minimums, std::size_t start,
                                                 std::size_t stop) {
  if (start >= verbOrder_.size() || stop > verbOrder_.size()) {
    Log(kLogError, "VWordLinker: sweep over [%zu, %zu) outside the %zu candidates", start, stop, verbOrder_.size());
    return;
  }
  for (const std::int32_t minimum : minimums) {
    for (std::size_t place = start; place < stop; ++place) {
      if (!performStepForNode(verbOrder_[place], minimum)) break;
    }
    if (isWordLinkFinished()) return;
    overrides_.clear();
  }
}

bool VWordLinker::performStepForNode(VWordLinkOrderNode& node, std::int32_t minimum) {
  if (isWordLinkFinished()) return false;
  if (job_ && job_->jobStatus() != shell::JobCallback::kRunning) return false;
  if (!node.initialized) {
    for (const std::string& reference : overrides_) {
      if (determineScoreForReference(reference, node, minimum) && node.score >= minimum) {
        node.initialized = true;
        break;
      }
    }
    if (!node.initialized) node.initialized = determineScoreForReference(reference_, node, minimum);
  }
  if (node.verb && node.initialized && !node.used && node.score >= minimum) {
    const auto place = verbOrderMap_.find(node.verb->name());
    if (place == verbOrderMap_.end() || &verbOrder_[place->second] != &node) {
      Log(kLogError, "VWordLinker: %s is no candidate of this run", node.verb->name().c_str());
      return true;
    }
    results_.push_back(place->second);
    node.used = true;
  }
  return true;
}

bool VWordLinker::determineScoreForReference(const std::string& reference, VWordLinkOrderNode& node,
                                             std::int32_t minimum) {
  Log(kLogInfo, "Getting wordlink score for reference '%s'", reference.c_str());
  if (!node.verb) {
    Log(kLogError, "VWordLinker: a candidate without a verb");
    return true;
  }
  const VWordLinkVerb& verb = *node.verb;
  std::int32_t score = 0;
  std::optional<std::string> position;
  if (verb.isResourceVerb()) {
    Log(kLogDebug, "determineScoreForReference: %s; resourceID: %s; minimum: %d", reference.c_str(),
        verb.resourceID()->c_str(), minimum);
    if (services_.scorer) {
      WordLinkResourceScore answer = services_.scorer->scoreReference(*verb.resourceID(), reference, minimum);
      score = answer.score;
      position = std::move(answer.position);
    }
  } else {
    Log(kLogDebug, "determineScoreForReference: %s; resourceID: (Non-Resource Verb); minimum: %d", reference.c_str(),
        minimum);
    score = verb.score();
    if (score != 0 && score < minimum) score = score == INT32_MIN ? INT32_MAX : -score;
  }

  // 0 is final (nothing to offer); a score at or above the minimum is final;
  // a positive score below it, or a negated score still at or above it (the
  // minimum itself, negated), asks again lower; any other negated score is
  // the final score.
  bool final = false;
  bool takesPosition = false;
  if (score == 0) {
    final = true;
  } else if (score > 0) {
    final = takesPosition = score >= minimum;
  } else if (score > -minimum) {
    final = takesPosition = true;
    score = -score;
  }
  node.score = score;
  if (takesPosition && position) node.position = std::move(position);
  return final;
}

std::vector<const VWordLinkOrderNode*> VWordLinker::results() const {
  std::vector<const VWordLinkOrderNode*> nodes;
  nodes.reserve(results_.size());
  for (const std::size_t place : results_) nodes.push_back(&verbOrder_[place]);
  return nodes;
}

shell::VVestamarParameters VWordLinker::commandForNode(const VWordLinkOrderNode& node) const {
  const VWordLinkVerb& verb = *node.verb;
  shell::VVestamarParameters command;
  if (verb.isResourceVerb()) {
    command.setValue("jump", "");
    command.setValue(*verb.resourceID(), "res");
    command.setValue(reference_, "ref");
    if (node.position) command.setValue(*node.position, "pos");
  } else {
    command.parse(verb.command().value_or(""));
    command.setValue(reference_, "ref");
  }
  return command;
}

}  // namespace bridge
