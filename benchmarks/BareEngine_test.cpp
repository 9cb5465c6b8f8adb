/*
 * Runs the bare engine on small installations made in temporary folders, reads the procedures back
 * and compares them with what Fixed makes of the same mix. The mix is the same for a given row
 * count, so the tests compute their expectations afresh instead of saving rows beforehand. The
 * last test looks into the made databases themselves, through a read-only connection.
 */
#include "BareEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "BenchInstallation.h"
#include "SqliteHandles.h"
#include "installation/ProcedureCodes.h"
#include "installation/TempFolder.h"

namespace {

using installation::Fixed;

TEST(BareEngine, SetsTheFlagOfExactlyTheRowsTheFixStatementMatchesInEveryDatabase) {
    installation::TempFolder folder("bare");
    std::vector<std::string> dictionaries = benchmark::MakeBenchInstallation(folder / "root", 3, 200);
    std::vector<installation::Procedure> made = benchmark::ProcedureMix(200);
    std::vector<installation::Procedure> expected = Fixed(made);
    // Without this, a mix that needs no change would let the comparison below pass even if the
    // engine did nothing.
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

    // The originals must still equal the unfixed mix, which shows that the copies are files of
    // their own and not a second way to the same ones.
    for (const std::string& original : originals) EXPECT_EQ(installation::ReadProcedures(original), benchmark::ProcedureMix(50));
    for (const std::string& copy : benchmark::BenchDictionaries(folder / "copy", 2))
        EXPECT_EQ(installation::ReadProcedures(copy), Fixed(benchmark::ProcedureMix(50)));
}

// A cache of derived keys must find nothing to share between databases, as between
// dictionaries made one by one.
TEST(BenchInstallation, EveryDatabaseStoresItsUserWithASaltOfItsOwnAtTheIterationsAsked) {
    installation::TempFolder folder("salts");
    // One iteration differs from the default of 4096, so reading 1 back below shows that the
    // argument reached the stored user.
    std::vector<std::string> dictionaries = benchmark::MakeBenchInstallation(folder / "root", 4, 10, 1);
    std::set<std::string> salts;
    for (const std::string& dictionary : dictionaries) {
        SCOPED_TRACE(dictionary);
        sqlite::unique_database database;
        ASSERT_EQ(sqlite3_open_v2(installation::EngineFileName(dictionary).c_str(), database.put(),
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite::unique_statement query;
        ASSERT_EQ(sqlite3_prepare_v2(database.get(), "SELECT name, salt, iterations FROM dd_users", -1, query.put(),
                                     nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(database.get());
        ASSERT_EQ(sqlite3_step(query.get()), SQLITE_ROW) << "no user stored";
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0)), benchmark::installationUser);
        salts.emplace(static_cast<const char*>(sqlite3_column_blob(query.get(), 1)), sqlite3_column_bytes(query.get(), 1));
        EXPECT_EQ(sqlite3_column_int64(query.get(), 2), 1);
        EXPECT_EQ(sqlite3_step(query.get()), SQLITE_DONE) << "more than one user stored";
    }
    // A set drops duplicates: four databases with four salts give 4, while two sharing one would
    // give 3.
    EXPECT_EQ(salts.size(), dictionaries.size()) << "databases share a salt";
}

}  // namespace
