# Writes the source that holds the window module's digests: of the module as
# built and, when a strip tool is at hand, as installing with stripping
# leaves it (CPack's packages, cmake --install --strip) and as a packager's
# usual strip options leave it, with the same tool.
#   cmake -DMODULE=<file> -DSTRIP=<tool or empty> -DOUTPUT=<source> -P module_digests.cmake
file(SHA256 "${MODULE}" built)
set(digests "\"${built}\"")
# A copy of the module stripped by the strip tool with `ARGN`, and its digest appended.
function(add_stripped_digest)
  set(copy "${OUTPUT}.stripped")
  file(COPY_FILE "${MODULE}" "${copy}")
  execute_process(COMMAND "${STRIP}" ${ARGN} "${copy}" RESULT_VARIABLE status ERROR_VARIABLE message)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot strip a copy of ${MODULE} (${ARGN}): ${message}")
  endif()
  file(SHA256 "${copy}" stripped)
  file(REMOVE "${copy}")
  set(digests "${digests}, \"${stripped}\"" PARENT_SCOPE)
endfunction()
if(STRIP)
  add_stripped_digest()
  # As Debian's packaging helpers strip a shared library.
  add_stripped_digest(--strip-unneeded --remove-section=.comment --remove-section=.note)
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
