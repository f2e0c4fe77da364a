#pragma once
// Random tokens and codes, and their hashes: the server stores only the hash of a token or
// link code, so a copy of the database lets no one act as a player.
#include <string>

namespace dm::services {

// 32 random bytes from the system's generator as 64 lower-case hex digits; "" when the
// generator fails (the caller refuses the request rather than hand out a weak token).
std::string RandomToken();
// `length` characters from an alphabet without look-alikes (no 0/O, 1/I/L): typed by hand.
std::string RandomLinkCode(size_t length);
std::string Sha256Hex(const std::string& text);
// Equal texts of equal length, in time that does not depend on where they differ.
bool ConstantTimeEquals(const std::string& a, const std::string& b);

}  // namespace dm::services
