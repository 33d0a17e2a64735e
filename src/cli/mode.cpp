#include "cli/mode.hpp"

#include <algorithm>
#include <initializer_list>

namespace tessivo::cli {

namespace {

bool any_of(std::span<const std::string_view> args, std::initializer_list<std::string_view> wanted) {
    return std::any_of(args.begin(), args.end(), [&](std::string_view arg) {
        return std::find(wanted.begin(), wanted.end(), arg) != wanted.end();
    });
}

}  // namespace

Mode select_mode(std::span<const std::string_view> args) {
    if (any_of(args, {"--daemon"})) return Mode::Daemon;
    if (any_of(args, {"--help", "-h"})) return Mode::Help;
    if (any_of(args, {"--version", "-v"})) return Mode::Version;
    return Mode::Gui;
}

}  // namespace tessivo::cli
