// The sub-index records of the builder's file, each from the laid-out
// corpus through the fixture writer of its kind.
#pragma once

#include "ixbuild/builder.h"
#include "ixbuild/layout.h"
#include "ixbuild/references.h"
#include "support/ix_writer.h"

namespace vestamar::ixbuild::detail {

// Entries per tree node: as many as a node holds (a range tree's interior
// nodes take 127 children). Full nodes mean fewer nodes, fewer keys copied
// into interior nodes and shorter byte paths in the variant tables.
constexpr unsigned kTreeFanOut = 255;

// "WD": the word table, the variant tables and the stemmers.
test::Bytes WordIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options);

// "1P" or "1R" of one declared data type, over its references.
test::Bytes DataTypeIndexRecord(const Layout& layout, const BuildOptions& options, const DataTypeSpec& type,
                                const std::vector<ReferenceEntry>& references);

// "NV" over the data types marked for navigation; call only when there is
// one. `references` as CollectReferences gives them.
test::Bytes NavigationIndexRecord(const Corpus& corpus, const BuildOptions& options,
                                  const std::vector<std::vector<ReferenceEntry>>& references);

// "TO" over the articles' topics; call only when there is one.
test::Bytes TopicIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options);

// "MI" with the languages, field sets, the data types' fields and the norms.
test::Bytes MetaIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options);

// The level maps "article" (first), "verse", "chapter" and "book"; format 1
// maps from level 0 for a version 1 file.
std::vector<test::Bytes> LevelMapRecords(const Layout& layout, const BuildOptions& options);

}  // namespace vestamar::ixbuild::detail
