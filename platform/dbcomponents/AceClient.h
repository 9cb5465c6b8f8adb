#pragma once
// The edge between the components and the database client ACE32.DLL: the client's
// handles, held by its own owners, and the client's error text.

#include <string>

#include "AceHandles.h"
#include "ace32.h"

namespace dbcomponents {

// The client's text for the calling thread's last error.
std::string AceErrorText();

}  // namespace dbcomponents
