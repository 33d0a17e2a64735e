# One .deb per build: "tessivo" with the window, "tessivo-daemon" without it.
# Both ship /usr/bin/tessivo, so each conflicts with the other.

set(TESSIVO_DEB_MAINTAINER "Tessivo developers <tessivo@users.noreply.github.com>" CACHE STRING
  "Maintainer field of the Debian package (Name <address>)")

set(CPACK_PACKAGE_NAME ${TESSIVO_PACKAGE_NAME})
if(TESSIVO_GUI)
  set(other_package tessivo-daemon)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact everyday calculators for the Linux desktop")
  set(CPACK_PACKAGE_DESCRIPTION
"Everyday calculators in one Qt 6 window: Ohm's law and Watt's law, break-even
analysis, return on investment, margin and markup, electricity cost, and AI
token cost. Every edit recomputes its card at once.

The same calculators answer other programs through a JSON-lines daemon on
standard input and output (tessivo --daemon).")
else()
  set(other_package tessivo)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact everyday calculators as a JSON-lines daemon")
  set(CPACK_PACKAGE_DESCRIPTION
"Ohm's law and Watt's law, break-even analysis, return on investment, margin
and markup, electricity cost, and AI token cost, served to other programs one
JSON request per line on standard input and output (tessivo --daemon).

This build has no desktop window and needs no graphical toolkit.")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tessivo developers")
set(CPACK_PACKAGE_CONTACT ${TESSIVO_DEB_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESSIVO_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# Both packages are built from one source, whose changelog they carry.
set(CPACK_DEBIAN_PACKAGE_SOURCE tessivo)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the needs of every ELF file in the package, so the Qt
# packages come from the window module and appear only in the window's build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# tessivo-mcp loads libmicrohttpd for --http only, so no ELF file names it.
if(TESSIVO_DAEMON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmicrohttpd12 (>= 0.9.75)")
endif()
set(CPACK_DEBIAN_PACKAGE_CONFLICTS ${other_package})
set(CPACK_DEBIAN_PACKAGE_REPLACES ${other_package})

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/")

include(CPack)
