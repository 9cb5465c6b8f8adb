#include "BenchInstallation.h"

#include <windows.h>

#include <cstdio>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "WinHandles.h"

namespace benchmark {
namespace {

std::string DatabaseDirectory(const std::string& root, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "DB%04d", number);
    return root + "\\" + name;
}

std::vector<std::optional<std::string>> DataPaths(const std::string& root, int databases) {
    std::vector<std::optional<std::string>> paths;
    for (int number = 1; number <= databases; ++number) paths.emplace_back(DatabaseDirectory(root, number));
    return paths;
}

void CopyDictionary(const std::string& from, const std::string& to) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        throw std::runtime_error("can't copy " + from + " to " + to + " (error " + std::to_string(GetLastError()) + ")");
    // On disk before anything is measured, as a real installation's files are: else the
    // fix statement's first flush of the file would write the whole copy, on every side.
    platform::unique_hfile copy(CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!copy || !FlushFileBuffers(copy.get()))
        throw std::runtime_error("can't write " + to + " to disk (error " + std::to_string(GetLastError()) + ")");
}

}  // namespace

std::vector<installation::Procedure> ProcedureMix(int rows) {
    // Weighted as a live table might be: mostly office and lab types, a few of others or
    // none; flags mostly set one way or the other, some never set.
    static const std::optional<std::string> types[] = {"A", "A", "A", "B", "B", "C", "C",
                                                       "D", "G", "H", "X", std::nullopt};
    static const std::optional<bool> flags[] = {std::nullopt, std::nullopt, false, false, false, true, true};
    std::vector<installation::Procedure> procedures;
    procedures.reserve(static_cast<size_t>(rows));
    std::uint32_t state = 12345;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int row = 1; row <= rows; ++row) {
        char code[16];
        std::snprintf(code, sizeof code, "P%06d", row);
        const auto& type = types[next() % std::size(types)];
        const auto& flag = flags[next() % std::size(flags)];
        procedures.push_back({code, type, flag});
    }
    return procedures;
}

std::vector<std::string> MakeBenchInstallation(const std::string& root, int databases, int rows,
                                               std::uint64_t iterations) {
    installation::Database database;
    database.procedures = ProcedureMix(rows);
    database.users = {};
    // One dictionary made, the others copied from it: the same content, made in a fraction
    // of the time. The user is stored in each afterwards, so that every database has its
    // own salt.
    std::vector<std::string> dictionaries = BenchDictionaries(root, databases);
    for (int number = 1; number <= databases; ++number) {
        std::string directory = DatabaseDirectory(root, number);
        if (number == 1) {
            installation::MakeDatabase(directory, database);
        } else {
            installation::MakeDirectory(directory);
            CopyDictionary(dictionaries.front(), dictionaries[static_cast<size_t>(number - 1)]);
        }
    }
    for (const std::string& dictionary : dictionaries) installation::AddUser(dictionary, {installationUser, installationPassword, iterations});
    installation::MakeRoot(root, DataPaths(root, databases));
    return dictionaries;
}

std::vector<std::string> BenchDictionaries(const std::string& root, int databases) {
    std::vector<std::string> dictionaries;
    for (int number = 1; number <= databases; ++number)
        dictionaries.push_back(DatabaseDirectory(root, number) + "\\MWDDF.ADD");
    return dictionaries;
}

void CopyBenchInstallation(const std::string& from, const std::string& to, int databases) {
    std::vector<std::string> sources = BenchDictionaries(from, databases);
    std::vector<std::string> copies = BenchDictionaries(to, databases);
    for (int number = 1; number <= databases; ++number) {
        installation::MakeDirectory(DatabaseDirectory(to, number));
        CopyDictionary(sources[static_cast<size_t>(number - 1)], copies[static_cast<size_t>(number - 1)]);
    }
    installation::MakeRoot(to, DataPaths(to, databases));
}

}  // namespace benchmark
