// WordLink runs over a scorer that answers from a table and writes down every
// request: the candidate order, the sweeps and their minimums, when a run
// stops (count, job, clock), the options, and the commands of the results.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bridge/wordlink/wordlink_linker.h"
#include "shell/util/job_callback.h"

namespace vestamar::test {
namespace {

using bridge::VWordLinkDataType;
using bridge::VWordLinker;
using bridge::VWordLinkVerb;
using bridge::WordLinkDataTypeRef;
using bridge::WordLinkResourceScore;
using bridge::WordLinkRunServices;
using shell::VVestamarParameters;
using Clock = std::chrono::steady_clock;

constexpr const char* kReference = "bible.43.3.16";
// The largest 32-bit count, so the number of results never ends a run. Such a run goes through all
// its passes even after it has found something.
constexpr std::uint32_t kNoLimit = 0xFFFFFFFFu;

// What a resource answers for a reference at a minimum.
using Answer = std::function<std::int32_t(const std::string& reference, std::int32_t minimum)>;

// A resource of our format whose score for every reference is `score`.
Answer Reaches(std::int32_t score) {
  // The negated minimum says "below this minimum" without giving a final score, so the linker asks
  // again at the next one. Reaches(90) answers -100 at 100 and then 90 at 90. A negative answer
  // nearer to zero, such as -40 at 100, is a final score instead.
  return [score](const std::string&, std::int32_t minimum) { return score >= minimum ? score : -minimum; };
}
// A resource without the reference: below every minimum.
Answer Never() { return Reaches(0); }
// Whatever the minimum.
Answer Constant(std::int32_t score) {
  return [score](const std::string&, std::int32_t) { return score; };
}
// Per reference; `otherwise` for the rest.
Answer ByReference(std::map<std::string, Answer> answers, Answer otherwise) {
  // The lambda owns both the table and the fallback, so the returned answer can outlive the
  // arguments. The chosen answer still gets the reference and the minimum, so a Reaches inside the
  // table works as usual.
  return [answers = std::move(answers), otherwise = std::move(otherwise)](const std::string& reference,
                                                                          std::int32_t minimum) {
    const auto found = answers.find(reference);
    return found != answers.end() ? found->second(reference, minimum) : otherwise(reference, minimum);
  };
}

// Answers from the verbs' table and writes each request down: "A@90" for the
// run's reference, "A:o1@100" for another. Its position names the resource
// and the minimum: "pos-A@90".
class TableScorer : public bridge::WordLinkScorer {
 public:
  WordLinkResourceScore scoreReference(const std::string& resourceID, const std::string& reference,
                                       std::int32_t minimum) override {
    // The request is written down before the hook runs and before the table is searched. A hook
    // can therefore count the current request, and a request for a resource missing from the table
    // is still recorded.
    requests.push_back(resourceID + (reference == kReference ? "" : ":" + reference) + "@" + std::to_string(minimum));
    if (onRequest) onRequest();
    const auto found = answers.find(resourceID);
    if (found == answers.end()) return {};
    WordLinkResourceScore answer{found->second(reference, minimum), std::nullopt};
    // The minimum is part of the position so that a test can tell which of several requests to the
    // same resource supplied the position that was kept.
    if (withoutPosition.count(resourceID) == 0) answer.position = "pos-" + resourceID + "@" + std::to_string(minimum);
    return answer;
  }

  std::map<std::string, Answer> answers;
  std::set<std::string> withoutPosition;
  std::vector<std::string> requests;
  // Runs during each request, before the answer.
  std::function<void()> onRequest;
};

// A job whose status the test sets.
class StatusJob : public shell::JobCallback {
 public:
  explicit StatusJob(std::int32_t status) : status_(status) {}
  std::int32_t jobStatus() const override { return status_; }
  bool abortJob() override { return false; }

