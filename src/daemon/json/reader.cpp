#include "daemon/json/reader.hpp"

#include <string>

#include "daemon/json/event_reader.hpp"
#include "daemon/json/tree_sink.hpp"

namespace tessivo::json {

ParseResult parse(std::string_view text) {
    std::string copy(text);
    return parse_in_place(copy);
}

ParseResult parse_in_place(std::span<char> text, const Selection* keep) {
    TreeSink sink(keep);
    if (auto error = read(text, sink)) return *error;
    return sink.take();
}

}  // namespace tessivo::json
