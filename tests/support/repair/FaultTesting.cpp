/*
 * Reads a whole file in binary mode, so line ends and zero bytes survive.
 */
#include "FaultTesting.h"

#include <fstream>
#include <iterator>

namespace faults {

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace faults
