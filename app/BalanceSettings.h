#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"

// Overrides of the balance record's members from the command line, each "Member=value" or
// "Member=x,y" for a pair: {"Member": value} or {"Member": [x, y]}. Numbers and true/false read
// as such, anything else as text. Throws ToolError naming the setting that has no "=" or no
// member name, or names a member twice.
engine::Json ParseBalanceSettings(const std::vector<std::string>& settings);

// Registers the content types, checks the overrides against the balance record and puts them in
// place for every balance record read from now on. Throws ToolError naming the first member the
// record does not have or whose value it cannot take.
void ApplyBalanceSettings(const std::vector<std::string>& settings);
