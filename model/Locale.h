#pragma once

namespace oruk::quarin
{

/** Switches the character locale to UTF-8 when it is the plain "C" or "POSIX" one,
    so that upper-casing turns accented letters into their capitals. */
void ensureUtf8CharacterLocale();

} // namespace oruk::quarin
