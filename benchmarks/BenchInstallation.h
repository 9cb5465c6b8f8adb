#pragma once
// Installations for measuring the repair run: a root data directory whose MWDBLIST lists
// the databases DB0001, DB0002, ... beside it, every one qualifying (data version 28),
// each with the same MWPRO of a given number of procedure codes in a mix of types and of
// null, False and True flags. Each database stores its user with a salt of its own, as
// dictionaries made one by one do. Failures throw std::runtime_error.

#include <cstdint>
#include <string>
#include <vector>

#include "installation/Installation.h"

namespace benchmark {

// The user whom every database of a benchmark installation lets in.
inline constexpr const char* installationUser = "VadoDaze";
inline constexpr const char* installationPassword = "bench-password";
// The key stretching that a real installation's logins take.
inline constexpr std::uint64_t storedIterations = 4096;

// rows procedure codes: types A, B, C, D, G, H, X and null, flags null, False and True,
// spread the same way on every call.
std::vector<installation::Procedure> ProcedureMix(int rows);

// Makes root, which must hold no installation yet, with databases databases of rows
// procedure codes each, the user stored at iterations; returns the dictionaries' paths in
// the order MWDBLIST lists them.
std::vector<std::string> MakeBenchInstallation(const std::string& root, int databases, int rows,
                                               std::uint64_t iterations = storedIterations);

// The dictionaries of the installation at root, in the order MWDBLIST lists them.
std::vector<std::string> BenchDictionaries(const std::string& root, int databases);

// Copies the installation at from into to (created when missing), its MWDBLIST listing
// the copied databases, so that a run can change the copy and leave the original as made.
void CopyBenchInstallation(const std::string& from, const std::string& to, int databases);

}  // namespace benchmark
