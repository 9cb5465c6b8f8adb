#pragma once
// Where the billing system keeps its data: the root data path that the current user's
// registry records, and the form of a database's data directory that file names are
// appended to. Plain functions that keep nothing between calls.

#include <string>

// The string value "Root Data Path" of HKEY_CURRENT_USER\Software\Zizuzadu as stored (not
// trimmed, not expanded), up to its first NUL; empty when the section can't be opened for
// full access or the value is missing or holds no data. Raises classlib::ERegistryException
// for a value of another type than REG_SZ or REG_EXPAND_SZ, or one that can't be read.
std::string GetRootDataPath();

// The path with one backslash appended unless it is empty or its last byte is one, then
// each byte a to z turned into A to Z; every other byte stays as it is.
std::string NormalizeDataPath(std::string path);
