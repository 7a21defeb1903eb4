/*
 * Checks how an annotation set records changes as undo transactions and what its commands do when
 * run. Most tests drive a CQelAnnotations through Insert, BeginTransaction or Run, then read the
 * commands stored in its undo stack; the add and set-attribute commands are also executed
 * directly, to look at the inverse they answer. StepCommand lets a test put its own code inside a
 * running command, where the executing flag is set and changes bypass the recording. Log output is
 * checked in two ways: captured standard output for the set's entries, and a CapturedLog for a
 * lone transaction's lines by level.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "annotations_test_helpers.h"
#include "core/com/check.h"
#include "core/log/log.h"
#include "support/captured_log.h"
#include "tools/annotations/annotations_undo.h"
#include "tools/annotations/qel_annotations.h"

namespace {

using Annotations::AnnotationsAddAnnotationCommand;
using Annotations::AnnotationSetAttributeDataCommand;
using Annotations::AnnotationsRemoveAnnotationCommand;
using Annotations::AnnotationsTransaction;
using Annotations::CQelAnnotations;
using Annotations::IAnnotationsCommand;
using SetAttributeCommand = AnnotationSetAttributeDataCommand<unicode::ustring>;
using vestamar::test::AnnotationCount;
using vestamar::test::AnnotationObject;
using vestamar::test::AttributeText;
using vestamar::test::IdOf;
using vestamar::test::InsertAnnotation;

constexpr char kOpenExplicitEntry[] =
    "AnnotationsUndoBeginTransaction called when there is an open explicit transaction; closing it.";

// Answers null for a command of another kind, so callers assert on the result before they read
// from it. The pointer is borrowed: the transaction's unique_ptr still owns the command.
const AnnotationsRemoveAnnotationCommand* AsRemove(const std::unique_ptr<IAnnotationsCommand>& command) {
  return dynamic_cast<const AnnotationsRemoveAnnotationCommand*>(command.get());
}

// A command that runs a test's own step and answers a plain inverse.
class StepCommand final : public Component<StepCommand>, public IAnnotationsCommand {
 public:
  // Steps in these tests capture locals by reference, so those locals must outlive the command.
  explicit StepCommand(std::function<void()> step) : step_(std::move(step)) {}
  std::unique_ptr<IAnnotationsCommand> Execute() override {
    // The step runs before the inverse is built. A step that throws therefore leaves Execute
    // without an inverse, which the "own failure" case further down relies on.
    step_();
    return std::make_unique<StepCommand>([] {});
  }

 private:
  std::function<void()> step_;
};

TEST(AnnotationTransactions, ChangesOutsideAnyTransactionShareOneImplicitTransaction) {
  CQelAnnotations set;
  const auto first = InsertAnnotation(set, 0);
  // The list holds one entry here, so 0xFFFFFFFF lies far past its end and the insert lands at
  // position 1, behind the first annotation.
  const auto second = InsertAnnotation(set, 0xFFFFFFFFu);
  const auto& transactions = set.undoStack().transactions();
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_FALSE(transactions[0].isExplicit());
  EXPECT_TRUE(transactions[0].isOpen());
  ASSERT_EQ(transactions[0].commands().size(), 2u);
  // Each insert is recorded as its inverse, a remove command, in the order the changes were made:
  // index 0 undoes the first insert and index 1 the second.
  const auto* removeFirst = AsRemove(transactions[0].commands()[0]);
  const auto* removeSecond = AsRemove(transactions[0].commands()[1]);
  ASSERT_NE(removeFirst, nullptr);
  ASSERT_NE(removeSecond, nullptr);
  EXPECT_EQ(removeFirst->position(), 0u);
  EXPECT_EQ(std::u16string(removeFirst->entry().first.c_str()), IdOf(*first));
  // The inverse holds the position used, not the one asked for.
  EXPECT_EQ(removeSecond->position(), 1u);
  EXPECT_EQ(std::u16string(removeSecond->entry().first.c_str()), IdOf(*second));
}

TEST(AnnotationTransactions, BeginTransactionClosesAnOpenExplicitOneWithAStreamLogEntry) {
  CQelAnnotations set;
  // Output is captured in two stretches, so an entry can be tied to the second BeginTransaction
  // and not to the first one or to the insert between them.
  testing::internal::CaptureStdout();
  EXPECT_EQ(set.BeginTransaction(), S_OK);
  InsertAnnotation(set, 0);
  const std::string beforeSecond = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  EXPECT_EQ(set.BeginTransaction(), S_OK);
  const std::string second = testing::internal::GetCapturedStdout();

  EXPECT_EQ(beforeSecond.find("AnnotationsUndo"), std::string::npos) << beforeSecond;
  EXPECT_NE(second.find(kOpenExplicitEntry), std::string::npos) << second;
  // The entry also names the operation that caused the closing, so both pieces are looked for in
  // the same stretch of output.
  EXPECT_NE(second.find("( BeginTransaction )"), std::string::npos) << second;

  const auto& transactions = set.undoStack().transactions();
  ASSERT_EQ(transactions.size(), 2u);
  EXPECT_TRUE(transactions[0].isExplicit());
  EXPECT_FALSE(transactions[0].isOpen());
  // The insert made between the two calls stays with the transaction that was open at the time;
  // closing keeps its commands, and the new transaction starts empty.
  ASSERT_EQ(transactions[0].commands().size(), 1u);
  EXPECT_NE(AsRemove(transactions[0].commands()[0]), nullptr);
  EXPECT_TRUE(transactions[1].isExplicit());
  EXPECT_TRUE(transactions[1].isOpen());
  EXPECT_TRUE(transactions[1].commands().empty());
}

TEST(AnnotationTransactions, BeginTransactionClosesAnImplicitOneSilently) {
  CQelAnnotations set;
  // With no transaction begun, this insert opens the implicit one that BeginTransaction has to
  // close below.
  InsertAnnotation(set, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(set.BeginTransaction(), S_OK);
  const std::string written = testing::internal::GetCapturedStdout();
  EXPECT_EQ(written.find("AnnotationsUndo"), std::string::npos) << written;

  const auto& transactions = set.undoStack().transactions();
  ASSERT_EQ(transactions.size(), 2u);
  EXPECT_FALSE(transactions[0].isExplicit());
  EXPECT_FALSE(transactions[0].isOpen());
  EXPECT_EQ(transactions[0].commands().size(), 1u);
  EXPECT_TRUE(transactions[1].isOpen());

  // A change after it goes into the explicit transaction.
  InsertAnnotation(set, 0);
  // The reference taken above still reads the set's own list, so this sees the state after the
  // second insert: two transactions as before, with the new command in the last one.
  EXPECT_EQ(transactions.size(), 2u);
  EXPECT_EQ(transactions[1].commands().size(), 1u);
}

TEST(AnnotationTransactions, AnInsertWhileACommandRunsIsMadeDirectly) {
  CQelAnnotations set;
  bool executingInside = false;
  // The step makes two inserts of its own. If they were recorded like ordinary changes, the
  // transaction would hold three commands instead of one.
  StepCommand command([&] {
    executingInside = set.executing();
    InsertAnnotation(set, 0);
    InsertAnnotation(set, 0);
  });
  // Run raises the executing flag around Execute and stores the returned inverse. The flag is
  // therefore sampled inside the step as well as after the call.
  set.Run(command);
  EXPECT_TRUE(executingInside);
  EXPECT_FALSE(set.executing());
  EXPECT_EQ(AnnotationCount(set), 2u);
  // Only the command's own inverse is recorded.
  const auto& transactions = set.undoStack().transactions();
  ASSERT_EQ(transactions.size(), 1u);
  ASSERT_EQ(transactions[0].commands().size(), 1u);
  EXPECT_NE(dynamic_cast<const StepCommand*>(transactions[0].commands()[0].get()), nullptr);
}

TEST(AnnotationTransactions, AFailingCommandClearsTheFlagAndRecordsNothing) {
  CQelAnnotations set;
  // Gives the set one annotation, one transaction and one recorded command, the state that both
  // failing cases must leave as it is.
  InsertAnnotation(set, 0);
  Annotations::AnnotationEntry& entry = *set.store().topLevel().entries[0];

  struct Case {
    const char* name;
    // A factory, so each command is built just before its run; the first one holds references to
    // the set and to the entry.
    std::function<std::unique_ptr<IAnnotationsCommand>()> make;
    HRESULT thrown;
  };
  const Case cases[] = {
      // RemoveAnnotation is not provided: its -1 is thrown.
      {"remove", [&] { return std::make_unique<AnnotationsRemoveAnnotationCommand>(set, 0, entry); },
       E_NOTPROVIDED},
      {"own failure", [] { return std::make_unique<StepCommand>([] { ThrowResult(E_INVALIDARG); }); },
       E_INVALIDARG},
  };
  // The set is shared by both cases and not reset, so the second also shows that the first left
  // nothing behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto command = c.make();
    // Starts as S_OK, so a Run that throws nothing fails the comparison below instead of passing
    // unnoticed.
    HRESULT thrown = S_OK;
    try {
      set.Run(*command);
    } catch (long code) {
      // Failures travel as a thrown long, which is turned back into a result code to be compared
      // with the table.
      thrown = ResultFromThrownCode(code);
    }
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_FALSE(set.executing());
    ASSERT_EQ(set.undoStack().transactions().size(), 1u);
    EXPECT_EQ(set.undoStack().transactions()[0].commands().size(), 1u);
    EXPECT_EQ(AnnotationCount(set), 1u);
  }
}

TEST(AnnotationTransactions, TheAddCommandInsertsAndAnswersTheRemoveAtThePositionUsed) {
  struct Case {
    std::uint32_t position;
    // Positions past the end are clamped to the length: in a list of one, 9 and 0xFFFFFFFF both
    // become 1, while 0 and 1 are used as given.
    std::uint32_t used;  // in a list of one
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{9, 1}, Case{0xFFFFFFFFu, 1}}) {
    SCOPED_TRACE(c.position);
    CQelAnnotations set;
    InsertAnnotation(set, 0);
    // The entry is made in the store first and is not in the top-level list yet; the command is
    // what places it there.
    Annotations::AnnotationEntry& entry = set.store().NewEntry();
    std::uint32_t reported = 0xDEADu;
    void* out = nullptr;
    AnnotationsAddAnnotationCommand command(set, c.position, &reported, IID_IQelAnnotation, &out, entry);
    // Execute is called directly and not through Run, so nothing is recorded and the test holds
    // the inverse itself.
    const std::unique_ptr<IAnnotationsCommand> inverse = command.Execute();
    const std::unique_ptr<IQelAnnotation> annotation(static_cast<IQelAnnotation*>(out));
    EXPECT_EQ(reported, c.used);
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(AnnotationObject(*annotation).Id(), entry.first);
    // Entries are compared by address: the list must hold this very entry, and the inverse must
    // refer to it too, not to a copy.
    EXPECT_EQ(set.store().topLevel().entries[c.used], &entry);
    const auto* remove = dynamic_cast<const AnnotationsRemoveAnnotationCommand*>(inverse.get());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->position(), c.used);
    EXPECT_EQ(&remove->entry(), &entry);
  }
}

TEST(AnnotationTransactions, TheSetAttributeInverseSwapsValueAndPreviousValue) {
  struct Case {
    const char* name;
    bool heldId;
    const char16_t* expectedText;
  };
  // With an id that no annotation has, the command still answers a full inverse, but the
  // annotation's attribute 2 stays empty.
  for (const Case c : {Case{"held id", true, u"new"}, Case{"unknown id", false, u""}}) {
    SCOPED_TRACE(c.name);
    CQelAnnotations set;
    const auto annotation = InsertAnnotation(set, 0);
    const unicode::ustring id = c.heldId ? AnnotationObject(*annotation).Id() : unicode::ustring(u"no such id");
    SetAttributeCommand command(set, id, 2, unicode::ustring(u"old"), unicode::ustring(u"new"));
    std::unique_ptr<IAnnotationsCommand> inverse;
    {
      // Commands run with the flag set; the attribute is then set directly.
      StepCommand runner([&] { inverse = command.Execute(); });
      set.Run(runner);
    }
    // The command was built with previous value "old" and new value "new", so executing the
    // inverse would set "old" and keep "new" as its own way back.
    const auto* swapped = dynamic_cast<const SetAttributeCommand*>(inverse.get());
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->id(), id);
    EXPECT_EQ(swapped->number(), 2u);
    EXPECT_EQ(std::u16string(swapped->value().c_str()), u"old");
    EXPECT_EQ(std::u16string(swapped->previousValue().c_str()), u"new");
    EXPECT_EQ(AttributeText(*annotation, 2), c.expectedText);
  }
}

TEST(AnnotationTransactions, CommandsAnswerOnlyIUnknown) {
  CQelAnnotations set;
  SetAttributeCommand command(set, unicode::ustring(), 0, unicode::ustring(), unicode::ustring());
  void* out = nullptr;
  EXPECT_EQ(command.QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(&command));
  // Filled with a non-null pointer first, so the null check below proves that the refused request
  // cleared it.
  out = &set;
  EXPECT_EQ(command.QueryInterface(IID_IQelAnnotations, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST(AnnotationTransactions, CloseLogsByLevelAndClosingTwiceOnlyWarns) {
  struct Case {
    int logLevel;
    bool closingLine;
    bool warningLine;
  };
  // Level 3 shows both lines, levels 2 and 1 drop the debug line but keep the warning, and level 0
  // writes nothing.
  for (const Case c : {Case{3, true, true}, Case{2, false, true}, Case{1, false, true}, Case{0, false, false}}) {
    SCOPED_TRACE(c.logLevel);
    vestamar::test::CapturedLog log(c.logLevel, vestamar::test::CapturedLog::StandardError::kSwallow);
    AnnotationsTransaction transaction(false);
    transaction.Close();
    const std::string afterFirst = log.text();
    EXPECT_FALSE(transaction.isOpen());
    // The second call finds the transaction closed already. It must neither throw nor reopen it,
    // and must not log the closing line again.
    transaction.Close();
    const std::string afterSecond = log.text();
    EXPECT_FALSE(transaction.isOpen());

    if (c.closingLine) {
      EXPECT_NE(afterFirst.find("DEBUG  AnnotationsTransacti  Closing transaction.\n"), std::string::npos) << afterFirst;
    } else {
      EXPECT_TRUE(afterFirst.empty()) << afterFirst;
    }
    EXPECT_EQ(afterFirst.find("not open"), std::string::npos) << afterFirst;
    // The log text is cumulative, so cutting off the length of the first reading leaves just what
    // the second Close wrote.
    const std::string secondLines = afterSecond.substr(afterFirst.size());
    EXPECT_EQ(secondLines.find("Closing transaction."), std::string::npos) << secondLines;
    if (c.warningLine) {
      EXPECT_NE(secondLines.find("WARNING  AnnotationsTransacti  Close() called on transaction that is not open.\n"),
                std::string::npos)
          << secondLines;
    } else {
      EXPECT_TRUE(secondLines.empty()) << secondLines;
    }
  }
}

}  // namespace
