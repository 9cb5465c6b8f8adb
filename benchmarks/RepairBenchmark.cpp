// Measures the whole repair run against the bare engine:
//
//   RepairBenchmark [suite] [--runs N] [DATABASESxROWS...]
//       every size (by default 10x100 10x10000 10x100000 100x10000 1000x100), in N rounds (default 3),
//       and the figures with the targets; exit code 1 when a target is missed
//   RepairBenchmark make ROOT DATABASES ROWS [ITERATIONS]
//       makes an installation to measure on, its user stored at ITERATIONS (default 4096)
//   RepairBenchmark whole ROOT
//       the repair run on the installation at ROOT, through the window, in this process
//   RepairBenchmark bare ROOT DATABASES
//       the bare engine on the installation at ROOT, in this process
//   Both print the run's measurement.
//
// Runs only inside a test prefix (tools/with-wine-prefix): the whole run sets the root
// data path in the current user's registry.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "BareEngine.h"
#include "BenchInstallation.h"
#include "Suite.h"
#include "WholeRun.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: RepairBenchmark [suite] [--runs N] [DATABASESxROWS...]\n"
                 "       RepairBenchmark make ROOT DATABASES ROWS [ITERATIONS]\n"
                 "       RepairBenchmark whole ROOT\n"
                 "       RepairBenchmark bare ROOT DATABASES\n");
    return 2;
}

// A positive number, or 0 when text is none.
int Count(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && value > 0 && value <= 1'000'000 ? static_cast<int>(value) : 0;
}

int Suite(const std::vector<std::string>& arguments) {
    int runs = 3;
    std::vector<benchmark::Size> sizes;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--runs" && i + 1 < arguments.size()) {
            if ((runs = Count(arguments[++i])) == 0) return Usage();
            continue;
        }
        size_t x = arguments[i].find('x');
        if (x == std::string::npos) return Usage();
        benchmark::Size size{Count(arguments[i].substr(0, x)), Count(arguments[i].substr(x + 1))};
        if (size.databases == 0 || size.rows == 0) return Usage();
        sizes.push_back(size);
    }
    if (sizes.empty()) sizes = benchmark::DefaultSizes();
    return benchmark::RunSuite(sizes, runs, stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string mode = arguments.empty() ? "suite" : arguments.front();
    try {
        if (mode == "make" && (arguments.size() == 4 || arguments.size() == 5)) {
            int databases = Count(arguments[2]), rows = Count(arguments[3]);
            int iterations = arguments.size() == 5 ? Count(arguments[4]) : static_cast<int>(benchmark::storedIterations);
            if (databases == 0 || rows == 0 || iterations == 0) return Usage();
            benchmark::MakeBenchInstallation(arguments[1], databases, rows, static_cast<std::uint64_t>(iterations));
            return 0;
        }
        if (mode == "whole" && arguments.size() == 2) {
            std::printf("%s\n", benchmark::MeasurementLine(benchmark::MeasureWholeRun(arguments[1])).c_str());
            return 0;
        }
        if (mode == "bare" && arguments.size() == 3) {
            int databases = Count(arguments[2]);
            if (databases == 0) return Usage();
            benchmark::Measurement measurement =
                benchmark::MeasureBareEngine(benchmark::BenchDictionaries(arguments[1], databases));
            std::printf("%s\n", benchmark::MeasurementLine(measurement).c_str());
            return 0;
        }
        if (mode == "suite") return Suite({arguments.begin() + 1, arguments.end()});
        if (!arguments.empty() && (arguments.front() == "--runs" || arguments.front().find('x') != std::string::npos))
            return Suite(arguments);
        return Usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "RepairBenchmark: %s\n", error.what());
        return 1;
    }
}
