// The process locale: the character type comes from the user's environment
// (the driver manager converts text through it, so it must be UTF-8), every
// other category stays the classic one, so that no library or driver formats
// or reads a number with the user's decimal comma.
#pragma once

// Sets the C locale, then the character type from the environment, falling
// back to C.UTF-8 when the environment's is not UTF-8. Returns true when the
// character type in force is UTF-8.
bool QVSetProcessLocale();
