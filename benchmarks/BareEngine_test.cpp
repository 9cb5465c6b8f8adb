#include "BareEngine.h"

#include <gtest/gtest.h>

#include "BenchInstallation.h"
#include "installation/ProcedureCodes.h"
#include "installation/TempFolder.h"

namespace {

using installation::Fixed;

TEST(BareEngine, SetsTheFlagOfExactlyTheRowsTheFixStatementMatchesInEveryDatabase) {
    installation::TempFolder folder("bare");
    std::vector<std::string> dictionaries = benchmark::MakeBenchInstallation(folder / "root", 3, 200);
    std::vector<installation::Procedure> made = benchmark::ProcedureMix(200);
    std::vector<installation::Procedure> expected = Fixed(made);
    ASSERT_NE(expected, made) << "the mix holds no row that the statement changes";

    benchmark::RunBareEngine(dictionaries);

    for (const std::string& dictionary : dictionaries) {
        SCOPED_TRACE(dictionary);
        EXPECT_EQ(installation::ReadProcedures(dictionary), expected);
    }
}

TEST(BareEngine, CopiesOfAnInstallationChangeWhileTheOriginalStaysAsMade) {
    installation::TempFolder folder("bare-copy");
    std::vector<std::string> originals = benchmark::MakeBenchInstallation(folder / "made", 2, 50);
    benchmark::CopyBenchInstallation(folder / "made", folder / "copy", 2);

    benchmark::RunBareEngine(benchmark::BenchDictionaries(folder / "copy", 2));

    for (const std::string& original : originals) EXPECT_EQ(installation::ReadProcedures(original), benchmark::ProcedureMix(50));
    for (const std::string& copy : benchmark::BenchDictionaries(folder / "copy", 2))
        EXPECT_EQ(installation::ReadProcedures(copy), Fixed(benchmark::ProcedureMix(50)));
}

}  // namespace
