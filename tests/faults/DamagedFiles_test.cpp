// Damaged and protected files where the run expects databases: each ends the run with a
// clear error, and nothing changes but the databases before the damaged one.

#include "Quorvane.h"
#include "Unit1.h"
#include "repair/FaultTesting.h"

using namespace faults;
using namespace repair_testing;
using installation::WriteBytes;

namespace {

std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) byte = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    return bytes;
}

// The installation: a root listing DB1, DB2 and DB3, of which DB2 is the one damaged.
struct Layout {
    std::string root, list;
    std::string dictionaries[3];
    // DB2's dictionary as the run names it.
    std::string damaged;
};

struct DamageCase {
    const char* name;
    void (*damage)(const Layout&);
    // The message shown.
    std::string (*message)(const Layout&);
    // Whether the run reached DB1 before it failed.
    bool firstFixed;
};
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

const DamageCase damageCases[] = {
    {"DictionaryOfGarbage", [](const Layout& at) { WriteBytes(at.dictionaries[1], Garbage(8192)); },
     [](const Layout& at) { return "Error 7004: the data dictionary '" + at.damaged + "' is not a database."; }, true},
    {"TruncatedDictionary",
     [](const Layout& at) {
         std::string bytes = FileBytes(at.dictionaries[1]);
         WriteBytes(at.dictionaries[1], bytes.substr(0, bytes.size() / 2));
     },
     [](const Layout& at) {
         return "Error 7009: the data dictionary '" + at.damaged + "' failed in the engine: database disk image is malformed.";
     },
     true},
    {"ListThatIsNoDatabase", [](const Layout& at) { WriteBytes(at.list, "Data Path\r\nDB1\r\nDB2\r\nDB3\r\n"); },
     [](const Layout& at) { return "dbList: Error 7004: the table 'MWDBLIST' in '" + at.root + "' is not a database."; },
     false},
    {"ReadOnlyDictionary",
     [](const Layout& at) { ASSERT_TRUE(SetFileAttributesA(at.dictionaries[1].c_str(), FILE_ATTRIBUTE_READONLY)); },
     [](const Layout&) {
         return std::string("qryFix: Error 7007: the statement failed: attempt to write a readonly database.");
     },
     true},
};

class DamagedFile : public RepairWindowInFolder, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, EndsTheRunWithAClearErrorAndChangesNothingElse) {
    installation::Database database;
    // Enough rows that the dictionary spans many pages.
    for (int i = 0; i < 40; ++i)
        for (const Procedure& procedure : EveryKindOfProcedure()) database.procedures.push_back(procedure);
    Layout at{folder.Path(), folder / "MWDBLIST.ADT", {}, {}};
    const char* names[] = {"DB1", "DB2", "DB3"};
    for (int i = 0; i < 3; ++i) at.dictionaries[i] = installation::MakeDatabase(folder / names[i], database);
    at.damaged = NormalizeDataPath(folder / "DB2") + "MWDDF.ADD";
    installation::MakeRoot(at.root, {folder / "DB1", folder / "DB2", folder / "DB3"});
    RecordRootDataPath(at.root);
    GetParam().damage(at);
    const std::string damagedBytes = FileBytes(at.dictionaries[1]);

    SeenBox box = PressRunFix();
    EXPECT_EQ(box.text, GetParam().message(at));
    EXPECT_TRUE(box.hasIcon) << "not shown as an error";
    EXPECT_FALSE(classlib::Application->Terminated()) << "the window closed";

    const std::vector<Procedure> original = database.procedures;
    EXPECT_EQ(installation::ReadProcedures(at.dictionaries[0]), GetParam().firstFixed ? Fixed(original) : original);
    EXPECT_TRUE(FileBytes(at.dictionaries[1]) == damagedBytes) << "the damaged dictionary changed";
    EXPECT_EQ(installation::ReadProcedures(at.dictionaries[2]), original);
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, DamagedFile, ::testing::ValuesIn(damageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
