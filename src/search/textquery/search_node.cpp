/*
 * Evaluates a postfix query from its root down and hands the combined hits upward as arrays. An
 * operator pops its operands off the context's shared evaluation list, evaluates them in turn,
 * then has its derived class fill the word hits and after them the verse hits, which the parent
 * reads one at a time. Prepare belongs before evaluation, since it may insert nodes and evaluation
 * consumes the list. Formatting walks the same postfix order but only reads the list.
 */
#include "search/textquery/search_node.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/hit_streams.h"
#include "search/textquery/query_list.h"
#include "search/textquery/search_context.h"
#include "text/mlstring/mlstring.h"

namespace KardoRes {
namespace {

// Arrays start with room for this many hits and grow by as many.
constexpr int32_t kHitArrayStep = 2048;
constexpr int kSeparatorLanguage = 1033;

// The array has room for `written` hits at least; it grows a step at a time.
template <class Array, class Hit>
void appendHit(std::unique_ptr<Array>& array, int32_t& written, const Hit& hit) {
  if (array == nullptr) {
    array = std::make_unique<Array>();
    written = 0;
  }
  // While filling, the array's size is its room and written is the true count: after 2048 hits the
  // size goes to 4096 before the next is stored.
  if (written == array->GetSize()) array->SetSize(written + kHitArrayStep, kHitArrayStep);
  array->ElementAt(written++) = hit;
}

// Runs one of the fill steps into a fresh array: a failure other than
// nothing found drops the array; so does a fill without hits. The array
// keeps exactly its hits.
template <class Array, class Fill>
int32_t fillArray(std::unique_ptr<Array>& array, int32_t& written, Fill fill) {
  array = std::make_unique<Array>();
  array->SetSize(kHitArrayStep, kHitArrayStep);
  written = 0;
  const int32_t result = fill();
  // Hits already written survive a kSearchNothingFound result, but a cancelled or failed fill
  // leaves no partial array.
  if ((result < 0 && result != kSearchNothingFound) || written == 0) {
    array.reset();
  } else {
    // The size must drop to the written count first, since FreeExtra trims to the size: 3 hits in
    // a 2048 array end with capacity 3.
    array->SetSize(written);
    array->FreeExtra();
  }
  written = 0;
  // Nothing found becomes 0 so that Evaluate still goes on from the word hits to the verse hits.
  return result == kSearchNothingFound ? 0 : result;
}

}  // namespace

// Defined here because the cast from CObject needs the complete CSearchNode, which the header
// declares only after the list classes.
CSearchNode* CSearchNodeArray::NodeAt(int32_t i) const { return static_cast<CSearchNode*>(GetAt(i)); }

CSearchNode* CSearchStack::NodeOf(CObject* object) { return static_cast<CSearchNode*>(object); }

int32_t CSearchNode::Prepare(CObArray2& /*list*/, int32_t /*index*/) { return 1; }

CSearchOperator::CSearchOperator(CSearchContext* context, uint32_t capabilities, int32_t operandCount)
    : CSearchNode(context, kIsOperator | capabilities), operandCount_(operandCount) {}

CSearchOperator::CSearchOperator(const CSearchOperator& other)
    : CSearchNode(other),
      operandCount_(other.operandCount_),
      wordIndex_(other.wordIndex_),
      verseIndex_(other.verseIndex_) {}

CSearchOperator::~CSearchOperator() = default;

bool CSearchOperator::IsSameOperator(const CSearchOperator& other) const {
  return GetPrecedence() == other.GetPrecedence() && std::strcmp(GetKeyword(), other.GetKeyword()) == 0;
}

// Popping yields the last operand first. An operator operand pops its own subtree during its
// Evaluate, which leaves the preceding sibling on top. For a b AND c OR, the OR pops c, then the
// AND, which itself pops b and a.
int32_t CSearchOperator::EvaluateOperands(CSearchNodeArray& operands) {
  CSearchStack& list = GetContext()->GetEvaluationList();
  for (int32_t i = 0; i < operandCount_; ++i) {
    CSearchNode* operand = list.PopNode();
    // A list that runs out of operands was not made by the parser.
    if (operand == nullptr) return kSearchSyntaxError;
    // The owning array takes the popped node before it is evaluated, so an early return still
    // deletes it.
    operands.SetAtGrow(operands.GetSize(), operand);
    const int32_t result = operand->Evaluate(wordsWanted_, versesWanted_);
    // An operand without hits does not end the evaluation; the derived operator decides what its
    // empty stream means.
    if (result < 0 && result != kSearchNothingFound) return result;
  }
  return 0;
}

int32_t CSearchOperator::FillWords(CSearchNodeArray& operands) {
  return fillArray(wordHits_, wordsWritten_, [&] { return EvaluateWords(operands); });
}

int32_t CSearchOperator::FillVerses(CSearchNodeArray& operands) {
  producingVerses_ = true;
  const int32_t result = fillArray(verseHits_, versesWritten_, [&] { return EvaluateVerses(operands); });
  producingVerses_ = false;
  return result;
}

int32_t CSearchOperator::Evaluate(bool wordsWanted, bool versesWanted) {
  // Set before the operands are evaluated, because EvaluateOperands passes these two flags down to
  // them.
  wordsWanted_ = wordsWanted && GivesWordHits();
  versesWanted_ = versesWanted && GivesVerseHits();
  wordHits_.reset();
  verseHits_.reset();

  CSearchNodeArray operands;
  int32_t result = EvaluateOperands(operands);
  if (result >= 0) {
    result = 0;
    CSearchNode* only = operands.GetSize() == 1 ? operands.NodeAt(0) : nullptr;
    // A lone operator operand already holds finished arrays, so they are moved up instead of being
    // copied hit by hit, and the derived fill steps are not called. A lone word or other leaf
    // takes the ordinary path.
    if (operandCount_ == 1 && only != nullptr && only->IsOperator()) {
      static_cast<CSearchOperator*>(only)->TakeHitArrays(wordHits_, verseHits_);
    } else {
      if (wordsWanted_) result = FillWords(operands);
      if (result >= 0 && versesWanted_) result = FillVerses(operands);
    }
  }
  wordIndex_ = verseIndex_ = 0;
  // The previous current hits pointed into arrays that were freed above. Reading starts with a
  // call to NextWordHit or NextVerseHit.
  SetCurrentWordHit(nullptr);
  SetCurrentVerseHit(nullptr);
  GetContext()->CountEvaluatedOperator();
  wordsWanted_ = versesWanted_ = producingVerses_ = false;
  return result;
}

const SearchWordHit* CSearchOperator::NextWordHit() {
  const SearchWordHit* hit = nullptr;
  // The index stands one past the current hit, and at the end it stays at the count, so further
  // calls keep answering null.
  if (wordHits_ != nullptr && wordIndex_ < wordHits_->GetSize()) hit = &wordHits_->ElementAt(wordIndex_++);
  SetCurrentWordHit(hit);
  return hit;
}

const SearchVerseHit* CSearchOperator::NextVerseHit() {
  const SearchVerseHit* hit = nullptr;
  if (verseHits_ != nullptr && verseIndex_ < verseHits_->GetSize()) hit = &verseHits_->ElementAt(verseIndex_++);
  SetCurrentVerseHit(hit);
  return hit;
}

void CSearchOperator::AppendWordHit(const SearchWordHit& hit) { appendHit(wordHits_, wordsWritten_, hit); }

void CSearchOperator::AppendVerseHit(const SearchVerseHit& hit) { appendHit(verseHits_, versesWritten_, hit); }

bool CSearchOperator::ContinueSearch() const { return GetContext()->ContinueSearch(); }

bool CSearchOperator::TakeHitArrays(std::unique_ptr<CSearchHitArray>& wordHits,
                                    std::unique_ptr<CBibleSearchHitArray>& verseHits) {
  const bool any = wordHits_ != nullptr || verseHits_ != nullptr;
  wordHits = std::move(wordHits_);
  verseHits = std::move(verseHits_);
  wordIndex_ = verseIndex_ = 0;
  SetCurrentWordHit(nullptr);
  SetCurrentVerseHit(nullptr);
  return any;
}

int32_t CSearchOperator::CopyWordHits(CSearchNode& operand) { return CopyThrough<WordStream>(*this, operand); }

int32_t CSearchOperator::CopyVerseHits(CSearchNode& operand) { return CopyThrough<VerseStream>(*this, operand); }

// Collects the operands from last to first by stepping back over whole subtrees, then writes them
// in reverse to restore the text order. In a b OR c AND, the AND starts at index 3 with c, meets
// the OR at 2, and its subtree of 3 entries takes the index to -1.
bool CSearchOperator::FormatText(CMLString& out, const CObArray2& list, int32_t lastOperandIndex) const {
  struct Part {
    CMLString text;
    bool parenthesised = false;
  };
  std::vector<Part> parts;
  int32_t index = lastOperandIndex;
  for (int32_t k = 0; k < operandCount_ && index >= 0 && index < list.GetSize(); ++k) {
    const auto* node = static_cast<const CSearchNode*>(list.GetAt(index));
    Part part;
    if (node->IsOperator()) {
      const auto& op = static_cast<const CSearchOperator&>(*node);
      op.FormatText(part.text, list, index - 1);
      // Only a child that binds more loosely than this operator needs parentheses; one of equal
      // precedence is written without them.
      part.parenthesised = op.GetPrecedence() > GetPrecedence();
      index -= SubtreeSize(list, index);
    } else {
      static_cast<const CSearchOperand&>(*node).FormatText(part.text);
      --index;
    }
    parts.push_back(std::move(part));
  }

  // The root with one operand writes that operand bare.
  const bool isRoot = lastOperandIndex + 1 == list.GetSize() - 1;
  const bool bare = operandCount_ == 1 && isRoot;
  const std::string separator = " " + GetOperatorText() + " ";
  out.Empty();
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (part != parts.rbegin()) out.AppendTextA(separator.c_str(), kSeparatorLanguage);
    const bool parentheses = part->parenthesised && !bare;
    if (parentheses) out.AppendTextA("(", kSeparatorLanguage);
    out.Append(part->text);
    if (parentheses) out.AppendTextA(")", kSeparatorLanguage);
  }
  return operandCount_ > 0;
}

