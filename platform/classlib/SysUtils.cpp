#include "SysUtils.h"

namespace classlib {

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& byte : result)
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - ('a' - 'A'));
    return result;
}

}  // namespace classlib
