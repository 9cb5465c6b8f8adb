#pragma once
// The whole repair run as the program runs it, in this process: the window built from
// its description through the application object, the root data path in the current
// user's registry, "Run Fix" clicked and the click handled by the application's message
// loop, timed from the click to the appearance of "Process finished.", which is then
// answered so that the run completes.

#include <string>

#include "Measurement.h"

namespace benchmark {

// Runs the repair on the installation at root; throws std::runtime_error when the run
// shows anything but "Process finished." or does not end.
Measurement MeasureWholeRun(const std::string& root);

}  // namespace benchmark
