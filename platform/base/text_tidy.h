// Tidying typed text: capitals, and the white space at both ends taken off.
#pragma once

#include <string>
#include <string_view>

// FoldCase (text.h) of every code unit.
std::u16string UpperCased(std::u16string_view text);
// Without the spaces, tabs and line breaks (9 to 13) at both ends.
std::u16string_view TrimWhiteSpace(std::u16string_view text);
