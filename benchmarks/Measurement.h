#pragma once
// What one measured run gives: its elapsed time and the peak memory of its process, and
// the one line in which a measuring process hands it to the one that started it.

#include <cstdint>
#include <string>

namespace benchmark {

struct Measurement {
    double seconds = 0;
    std::uint64_t peakWorkingSet = 0;  // bytes
    std::uint64_t peakPagefile = 0;    // bytes of private memory committed
};

// The calling process's peak working set and peak private memory so far, with seconds.
Measurement MeasuredNow(double seconds);

// "seconds=<s> peak_working_set=<bytes> peak_pagefile=<bytes>".
std::string MeasurementLine(const Measurement& measurement);
// The measurement of a line made by MeasurementLine; throws std::runtime_error otherwise.
Measurement ParseMeasurementLine(const std::string& line);

// Seconds on the high-resolution counter since an arbitrary start.
double Now();

}  // namespace benchmark
