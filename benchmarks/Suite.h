#pragma once
// The benchmark as a whole: for each size, installations made once, then in each round
// every size measured on three sides, each run in a fresh process on a fresh copy: the
// whole repair run, the same run on the same installation with its user stored at one
// iteration (the run without the logins' key stretching), and the bare engine. Every
// ratio is taken within a round, side by side, and reported as the median with the least
// and the most over the rounds.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Measurement.h"

namespace benchmark {

struct Size {
    int databases;
    int rows;
};

// The runs at one size; the i-th run of every side, at every size, ran in round i.
struct SizeRuns {
    Size size;
    std::vector<Measurement> whole;
    std::vector<Measurement> unstretched;  // the whole run with the user stored at one iteration
    std::vector<Measurement> bare;
};

// The median of a figure over the rounds, with its least and most.
struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};
Spread SpreadOf(std::vector<double> values);

// The figures that the targets are about, each from the rounds; empty where its sizes
// were not measured.
struct Figures {
    // At 10 databases, from 10,000 to 100,000 rows: the whole run's added time over the
    // bare engine's.
    std::optional<Spread> perRow;
    // At 1,000 x 100: the run without key stretching over the bare engine.
    std::optional<Spread> perDatabaseUnstretched;
    // At 10 x 100,000: the whole run over the bare engine.
    std::optional<Spread> wholeAtMostRows;
    // The whole run's peak working set and peak private memory at 1,000 x 100 over those
    // at 10 x 100.
    std::optional<Spread> workingSetGrowth;
    std::optional<Spread> privateGrowth;
};
Figures FiguresOf(const std::vector<SizeRuns>& sizes);

// The sizes measured when none are given.
std::vector<Size> DefaultSizes();

// Runs this executable with arguments in a new process and returns the measurement it
// prints; throws std::runtime_error when it fails.
Measurement MeasureInNewProcess(const std::vector<std::string>& arguments);

// Measures every size in runs rounds and prints the figures to out with the machine they
// ran on and whether each target holds by its median; returns false when one is missed.
bool RunSuite(const std::vector<Size>& sizes, int runs, std::FILE* out);

}  // namespace benchmark
