# Writes the source that holds the window module's digests: of the module as
# built and, when a strip tool is at hand, as installing with stripping
# leaves it (CPack's packages, cmake --install --strip), with the same tool.
#   cmake -DMODULE=<file> -DSTRIP=<tool or empty> -DOUTPUT=<source> -P module_digests.cmake
file(SHA256 "${MODULE}" built)
set(digests "\"${built}\"")
if(STRIP)
  set(copy "${OUTPUT}.stripped")
  file(COPY_FILE "${MODULE}" "${copy}")
  execute_process(COMMAND "${STRIP}" "${copy}" RESULT_VARIABLE status ERROR_VARIABLE message)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot strip a copy of ${MODULE}: ${message}")
  endif()
  file(SHA256 "${copy}" stripped)
  file(REMOVE "${copy}")
  string(APPEND digests ", \"${stripped}\"")
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" @ONLY CONTENT [[// Written by the build from the window module; do not edit.
#include "window_loader/module_digests.hpp"

namespace tessivo::window_loader {

namespace {
constexpr std::string_view kDigests[] = {@digests@};
}  // namespace

const std::span<const std::string_view> kModuleDigests = kDigests;

}  // namespace tessivo::window_loader
]])
