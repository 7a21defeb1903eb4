#include "ixbuild/builder.h"

namespace vestamar::ixbuild {

std::vector<std::uint8_t> BuildIndex(const Corpus&, const BuildOptions&) {
  throw BuildError("the index builder is not written yet");
}

void WriteIndexFile(const Corpus& corpus, const BuildOptions& options, const std::filesystem::path&) {
  BuildIndex(corpus, options);
}

}  // namespace vestamar::ixbuild
