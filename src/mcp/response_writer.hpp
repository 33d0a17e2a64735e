#pragma once
#include <string>
#include <string_view>

#include "daemon/gathered_output.hpp"
#include "mcp/message.hpp"
#include "mcp/outcome.hpp"

// The responses of tessivo-mcp, written as compact JSON with the keys of
// every object in byte order, as the JSON writer writes a tree: but a tool
// call is written straight from the calculator's reply, and a constant
// result from its kept bytes, without building a tree.
//
// What a method returns (mcp/outcome.hpp) says what is written:
//
//   json::Value    a result built as a tree (initialize, ping): written by
//                  the JSON writer.
//   WrittenResult  a result whose bytes were written once and kept
//                  (mcp/constant_results.hpp: tools/list per era,
//                  server/discover); copied as they are, or placed
//                  by reference when a GatheredOutput is given.
//   ToolReply      a calculator's reply: `content` holds one text item with
//                  the reply's JSON, escaped, and `structuredContent` the
//                  reply itself, raw.
//     - notes: fill ToolReply::notes with texts of constant storage. They
//       go into `structuredContent` as the member "notes" (an array of
//       texts, at its place in key order) and, one a line, into a second
//       text item of `content`; the first item is then the JSON of
//       `structuredContent`, notes included.
//   ToolError      a failed call the model can mend (isError: true): a
//                  refusal, arguments the tool cannot take. Return
//                  ToolError{text} and the writer writes
//                  {"content":[{"text":TEXT,"type":"text"}],"isError":true}.
//   jsonrpc::Error a protocol error.
//
// A ToolReply or ToolError marked `stateless` (stateless::complete does that
// for every outcome of a request served without a handshake) also gets the
// members of a complete 2026-07-28 result, `_meta` with the server's
// identity and `resultType`.
//
// Members of a tool's own `_meta` in tools/list: set them in tool_definition
// (mcp/tool_list.cpp); the list is built from those trees once per era and
// only its bytes are kept.
namespace tessivo::mcp {

// The response object to a request with `id` (without a line feed). With
// `gathered` (whose text `out` is), a WrittenResult's bytes are placed there
// by reference, not copied.
void write_response(const Field& id, const Outcome& outcome, std::string& out,
                    daemon::GatheredOutput* gathered = nullptr);

// The response with a result object already written as JSON.
void write_written_result(const Field& id, std::string_view result, std::string& out,
                          daemon::GatheredOutput* gathered = nullptr);

}  // namespace tessivo::mcp
