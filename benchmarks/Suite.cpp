#include "Suite.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "BenchInstallation.h"
#include "Pbkdf2.h"
#include "WinHandles.h"
#include "installation/TempFolder.h"

namespace benchmark {
namespace {

using platform::unique_handle;

constexpr int kStretchIterations = 4096;
constexpr int kStretchSamples = 50;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Measurement MedianOf(const std::vector<Measurement>& runs) {
    auto medianBy = [&runs](auto member) {
        std::vector<double> values;
        for (const Measurement& run : runs) values.push_back(static_cast<double>(run.*member));
        return Median(values);
    };
    return {medianBy(&Measurement::seconds), static_cast<std::uint64_t>(medianBy(&Measurement::peakWorkingSet)),
            static_cast<std::uint64_t>(medianBy(&Measurement::peakPagefile))};
}

std::string OwnExecutable() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length == sizeof path) throw std::runtime_error("can't find the benchmark's own executable");
    return std::string(path, length);
}

// The time of one key stretching of a login, alone: the median of several.
double KeyStretchSeconds() {
    std::vector<std::uint8_t> salt = ace32::RandomBytes(16);
    std::vector<double> samples;
    for (int sample = 0; sample < kStretchSamples; ++sample) {
        double start = Now();
        ace32::DerivePasswordHash(kPassword, salt, kStretchIterations);
        samples.push_back(Now() - start);
    }
    return Median(samples);
}

double Mebibytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

const SizeFigures* Find(const std::vector<SizeFigures>& figures, int databases, int rows) {
    for (const SizeFigures& size : figures)
        if (size.size.databases == databases && size.size.rows == rows) return &size;
    return nullptr;
}

double PerDatabaseMs(const Measurement& run, const Size& size) { return run.seconds * 1000 / size.databases; }
double PerThousandRowsMs(const Measurement& run, const Size& size) {
    return run.seconds * 1000 / (static_cast<double>(size.databases) * size.rows / 1000);
}

class TargetReport {
public:
    explicit TargetReport(std::FILE* out) : out_(out) {}

    // Prints the target, its figure against its limit, and whether it holds; a target
    // whose sizes were not measured is said so and counts as neither.
    void Check(const char* target, std::optional<double> figure, double limit) {
        if (!figure) {
            std::fprintf(out_, "- %s: not measured (its sizes were not run)\n", target);
            return;
        }
        bool holds = *figure <= limit;
        allHold_ = allHold_ && holds;
        std::fprintf(out_, "- %s: %.2f against at most %.2f: %s\n", target, *figure, limit, holds ? "holds" : "MISSED");
    }
    bool AllHold() const noexcept { return allHold_; }

private:
    std::FILE* out_;
    bool allHold_ = true;
};

std::optional<double> WholeOverBare(const std::vector<SizeFigures>& figures, int databases, int rows) {
    const SizeFigures* size = Find(figures, databases, rows);
    if (!size) return std::nullopt;
    return size->whole.seconds / size->bare.seconds;
}

// The run upper-cases the data paths before it opens anything in them. Where the
// directories' names on disk are in upper case too, as on a typical installation, each
// name is found at once; under Wine any other case makes every open search the
// directories along the path, which costs the whole run and not the bare engine. So the
// installations live in a folder of upper-case names: TMP points there for this process.
std::string UpperCaseTemporaryFolders() {
    char temp[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length < 3 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
    std::string folder = std::string(temp, 3) + "REPAIR-BENCHMARK-" + std::to_string(GetCurrentProcessId());
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("can't create " + folder);
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
    return folder;
}

}  // namespace

