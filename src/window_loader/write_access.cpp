#include "window_loader/write_access.hpp"

#include <cstring>
#include <grp.h>
#include <pwd.h>

namespace tessivo::window_loader {

namespace {

// The group is the owner's primary group, and no one else's in any way.
bool private_group_of(uid_t owner, gid_t group) {
    const passwd* user = ::getpwuid(owner);
    if (user == nullptr || user->pw_gid != group) return false;
    const std::string name = user->pw_name;
    const ::group* entry = ::getgrgid(group);
    if (entry == nullptr) return false;
    for (char** member = entry->gr_mem; *member != nullptr; ++member) {
        if (name != *member) return false;
    }
    // Another user whose primary group it is belongs to it too.
    bool alone = true;
    ::setpwent();
    while (const passwd* other = ::getpwent()) {
        if (other->pw_gid == group && other->pw_uid != owner) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

std::string group_named(gid_t group) {
    const ::group* entry = ::getgrgid(group);
    const std::string number = "gid " + std::to_string(group);
    return entry != nullptr ? std::string(entry->gr_name) + " (" + number + ")" : number;
}

}  // namespace

std::string other_writers(const struct stat& status) {
    if ((status.st_mode & S_IWOTH) != 0) return "its write bit for others is set";
    if ((status.st_mode & S_IWGRP) != 0 && !private_group_of(status.st_uid, status.st_gid)) {
        return "its write bit for its group is set, and its group " + group_named(status.st_gid) +
               " is not a private group of its owner alone";
    }
    return {};
}

}  // namespace tessivo::window_loader
