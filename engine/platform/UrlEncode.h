#pragma once
// Percent-encoding of text for a link's query or a mail's subject and body: every byte but the
// unreserved ones (letters, digits, "-", ".", "_", "~") becomes "%XX".

#include <string>
#include <string_view>

namespace engine {

std::string UrlEncode(std::string_view text);

} // namespace engine
