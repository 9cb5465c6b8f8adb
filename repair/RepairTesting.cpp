/*
 * Builds databases for tests of the repair run and works out which rows the run must leave in
 * them. TestInstallation creates each database in its folder and keeps, by name, the dictionary
 * path and the rows expected there. ListAndRecord then writes the root and records its path in the
 * user's registry. After a run, ExpectFixed advances the expectations of the named databases
 * through Fixed, which restates the rule of the run's SQL in C++, and compares every database
 * added with what its dictionary holds.
 */
#include "RepairTesting.h"

#include <wincred.h>

#include <gtest/gtest.h>

#include "DatabasePassword.h"

namespace repair_testing {

void PrintTo(Choices choices, std::ostream* out) {
    *out << "Change False to True " << (choices.changeFalseToTrue ? "checked" : "unchecked")
         << ", Include Outside Lab Charges " << (choices.includeOutsideLabCharges ? "checked" : "unchecked");
}

// Letters only, since GoogleTest accepts no spaces or punctuation in test names. Both boxes
// unchecked give NullOnlyWithoutOutsideLab.
std::string NameOf(Choices choices) {
    return std::string(choices.changeFalseToTrue ? "ChangeFalse" : "NullOnly") +
           (choices.includeOutsideLabCharges ? "WithOutsideLab" : "WithoutOutsideLab");
}

void RecordRootDataPath(const std::string& path) {
    // The size + 1 takes in the terminating null, which belongs to the stored data of a REG_SZ
    // value. The other overload writes its data exactly as given, so a caller can record another
    // type or leave the null out.
    RecordRootDataPath(REG_SZ, std::string(path.c_str(), path.size() + 1));
}

void RecordRootDataPath(DWORD type, const std::string& data) {
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Zizuzadu", "Root Data Path", type, data.data(),
                              static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
}

void StorePassword(const std::string& password) {
    repair::StoreDatabasePassword(std::wstring(password.begin(), password.end()));
}

void ForgetUserSettings() {
    // Neither result is checked, so a key or credential that does not exist is no error.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zizuzadu");
    CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0);
}

std::vector<Procedure> EveryKindOfProcedure() {
    std::vector<Procedure> procedures;
    const std::optional<std::string> types[] = {"A", "B", "C", "D", "G", "H", "X", std::nullopt};
    const std::optional<bool> flags[] = {std::nullopt, false, true};
    // Eight types with three flags each give 24 rows. The code is the row's index: P0 to P2 are
    // type A with null, False and True, and P21 to P23 have no type.
    for (const auto& type : types)
        for (const auto& flag : flags) procedures.push_back({"P" + std::to_string(procedures.size()), type, flag});
    return procedures;
}

std::vector<Procedure> Fixed(std::vector<Procedure> procedures, Choices choices) {
    const std::string letters = choices.includeOutsideLabCharges ? "ABCDGH" : "ABCGH";
    for (Procedure& procedure : procedures) {
        // The first operand guards the second: the flag is dereferenced only when it is present. A
        // row already True never matches and stays as it is.
        bool flagMatches = !procedure.billPatient || (choices.changeFalseToTrue && !*procedure.billPatient);
        bool typeMatches = procedure.type && letters.find(*procedure.type) != std::string::npos;
        if (flagMatches && typeMatches) procedure.billPatient = true;
    }
    return procedures;
}

std::string TestInstallation::AddDatabase(const std::string& name, installation::Database database) {
    // The database is a copy, so the default rows do not reach the caller's object. An empty list
    // means these defaults, not a table without rows.
    if (database.procedures.empty()) database.procedures = EveryKindOfProcedure();
    std::string dictionary = installation::MakeDatabase(folder_ / name, database);
    databases_[name] = {dictionary, database.procedures};
    return dictionary;
}

const std::string& TestInstallation::Dictionary(const std::string& name) const { return databases_.at(name).dictionary; }

std::string TestInstallation::ListAndRecord(const std::vector<std::optional<std::string>>& dataPaths) {
    std::string root = folder_ / "root";
    installation::MakeRoot(root, dataPaths);
    RecordRootDataPath(root);
    return root;
}

namespace {

std::string Describe(const std::optional<bool>& flag) { return flag ? (*flag ? "True" : "False") : "null"; }

// The rows that differ, each as its code, type and both flags; empty when none does.
std::string Differences(const std::vector<Procedure>& got, const std::vector<Procedure>& expected) {
    // Checked first because the loop below indexes both lists by the same position.
    if (got.size() != expected.size())
        return std::to_string(got.size()) + " rows, expected " + std::to_string(expected.size());
    std::string differences;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == expected[i]) continue;
        differences += "\n  " + got[i].code + " (type " + got[i].type.value_or("null") + "): Bill_Patient " +
                       Describe(got[i].billPatient) + ", expected " + Describe(expected[i].billPatient);
        if (got[i].code != expected[i].code || got[i].type != expected[i].type) differences += " (code or type changed)";
    }
    return differences;
}

}  // namespace

void TestInstallation::ExpectFixed(const std::vector<std::string>& names, Choices choices) {
    for (const std::string& name : names) {
        // Must come before operator[], which would insert an empty entry for an unknown name.
        ASSERT_TRUE(databases_.count(name)) << "no database " << name;
        // Builds on the previous expectation, not on the original rows, so the checks still hold
        // after several runs with different choices.
        databases_[name].expected = Fixed(databases_[name].expected, choices);
    }
    // Goes through every database, not just the named ones: one left out of names must still hold
    // its earlier rows.
    for (const auto& [name, made] : databases_)
        EXPECT_EQ(Differences(installation::ReadProcedures(made.dictionary), made.expected), "")
            << "MWPRO of the database " << name;
}

}  // namespace repair_testing
