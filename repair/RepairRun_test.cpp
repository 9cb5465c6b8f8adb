// The repair run through the real window made in the test's own process: "Run Fix" and
// the boxes clicked as a person clicks them, the box that the run ends with read and
// answered, and every database's rows checked afterwards.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "Forms.h"
#include "Unit1.h"
#include "installation/FixStatement.h"
#include "repair/RepairTesting.h"
#include "window/WindowTesting.h"

using namespace repair_testing;
using installation::Value;

namespace {

const char* const finished = "Process finished.";

// The dictionary path that the run forms from a data path: one backslash, then the file
// name, the letters a to z upper-cased.
std::string DictionaryPathOf(std::string dataPath) {
    // An empty path gets no backslash and so gives the bare "MWDDF.ADD", the name that NoDataPath
    // expects. Otherwise a backslash is added only where it is missing: "C:\data" and "C:\data\"
    // both give "C:\DATA\MWDDF.ADD".
    if (!dataPath.empty() && dataPath.back() != '\\') dataPath += '\\';
    for (char& c : dataPath)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return dataPath + "MWDDF.ADD";
}

// The path goes into the text as it is given, so callers pass the upper-cased form from
// DictionaryPathOf.
std::string RefusedLogin(const std::string& dictionary) {
    return "Error 7005: the data dictionary '" + dictionary + "' refused the login of user 'VadoDaze'";
}

// The repair window with the boxes to click and the run's ending to check. The
// installation is the test's to make.
class RepairRun : public RepairWindow {
protected:
    // Clicks the boxes whose state differs from choices and waits until they show it.
    static void Choose(Choices choices) {
        // Each box is paired with the state wanted for it, so both go through the same steps. A
        // failed ASSERT in here leaves only this function, and the calling test goes on.
        for (auto [box, wanted] : {std::pair{Form1->CheckBox1, choices.changeFalseToTrue},
                                   std::pair{Form1->CheckBox2, choices.includeOutsideLabCharges}}) {
            // A click toggles the box, so one that already stands right must be left alone.
            if (box->Checked() == wanted) continue;
            classlib_testing::PostClick(box->Handle());
            // The window belongs to the test's own process, so the click takes effect only while
            // the test pumps messages. Going on without the wait could start a run that still sees
            // the old state.
            ASSERT_TRUE(classlib_testing::PumpUntil([&] { return box->Checked() == wanted; })) << box->Name();
        }
    }

    // The run ended with "Process finished." and the window closes, ending the program.
    static void ExpectFinished(const SeenBox& box) {
        // The first checks read what was recorded while the box was open. Termination comes only
        // after the box is answered, so it is waited for with the message pump running.
        EXPECT_EQ(box.text, finished);
        EXPECT_FALSE(box.hasIcon);
        EXPECT_FALSE(box.watchedWindowEnabled) << "the window took input while the message was open";
        EXPECT_TRUE(classlib_testing::PumpUntil([] { return classlib::Application->Terminated(); }))
            << "the window did not close";
    }

    // The run ended with an error: shown with the stop icon, the button enabled again and
    // the window still open.
    static void ExpectError(const SeenBox& box, const std::string& shown) {
        EXPECT_EQ(box.text, shown);
        EXPECT_EQ(box.caption, classlib::Application->Title());
        // With a null instance LoadIconA gives the shared system icon, whose handle stays the same
        // from call to call, so comparing handles is enough.
        EXPECT_EQ(box.icon, LoadIconA(nullptr, IDI_HAND)) << "not the stop icon";
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        // The messages that follow the box are handled first. Without this the button might not be
        // enabled yet, and a window about to close would still pass as open.
        classlib_testing::PumpFor(50);
        EXPECT_TRUE(IsWindowEnabled(Form1->Button1->Handle())) << "the button was not enabled again";
        EXPECT_TRUE(IsWindowVisible(Form1->Handle())) << "the window closed";
        EXPECT_FALSE(classlib::Application->Terminated()) << "the program is ending";
    }

