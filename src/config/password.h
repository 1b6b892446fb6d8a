// The anti-tamper password's stored form: a substitution scrambler over the
// character codes 40 to 126, keyed by a fixed seed.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// The first character of the stored form carries the length, so no longer
// password can be stored.
inline constexpr std::size_t kMaxPasswordLength = 86;

// Stored form of a password (blanks become "~"). Text past
// kMaxPasswordLength characters is dropped: the length character cannot
// express more.
std::string scramble_password(std::string_view password);
// Plain password from its stored form; empty for an empty or damaged value.
std::string unscramble_password(std::string_view stored);
// True when the password survives a save and load unchanged: at most
// kMaxPasswordLength characters, no "~" (it reads back as a blank) and no
// line break (it would split the settings line).
bool password_storable(std::string_view password);

}  // namespace tav