int32_t CSearchOperatorParam::SetCount(int32_t count) {
  if (count <= 0) return kSearchCountNotPositive;
  count_ = count;
  return 0;
}

std::string CSearchOperatorParam::GetOperatorText() const { return std::string(GetKeyword()) + " " + std::to_string(count_); }

bool CSearchOperatorParam::CanAbsorb(const CSearchOperator& child, bool /*basePosition*/) const {
  // This test must come before the cast, which relies on a matching keyword and precedence to mean
  // a counted operator.
  if (!IsSameOperator(child)) return false;
  return static_cast<const CSearchOperatorParam&>(child).count_ == count_;
}

// Walks the operands from last to first, so an insertion shifts only entries already visited and
// the lower indices stay valid. With a b and this node at index 2, the list becomes a AND b AND
// followed by this node at index 4. The answer 3 takes the caller from index 2 to 5, just past it.
int32_t CSearchOperatorParam::Prepare(CObArray2& list, int32_t index) {
  int32_t inserted = 0;
  int32_t operand = index - 1;
  for (int32_t k = 0; k < GetOperandCount() && operand >= 0; ++k) {
    const auto* node = static_cast<const CSearchNode*>(list.GetAt(operand));
    const int32_t size = SubtreeSize(list, operand);
    if (!node->IsOperator()) {
      list.InsertAt(operand + 1, new CSearchOperatorAND(GetContext(), 1));
      ++inserted;
    }
    operand -= size;
  }
  return 1 + inserted;
}

const SearchWordHit* SkipToArticle(CSearchNode& stream, int32_t article) {
  return SkipToUnit<WordStream>(stream, article);
}

const SearchWordHit* SkipToPosition(CSearchNode& stream, int32_t article, int32_t offset) {
  // Starts from the current hit without reading a new one, so the caller must have read the first
  // hit; a null current hit is answered as an exhausted stream. A hit exactly at the offset is
  // kept.
  const SearchWordHit* hit = stream.GetCurrentWordHit();
  while (hit != nullptr && (hit->article < article || (hit->article == article && hit->offset < offset))) {
    hit = stream.NextWordHit();
  }
  return hit;
}

const SearchVerseHit* SkipToVerse(CSearchNode& stream, int32_t verse) {
  return SkipToUnit<VerseStream>(stream, verse);
}

}  // namespace KardoRes
