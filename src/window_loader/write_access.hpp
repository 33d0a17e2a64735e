#pragma once
#include <string>
#include <sys/stat.h>

namespace tessivo::window_loader {

// Who besides its owner may write to a file or folder of this status, said
// as the reason it is not safe, or empty when no one else may. Its group
// may write when that group is its owner's private group with no other
// member in the group and user databases, as umask 002 leaves a user's
// own files on systems that give each user a group of their own.
std::string other_writers(const struct stat& status);

}  // namespace tessivo::window_loader
