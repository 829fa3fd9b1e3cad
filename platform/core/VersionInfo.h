// The program's version, as `--version` and the Python module report it: the project's version
// number, and the commit when the program was built from a checkout.
#pragma once

#include <string>
#include <string_view>

namespace version {

/// The version number, "major.minor.patch" (the project's version in the top CMakeLists.txt).
std::string_view Number();
/// What `git describe` said of the checkout when the build was configured (a commit or a tag and
/// the commits since), or "" for a build outside a checkout.
std::string_view Commit();
/// The line of `--version`: "<program> 1.2.0", and " (commit <Commit()>)" when there is one.
std::string VersionLine(std::string_view program);

} // namespace version
