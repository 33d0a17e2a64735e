#include "json/reader.hpp"

#include <string>

#include "json/event_reader.hpp"
#include "json/tree_sink.hpp"

namespace tessivo::json {

ParseResult parse(std::string_view text) {
    // The reader decodes escapes where they stand.
    std::string copy(text);
    TreeSink sink;
    if (auto error = read(copy, sink)) return *error;
    return sink.take();
}

}  // namespace tessivo::json
