/*
 * Replaces a plain character locale with the first UTF-8 one the system accepts, leaving any other
 * choice alone and changing nothing if all three fail.
 */
#include "model/Locale.h"

#include <clocale>
#include <cstring>
#include <initializer_list>

namespace oruk::quarin
{

void ensureUtf8CharacterLocale()
{
    const char* current = std::setlocale (LC_CTYPE, nullptr);
    if (current != nullptr && std::strcmp (current, "C") != 0 && std::strcmp (current, "POSIX") != 0)
        return;

    for (const char* name : { "C.UTF-8", "C.utf8", "en_US.UTF-8" })
        if (std::setlocale (LC_CTYPE, name) != nullptr)
            return;
}

} // namespace oruk::quarin
