// Makes a demo installation of the billing system's data:
//
//   MakeInstallation ROOT USER DATABASE=VERSION...
//
// ROOT gets MWDBLIST.ADT listing every DATABASE directory, in the order given; each
// DATABASE gets MWDDF.ADD with MWOPT holding its data version, a set of procedure codes
// of every type with null, False and True flags, and USER, whose password is the first
// line of standard input.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "installation/Installation.h"
#include "installation/ProcedureCodes.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: MakeInstallation ROOT USER DATABASE=VERSION...\n"
                         "       the password of USER is read from standard input\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    try {
        std::vector<std::pair<std::string, std::int64_t>> databases;
        for (int i = 3; i < argc; ++i) {
            std::string argument = argv[i];
            size_t equals = argument.rfind('=');
            char* end = nullptr;
            long long version = equals == std::string::npos ? 0 : std::strtoll(argv[i] + equals + 1, &end, 10);
            if (equals == std::string::npos || equals == 0 || end == argv[i] + equals + 1 || *end != '\0')
                return Usage();
            databases.emplace_back(argument.substr(0, equals), version);
        }
        std::vector<std::optional<std::string>> dataPaths;
        for (const auto& [directory, version] : databases) {
            installation::Database database;
            database.versions = {version};
            database.procedures = installation::EveryKindOfProcedure();
            database.users = {{argv[2], password}};
            installation::MakeDatabase(directory, database);
            dataPaths.push_back(directory);
        }
        installation::MakeRoot(argv[1], dataPaths);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "MakeInstallation: %s\n", error.what());
        return 1;
    }
    return 0;
}
