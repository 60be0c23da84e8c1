// A host path as the Windows wide-character calls take it: native "\"
// between names, in the code page the names were typed in (the console's,
// or the OEM code page without a console).
#pragma once

#include <string>

namespace regstep::file_host {

std::wstring WideHostPath(const std::string& path);

}  // namespace regstep::file_host
