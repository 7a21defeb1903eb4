/*
 * Turns a reference text into term entries by searching data type indexes, and opens a postings
 * reader for such an entry later. ExpandReferenceTerm picks the field names; each field's index
 * reports its matches to AddReference, which fills the caller's set through the sink. The entries
 * borrow the index and its postings entry, so both must stay alive while the entries are in use.
 */
#include "searchindex/query/query_reference_terms.h"

#include <string>
#include <vector>

#include "searchindex/datatype_index.h"
#include "searchindex/meta_index.h"
#include "searchindex/query/query.h"

namespace SearchUtil {
namespace {

struct ReferenceSink {
  CQuery* query;
  CDatatypeIndex* index;
  CQueryTermSet* terms;
};

bool AddReference(const std::u16string& reference, CPostingsEntry& entry, void* context) {
  auto& sink = *static_cast<ReferenceSink*>(context);
  CQueryTermEntry term;
  term.kind = 1;
  term.term = CTerm(reference);
  term.index = sink.index;
  term.indexFile = sink.index->GetFile();
  term.reference = &entry;
  sink.terms->insert(std::move(term));  // a text already there keeps its first entry
  return !sink.query->IsCancelled();
}

}  // namespace

void ExpandReferenceTerm(CQuery& query, std::u16string_view reference, int matchType, bool subtypes,
                         CQueryTermSet& terms) {
  CMetaIndex* meta = query.MetaIndex();
  if (meta == nullptr) return;
  const std::u16string text(reference);
  // Without a dot, find returns npos and substr keeps the whole text: "a.b" and "a" both give "a".
  const std::u16string typeName = text.substr(0, text.find(u'.'));
  std::vector<unicode::ustring> fields;
  CIndexManager* manager = query.IndexManager();
  if (subtypes && manager != nullptr && manager->DataTypeManager().HasSubtypeCompare(typeName.c_str()))
    meta->MatchFieldNames(text.c_str(), fields);
  else
    fields.emplace_back(typeName.c_str(), typeName.size());
  for (const unicode::ustring& field : fields) {
    // The cast also gives null for a field without an index, so such fields are skipped.
    if (auto* index = dynamic_cast<CDatatypeIndex*>(meta->GetFieldIndex(field))) {
      ReferenceSink sink{&query, index, &terms};
      index->Search(text, matchType, &AddReference, &sink);
    }
    if (query.IsCancelled()) return;
  }
}

CPostingList* NewReferenceReader(const CQueryTermEntry& entry) {
  auto* index = dynamic_cast<CDatatypeIndex*>(entry.index);
  return index != nullptr && entry.reference != nullptr ? index->NewPostingsReader(*entry.reference) : nullptr;
}

}  // namespace SearchUtil
