#include "WholeRun.h"

#include <gtest/gtest.h>

#include "BareEngine.h"
#include "BenchInstallation.h"
#include "installation/TempFolder.h"

namespace {

// The sides of the benchmark must do the same work: the program's run through its
// window, with its user stored at the usual iterations or at one, and the bare engine
// leave every database alike.
class WholeRun : public testing::TestWithParam<std::uint64_t> {};

TEST_P(WholeRun, LeavesTheDataAsTheBareEngineDoesAndTimesTheRun) {
    installation::TempFolder folder("whole");
    benchmark::MakeBenchInstallation(folder / "made", 3, 60, GetParam());
    benchmark::CopyBenchInstallation(folder / "made", folder / "whole", 3);
    benchmark::CopyBenchInstallation(folder / "made", folder / "bare", 3);

    benchmark::Measurement measured = benchmark::MeasureWholeRun(folder / "whole");
    benchmark::RunBareEngine(benchmark::BenchDictionaries(folder / "bare", 3));

    EXPECT_GT(measured.seconds, 0);
    EXPECT_GT(measured.peakWorkingSet, 0u);
    std::vector<std::string> bare = benchmark::BenchDictionaries(folder / "bare", 3);
    std::vector<std::string> whole = benchmark::BenchDictionaries(folder / "whole", 3);
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(whole[i]);
        EXPECT_NE(installation::ReadProcedures(whole[i]), benchmark::ProcedureMix(60)) << "the run changed nothing";
        EXPECT_EQ(installation::ReadProcedures(whole[i]), installation::ReadProcedures(bare[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(StoredIterations, WholeRun, testing::Values(benchmark::storedIterations, std::uint64_t{1}),
                         [](const testing::TestParamInfo<std::uint64_t>& info) {
                             return "UserAt" + std::to_string(info.param) + "Iterations";
                         });

}  // namespace
