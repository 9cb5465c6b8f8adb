#pragma once
// Procedure codes of every kind, and what a fix statement makes of them: the rule that
// the tests check the rows of every run against.

#include <vector>

#include "installation/FixStatement.h"
#include "installation/Installation.h"

namespace installation {

// The procedure codes P1, P2, ... of the types A, B, C, D, G, H, X and null, each with
// the flag null, False and True.
std::vector<Procedure> EveryKindOfProcedure();

// The rows as the fix statement that choices select leaves them: Bill_Patient True where
// the flag is null (or False, with "Change False to True") and the type is found in
// "ABCGH" ("ABCDGH" with "Include Outside Lab Charges") as the client's Position finds it,
// a part of the letters; every other row as it was.
std::vector<Procedure> Fixed(std::vector<Procedure> procedures, FixChoices choices = {});

}  // namespace installation
