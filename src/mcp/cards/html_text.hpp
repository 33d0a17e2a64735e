#pragma once
#include <string>
#include <string_view>

namespace tessivo::mcp::cards {

// `text` as HTML character data or a double-quoted attribute value: &, <, >
// and " written as references, everything else as it is.
void append_html(std::string& out, std::string_view text);

// An element: <tag attributes>content</tag>, the content escaped; the
// attributes are written as given (each built with attribute()).
void append_element(std::string& out, std::string_view tag, std::string_view attributes, std::string_view content);

// ` name="value"`, the value escaped.
std::string attribute(std::string_view name, std::string_view value);

// The first letter upper-cased: "model name" gives "Model name".
std::string capitalised(std::string_view text);

}  // namespace tessivo::mcp::cards
