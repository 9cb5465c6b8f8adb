/*
 * Builds two installations of each size, then measures the sides round by round, each in a child
 * process of this same executable working on a fresh copy. The child prints one line, which comes
 * back through a pipe and is parsed. The results gather in one SizeRuns per size, where the same
 * index in each of its vectors means the same round; the table, the ratios and the targets rely on
 * that pairing. The temporary folders are redirected before anything is made, and the figures are
 * printed after the last round.
 */
#include "Suite.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchInstallation.h"
#include "WinHandles.h"
#include "installation/TempFolder.h"

namespace benchmark {
namespace {

using platform::unique_handle;

// Whole and Unstretched start the same program mode and differ in the installation copied for
// them; Bare works on a copy of the stretched one.
enum class Side { Whole, Unstretched, Bare };
constexpr Side sides[] = {Side::Whole, Side::Unstretched, Side::Bare};

std::string OwnExecutable() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path too long for the buffer is cut and its length reported as the buffer's size, so that
    // value counts as failure too.
    if (length == 0 || length == sizeof path) throw std::runtime_error("can't find the benchmark's own executable");
    return std::string(path, length);
}

double Mebibytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Returns a pointer into sizes, valid as long as that vector is left unchanged, or null when the
// size was not run. If a size was given twice, the first one is found.
const SizeRuns* Find(const std::vector<SizeRuns>& sizes, int databases, int rows) {
    for (const SizeRuns& size : sizes)
        if (size.size.databases == databases && size.size.rows == rows) return &size;
    return nullptr;
}

// The smallest of the three counts, so that a round below it is a valid index on every side: 3, 3
// and 2 runs give 2 rounds.
size_t RoundsOf(const SizeRuns& size) { return std::min({size.whole.size(), size.unstretched.size(), size.bare.size()}); }

// The spread of figure(round) over the rounds, or nothing when there are none.
std::optional<Spread> OverRounds(size_t rounds, const std::function<double(size_t)>& figure) {
    if (rounds == 0) return std::nullopt;
    std::vector<double> values;
    for (size_t round = 0; round < rounds; ++round) values.push_back(figure(round));
    return SpreadOf(values);
}

std::optional<Spread> OverRounds(const SizeRuns& size, const std::function<double(size_t)>& figure) {
    return OverRounds(RoundsOf(size), figure);
}

// The key stretching of one login inside the run: what the whole run takes beyond the
// same run with the user stored at one iteration, a database.
double StretchMsOfRound(const SizeRuns& size, size_t round) {
    // With 1.5 s whole, 1.1 s unstretched and 10 databases this gives 0.4 * 1000 / 10 = 40 ms.
    // Noise can make it negative when the two times are close.
    return (size.whole[round].seconds - size.unstretched[round].seconds) * 1000 / size.size.databases;
}

// The format must take exactly one double; with "%.2f" the result looks like "1.20 [1.10-1.50]".
std::string Shown(const Spread& spread, const char* format) {
    char median[32], least[32], most[32];
    std::snprintf(median, sizeof median, format, spread.median);
    std::snprintf(least, sizeof least, format, spread.least);
    std::snprintf(most, sizeof most, format, spread.most);
    return std::string(median) + " [" + least + "-" + most + "]";
}

std::string Shown(const std::optional<Spread>& spread, const char* format) {
    return spread ? Shown(*spread, format) : "-";
}

std::string MachineDescription() {
    // This text remains when the registry holds no such value, since the call's result is not
    // checked.
    char name[256] = "an unnamed processor";
    DWORD size = sizeof name;
    RegGetValueA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "ProcessorNameString",
                 RRF_RT_REG_SZ, nullptr, name, &size);
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return std::string(name) + ", " + std::to_string(system.dwNumberOfProcessors) + " logical processors";
}

// Prints a line for each target and keeps one verdict over them. The verdict starts as true and
// one missed target makes it false for good, so a suite whose sizes fit no target ends as a
// success.
class TargetReport {
public:
    explicit TargetReport(std::FILE* out) : out_(out) {}

    // Prints the target, its figure against its limit, and whether its median holds; a
    // target whose sizes were not measured is said so and counts as neither.
    void Check(const char* target, const std::optional<Spread>& figure, double limit) {
        if (!figure) {
            std::fprintf(out_, "- %s: not measured (its sizes were not run)\n", target);
            return;
        }
        bool holds = figure->median <= limit;
        allHold_ = allHold_ && holds;
        // With a limit of 1.30, a median of 1.25 and a worst round of 1.40 the target holds by the
        // median, not in every round.
        std::fprintf(out_, "- %s: %s against at most %.2f: %s\n", target, Shown(*figure, "%.2f").c_str(), limit,
                     holds ? (figure->most <= limit ? "holds" : "holds by the median, not in every round") : "MISSED");
    }
    bool AllHold() const noexcept { return allHold_; }

private:
    std::FILE* out_;
    bool allHold_ = true;
};

