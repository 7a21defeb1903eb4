// `VWordLinker`: one WordLink run. It takes a reference and the WordLink data
// type it belongs to and picks up to a requested number of verbs that can
// open it, best first, each turned into the command that opens it:
//
//   VWordLinker linker(dataType, VVestamarParameters("options|speed=fast"), 1, {"SAMPLE:KJV"}, job);
//   linker.performWordLink("bible.43.3.16");  // {"jump|res=SAMPLE:KJV|ref=bible.43.3.16|pos=HVR-AOL:..."}
//
// Candidates come in this order, each verb once at its earliest place: the
// caller's preferred resources, the user's promoted verbs (both even when
// disabled), then the data type's default order (disabled verbs left out).
// They are scored in sweeps with falling minimums: the preferred part alone at
// 100, 90, 80; the rest at 100, 90, 80; then everything at 70, 35. A resource
// verb is scored by its resource (through the scorer, which opens it on its
// first request, so requests are what a run costs); a non-resource verb has its
// fixed score. The run stops taking steps as soon as enough candidates
// qualified, the job is no longer running, or, in a fast run, more than half
// a second has passed on the run's clock.
//
// Options (a command-parameters set, read by key):
//   verb-lists  words "preferred" and "user" select those lists alone; with
//               no word known every list stays selected
//   speed       "fast": the half-second limit
//   override    references, separated by single spaces, tried before the
//               reference itself during the very first minimum only
//   verb-type   kept, changes nothing
//
// A run belongs to its caller's thread: WordLink's worker or the main thread.
// It reads the data type through the snapshot it takes at its start and
// touches no toolkit object. Another thread stops it through the job, between
// two requests.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_data_type.h"
#include "frontend/command_parameters.h"
#include "frontend/shell.h"

namespace bridge {

// What a resource answered for a reference at a minimum.
struct WordLinkResourceScore {
  // 0: nothing to offer; -minimum: below the minimum; else the score.
  std::int32_t score = 0;
  // The first place of the reference in the resource, when it was looked up
  // and found.
  std::optional<std::string> position;
};

// Asks resources for their scores. The run's only way to the resources, so
// tests give it a table.
class WordLinkScorer {
 public:
  virtual ~WordLinkScorer() = default;
  virtual WordLinkResourceScore scoreReference(const std::string& resourceID, const std::string& reference,
                                               std::int32_t minimum) = 0;
  // Lets go of any resource kept open between requests.
  virtual void release() {}
};

struct WordLinkRunServices {
  std::shared_ptr<WordLinkScorer> scorer;
  // Read at the start of a fast run and before each step.
  std::function<std::chrono::steady_clock::time_point()> now;

  // The engine's resources through the shared librarian, the steady clock.
  static WordLinkRunServices standard();
};

// One candidate verb within a run.
struct VWordLinkOrderNode {
  explicit VWordLinkOrderNode(WordLinkVerbRef candidate) : verb(std::move(candidate)) {}

  WordLinkVerbRef verb;
  // The node has its final score for this run.
  bool initialized = false;
  // The node is in the results.
  bool used = false;
  // The last score a scoring step wrote.
  std::int32_t score = 0;
  // Where the reference is in the verb's resource.
  std::optional<std::string> position;
};

class VWordLinker {
 public:
  // Bits of the verb lists.
  static constexpr std::uint32_t kDefaultVerbs = 1;
  static constexpr std::uint32_t kUserPromotedVerbs = 2;
  static constexpr std::uint32_t kPreferredVerbs = 4;

  static constexpr std::int32_t kPreferredMinimums[] = {100, 90, 80};
  static constexpr std::int32_t kStandardMinimums[] = {100, 90, 80};
  static constexpr std::int32_t kTryHardMinimums[] = {70, 35};

  // A fast run takes no step once more than this has passed since it began.
  static constexpr std::chrono::milliseconds kFastRunLimit{500};

  // `requestedCount`: stop once this many qualified (0xFFFFFFFF: no limit).
  // Preferred resource IDs without a verb of the data type are dropped. A
  // null job never stops the run.
  VWordLinker(WordLinkDataTypeRef dataType, const shell::VVestamarParameters& options, std::uint32_t requestedCount,
              const std::vector<std::string>& preferredResourceIDs, std::shared_ptr<shell::JobCallback> job,
              WordLinkRunServices services = WordLinkRunServices::standard());

  VWordLinker(const VWordLinker&) = delete;
  VWordLinker& operator=(const VWordLinker&) = delete;

  // The commands of the chosen verbs, best first; possibly none. Nothing
  // when the linker has no data type. An empty reference, or a second run of
  // the same linker, is logged and gives no command.
  std::optional<std::vector<shell::VVestamarParameters>> performWordLink(const std::string& reference);

  // The steps of a run, in the order performWordLink takes them.
  //
  // Appends a node for each verb that has none yet, leaving disabled verbs
  // out unless `ignoringDisabledState`.
  void addVerbsToVerbOrder(const std::vector<WordLinkVerbRef>& verbs, bool ignoringDisabledState);
  // Cancelled, out of time (fast runs), or enough results.
  bool isWordLinkFinished() const;
  // For each minimum, a step for each node of [start, stop) until a step
  // answers false; ends after a minimum that finished the run. The override
  // references go after the first minimum.
  void doWordLinkWidthFirstWithScores(std::span<const std::int32_t> minimums, std::size_t start, std::size_t stop);
  // Scores the node unless it has its final score, and takes it into the
  // results when it reaches `minimum`. False when the run is finished or the
  // job is not running.
  bool performStepForNode(VWordLinkOrderNode& node, std::int32_t minimum);
  // Writes the node's score (and position); true when the score is final,
  // false when the verb should be asked again at a lower minimum.
  bool determineScoreForReference(const std::string& reference, VWordLinkOrderNode& node, std::int32_t minimum);

  std::uint32_t verbLists() const { return verbLists_; }
  bool fast() const { return fast_; }
  const std::vector<std::string>& overrideReferences() const { return overrides_; }
  const std::optional<std::string>& verbType() const { return verbType_; }
  const std::vector<VWordLinkOrderNode>& verbOrder() const { return verbOrder_; }
  // The chosen nodes in the order chosen.
  std::vector<const VWordLinkOrderNode*> results() const;

 private:
  // The command that opens the run's reference with the node's verb.
  shell::VVestamarParameters commandForNode(const VWordLinkOrderNode& node) const;

  WordLinkDataTypeRef dataType_;
  std::shared_ptr<shell::JobCallback> job_;
  std::uint32_t requestedCount_;
  std::vector<WordLinkVerbRef> preferredVerbs_;
  std::uint32_t verbLists_ = kPreferredVerbs | kUserPromotedVerbs | kDefaultVerbs;
  bool fast_ = false;
  std::optional<std::string> verbType_;
  std::vector<std::string> overrides_;
  WordLinkRunServices services_;

  bool ran_ = false;
  std::chrono::steady_clock::time_point startTime_;
  std::string reference_;
  std::vector<VWordLinkOrderNode> verbOrder_;
  // Verb name -> its node's place in verbOrder_.
  std::map<std::string, std::size_t> verbOrderMap_;
  // Places in verbOrder_, in the order chosen.
  std::vector<std::size_t> results_;
};

}  // namespace bridge
