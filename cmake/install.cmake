# Korvane installed like a Linux program (cmake --install, make package): the two
# programs in bin, the ClamAV bridge as the shell's three outside programs in
# libexec/korvane and as korvane-quarantine in bin, manual pages, a desktop entry with its icon, and a .deb by CPack.
include(GNUInstallDirs)

# The targets whose files are installed: `make package` builds only these
# (korvane_installed), not the tests and the benchmarks.
set(KORVANE_INSTALLED_TARGETS korvane-clamav korvane-scan korvane-clean korvane_docs korvane_icon)
foreach(program korvane korvane-update)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE KORVANE_VERSION="${PROJECT_VERSION}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND KORVANE_INSTALLED_TARGETS ${program})
  endif()
endforeach()

set(KORVANE_PROGRAMS_DIR "${CMAKE_INSTALL_LIBEXECDIR}/korvane")
install(TARGETS korvane-clamav korvane-scan korvane-clean
        RUNTIME DESTINATION ${KORVANE_PROGRAMS_DIR})
# The names the configuration gives the outside programs, all of them the bridge.
set(KORVANE_LINKS_DIR "${CMAKE_BINARY_DIR}/installed-links")
file(MAKE_DIRECTORY "${KORVANE_LINKS_DIR}")
foreach(name SCAN.EXE NETSCAN.EXE CLEAN.EXE)
  file(CREATE_LINK korvane-clamav "${KORVANE_LINKS_DIR}/${name}" SYMBOLIC)
  install(FILES "${KORVANE_LINKS_DIR}/${name}" DESTINATION ${KORVANE_PROGRAMS_DIR})
endforeach()

# The quarantine's list and restore on PATH: bin/korvane-quarantine, the bridge under
# a name that never scans.
file(RELATIVE_PATH KORVANE_BRIDGE_FROM_BIN "/${CMAKE_INSTALL_BINDIR}"
     "/${KORVANE_PROGRAMS_DIR}/korvane-clamav")
file(CREATE_LINK "${KORVANE_BRIDGE_FROM_BIN}" "${KORVANE_LINKS_DIR}/korvane-quarantine" SYMBOLIC)
install(FILES "${KORVANE_LINKS_DIR}/korvane-quarantine" DESTINATION ${CMAKE_INSTALL_BINDIR})

# The build tree has the same layout: <bin>/../libexec/korvane with the bridge
# under its three names, so the programs of `make run` find it as installed ones do,
# and korvane-quarantine beside the programs in <bin>.
cmake_path(GET KORVANE_BIN_DIR PARENT_PATH KORVANE_BUILD_PREFIX)
set(KORVANE_BUILD_PROGRAMS_DIR "${KORVANE_BUILD_PREFIX}/libexec/korvane")
file(MAKE_DIRECTORY "${KORVANE_BUILD_PROGRAMS_DIR}")
file(RELATIVE_PATH KORVANE_BRIDGE_FROM_PROGRAMS "${KORVANE_BUILD_PROGRAMS_DIR}"
     "${KORVANE_BIN_DIR}/korvane-clamav")
file(CREATE_LINK "${KORVANE_BRIDGE_FROM_PROGRAMS}" "${KORVANE_BUILD_PROGRAMS_DIR}/korvane-clamav"
     SYMBOLIC)
foreach(name SCAN.EXE NETSCAN.EXE CLEAN.EXE)
  file(CREATE_LINK korvane-clamav "${KORVANE_BUILD_PROGRAMS_DIR}/${name}" SYMBOLIC)
endforeach()
# A fresh build tree has no <bin> yet: the programs land there only when built.
file(MAKE_DIRECTORY "${KORVANE_BIN_DIR}")
file(CREATE_LINK korvane-clamav "${KORVANE_BIN_DIR}/korvane-quarantine" SYMBOLIC)

# The maintainer named in the package and its changelog (`make package
# MAINTAINER="Name <address>"`); the default is the project's own name.
set(KORVANE_MAINTAINER "The Korvane developers <korvane@korvane.example>"
    CACHE STRING "The package maintainer, as Name <address>")