// The run upper-cases the data paths before it opens anything in them. Where the
// directories' names on disk are in upper case too, as on a typical installation, each
// name is found at once; under Wine any other case makes every open search the
// directories along the path, which costs the whole run and not the bare engine. So the
// installations live in a folder of upper-case names: TMP points there for this process.
std::string UpperCaseTemporaryFolders() {
    char temp[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length < 3 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
    // The first three characters are the drive's root, such as C:\, so no directory of mixed case
    // lies above the folder. The process id keeps suites running at the same time apart.
    std::string folder = std::string(temp, 3) + "REPAIR-BENCHMARK-" + std::to_string(GetCurrentProcessId());
    // A folder left behind by an earlier process with the same id is taken over.
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("can't create " + folder);
    // Windows looks at TMP before TEMP. Child processes inherit both, so their temporary files go
    // to the same place.
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
    return folder;
}

// One size's installations, as made: the user stored at the usual iterations and at one.
struct MadeSize {
    std::unique_ptr<installation::TempFolder> folder;
    std::string stretched, unstretched;
};

Measurement MeasureSide(Side side, const MadeSize& made, const Size& size) {
    // A run changes flags in the files it works on, so each measurement starts from a copy in
    // which none has been changed yet. The copying ends before the child starts and stays out of
    // its time.
    installation::TempFolder copy("RUN");
    std::string root = copy / "ROOT";
    CopyBenchInstallation(side == Side::Unstretched ? made.unstretched : made.stretched, root, size.databases);
    // The bare mode builds the dictionary paths from a count, so it needs the number of databases;
    // the whole mode is given just the root.
    if (side == Side::Bare) return MeasureInNewProcess({"bare", root, std::to_string(size.databases)});
    return MeasureInNewProcess({"whole", root});
}

void PrintFigures(const std::vector<SizeRuns>& sizes, int runs, std::FILE* out) {
    std::fprintf(out,
                 "Whole repair run against the bare engine on %s: %d rounds, each run in a fresh process on a fresh "
                 "copy of the installation; each figure the median [least-most] over the rounds, ratios taken within "
                 "a round. \"Unstretched\": the same run on the same installation with its user stored at one "
                 "iteration, that is without the logins' key stretching.\n\n",
                 MachineDescription().c_str(), runs);
    std::fprintf(out, "| databases x rows | whole s | unstretched s | bare s | whole / bare | unstretched / bare "
                      "| key stretching ms a login | whole peak working set / private MiB |\n");
    std::fprintf(out, "|---|---|---|---|---|---|---|---|\n");
    for (const SizeRuns& size : sizes) {
        auto seconds = [&](const std::vector<Measurement>& runs) {
            return OverRounds(size, [&](size_t round) { return runs[round].seconds; });
        };
        auto overBare = [&](const std::vector<Measurement>& runs) {
            // The spread is taken of the ratios, not a ratio of medians: whole times of 2.0 and
            // 3.0 s against bare times of 1.0 and 2.0 s give 2.0 and 1.5, so a median of 1.75.
            return OverRounds(size, [&](size_t round) { return runs[round].seconds / size.bare[round].seconds; });
        };
        // The member pointer picks the working set or the private memory; both come from the whole
        // side.
        auto memory = [&](std::uint64_t Measurement::*member) {
            return OverRounds(size, [&](size_t round) { return Mebibytes(size.whole[round].*member); });
        };
        std::fprintf(out, "| %d x %d | %s | %s | %s | %s | %s | %s | %s / %s |\n", size.size.databases, size.size.rows,
                     Shown(seconds(size.whole), "%.3f").c_str(), Shown(seconds(size.unstretched), "%.3f").c_str(),
                     Shown(seconds(size.bare), "%.3f").c_str(), Shown(overBare(size.whole), "%.2f").c_str(),
                     Shown(overBare(size.unstretched), "%.2f").c_str(),
                     Shown(OverRounds(size, [&](size_t round) { return StretchMsOfRound(size, round); }), "%.2f").c_str(),
                     Shown(memory(&Measurement::peakWorkingSet), "%.1f").c_str(),
                     Shown(memory(&Measurement::peakPagefile), "%.1f").c_str());
    }

    const SizeRuns* fewRows = Find(sizes, 10, 10'000);
    const SizeRuns* mostRows = Find(sizes, 10, 100'000);
    if (fewRows && mostRows) {
        size_t rounds = std::min(RoundsOf(*fewRows), RoundsOf(*mostRows));
        auto added = [&](std::vector<Measurement> SizeRuns::*side) {
            return OverRounds(rounds, [&](size_t round) {
                // Ten databases with 90,000 more rows each are 900,000 rows, or 900 thousands. A
                // run that takes 1.8 s longer thus shows 1.8 * 1000 / 900 = 2 ms per 1,000 rows.
                return ((*mostRows.*side)[round].seconds - (*fewRows.*side)[round].seconds) * 1000 / 900;
            });
        };
        std::fprintf(out, "\nPer row, at 10 databases from 10,000 to 100,000 rows each: whole %s ms, bare %s ms per "
                          "1,000 rows added\n",
                     Shown(added(&SizeRuns::whole), "%.3f").c_str(), Shown(added(&SizeRuns::bare), "%.3f").c_str());
    }
    if (const SizeRuns* many = Find(sizes, 1'000, 100)) {
        auto perDatabase = [&](const std::vector<Measurement>& runs) {
            return OverRounds(*many, [&](size_t round) { return runs[round].seconds; });  // s per 1,000 = ms per one
        };
        std::fprintf(out, "Per database, at 1,000 x 100: whole %s ms, unstretched %s ms, bare %s ms\n",
                     Shown(perDatabase(many->whole), "%.2f").c_str(),
                     Shown(perDatabase(many->unstretched), "%.2f").c_str(),
                     Shown(perDatabase(many->bare), "%.2f").c_str());
    }
}

}  // namespace

// Takes its values by copy, since it sorts them. An even count gives the mean of the middle two:
// 1, 2, 4 and 9 give (2 + 4) / 2 = 3. No values give a default Spread.
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

// Works out the figures that the targets judge, each from sizes matched exactly by databases and
// rows. A figure whose sizes are absent is left unassigned, which TargetReport then prints as not
// measured.
Figures FiguresOf(const std::vector<SizeRuns>& sizes) {
    Figures figures;
    const SizeRuns* fewRows = Find(sizes, 10, 10'000);
    const SizeRuns* mostRows = Find(sizes, 10, 100'000);
    const SizeRuns* fewDatabases = Find(sizes, 10, 100);
    const SizeRuns* many = Find(sizes, 1'000, 100);
    if (fewRows && mostRows)
        figures.perRow = OverRounds(std::min(RoundsOf(*fewRows), RoundsOf(*mostRows)), [&](size_t round) {
            // Subtracting the smaller size cancels what a run costs whatever its rows: whole going
            // from 1.5 to 10.5 s and bare from 0.5 to 9.5 s give 9 / 9 = 1.00, although 10.5 / 9.5
            // is about 1.11.
            return (mostRows->whole[round].seconds - fewRows->whole[round].seconds) /
                   (mostRows->bare[round].seconds - fewRows->bare[round].seconds);
        });
    if (many)
        figures.perDatabaseUnstretched = OverRounds(
            *many, [&](size_t round) { return many->unstretched[round].seconds / many->bare[round].seconds; });
    if (mostRows)
        figures.wholeAtMostRows = OverRounds(
            *mostRows, [&](size_t round) { return mostRows->whole[round].seconds / mostRows->bare[round].seconds; });
    if (fewDatabases && many) {
        // Both sizes have 100 rows a database, so this shows what a hundred times the databases
        // does to the peak: 20 MiB growing to 22 MiB gives 1.10.
        auto growth = [&](std::uint64_t Measurement::*member) {
            return OverRounds(std::min(RoundsOf(*fewDatabases), RoundsOf(*many)), [&](size_t round) {
                return static_cast<double>(many->whole[round].*member) / static_cast<double>(fewDatabases->whole[round].*member);
            });
        };
        figures.workingSetGrowth = growth(&Measurement::peakWorkingSet);
        figures.privateGrowth = growth(&Measurement::peakPagefile);
    }
    return figures;
}

// Four of these are the sizes that FiguresOf looks up, and dropping one leaves targets unmeasured;
// 100 x 10,000 appears in the table alone.
std::vector<Size> DefaultSizes() { return {{10, 100}, {10, 10'000}, {10, 100'000}, {100, 10'000}, {1'000, 100}}; }

// Peak memory counts from a process's start and never falls, so a run sharing a process with
// another would report the higher peak of the two. Hence one child for each measurement; this call
// returns once it has ended.
Measurement MeasureInNewProcess(const std::vector<std::string>& arguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    unique_handle readEnd, writeEnd;
    if (!CreatePipe(readEnd.put(), writeEnd.put(), &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    // The pipe was made with both ends inheritable, but the child needs just the write end.
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

    std::string commandLine = "\"" + OwnExecutable() + "\"";
    // The quotes keep a path with spaces one argument.
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("can't start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
    unique_handle process(started.hProcess), thread(started.hThread);
    // The parent's own write end must be closed before reading: while it stays open the pipe never
    // reports its end, and the loop below would wait forever after the child has exited.
    writeEnd.reset();

    std::string output;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
    // Waiting comes after the pipe is drained, because a child blocked on a full pipe would not
    // exit.
    WaitForSingleObject(process.get(), INFINITE);
    // Starting from 1 makes a failed query of the exit code count as a failed run.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.get(), &exitCode);
    if (exitCode != 0)
        throw std::runtime_error(commandLine + " failed with exit code " + std::to_string(exitCode) + ": " + output);
    return ParseMeasurementLine(output);
}

bool RunSuite(const std::vector<Size>& sizes, int runs, std::FILE* out) {
    std::string scratch = UpperCaseTemporaryFolders();
    std::vector<MadeSize> made;
    std::vector<SizeRuns> measured;
    for (const Size& size : sizes) {
        // Progress goes to stderr, so that out receives nothing but the report.
        std::fprintf(stderr, "making 2 x %d databases of %d procedure codes\n", size.databases, size.rows);
        // The reference holds until the next emplace_back may move the elements, so it is used
        // within this pass alone.
        MadeSize& installations = made.emplace_back();
        installations.folder = std::make_unique<installation::TempFolder>("MADE");
        installations.stretched = *installations.folder / "ROOT";
        installations.unstretched = *installations.folder / "UNSTRETCHED";
        MakeBenchInstallation(installations.stretched, size.databases, size.rows);
        MakeBenchInstallation(installations.unstretched, size.databases, size.rows, 1);
        // Sizes, made and measured stay in step, one entry each per size, because the rounds below
        // use one index for the three.
        measured.push_back({size, {}, {}, {}});
    }
    for (int round = 0; round < runs; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, runs);
        // Each round measures every size on every side, the sides in turn starting one
        // further each round, so that a drift of the machine falls on all alike.
        for (size_t index = 0; index < sizes.size(); ++index) {
            for (size_t turn = 0; turn < std::size(sides); ++turn) {
                // Round 0 runs Whole, Unstretched, Bare; round 1 Unstretched, Bare, Whole; round 2
                // Bare, Whole, Unstretched; round 3 is as round 0.
                Side side = sides[(turn + static_cast<size_t>(round)) % std::size(sides)];
                // A child that fails throws here, which ends the suite before any figure is
                // printed.
                Measurement measurement = MeasureSide(side, made[index], sizes[index]);
                SizeRuns& runsOfSize = measured[index];
                (side == Side::Whole ? runsOfSize.whole : side == Side::Unstretched ? runsOfSize.unstretched
                                                                                    : runsOfSize.bare)
                    .push_back(measurement);
            }
        }
    }
    // RemoveDirectoryA takes only an empty directory, so the TempFolder objects are destroyed
    // first. Its result is ignored: a folder that stays behind doesn't fail the suite.
    made.clear();
    RemoveDirectoryA(scratch.c_str());

    PrintFigures(measured, runs, out);
    Figures figures = FiguresOf(measured);
    std::fprintf(out, "\nTargets (each judged by its median):\n");
    TargetReport targets(out);
    targets.Check("per row: whole / bare of the time added from 10 x 10000 to 10 x 100000", figures.perRow, 1.05);
    targets.Check("per database without key stretching: unstretched / bare at 1000 x 100",
                  figures.perDatabaseUnstretched, 1.3);
    targets.Check("whole / bare at 10 x 100000", figures.wholeAtMostRows, 1.3);
    targets.Check("whole peak working set, 1000 x 100 / 10 x 100", figures.workingSetGrowth, 1.1);
    targets.Check("whole peak private memory, 1000 x 100 / 10 x 100", figures.privateGrowth, 1.1);
    return targets.AllHold();
}

}  // namespace benchmark
