#pragma once

#include <filesystem>
#include <string>

// A fingerprint of a content folder: every file's path inside it and its bytes, in path order,
// as 16 hex digits. Two folders with the same files give the same text wherever they lie.
std::string HashContentFolder(const std::filesystem::path& folder);
