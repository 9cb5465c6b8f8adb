#pragma once
// What only the fault tests share: a file's bytes, and the repair window with a folder of
// the test's own for the installation it makes.

#include <string>

#include "installation/TempFolder.h"
#include "repair/RepairTesting.h"

namespace faults {

// The whole file's bytes; empty when it can't be read.
std::string FileBytes(const std::string& path);

// The repair window, and a folder of the test's own.
class RepairWindowInFolder : public repair_testing::RepairWindow {
protected:
    installation::TempFolder folder{"faults"};
};

}  // namespace faults
