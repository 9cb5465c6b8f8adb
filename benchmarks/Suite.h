#pragma once
// The benchmark as a whole: for each size, an installation made once, then the whole
// repair run and the bare engine measured side by side, each run in a fresh process on a
// fresh copy of the installation; then the figures and whether the targets hold.

#include <cstdio>
#include <string>
#include <vector>

#include "Measurement.h"

namespace benchmark {

struct Size {
    int databases;
    int rows;
};

// The medians of the runs at one size.
struct SizeFigures {
    Size size;
    Measurement whole;
    Measurement bare;
};

// The sizes measured when none are given.
std::vector<Size> DefaultSizes();

// Runs this executable with arguments in a new process and returns the measurement it
// prints; throws std::runtime_error when it fails.
Measurement MeasureInNewProcess(const std::vector<std::string>& arguments);

// Measures every size runs times on each side and prints the figures to out, with the
// key stretching of one login and the targets; returns false when a target is missed.
bool RunSuite(const std::vector<Size>& sizes, int runs, std::FILE* out);

}  // namespace benchmark
