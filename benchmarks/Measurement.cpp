/*
 * Takes the process's time and peak memory, and turns a measurement into a line of text and back,
 * so that it can cross from one process to another. The format of the writer and that of the
 * parser must change together.
 */
#include "Measurement.h"

#include <windows.h>
#include <psapi.h>

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

namespace benchmark {

Measurement MeasuredNow(double seconds) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        throw std::runtime_error("GetProcessMemoryInfo failed with " + std::to_string(GetLastError()));
    return {seconds, counters.PeakWorkingSetSize, counters.PeakPagefileUsage};
}

std::string MeasurementLine(const Measurement& measurement) {
    char line[128];
    std::snprintf(line, sizeof line, "seconds=%.6f peak_working_set=%" PRIu64 " peak_pagefile=%" PRIu64,
                  measurement.seconds, measurement.peakWorkingSet, measurement.peakPagefile);
    return line;
}

Measurement ParseMeasurementLine(const std::string& line) {
    Measurement measurement;
    // Text after the third number is ignored, so the newline printed behind the line does no harm.
    if (std::sscanf(line.c_str(), "seconds=%lf peak_working_set=%" SCNu64 " peak_pagefile=%" SCNu64,
                    &measurement.seconds, &measurement.peakWorkingSet, &measurement.peakPagefile) != 3)
        throw std::runtime_error("not a measurement: '" + line + "'");
    return measurement;
}

double Now() {
    // The frequency is fixed while the system runs, so it is asked for once, on the first call.
    static const double frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency;
}

}  // namespace benchmark