 private:
  std::int32_t status_;
};

// One verb of a row. A resource verb's name is its resource ID.
struct VerbRow {
  const char* name;
  // An empty function marks the row as a non-resource verb. The fixture tests for that to choose
  // the kind of verb, and `score` is used only then.
  Answer answer;           // a resource verb; null: a non-resource verb
  std::int32_t score = 0;  // a non-resource verb's fixed score
  bool enabled = true;
};
VerbRow ResourceVerb(const char* name, Answer answer, bool enabled = true) {
  return {name, std::move(answer), 0, enabled};
}
VerbRow FixedVerb(const char* name, std::int32_t score) { return {name, nullptr, score, true}; }

// A data type with the verbs in the given default order (by priority), the
// promoted verbs in their order; the table scorer knows the resources.
class RunFixture {
 public:
  RunFixture(const std::vector<VerbRow>& verbs, const std::vector<std::string>& promoted = {})
      : scorer_(std::make_shared<TableScorer>()) {
    VWordLinkDataType::Appearance appearance;
    appearance.name = "bible";
    dataType_ = std::make_shared<VWordLinkDataType>(appearance, bridge::WordLinkServices{});
    // The priority falls by one per row, 1000, 999 and so on, so the default order is the order of
    // the rows whatever the names are. Verbs that a test adds later with small priorities come
    // after them.
    std::int32_t priority = 1000;
    for (const VerbRow& row : verbs) {
      bridge::WordLinkVerbRef verb;
      if (row.answer) {
        verb = VWordLinkVerb::resourceVerb(row.name, row.name, row.name, priority--);
        scorer_->answers[row.name] = row.answer;
      } else {
        verb = VWordLinkVerb::nonResourceVerb(row.name, row.name, priority--, row.score,
                                              std::string("macro|name=") + row.name);
      }
      verb->setEnabled(row.enabled);
      dataType_->addVerb(verb);
    }
    // Promotion takes an index in the default order, so each name is looked up there first. A name
    // without a verb promotes nothing and gives no error, so a misspelt name in a row shows only
    // in its results.
    for (const std::string& name : promoted) {
      const auto order = dataType_->defaultVerbOrder();
      for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->name() == name) dataType_->promoteVerbAtDefaultIndex(i);
      }
    }
  }

  VWordLinker linker(const std::string& options, std::uint32_t count, const std::vector<std::string>& preferred = {},
                     std::shared_ptr<shell::JobCallback> job = nullptr) {
    // The clock reads now_ through `this`, so the fixture must stay where it is and outlive each
    // linker it makes. The scorer is shared, so linkers of one fixture add to the same list of
    // requests.
    WordLinkRunServices services{scorer_, [this] { return now_; }};
    return VWordLinker(dataType_, VVestamarParameters("wordlink|" + options), count, preferred, std::move(job),
                       std::move(services));
  }

  TableScorer& scorer() { return *scorer_; }
  std::shared_ptr<TableScorer> sharedScorer() const { return scorer_; }
  const WordLinkDataTypeRef& dataType() const { return dataType_; }
  // The run's clock.
  Clock::time_point now_{Clock::duration(0)};

 private:
  WordLinkDataTypeRef dataType_;
  std::shared_ptr<TableScorer> scorer_;
};

std::vector<std::string> ResultNames(const VWordLinker& linker) {
  std::vector<std::string> names;
  for (const auto* node : linker.results()) names.push_back(node->verb->name());
  return names;
}

std::vector<std::string> Rendered(const std::vector<VVestamarParameters>& commands) {
  std::vector<std::string> rendered;
  for (const auto& command : commands) rendered.push_back(command.render());
  return rendered;
}

