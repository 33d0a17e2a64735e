#pragma once
#include <microhttpd.h>
#include <string>

// libmicrohttpd, loaded only when --http asks for it. Linked into the
// program, it and the TLS libraries it needs (GnuTLS and seven more) would be
// loaded and initialised by every start of the stdio server too, doubling
// its memory (2.7 MiB to 5.8 MiB peak) for nothing it uses.
namespace tessivo::mcp::http {

struct Microhttpd {
    decltype(&MHD_start_daemon) start_daemon;
    decltype(&MHD_run) run;
    decltype(&MHD_get_timeout) get_timeout;
    decltype(&MHD_get_daemon_info) get_daemon_info;
    decltype(&MHD_stop_daemon) stop_daemon;
    decltype(&MHD_lookup_connection_value) lookup_connection_value;
    decltype(&MHD_get_connection_values) get_connection_values;
    decltype(&MHD_get_connection_info) get_connection_info;
    decltype(&MHD_create_response_from_buffer) create_response_from_buffer;
    decltype(&MHD_add_response_header) add_response_header;
    decltype(&MHD_queue_response) queue_response;
    decltype(&MHD_destroy_response) destroy_response;
};

// The library of the installed package (by its soname, from the system's
// library folders), or null with `error` saying why not.
const Microhttpd* load_microhttpd(std::string& error);

}  // namespace tessivo::mcp::http
