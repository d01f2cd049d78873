#pragma once
// The environment a child process starts with: ours, with some variables set.

#include <string>
#include <utility>
#include <vector>

// A UTF-16 environment block (entries "NAME=value", each ending in a zero, the
// block in another) for CreateProcessW with CREATE_UNICODE_ENVIRONMENT.
std::wstring EnvironmentWith(const std::wstring& name, const std::wstring& value);

// The same with several variables set (names compared without case).
std::wstring EnvironmentWith(const std::vector<std::pair<std::wstring, std::wstring>>& variables);