// Preferred and promoted verbs are swept together at 100, 90 and 80 before the default verbs get
// the same three minimums. If results are still wanted and the default list is selected, a last
// pass tries 70 and 35. Within one minimum the candidates are asked in list order, and one that
// has qualified isn't asked again.
TEST(WordLinkRun, SweepsAskTheCandidatesInOrderWithFallingMinimums) {
  using Strings = std::vector<std::string>;
  // In the override row, A fails at 100 for o1, o2 and the reference itself. B fails for o1 and
  // reaches 100 for o2, so its own reference isn't asked. At 90 the overrides are no longer used
  // and A qualifies with one request, which puts it after B.
  const struct Case {
    const char* what;
    std::vector<VerbRow> verbs;  // the default order
    Strings promoted;
    Strings preferred;
    const char* options;
    std::uint32_t count;
    std::optional<std::int32_t> jobStatus;  // none: no job
    // Results stand in the order in which they qualified, not in list order. N, with its fixed 50,
    // is first by default but comes after R1 and R2, which qualify at 70, since 50 is enough only
    // at 35.
    Strings results;
    // Only resources appear here, as fixed scores never reach the scorer. The exact list also
    // shows when a run stopped: a request too many fails the row even if the results are right.
    Strings requests;
  } cases[] = {
      {"a preferred verb scoring 100 is enough for one result: no default verb is asked",
       {ResourceVerb("A", Reaches(100)), ResourceVerb("B", Reaches(100)), FixedVerb("N", 100)},
       {},
       {"B"},
       "",
       1,
       {},
       {"B"},
       {"B@100"}},
      {"a resource below every minimum is asked at 100, 90, 80, then 70 and 35",
       {ResourceVerb("X", Never())},
       {},
       {},
       "",
       1,
       {},
       {},
       {"X@100", "X@90", "X@80", "X@70", "X@35"}},
      {"a positive score below the minimum is asked again lower",
       {ResourceVerb("P", Constant(60))},
       {},
       {},
       "",
       1,
       {},
       {"P"},
       {"P@100", "P@90", "P@80", "P@70", "P@35"}},
      {"a non-resource verb of 50 qualifies at 35, after the resources that reach 70; it is scored once",
       {FixedVerb("N", 50), ResourceVerb("R1", Reaches(70)), ResourceVerb("R2", Reaches(75))},
       {},
       {},
       "",
       kNoLimit,
       {},
       {"R1", "R2", "N"},
       {"R1@100", "R2@100", "R1@90", "R2@90", "R1@80", "R2@80", "R1@70", "R2@70"}},
      {"a verb both preferred and promoted is placed once, at its preferred place",
       {ResourceVerb("A", Reaches(100)), ResourceVerb("B", Reaches(100)), ResourceVerb("C", Reaches(100))},
       {"A", "B"},
       {"B"},
       "",
       kNoLimit,
       {},
       {"B", "A", "C"},
       {"B@100", "A@100", "C@100"}},
      {"disabled verbs are tried when preferred or promoted, left out of the default order",
       {ResourceVerb("D1", Reaches(90), false), ResourceVerb("D2", Reaches(90), false),
        ResourceVerb("D3", Reaches(100), false), ResourceVerb("E", Reaches(90))},
       {"D2"},
       {"D1"},
       "",
       kNoLimit,
       {},
       {"D1", "D2", "E"},
       {"D1@100", "D2@100", "D1@90", "D2@90", "E@100", "E@90"}},
      {"overrides come first at the first minimum only, then the reference in the same step",
       {ResourceVerb("A", ByReference({{"o2", Constant(0)}}, Reaches(90))),
        ResourceVerb("B", ByReference({{"o2", Reaches(100)}}, Never()))},
       {},
       {},
       "override=o1 o2",
       kNoLimit,
       {},
       {"B", "A"},
       {"A:o1@100", "A:o2@100", "A@100", "B:o1@100", "B:o2@100", "A@90"}},
      {"the user's verbs alone: no default verb, no try-hard pass",
       {ResourceVerb("A", Never()), ResourceVerb("B", Reaches(100))},
       {"A"},
       {},
       "verb-lists=user",
       kNoLimit,
       {},
       {},
       {"A@100", "A@90", "A@80"}},
      {"preferred and user together, in that order",
       {ResourceVerb("A", Reaches(100)), ResourceVerb("B", Reaches(100)), ResourceVerb("C", Reaches(100))},
       {"A"},
       {"C"},
       "verb-lists=user preferred",
       kNoLimit,
       {},
       {"C", "A"},
       {"C@100", "A@100"}},
      {"unknown words leave every list selected",
       {ResourceVerb("A", Never()), ResourceVerb("B", Reaches(100))},
       {"A"},
       {},
       "verb-lists=default all",
       1,
       {},
       {"B"},
       {"A@100", "A@90", "A@80", "B@100"}},
      {"a job that was never started runs no step",
       {ResourceVerb("A", Reaches(100))},
       {},
       {},
       "",
       kNoLimit,
       shell::JobCallback::kMade,
       {},
       {}},
      {"a running job lets the run go on",
       {ResourceVerb("A", Reaches(100))},
       {},
       {},
       "",
       1,
       shell::JobCallback::kRunning,
       {"A"},
       {"A@100"}},
      {"no limit: every pass runs although a result came first",
       {ResourceVerb("A", Reaches(100)), ResourceVerb("B", Never()), FixedVerb("N", 20), FixedVerb("Z", 0)},
       {},
       {},
       "",
       kNoLimit,
       {},
       {"A"},
       {"A@100", "B@100", "B@90", "B@80", "B@70", "B@35"}},
      {"a count of 0 gives nothing", {ResourceVerb("A", Reaches(100))}, {}, {}, "", 0, {}, {}, {}},
      {"a data type without verbs gives nothing", {}, {}, {"A"}, "", kNoLimit, {}, {}, {}},
      {"a preferred resource without a verb of the data type is dropped",
       {ResourceVerb("A", Reaches(100))},
       {},
       {"GONE"},
       "",
       1,
       {},
       {"A"},
       {"A@100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture fixture(c.verbs, c.promoted);
    std::shared_ptr<shell::JobCallback> job;
    // Without a status the linker gets a null job and nothing can cancel it. A job that was made
    // but not started stops the run before its first request.
    if (c.jobStatus) job = std::make_shared<StatusJob>(*c.jobStatus);
    VWordLinker linker = fixture.linker(c.options, c.count, c.preferred, job);
    const auto commands = linker.performWordLink(kReference);
    // The answer is present even where nothing was found, the count is 0 or the job isn't running.
    // Only a linker without a data type gives no answer, as OptionsAndMisuse shows.
    ASSERT_TRUE(commands.has_value());
    EXPECT_EQ(ResultNames(linker), c.results);
    EXPECT_EQ(commands->size(), c.results.size());
    EXPECT_EQ(fixture.scorer().requests, c.requests);
  }
}

TEST(WordLinkRun, AnotherThreadCancelsBetweenTwoRequests) {
  RunFixture fixture({ResourceVerb("A", Never()), ResourceVerb("B", Never()), ResourceVerb("C", Reaches(100))});
  auto job = std::make_shared<shell::VJobCallback>();
  // The job has to be running first, because a job that was only made would stop the run before
  // the request that the hook waits for.
  job->startJob();
  // The first request ends only after another thread cancelled the job.
  fixture.scorer().onRequest = [&] {
    // The join makes the order certain: the abort is complete before the first answer goes back to
    // the linker. The check after that answer must see it, so B is not asked at the same minimum.
    if (fixture.scorer().requests.size() == 1) std::thread([&] { EXPECT_TRUE(job->abortJob()); }).join();
  };
  VWordLinker linker = fixture.linker("", 1, {}, job);
  const auto commands = linker.performWordLink(kReference);
  ASSERT_TRUE(commands.has_value());
  EXPECT_TRUE(commands->empty());
  EXPECT_EQ(fixture.scorer().requests, std::vector<std::string>{"A@100"});
  EXPECT_TRUE(linker.isWordLinkFinished());
}

TEST(WordLinkRun, AFastRunTakesNoStepOnceHalfASecondHasPassed) {
  using namespace std::chrono_literals;
  const struct Case {
    const char* options;
    // How far the clock moves per request. At 300 ms it stands at 0.6 s after two requests, so
    // there is no third. At 250 ms it stands at exactly 0.5 s after two, which still allows one,
    // and 0.75 s ends the run. Without the limit, 3 verbs at 5 minimums make 15 requests.
    Clock::duration perRequest;
    std::size_t requests;
  } cases[] = {
      {"speed=fast", 300ms, 2},  // 0.6 s after the second request
      {"speed=fast", 250ms, 3},  // exactly 0.5 s is not yet over
      {"speed=normal", 300ms, 15},
      {"", 1s, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + std::to_string(c.requests));
    RunFixture fixture({ResourceVerb("A", Never()), ResourceVerb("B", Never()), ResourceVerb("C", Never())});
    // Has to come before the run starts. A linker that measured from the clock's zero instead of
    // from its own start would already be an hour late and make no request in the fast rows.
    fixture.now_ += 1h;  // the start is not the clock's zero
    fixture.scorer().onRequest = [&] { fixture.now_ += c.perRequest; };
    VWordLinker linker = fixture.linker(c.options, 1);
    EXPECT_EQ(linker.fast(), std::string(c.options) == "speed=fast");
    linker.performWordLink(kReference);
    EXPECT_EQ(fixture.scorer().requests.size(), c.requests);
  }
}

TEST(WordLinkRun, ResultsBecomeTheCommandsThatOpenTheReference) {
  // Both resources have priorities near 1000, so the verbs added below with 2 and 1 follow them.
  // Three verbs qualify at 100 and Search with its 90 only at the next minimum, which gives the
  // order of the commands.
  RunFixture fixture({ResourceVerb("SAMPLE:KJV", Reaches(100)), ResourceVerb("SAMPLE:NOWHERE", Reaches(100))});
  fixture.scorer().withoutPosition.insert("SAMPLE:NOWHERE");
  // One verb's command has a reference of its own: the run's takes its place.
  fixture.dataType()->addVerb(
      VWordLinkVerb::nonResourceVerb("PassageGuide", "Passage Guide", 2, 100, "macro|name=DoBibleVerbPassageGuide"));
  fixture.dataType()->addVerb(VWordLinkVerb::nonResourceVerb("Search", "Search", 1, 90, "search|ref=old|in=all"));
  VWordLinker linker = fixture.linker("", kNoLimit);
  const std::string reference = "bible.43.3.16|x=y";  // escaped in the commands
  const auto commands = linker.performWordLink(reference);
  ASSERT_TRUE(commands.has_value());
  // A resource verb becomes a jump command, without `pos` if the scorer gave no position. A
  // command that has a `ref` gets the new value in the same place, ahead of `in`; one that has
  // none gets it at the end. In the rendered text "|" turns into %7C and "=" into %3D, so the
  // reference can't be taken for parameters.
  EXPECT_EQ(Rendered(*commands), (std::vector<std::string>{
                                     "jump|res=SAMPLE:KJV|ref=bible.43.3.16%7Cx%3Dy|pos=pos-SAMPLE:KJV@100",
                                     "jump|res=SAMPLE:NOWHERE|ref=bible.43.3.16%7Cx%3Dy",
                                     "macro|name=DoBibleVerbPassageGuide|ref=bible.43.3.16%7Cx%3Dy",
                                     "search|ref=bible.43.3.16%7Cx%3Dy|in=all",
                                 }));
  // Reading the value back gives the reference unescaped; escaping belongs to rendering only.
  EXPECT_EQ(commands->front().getValue("ref"), reference);
}

TEST(WordLinkRun, APositionIsKeptOnlyFromAFinalQualifyingScore) {
  // A resource that first answers a positive score below the minimum (with
  // a position), then qualifies at a lower one.
  RunFixture fixture({ResourceVerb("A", Constant(85))});
  VWordLinker linker = fixture.linker("", 1);
  const auto commands = linker.performWordLink(kReference);
  ASSERT_EQ(commands->size(), 1u);
  // 85 is too low at 100 and at 90, so the positions of those two answers are dropped. At 80 it
  // qualifies, and the position of that request is the one in the command.
  EXPECT_EQ(commands->front().getValue("pos"), "pos-A@80");
  EXPECT_EQ(linker.results().front()->score, 85);
  EXPECT_EQ(fixture.scorer().requests, (std::vector<std::string>{"A@100", "A@90", "A@80"}));

  // A final score below the minimum (the negated score) is kept with its
  // position, and qualifies later.
  RunFixture below({ResourceVerb("B", Constant(-40))});
  VWordLinker second = below.linker("", 1);
  const auto found = second.performWordLink(kReference);
  ASSERT_EQ(found->size(), 1u);
  // -40 at 100 means a final score of 40, so the resource isn't asked again. The result waits with
  // its first position until the minimum falls to 35, and its score is then given as a positive
  // 40.
  EXPECT_EQ(found->front().getValue("pos"), "pos-B@100");
  EXPECT_EQ(second.results().front()->score, 40);
  EXPECT_EQ(below.scorer().requests, (std::vector<std::string>{"B@100"}));
}

TEST(WordLinkRun, OptionsAndMisuse) {
  RunFixture fixture({ResourceVerb("A", Reaches(100))});
  // The two spaces between o1 and o2 must not produce an empty override between them. As there is
  // no verb-lists option, all three lists are selected.
  VWordLinker linker = fixture.linker("verb-type=resource|override=o1  o2|speed=fast", kNoLimit);
  EXPECT_EQ(linker.verbType(), "resource");
  EXPECT_TRUE(linker.fast());
  EXPECT_EQ(linker.overrideReferences(), (std::vector<std::string>{"o1", "o2"}));
  EXPECT_EQ(linker.verbLists(),
            VWordLinker::kPreferredVerbs | VWordLinker::kUserPromotedVerbs | VWordLinker::kDefaultVerbs);
  ASSERT_EQ(linker.performWordLink(kReference)->size(), 1u);
  EXPECT_TRUE(linker.overrideReferences().empty()) << "dropped after the first minimum";
  // A linker runs once; an empty reference links nothing.
  EXPECT_TRUE(linker.performWordLink(kReference)->empty());
  VWordLinker empty = fixture.linker("", kNoLimit);
  EXPECT_TRUE(empty.performWordLink("")->empty());
  // Without a data type there is no answer at all.
  VWordLinker none(nullptr, VVestamarParameters(), 1, {"A"}, nullptr, {fixture.sharedScorer(), nullptr});
  EXPECT_FALSE(none.performWordLink(kReference).has_value());
  // The linkers share one scorer, so this single request also proves that the second run, the
  // empty reference and the linker without a data type asked nothing. A qualified for o1 at once,
  // which is why o2 and the reference itself don't appear.
  EXPECT_EQ(fixture.scorer().requests, std::vector<std::string>{"A:o1@100"});
}

}  // namespace
}  // namespace vestamar::test
