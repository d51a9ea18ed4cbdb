#pragma once
#include "standin/Service.h"
#include <optional>
#include <string>

namespace standin {

// Reading one query parameter of a request. A parameter sent as "null" counts as absent.
std::optional<std::string> text(const Params& p, const char* key);
std::string textOr(const Params& p, const char* key, const std::string& fallback = "");
// A whole decimal number that fits an int; anything else is absent.
std::optional<int> number(const Params& p, const char* key);
// "true", "True" or "1".
bool flag(const Params& p, const char* key);

} // namespace standin
