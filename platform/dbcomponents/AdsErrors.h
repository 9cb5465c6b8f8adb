#pragma once
// The database components' error classes.

#include "DB.h"

namespace dbcomponents {

using classlib::EDatabaseError;

// An error of the database components or of the database client behind them.
CLASSLIB_DECLARE_EXCEPTION(EADSDatabaseError, EDatabaseError);
// A connection setting changed while the change is not allowed.
CLASSLIB_DECLARE_EXCEPTION(AdsConnectionError, EDatabaseError);

}  // namespace dbcomponents
