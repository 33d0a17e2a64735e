#include "mcp/http/microhttpd.hpp"

#include <dlfcn.h>
#include <link.h>

// The C library's own entry for reaching a module's thread-local storage.
extern "C" void* __tls_get_addr(void* index);

namespace tessivo::mcp::http {

namespace {

// The soname of libmicrohttpd 0.9.x, Debian's libmicrohttpd12.
constexpr const char* kLibrary = "libmicrohttpd.so.12";

template <typename Function>
bool resolve(void* library, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr) error = std::string(kLibrary) + " has no " + name;
    return function != nullptr;
}

// Thread-local storage of a library loaded after start is allocated when
// first touched, and the C library ends the process if that allocation
// fails. Touching every module's now moves that moment to start-up, where
// memory failing may end it anyway, rather than to some request later.
void allocate_thread_locals() {
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_tls_modid != 0) {
                unsigned long index[2] = {info->dlpi_tls_modid, 0};  // tls_index: module, offset
                __tls_get_addr(index);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

const Microhttpd* load_microhttpd(std::string& error) {
    static Microhttpd api{};
    static bool loaded = false;
    if (loaded) return &api;
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        error = std::string("--http needs libmicrohttpd (Debian's libmicrohttpd12): ") + (why ? why : kLibrary);
        return nullptr;
    }
    allocate_thread_locals();
    loaded = resolve(library, "MHD_start_daemon", api.start_daemon, error) &&
             resolve(library, "MHD_run", api.run, error) &&
             resolve(library, "MHD_get_timeout", api.get_timeout, error) &&
             resolve(library, "MHD_get_daemon_info", api.get_daemon_info, error) &&
             resolve(library, "MHD_stop_daemon", api.stop_daemon, error) &&
             resolve(library, "MHD_lookup_connection_value", api.lookup_connection_value, error) &&
             resolve(library, "MHD_get_connection_values", api.get_connection_values, error) &&
             resolve(library, "MHD_get_connection_info", api.get_connection_info, error) &&
             resolve(library, "MHD_create_response_from_buffer", api.create_response_from_buffer, error) &&
             resolve(library, "MHD_add_response_header", api.add_response_header, error) &&
             resolve(library, "MHD_queue_response", api.queue_response, error) &&
             resolve(library, "MHD_destroy_response", api.destroy_response, error);
    return loaded ? &api : nullptr;
}

}  // namespace tessivo::mcp::http
