#pragma once
// What the fault tests share: the current user's settings (the recorded root data path
// and the stored database password), procedure codes and what the fix makes of them with
// both boxes unchecked, and the repair window made in the test's own process and driven
// as a person drives it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Installation.h"
#include "TempFolder.h"
#include "WindowTesting.h"

namespace installation {
// Shows a row in a failed check as its code, type and flag.
void PrintTo(const Procedure& procedure, std::ostream* out);
}  // namespace installation

namespace faults {

using installation::Procedure;

// Records data, exactly these bytes, as the REG_SZ value HKCU\Software\Zizuzadu
// "Root Data Path"; RecordRootDataPath records path with its terminating NUL.
void RecordRootDataValue(const std::string& data);
void RecordRootDataPath(const std::string& path);
// Removes the section, and with it the root data path.
void ForgetRootDataPath();

// Stores password as the database password of the current user; ForgetPassword removes it.
void StorePassword(const std::string& password);
void ForgetPassword();

// Procedure codes of every type (A, B, C, D, G, H, X and null) with every flag.
std::vector<Procedure> MixedProcedures();
// The rows as the fix with both boxes unchecked leaves them: null flags of the types
// A, B, C, G and H set to True.
std::vector<Procedure> Fixed(std::vector<Procedure> procedures);

// The whole file's bytes; empty when it can't be read.
std::string FileBytes(const std::string& path);

// Makes directory the process's current directory while it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& directory);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::string previous_;
};

using classlib_testing::SeenBox;

// The repair window as the start-up makes it, shown, with the password "secret" stored
// for the current user before it is made. The settings are removed at the end.
class RepairWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Presses "Run Fix" as a person would, answers the box the run ends with and waits
    // until the run is over; the box as it was shown, or an empty one when none appeared.
    SeenBox PressRunFix();

    installation::TempFolder folder{"faults"};
};

}  // namespace faults
