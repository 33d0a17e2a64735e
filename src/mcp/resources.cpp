#include "mcp/resources.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "json/writer.hpp"
#include "mcp/cards/cards.hpp"
#include "mcp/stateless.hpp"

namespace tessivo::mcp::resources {

namespace {

using Kind = Field::Kind;

// How the card wants to be shown: in a frame of the host's, as the window's
// cards sit in the window. It names no origin to reach, so hosts hold it to
// the extension's restrictive default content security policy.
json::Object ui_meta() {
    json::Object ui;
    ui.set("prefersBorder", json::Value(true));
    json::Object meta;
    meta.set("ui", json::Value(std::move(ui)));
    return meta;
}

json::Object list_result() {
    json::Array list;
    for (const cards::CardPage& page : cards::card_pages()) {
        json::Object resource;
        resource.set("uri", json::Value(page.uri));
        resource.set("name", json::Value(page.tool));
        resource.set("title", json::Value(page.title));
        resource.set("description", json::Value(page.description));
        resource.set("mimeType", json::Value(cards::kMimeType));
        resource.set("size", json::Value(static_cast<std::uint64_t>(page.html.size())));
        resource.set("_meta", json::Value(ui_meta()));
        list.emplace_back(std::move(resource));
    }
    json::Object result;
    result.set("resources", json::Value(std::move(list)));
    return result;
}

json::Object templates_list_result() {
    json::Object result;
    result.set("resourceTemplates", json::Value(json::Array{}));
    return result;
}

json::Object read_result(const cards::CardPage& page) {
    json::Object contents;
    contents.set("uri", json::Value(page.uri));
    contents.set("mimeType", json::Value(cards::kMimeType));
    contents.set("text", json::Value(page.html));
    contents.set("_meta", json::Value(ui_meta()));
    json::Array list;
    list.emplace_back(std::move(contents));
    json::Object result;
    result.set("contents", json::Value(std::move(list)));
    return result;
}

// The bytes of a result, marked complete and cacheable for a request
// without a handshake.
std::string kept(json::Object result, bool stateless) {
    if (stateless) {
        // The cards are built into the program: the same for everyone while it runs.
        stateless::mark_cacheable(result);
        stateless::mark_complete(result);
    }
    return json::to_string(json::Value(std::move(result)));
}

// Every result of an era, written on first use. Should memory run out while
// they are written, the next request tries again.
struct Written {
    std::string list, templates;
    std::vector<std::string> reads;  // one per card, in card_pages() order
};

Written write_all(bool stateless) {
    Written written{kept(list_result(), stateless), kept(templates_list_result(), stateless), {}};
    for (const cards::CardPage& page : cards::card_pages()) written.reads.push_back(kept(read_result(page), stateless));
    return written;
}

const Written& written(bool stateless) {
    if (stateless) {
        static const Written without_handshake = write_all(true);
        return without_handshake;
    }
    static const Written session = write_all(false);
    return session;
}

Outcome read(const MessageFields& message, bool stateless) {
    if (!message.uri.is(Kind::String)) {
        return jsonrpc::Error{jsonrpc::kInvalidParams, "Invalid params: uri must be a string"};
    }
    const auto pages = cards::card_pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].uri == message.uri.text) return WrittenResult{written(stateless).reads[i]};
    }
    jsonrpc::Error error{stateless ? jsonrpc::kInvalidParams : jsonrpc::kResourceNotFound, "Resource not found"};
    error.resource_uri = message.uri.text;
    return error;
}

}  // namespace

void add_capabilities(json::Object& capabilities) {
    capabilities.set("resources", json::Value(json::Object{}));
    json::Object extensions;
    extensions.set(kAppsExtension, json::Value(json::Object{}));
    capabilities.set("extensions", json::Value(std::move(extensions)));
}

json::Object tool_meta(std::string_view tool) {
    const std::string uri = std::string(cards::kUriPrefix) + std::string(tool);
    json::Object ui;
    ui.set("resourceUri", json::Value(uri));
    json::Object meta;
    meta.set("ui", json::Value(std::move(ui)));
    meta.set("ui/resourceUri", json::Value(uri));
    return meta;
}

bool is_resource_method(std::string_view method) {
    return method == "resources/list" || method == "resources/read" || method == "resources/templates/list";
}

Outcome answer(const MessageFields& message, std::string_view method, bool stateless) {
    if (method == "resources/read") return read(message, stateless);
    // One page holds every card, so no cursor was ever handed out.
    if (message.cursor.present()) return jsonrpc::Error{jsonrpc::kInvalidParams, "Invalid params: unknown cursor"};
    return WrittenResult{method == "resources/list" ? written(stateless).list : written(stateless).templates};
}

}  // namespace tessivo::mcp::resources
