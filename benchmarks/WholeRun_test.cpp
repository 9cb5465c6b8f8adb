#include "WholeRun.h"

#include <gtest/gtest.h>

#include "BareEngine.h"
#include "BenchInstallation.h"
#include "installation/TempFolder.h"

namespace {

// The two sides of the benchmark must do the same work: the program's run through its
// window and the bare engine leave every database alike.
TEST(WholeRun, LeavesTheDataAsTheBareEngineDoesAndTimesTheRun) {
    installation::TempFolder folder("whole");
    benchmark::MakeBenchInstallation(folder / "made", 3, 60);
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

}  // namespace