std::vector<Size> DefaultSizes() { return {{10, 100'000}, {100, 10'000}, {1'000, 100}}; }

Measurement MeasureInNewProcess(const std::vector<std::string>& arguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    unique_handle readEnd, writeEnd;
    if (!CreatePipe(readEnd.put(), writeEnd.put(), &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

    std::string commandLine = "\"" + OwnExecutable() + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("can't start " + commandLine);
    unique_handle process(started.hProcess), thread(started.hThread);
    writeEnd.reset();

    std::string output;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.get(), &exitCode);
    if (exitCode != 0) throw std::runtime_error(commandLine + " failed: " + output);
    return ParseMeasurementLine(output);
}

bool RunSuite(const std::vector<Size>& sizes, int runs, std::FILE* out) {
    std::string scratch = UpperCaseTemporaryFolders();
    std::vector<SizeFigures> figures;
    for (const Size& size : sizes) {
        std::fprintf(stderr, "making %d databases of %d procedure codes\n", size.databases, size.rows);
        installation::TempFolder made("MADE");
        std::string pristine = made / "ROOT";
        MakeBenchInstallation(pristine, size.databases, size.rows);
        std::vector<Measurement> whole, bare;
        for (int run = 1; run <= runs; ++run) {
            std::fprintf(stderr, "  run %d of %d\n", run, runs);
            // The sides take turns, so that a drift of the machine falls on both alike.
            for (bool wholeRun : {true, false}) {
                installation::TempFolder copy("RUN");
                std::string root = copy / "ROOT";
                CopyBenchInstallation(pristine, root, size.databases);
                if (wholeRun)
                    whole.push_back(MeasureInNewProcess({"whole", root}));
                else
                    bare.push_back(MeasureInNewProcess({"bare", root, std::to_string(size.databases)}));
            }
        }
        figures.push_back({size, MedianOf(whole), MedianOf(bare)});
    }
    RemoveDirectoryA(scratch.c_str());
    double stretch = KeyStretchSeconds();

    std::fprintf(out, "Whole repair run against the bare engine, median of %d runs each, every run in a fresh "
                      "process on a fresh copy of the installation.\n\n", runs);
    // The logins' key stretching is a deliberate cost of the whole run; the ratio without it
    // shows what the rest of the run costs beside the bare engine.
    std::fprintf(out, "| databases x rows | whole s | bare s | whole/bare | whole less key stretching / bare "
                      "| whole ms/db | bare ms/db | whole ms/1k rows | bare ms/1k rows "
                      "| whole peak WS / private MiB | bare peak WS / private MiB |\n");
    std::fprintf(out, "|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const SizeFigures& size : figures)
        std::fprintf(out, "| %d x %d | %.3f | %.3f | %.2f | %.2f | %.2f | %.2f | %.3f | %.3f | %.1f / %.1f | %.1f / %.1f |\n",
                     size.size.databases, size.size.rows, size.whole.seconds, size.bare.seconds,
                     size.whole.seconds / size.bare.seconds,
                     (size.whole.seconds - size.size.databases * stretch) / size.bare.seconds,
                     PerDatabaseMs(size.whole, size.size),
                     PerDatabaseMs(size.bare, size.size), PerThousandRowsMs(size.whole, size.size),
                     PerThousandRowsMs(size.bare, size.size), Mebibytes(size.whole.peakWorkingSet),
                     Mebibytes(size.whole.peakPagefile), Mebibytes(size.bare.peakWorkingSet),
                     Mebibytes(size.bare.peakPagefile));

    std::fprintf(out, "\nKey stretching of one login (PBKDF2-SHA256, %d iterations), median of %d: %.2f ms\n",
                 kStretchIterations, kStretchSamples, stretch * 1000);
    const SizeFigures* many = Find(figures, 1'000, 100);
    std::optional<double> fixedCostRatio;
    if (many) {
        double wholeLessStretch = PerDatabaseMs(many->whole, many->size) - stretch * 1000;
        double bare = PerDatabaseMs(many->bare, many->size);
        fixedCostRatio = wholeLessStretch / bare;
        std::fprintf(out, "At 1000 x 100: whole per database less key stretching %.2f ms, bare per database %.2f ms\n",
                     wholeLessStretch, bare);
    }

    const SizeFigures* large = Find(figures, 10, 100'000);
    const SizeFigures* middle = Find(figures, 100, 10'000);
    std::optional<double> rowLinearity, workingSetGrowth, privateGrowth;
    if (large && middle) {
        double a = PerThousandRowsMs(large->whole, large->size), b = PerThousandRowsMs(middle->whole, middle->size);
        rowLinearity = std::max(a, b) / std::min(a, b);
    }
    if (large && many) {
        workingSetGrowth = static_cast<double>(many->whole.peakWorkingSet) / large->whole.peakWorkingSet;
        privateGrowth = static_cast<double>(many->whole.peakPagefile) / large->whole.peakPagefile;
    }

    std::fprintf(out, "\nTargets:\n");
    TargetReport targets(out);
    targets.Check("whole / bare at 10 x 100000", WholeOverBare(figures, 10, 100'000), 1.3);
    targets.Check("whole / bare at 100 x 10000", WholeOverBare(figures, 100, 10'000), 1.3);
    targets.Check("at 1000 x 100, (whole per database - key stretching) / bare per database", fixedCostRatio, 1.5);
    targets.Check("whole ms per 1k rows, 10 x 100000 against 100 x 10000 (larger / smaller)", rowLinearity, 1.2);
    targets.Check("whole peak working set, 1000 databases / 10 databases", workingSetGrowth, 1.1);
    targets.Check("whole peak private memory, 1000 databases / 10 databases", privateGrowth, 1.1);
    return targets.AllHold();
}

}  // namespace benchmark
