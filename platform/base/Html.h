// Text put into an HTML page.
#pragma once

#include <string>
#include <string_view>

// The text with the characters that HTML reads as markup (& < > " ') written as character
// references, so that it shows as it stands in element content and in quoted attributes.
std::string EscapeHtml(std::string_view text);
