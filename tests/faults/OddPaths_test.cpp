// Odd root data paths in the registry and odd data paths in MWDBLIST: where they name a
// database, it is found and fixed; where they name nothing, a clear error.

#include "Unit1.h"
#include "repair/FaultTesting.h"

using namespace faults;
using namespace repair_testing;

namespace {

// The root data directory is the test folder, which is also the current directory; the
// database lies in a directory of its own below it.
struct PathCase {
    const char* name;
    std::string databaseDirectory;  // relative to the test folder
    // The registry value's bytes and the row's "Data Path", for the test folder.
    std::string (*rootValue)(const std::string& folder);
    std::string (*dataPath)(const std::string& folder, const std::string& databaseDirectory);
    // The message the run ends with when it can't complete; null when it completes.
    std::string (*failure)(const std::string& rootValue);
};
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

// Every byte from 0x80 to 0xFF, in two directory names of 64 characters each, so that no
// name grows too long for the host's file system in its own encoding.
std::string HighBytes() {
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) bytes += (byte == 0xC0 ? "\\" : "") + std::string(1, static_cast<char>(byte));
    return bytes;
}

std::string Terminated(const std::string& path) { return path + '\0'; }
std::string TheFolder(const std::string& folder) { return Terminated(folder); }
std::string Absolute(const std::string& folder, const std::string& directory) { return folder + "\\" + directory; }

// 300 characters whose first 254, all that reach the client, name the folder ("\." again
// and again) and whose last 46 name nothing.
std::string LongNamingTheFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() < 254) path += path.size() + 2 <= 254 ? "\\." : "\\";
    return Terminated(path + std::string(300 - 254, 'Z'));
}
std::string LongNamingNothing(const std::string& folder) {
    return Terminated(folder + "\\" + std::string(300 - folder.size() - 1, 'N'));
}
std::string NoSuchDirectory(const std::string& rootValue) {
    return "Error 7003: the directory '" + rootValue.substr(0, 254) + "' does not exist.";
}

const PathCase pathCases[] = {
    // Beside the letters a to z, which the run upper-cases, accented letters stay as they are.
    {"DataPathWithBytes0x80To0xFF", "DB " + HighBytes(), TheFolder, Absolute, nullptr},
    {"DataPathWithLowerCaseAndAccentedLetters", "caf\xE9 \xC0\xE0\xFF", TheFolder, Absolute, nullptr},
    {"DataPathEndingInAForwardSlash", "DB", TheFolder,
     [](const std::string& folder, const std::string& directory) { return folder + "/" + directory + "/"; }, nullptr},
    {"RelativeDataPath", "REL\\DB", TheFolder, [](const std::string&, const std::string& directory) { return directory; },
     nullptr},
    {"RootEndingInAForwardSlash", "DB", [](const std::string& folder) { return Terminated(folder + "/"); }, Absolute,
     nullptr},
    {"RelativeRoot", "DB", [](const std::string&) { return Terminated("."); }, Absolute, nullptr},
    {"RootFollowedByTextAfterANul", "DB", [](const std::string& folder) { return Terminated(folder) + "NOSUCH"; },
     Absolute, nullptr},
    {"RootWithoutItsNul", "DB", [](const std::string& folder) { return folder; }, Absolute, nullptr},
    {"RootOf300CharactersWhoseFirst254NameIt", "DB", LongNamingTheFolder, Absolute, nullptr},
    {"RootOf300CharactersNamingNothing", "DB", LongNamingNothing, Absolute, NoSuchDirectory},
};

class OddPath : public RepairWindowInFolder, public ::testing::WithParamInterface<PathCase> {
protected:
    CurrentDirectory inFolder{folder.Path()};
};

TEST_P(OddPath, FindsTheDatabaseItNamesOrEndsWithAClearError) {
    const PathCase& c = GetParam();
    SCOPED_TRACE("ANSI code page " + std::to_string(GetACP()));
    installation::Database database;
    database.procedures = EveryKindOfProcedure();
    std::string dictionary = installation::MakeDatabase(folder / c.databaseDirectory, database);
    installation::MakeRoot(folder.Path(), {c.dataPath(folder.Path(), c.databaseDirectory)});
    std::string rootValue = c.rootValue(folder.Path());
    RecordRootDataPath(REG_SZ, rootValue);

    SeenBox box = PressRunFix();
    if (c.failure) {
        EXPECT_EQ(box.text, c.failure(rootValue));
        EXPECT_FALSE(classlib::Application->Terminated()) << "the window closed";
        EXPECT_EQ(installation::ReadProcedures(dictionary), database.procedures);
    } else {
        EXPECT_EQ(box.text, "Process finished.");
        EXPECT_EQ(installation::ReadProcedures(dictionary), Fixed(database.procedures));
    }
}

INSTANTIATE_TEST_SUITE_P(OddPaths, OddPath, ::testing::ValuesIn(pathCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
