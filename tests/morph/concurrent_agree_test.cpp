// Search threads compare codes at the same time; the keyword tables are
// filled by whichever thread comes first. Each TEST runs in its own process,
// so the first lookups here happen on the racing threads.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "morph/schemes/af_morph.h"
#include "morph/schemes/fr_morph.h"
#include "morph/schemes/hvr_morph.h"
#include "morph/schemes/js_morph.h"
#include "morph/schemes/mr_morph.h"
#include "morph/schemes/sedra_morph.h"
#include "morph/schemes/wyq_morph.h"
#include "morph_test_util.h"

using namespace MorphUtil;

namespace {

constexpr int kThreads = 8;
// Only the early lookups can race to fill the tables; the further rounds keep the threads reading
// them together.
constexpr int kRounds = 200;

// Gives 8 when each scheme agrees and -1 when a code does not parse, so the caller's single test
// against 8 catches both.
int AgreeAllSchemes() {
  CAfMorph af1, af2;
  CFrMorph fr1, fr2;
  CJsMorph js1, js2;
  CWyqMorph wyq1, wyq2;
  CMrMorph mr1, mr2;
  CHvrMorph hvr1, hvr2, hvrGreek1, hvrGreek2;
  CSedraMorph sedra1, sedra2;
  bool parsed = af1.Parse(u"af-morph+he.Ncxsmad") && af2.Parse(u"af-morph.Vqaxysm3a") &&
                fr1.Parse(u"fr-morph+el.NCNM3S") && fr2.Parse(u"fr-morph+el.AXYNM3S") &&
                js1.Parse(u"js-morph+el.NNSM") && js2.Parse(u"js-morph+el.VPNSMPA") &&
                wyq1.Parse(u"wyq-morph+el.NNSM") && wyq2.Parse(u"wyq-morph+el.DNSM") &&
                mr1.Parse(u"mr-morph+el.TNSM") && mr2.Parse(u"mr-morph+el.TNSF") &&
                hvr1.Parse(u"hvr-morph+he.ncfsc+S3ms") && hvr2.Parse(u"hvr-morph+he.vqp3ms") &&
                hvrGreek1.Parse(u"hvr-morph+el.Nmsn") && hvrGreek2.Parse(u"hvr-morph+el.Amsn") &&
                sedra1.Parse(u"sedra.nmsa") && sedra2.Parse(u"sedra.nfsa+S3ms");
  if (!parsed) return -1;
  // These turn a suffix name into bits for the flags argument. With left-use-suffix, ncfsc+S3ms is
  // compared by its suffix's gender, m, and not the noun's f, so it agrees with the masculine verb
  // vqp3ms. The Sedra pair does the same on the right, where nfsa+S3ms meets nmsa.
  const uint32_t leftUse = CHvrMorph::GetSuffixOperation(MakeText(u"left-use-suffix"));
  const uint32_t rightUse = CSedraMorph::GetSuffixOperation(MakeText(u"right-use-suffix"));
  // Each call agrees (1); the sum is 8 per round.
  return AfCompareAgree(af1, af2, MakeText(u"gender"), 0) +
         FrCompareAgree(fr1, fr2, MakeText(u"c-g-n"), 2) +
         JsCompareAgree(js1, js2, MakeText(u"c-n-g"), 2) +
         WyqCompareAgree(wyq1, wyq2, MakeText(u"noun-case-number"), 0) +
         MrCompareAgree(mr1, mr2, MakeText(u"r-case-number"), 2) +
         HvrCompareAgree(hvr1, hvr2, MakeText(u"gender"), leftUse) +
         HvrCompareAgree(hvrGreek1, hvrGreek2, MakeText(u"c-n-g"), 2) +
         SedraCompareAgree(sedra1, sedra2, MakeText(u"gender"), rightUse);
}

TEST(ConcurrentAgreement, EightThreadsFillAndReadTheTablesTogether) {
  // Without the latch the first thread could fill the tables before the last one has started, and
  // nothing would race.
  std::latch start(kThreads);
  // Atomic because several threads may count a mismatch at once; a wrong sum adds one per round.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        if (AgreeAllSchemes() != 8) wrong.fetch_add(1);
      }
    });
  }
  // The threads use start and wrong by reference, so they must be joined before the count is read
  // and before those locals go away.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
