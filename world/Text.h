#pragma once
// Text helpers shared by the world and the front end.
#include <initializer_list>
#include <string>
#include <string_view>

// Replaces each "%s" of a language line, in order, with the next argument;
// other text, including '%' not followed by 's', is kept as it is. Missing
// arguments give empty text, and arguments are never read as formats.
std::string FormatLang(std::string_view format, std::initializer_list<std::string_view> args);
