#pragma once

#include <QString>

namespace config {

// Windows' own words for one of its error codes, in the user's language, as
// Windows' own programs say them. (Qt words a few codes as POSIX would: "No
// such file or directory" for a file that is not found.)
QString windowsErrorText(unsigned long error);

} // namespace config
