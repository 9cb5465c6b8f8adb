// A database that another writer keeps locked for longer than the client waits.

#include "Quorvane.h"
#include "Unit1.h"
#include "ace32.h"
#include "installation/OtherWriter.h"
#include "repair/FaultTesting.h"

using namespace faults;
using namespace repair_testing;
using installation::OtherWriter;

namespace {

constexpr uint32_t busyTimeout = 150;

struct LockCase {
    const char* name;
    const char* begin;  // how the other writer takes its lock
    // The message shown, for the locked dictionary's path as the run forms it.
    std::string (*message)(const std::string& dictionary);
};
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

// A writer that has begun to write still lets readers in: the login and MWOPT succeed and
// the fix statement is what waits and fails.
std::string StatementFailure(const std::string&) {
    return "qryFix: Error 7006: the statement: locked by another user; gave up after 150 ms.";
}
// An exclusive writer shuts out readers too: the login fails, an error in connecting.
std::string ConnectionFailure(const std::string& dictionary) {
    return "Error 7006: the data dictionary '" + dictionary + "': locked by another user; gave up after 150 ms.";
}

class LockedDatabase : public RepairWindowInFolder, public ::testing::WithParamInterface<LockCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(AceSetBusyTimeout(busyTimeout), ACE_OK);
        RepairWindowInFolder::SetUp();
    }
    void TearDown() override {
        RepairWindowInFolder::TearDown();
        AceSetBusyTimeout(3000);
    }
};

TEST_P(LockedDatabase, EndsTheRunThereAndASecondPressCompletesItOnceTheLockIsGone) {
    installation::Database database;
    database.procedures = EveryKindOfProcedure();
    std::vector<std::string> dictionaries;
    for (const char* name : {"DB1", "DB2", "DB3"}) dictionaries.push_back(installation::MakeDatabase(folder / name, database));
    installation::MakeRoot(folder.Path(), {folder / "DB1", folder / "DB2", folder / "DB3"});
    RecordRootDataPath(folder.Path());
    const std::vector<Procedure> original = database.procedures, fixed = Fixed(original);

    {
        OtherWriter writer(dictionaries[1], GetParam().begin);
        SeenBox box = PressRunFix();
        EXPECT_EQ(box.text, GetParam().message(NormalizeDataPath(folder / "DB2") + "MWDDF.ADD"));
        EXPECT_TRUE(box.hasIcon) << "not shown as an error";
    }
    EXPECT_EQ(installation::ReadProcedures(dictionaries[0]), fixed) << "the database before the locked one";
    EXPECT_EQ(installation::ReadProcedures(dictionaries[1]), original) << "the locked database";
    EXPECT_EQ(installation::ReadProcedures(dictionaries[2]), original) << "the database after the locked one";
    EXPECT_FALSE(classlib::Application->Terminated());

    EXPECT_EQ(PressRunFix().text, "Process finished.");
    for (const std::string& dictionary : dictionaries) EXPECT_EQ(installation::ReadProcedures(dictionary), fixed) << dictionary;
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedDatabase,
                         ::testing::Values(LockCase{"WriterThatHasBegunToWrite", "BEGIN IMMEDIATE", StatementFailure},
                                           LockCase{"ExclusiveWriter", "BEGIN EXCLUSIVE", ConnectionFailure}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
