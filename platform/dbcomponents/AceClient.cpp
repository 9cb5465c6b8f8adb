/*
 * Reads the client's last error text with two calls, one for its length and one to fill a string
 * of that size.
 */
#include "AceClient.h"

namespace dbcomponents {

std::string AceErrorText() {
    std::string text(AceGetLastErrorText(nullptr, 0), '\0');
    AceGetLastErrorText(text.data(), static_cast<uint32_t>(text.size() + 1));
    return text;
}

}  // namespace dbcomponents