# Documents as Debian has them: manual pages and the changelog compressed
# (gzip -n: the bytes do not depend on the time of the build), the licence as a
# machine-readable copyright file.
set(KORVANE_DOCS_DIR "${CMAKE_BINARY_DIR}/package-docs")
configure_file(dist/changelog.in "${KORVANE_DOCS_DIR}/changelog" @ONLY)
set(KORVANE_COMPRESSED_DOCS)
foreach(source docs/man/korvane.1 docs/man/korvane-update.1 docs/man/korvane-clamav.1
               docs/man/korvane-quarantine.1 "${KORVANE_DOCS_DIR}/changelog")
  cmake_path(GET source FILENAME name)
  cmake_path(ABSOLUTE_PATH source OUTPUT_VARIABLE source)
  add_custom_command(
    OUTPUT "${KORVANE_DOCS_DIR}/${name}.gz"
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" "${source}" "${KORVANE_DOCS_DIR}/${name}.gz"
    DEPENDS "${source}"
    VERBATIM)
  list(APPEND KORVANE_COMPRESSED_DOCS "${KORVANE_DOCS_DIR}/${name}.gz")
endforeach()
add_custom_target(korvane_docs ALL DEPENDS ${KORVANE_COMPRESSED_DOCS})
list(FILTER KORVANE_COMPRESSED_DOCS INCLUDE REGEX "[.]1[.]gz$")
install(FILES ${KORVANE_COMPRESSED_DOCS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${KORVANE_DOCS_DIR}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file: the licence's copyright line and its text, each line
# indented by one blank and empty lines as " .".
file(READ LICENSE KORVANE_LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n+(.*)" _ "${KORVANE_LICENSE}")
set(KORVANE_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" KORVANE_LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" KORVANE_LICENSE_TEXT "${KORVANE_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " KORVANE_LICENSE_TEXT "${KORVANE_LICENSE_TEXT}")
file(WRITE "${KORVANE_DOCS_DIR}/copyright"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: korvane\n\n"
     "Files: *\n"
     "Copyright: ${KORVANE_COPYRIGHT_HOLDER}\n"
     "License: Expat\n ${KORVANE_LICENSE_TEXT}\n")
install(FILES "${KORVANE_DOCS_DIR}/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES dist/korvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/korvane.svg"
  COMMAND ${CMAKE_COMMAND} -DEMBLEM=${CMAKE_SOURCE_DIR}/assets/emblem.txt
          -DOUT=${CMAKE_BINARY_DIR}/korvane.svg -P ${CMAKE_SOURCE_DIR}/cmake/emblem_icon.cmake
  DEPENDS assets/emblem.txt cmake/emblem_icon.cmake
  COMMENT "Drawing the icon from the emblem")
add_custom_target(korvane_icon ALL DEPENDS "${CMAKE_BINARY_DIR}/korvane.svg")
install(FILES "${CMAKE_BINARY_DIR}/korvane.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})  # the licence is in copyright
install(FILES dist/korvane-scan.service dist/korvane-scan.timer dist/korvane-scan-failed.service
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
add_custom_target(korvane_installed)
add_dependencies(korvane_installed ${KORVANE_INSTALLED_TARGETS})

set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "${KORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Menu shell for virus scanning, with ClamAV as its engine")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Korvane scans and disinfects nothing itself: it drives outside scanner and\n"
    "disinfector programs, shows everything they print in its output window,\n"
    "notices infected files and offers to clean them, keeps a virus list, writes\n"
    "reports and can lock its options with a password. It runs in a window, in a\n"
    "terminal or headless for scheduled scans. Installed, it scans with ClamAV\n"
    "through the bridge korvane-clamav, which moves what it cleans into a\n"
    "quarantine instead of deleting it. The update utility korvane-update converts\n"
    "older configuration files and rebuilds the virus list from a catalogue.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS clamav)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