    TestInstallation installation{"run"};
};

// ---- The fix statement, also when no database is listed.

class EmptyList : public RepairRun, public ::testing::WithParamInterface<std::tuple<Choices, size_t>> {};

// With no row to visit, the statement must still be built, which shows that building it doesn't
// depend on finding a database. The empty connect path shows that no database was opened on the
// way.
TEST_P(EmptyList, StillBuildsTheStatementFromTheBoxesFinishesAndCloses) {
    auto [choices, length] = GetParam();
    installation.ListAndRecord({});
    Choose(choices);
    ExpectFinished(PressRunFix());
    std::vector<std::string> lines;
    for (int i = 0; i < Form1->qryFix->SQL().Count(); ++i) lines.push_back(Form1->qryFix->SQL()[i]);
    // The lines are compared one by one, then the joined text, which also covers the line breaks.
    // The length is a fixed number from the parameter, so it catches a change that the helper for
    // the expected text would share.
    EXPECT_EQ(lines, installation::FixStatementLines(choices));
    EXPECT_EQ(Form1->qryFix->SQL().Text(), installation::FixStatementText(choices));
    EXPECT_EQ(Form1->qryFix->SQL().Text().size(), length);
    EXPECT_EQ(Form1->AdsConnection2->ConnectPath(), "") << "a database connection was made";
}

// The second choice makes the text one character longer, 109 to 110 and 137 to 138. The first
// makes it 28 characters longer, 109 to 137 and 110 to 138.
INSTANTIATE_TEST_SUITE_P(Boxes, EmptyList,
                         ::testing::Values(std::tuple{Choices{false, false}, size_t{109}},
                                           std::tuple{Choices{false, true}, size_t{110}},
                                           std::tuple{Choices{true, false}, size_t{137}},
                                           std::tuple{Choices{true, true}, size_t{138}}),
                         [](const auto& info) { return NameOf(std::get<0>(info.param)); });

// ---- The data version of a database, read from MWOPT's record on which the table opens.

struct VersionCase {
    // This becomes part of the test's name, so it must be unique in the list and hold only letters
    // and digits.
    const char* name;
    const char* versionType;
    // One value for each MWOPT record, in the order in which they are stored. An empty list means
    // a table without records, and an empty Value a record whose field is null.
    std::vector<Value> versions;
    // Where this is set, the index order and not the stored order decides which record comes
    // first.
    std::optional<std::string> defaultIndex;
    // Looked at only when error is null, as a run that ends with an error fixes neither database.
    bool qualifies;
    const char* error;  // the box's text when the run ends there
};

// GoogleTest finds this overload by the parameter's type and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class DataVersion : public RepairRun, public ::testing::WithParamInterface<VersionCase> {};

// NEXT is made with the default settings, which qualify, and is listed after CASE. If it is fixed,
// the run went on past CASE, whether CASE was fixed or skipped; if it is unchanged, the run
// stopped at CASE.
TEST_P(DataVersion, DecidesWhetherTheDatabaseIsFixed) {
    const VersionCase& c = GetParam();
    installation::Database database;
    database.versionType = c.versionType;
    database.versions = c.versions;
    database.optionsDefaultIndex = c.defaultIndex;
    installation.AddDatabase("CASE", database);
    installation.AddDatabase("NEXT");
    installation.ListAndRecord({installation / "CASE", installation / "NEXT"});

    SeenBox box = PressRunFix();
    if (c.error) {
        ExpectError(box, c.error);
        installation.ExpectFixed({});
    } else {
        ExpectFinished(box);
        installation.ExpectFixed(c.qualifies ? std::vector<std::string>{"CASE", "NEXT"} : std::vector<std::string>{"NEXT"});
    }
}

// Unlike the "tblOptions: " errors further down, these three texts come without a component's name
// in front.
const char* const notAnInteger = "'abc' is not a valid integer value.";
const char* const emptyNotAnInteger = "'' is not a valid integer value.";
const char* const notAccessible = "Cannot access field 'Data Version Number' as type Integer.";

// The lowest version that qualifies is 28. A DOUBLE is rounded first: 27.5 becomes 28 and
// qualifies, 27.49 becomes 27 and doesn't. Text is converted to a number, and " 0x1C" is read as
// 28. A null number or a numeric field without a record counts as too low and raises no error,
// while a text field without a record gives '' and fails to convert. With the versions 27 and 30,
// only the record that comes first counts: stored order gives 27, but the descending index puts 30
// first and the database is fixed.
INSTANTIATE_TEST_SUITE_P(
    Versions, DataVersion,
    ::testing::Values(
        VersionCase{"Integer28", "INTEGER", {std::int64_t{28}}, {}, true, nullptr},
        VersionCase{"Integer27", "INTEGER", {std::int64_t{27}}, {}, false, nullptr},
        VersionCase{"Negative", "INTEGER", {std::int64_t{-30}}, {}, false, nullptr},
        VersionCase{"Double27Point5RoundsTo28", "DOUBLE", {27.5}, {}, true, nullptr},
        VersionCase{"Double28Point5RoundsTo28", "DOUBLE", {28.5}, {}, true, nullptr},
        VersionCase{"Double27Point49RoundsTo27", "DOUBLE", {27.49}, {}, false, nullptr},
        VersionCase{"Text28", "CHAR(10)", {std::string("28")}, {}, true, nullptr},
        VersionCase{"TextHexadecimalWithLeadingBlank", "CHAR(10)", {std::string(" 0x1C")}, {}, true, nullptr},
        VersionCase{"TextNoNumber", "CHAR(10)", {std::string("abc")}, {}, false, notAnInteger},
        VersionCase{"NullNumber", "INTEGER", {Value{}}, {}, false, nullptr},
        VersionCase{"NoRecordNumeric", "INTEGER", {}, {}, false, nullptr},
        VersionCase{"NoRecordText", "CHAR(10)", {}, {}, false, emptyNotAnInteger},
        VersionCase{"Logical", "LOGICAL", {std::int64_t{1}}, {}, false, notAccessible},
        VersionCase{"FirstOfSeveralInNaturalOrderIs27", "INTEGER", {std::int64_t{27}, std::int64_t{30}}, {}, false, nullptr},
        VersionCase{"FirstOfSeveralInNaturalOrderIs30", "INTEGER", {std::int64_t{30}, std::int64_t{27}}, {}, true, nullptr},
        VersionCase{"DefaultIndexPutsTheHighestFirst", "INTEGER", {std::int64_t{27}, std::int64_t{30}},
                    "\"Data Version Number\" DESC", true, nullptr},
        VersionCase{"DefaultIndexPutsTheLowestFirst", "INTEGER", {std::int64_t{30}, std::int64_t{27}},
                    "\"Data Version Number\"", false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- How a row's data path becomes the dictionary path.

struct PathCase {
    const char* name;
    // A function and not a string, because the parameters are set up before the test makes its
    // installation, so the path isn't known yet. The lambdas capture nothing and can therefore be
    // kept as plain function pointers.
    std::string (*dataPath)(const std::string& made);  // the row for the database made
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class DataPath : public RepairRun, public ::testing::WithParamInterface<PathCase> {};

// All four forms of the row must end in the same connect path, the one worked out from the folder
// as it was made. That path can still be read after the run because the connection keeps it.
TEST_P(DataPath, GivesOneDictionaryPathInUpperCase) {
    std::string made = installation / "clinic";
    installation.AddDatabase("clinic");
    installation.ListAndRecord({GetParam().dataPath(made)});
    ExpectFinished(PressRunFix());
    EXPECT_EQ(Form1->AdsConnection2->ConnectPath(), DictionaryPathOf(made));
    installation.ExpectFixed({"clinic"});
}

// tolower is defined only for EOF and the values of unsigned char, so a character above 127,
// negative where char is signed, needs the cast first.
std::string Lowered(std::string path) {
    for (char& c : path) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return path;
}

// The blanks at the end must go before the backslash is added, or the path would name a folder
// "clinic   " with the blanks inside it.
INSTANTIATE_TEST_SUITE_P(
    Forms, DataPath,
    ::testing::Values(PathCase{"AsMade", [](const std::string& made) { return made; }},
                      PathCase{"TrailingBackslash", [](const std::string& made) { return made + "\\"; }},
                      PathCase{"LowerCase", [](const std::string& made) { return Lowered(made); }},
                      PathCase{"TrailingBlanks", [](const std::string& made) { return made + "   "; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows differ in case and in the final backslash, yet both lead to one dictionary path.
// However often the database is visited, its rows must end as after a single fix with both boxes
// checked.
TEST_F(RepairRun, TwoRowsForOneDatabaseInOtherCaseFixItOnceWithTheSameChoices) {
    std::string made = installation / "clinic";
    installation.AddDatabase("clinic");
    installation.ListAndRecord({made, Lowered(made) + "\\"});
    Choose({true, true});
    ExpectFinished(PressRunFix());
    installation.ExpectFixed({"clinic"}, {true, true});
}

TEST_F(RepairRun, SkipsARowWithoutADictionaryFileAndGoesOn) {
    // A directory bears the dictionary's name here, so a check that the name merely exists would
    // take it for a dictionary. The row must be skipped like the next two, a folder without the
    // file and a folder that doesn't exist.
    installation::MakeDirectory(installation / "folder\\MWDDF.ADD");
    installation::MakeDirectory(installation / "empty");
    installation.AddDatabase("last");
    // The good database comes last, so it is fixed only if the run gets past all three bad rows.
    installation.ListAndRecord({installation / "folder", installation / "empty", installation / "absent", installation / "last"});
    ExpectFinished(PressRunFix());
    installation.ExpectFixed({"last"});
}

// ---- Rows without a data path: the bare file name, looked up in the current directory.

class NoDataPath : public RepairRun, public ::testing::WithParamInterface<std::tuple<std::optional<std::string>, bool>> {};

TEST_P(NoDataPath, LooksForTheDictionaryInTheCurrentDirectory) {
    auto [dataPath, dictionaryThere] = GetParam();
    installation::MakeDirectory(installation / "current");
    if (dictionaryThere) installation.AddDatabase("current");
    installation.AddDatabase("last");
    // The row without a path comes second. If it is skipped, the connect path still names "last";
    // if it is used, the path changes to the bare file name. That is how the two outcomes are told
    // apart below.
    installation.ListAndRecord({installation / "last", dataPath});
    // The window runs in this process and so shares its current directory, against which the bare
    // "MWDDF.ADD" is resolved. The check makes sure that the change took place, as otherwise the
    // run would look in some other folder.
    CurrentDirectory inCurrent(installation / "current");
    ASSERT_TRUE(inCurrent.Entered());

    ExpectFinished(PressRunFix());
    if (dictionaryThere) {
        EXPECT_EQ(Form1->AdsConnection2->ConnectPath(), "MWDDF.ADD");
        installation.ExpectFixed({"current", "last"});
    } else {
        EXPECT_EQ(Form1->AdsConnection2->ConnectPath(), DictionaryPathOf(installation / "last")) << "the skipped row was used";
        installation.ExpectFixed({"last"});
    }
}

// Three kinds of path, each with and without a dictionary in the current directory, make six
// tests. The optional without a value stands for a null field.
INSTANTIATE_TEST_SUITE_P(Rows, NoDataPath,
                         ::testing::Combine(::testing::Values(std::optional<std::string>(""),
                                                              std::optional<std::string>("    "),
                                                              std::optional<std::string>()),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // The missing value must be tested before the path is looked into, as
                             // reading an optional that holds nothing is undefined.
                             const std::optional<std::string>& path = std::get<0>(info.param);
                             return std::string(!path ? "Null" : path->empty() ? "Empty" : "Blank") +
                                    (std::get<1>(info.param) ? "WithDictionaryThere" : "WithNoDictionaryThere");
                         });

// ---- Failures: the run ends where the error occurs, databases fixed before it stay fixed.

struct FailureCase {
    const char* name;
    // Makes the installation: DB1 that qualifies, then whatever fails.
    void (*make)(TestInstallation& installation);
    // The box's text.
    std::string (*shown)(const TestInstallation& installation);
    // The databases whose rows must be changed when the run has ended with the error. It is empty
    // where the failure comes before the first database is reached.
    std::vector<std::string> fixedBefore;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class Failure : public RepairRun, public ::testing::WithParamInterface<FailureCase> {};

// The expected text is worked out from the installation, since it may hold paths that exist only
// once the test has made them. The check of the rows then shows that the fixes made before the
// error were kept.
TEST_P(Failure, EndsTheRunThereShowsTheErrorAndLeavesTheWindowOpen) {
    GetParam().make(installation);
    ExpectError(PressRunFix(), GetParam().shown(installation));
    installation.ExpectFixed(GetParam().fixedBefore);
}

// DB1 qualifies; DB2 is made with database, then script runs on its dictionary.
void TwoDatabases(TestInstallation& installation, installation::Database database, const std::string& script = "") {
    installation.AddDatabase("DB1");
    std::string dictionary = installation.AddDatabase("DB2", database);
    // The script runs on a complete database, so a case needs to state only what it breaks, such
    // as dropping one table.
    if (!script.empty()) installation::ExecuteScript(dictionary, script);
    // DB1 is listed first, so it is already fixed when DB2 fails.
    installation.ListAndRecord({installation / "DB1", installation / "DB2"});
}

// The user exists but with another password than the one the run logs in with, so the dictionary
// refuses the login. The version is a parameter to show that the refusal doesn't depend on it.
installation::Database RefusingLogin(std::int64_t version) {
    installation::Database database;
    database.versions = {version};
    database.users = {{"VadoDaze", "another"}};
    return database;
}

std::string DB2Dictionary(const TestInstallation& installation) { return DictionaryPathOf(installation / "DB2"); }

// The login comes before the version is read: a database of version 27 that refuses it ends the
// run too, though it would be skipped if the login worked. Errors of a table or query carry the
// component's name, "dbList: ", "tblOptions: " or "qryFix: ", while those of the connections and
// of the registry value have none.
INSTANTIATE_TEST_SUITE_P(
    Errors, Failure,
    ::testing::Values(
        FailureCase{"RefusedLogin", [](TestInstallation& i) { TwoDatabases(i, RefusingLogin(28)); },
                    [](const TestInstallation& i) { return RefusedLogin(DB2Dictionary(i)); }, {"DB1"}},
        FailureCase{"RefusedLoginBelowTheMinimumVersion", [](TestInstallation& i) { TwoDatabases(i, RefusingLogin(27)); },
                    [](const TestInstallation& i) { return RefusedLogin(DB2Dictionary(i)); }, {"DB1"}},
        FailureCase{"NoOptionsTable", [](TestInstallation& i) { TwoDatabases(i, {}, "DROP TABLE MWOPT"); },
                    [](const TestInstallation& i) {
                        return "tblOptions: Error 7003: the table 'MWOPT' does not exist in '" + DB2Dictionary(i) + "'";
                    },
                    {"DB1"}},
        FailureCase{"NoVersionField",
                    [](TestInstallation& i) {
                        // The new table has a record with 30, high enough to qualify, but the
                        // column has another name. So the error can come only from the missing
                        // field and not from the value.
                        TwoDatabases(i, {}, "DROP TABLE MWOPT; CREATE TABLE MWOPT(Version INTEGER); INSERT INTO MWOPT VALUES (30)");
                    },
                    [](const TestInstallation&) { return std::string("tblOptions: Field 'Data Version Number' not found."); },
                    {"DB1"}},
        FailureCase{"NoProcedureTable",
                    [](TestInstallation& i) {
                        // Made aside from the installation's databases, as its rows can't be read.
                        i.AddDatabase("DB1");
                        installation::ExecuteScript(installation::MakeDatabase(i / "DB2", {}), "DROP TABLE MWPRO");
                        i.ListAndRecord({i / "DB1", i / "DB2"});
                    },
                    [](const TestInstallation&) {
                        return std::string("qryFix: Error 7007: the statement failed: no such table: MWPRO.");
                    },
                    {"DB1"}},
        FailureCase{"NoDataPathField",
                    [](TestInstallation& i) {
                        i.AddDatabase("DB1");
                        std::string root = i / "root";
                        installation::MakeDirectory(root);
                        // The list is made by hand because its column must be called Path, not
                        // 'Data Path'. The row itself names a good database, which must stay
                        // unchanged because the field can't be found.
                        installation::ExecuteScript(root + "\\MWDBLIST.ADT", "CREATE TABLE MWDBLIST(Path CHAR(260)); "
                                                                             "INSERT INTO MWDBLIST VALUES ('" + (i / "DB1") + "')");
                        RecordRootDataPath(root);
                    },
                    [](const TestInstallation&) { return std::string("dbList: Field 'Data Path' not found."); }, {}},
        FailureCase{"NoDatabaseList",
                    [](TestInstallation& i) {
                        // The directory exists but holds no MWDBLIST.ADT. The next case records
                        // the same path without making the directory and gets a different text, so
                        // the two failures stay apart.
                        installation::MakeDirectory(i / "root");
                        RecordRootDataPath(i / "root");
                    },
                    [](const TestInstallation& i) {
                        return "dbList: Error 7003: the table 'MWDBLIST' does not exist: there is no file '" + (i / "root") +
                               "\\MWDBLIST.ADT'";
                    },
                    {}},
        FailureCase{"NoRootDirectory", [](TestInstallation& i) { RecordRootDataPath(i / "root"); },
                    [](const TestInstallation& i) { return "Error 7003: the directory '" + (i / "root") + "' does not exist."; },
                    {}},
        FailureCase{"EmptyRootDataPath",
                    [](TestInstallation& i) {
                        // DB1 is made but can't be reached without a root path, and it must stay
                        // unchanged. An empty value and a value that was never recorded must end
                        // in the same error.
                        i.AddDatabase("DB1");
                        RecordRootDataPath("");
                    },
                    [](const TestInstallation&) {
                        return std::string(
                            "dbList: One of the DatabaseName property or the AdsConnection property must have a value.");
                    },
                    {}},
        FailureCase{"NoRootDataPathRecorded", [](TestInstallation& i) { i.AddDatabase("DB1"); },
                    [](const TestInstallation&) {
                        return std::string(
                            "dbList: One of the DatabaseName property or the AdsConnection property must have a value.");
                    },
                    {}},
        FailureCase{"RootDataPathOfAnotherType", [](TestInstallation&) { RecordRootDataPath(REG_DWORD, std::string(4, '\1')); },
                    [](const TestInstallation&) { return std::string("Invalid data type for 'Root Data Path'"); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both boxes are checked, yet the statement still has a single line after the run, equal to the
// first line of the full statement. So the list is opened before the boxes are read, and a failure
// there leaves the statement as it was.
TEST_F(RepairRun, WithoutARootDataPathReadsNeitherBox) {
    Choose({true, true});
    ExpectError(PressRunFix(), "dbList: One of the DatabaseName property or the AdsConnection property must have a value.");
    // ASSERT stops the test here if the count is wrong, because the next line reads the entry at
    // index 0.
    ASSERT_EQ(Form1->qryFix->SQL().Count(), 1) << "the statement was built";
    EXPECT_EQ(Form1->qryFix->SQL()[0], installation::FixStatementLines({})[0]);
}

// ---- A failure at the third of five databases, mended, and "Run Fix" pressed again.

class SecondPress : public RepairRun, public ::testing::WithParamInterface<Choices> {};

// The first press runs with the boxes as the window opens and stops at DB3, so only DB1 and DB2
// are fixed. After the repair of DB3 the second press must begin again at the first row and build
// the statement anew, so that all five end as the boxes then say, including the two fixed before.
TEST_P(SecondPress, StartsOverAndFollowsTheBoxesAsTheyThenStand) {
    const std::vector<std::string> names = {"DB1", "DB2", "DB3", "DB4", "DB5"};
    std::vector<std::optional<std::string>> rows;
    for (const std::string& name : names) {
        // DB3 has version 30, so it would qualify; only the login stops the run there.
        installation.AddDatabase(name, name == "DB3" ? RefusingLogin(30) : installation::Database{});
        rows.push_back(installation / name);
    }
    installation.ListAndRecord(rows);

    ExpectError(PressRunFix(), RefusedLogin(DictionaryPathOf(installation / "DB3")));
    installation.ExpectFixed({"DB1", "DB2"});

    // The old entry is removed first, so that the user is left with one password, the one that the
    // run uses.
    installation::ExecuteScript(installation.Dictionary("DB3"), "DELETE FROM dd_users");
    installation::AddUser(installation.Dictionary("DB3"), {"VadoDaze", "secret"});
    Choose(GetParam());
    ExpectFinished(PressRunFix());
    installation.ExpectFixed(names, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Boxes, SecondPress, ::testing::Values(Choices{false, false}, Choices{true, true}),
                         [](const auto& info) {
                             // One field is enough to choose the name, as both choices have the
                             // same value in each of the two parameters. The first press ran with
                             // unchecked boxes, so {false, false} means that nothing was changed
                             // in between.
                             return std::string(info.param.changeFalseToTrue ? "BoxesChangedAfterTheFailure" : "SameBoxes");
                         });

}  // namespace
