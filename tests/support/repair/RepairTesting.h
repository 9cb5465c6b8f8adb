#pragma once
// What the tests of the repair run share: the current user's settings (the recorded root
// data path and the stored database password), procedure codes of every kind and what
// the fix makes of them by the two boxes, an installation that remembers what each of its
// databases must hold, so that every run can be checked in all of its data, and the
// repair window made in the test's own process and driven as a person drives it.

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "installation/FixStatement.h"
#include "installation/Installation.h"
#include "installation/ProcedureCodes.h"
#include "installation/TempFolder.h"
#include "registry/RootDataPath.h"
#include "window/WindowTesting.h"

namespace installation {
// Shows a row in a failed check as its code, type and flag.
void PrintTo(const Procedure& procedure, std::ostream* out);
// Prints the boxes' states, for failures.
void PrintTo(FixChoices choices, std::ostream* out);
}  // namespace installation

namespace repair_testing {

using installation::Procedure;

// The two boxes of the window.
using Choices = installation::FixChoices;

// The boxes' states as a test name: "NullOnlyWithoutOutsideLab" and the like.
std::string NameOf(Choices choices);

using registry_test::RecordRootDataPath;
// Stores password, in the ANSI code page, as the database password of the current user.
void StorePassword(const std::string& password);
// Removes the registry section of the billing system and the stored password.
void ForgetUserSettings();

using installation::EveryKindOfProcedure;
using installation::Fixed;

// Makes directory the process's current directory while it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& directory);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

    // Whether directory became the current directory.
    bool Entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

// An installation in a folder of the test's own whose databases remember what their
// MWPRO must hold: as made, until a check records that a run fixed them.
class TestInstallation {
public:
    explicit TestInstallation(const std::string& prefix) : folder_(prefix) {}

    // The folder's path + "\" + name.
    std::string operator/(const std::string& name) const { return folder_ / name; }

    // Makes a database in the folder's subfolder name, with every kind of procedure code
    // unless database lists its own; returns its dictionary's path.
    std::string AddDatabase(const std::string& name, installation::Database database = {});
    // The dictionary's path of the database made under name.
    const std::string& Dictionary(const std::string& name) const;
    // Makes MWDBLIST with these data paths in the folder's subfolder "root", records that
    // folder as the root data path and returns it.
    std::string ListAndRecord(const std::vector<std::optional<std::string>>& dataPaths);

    // Checks every database's MWPRO: the databases named were fixed once more, with
    // choices, since the last check; every other database and row is as it was.
    void ExpectFixed(const std::vector<std::string>& names, Choices choices = {});

private:
    struct Made {
        std::string dictionary;
        std::vector<Procedure> expected;
    };
    installation::TempFolder folder_;
    std::map<std::string, Made> databases_;
};

using classlib_testing::SeenBox;

// The repair window as the start-up makes it, shown, with the password "secret" stored
// for the current user before it is made. The settings are removed at the end.
class RepairWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Presses "Run Fix" as a person would, answers the box that the run ends with, and
    // waits until the run is over; the box as it was shown, or an empty one when none
    // appeared.
    static SeenBox PressRunFix();
};

}  // namespace repair_testing
