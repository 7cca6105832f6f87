# Korvane installed like a Linux program (cmake --install, make package): the two
# programs in bin, the ClamAV bridge as the shell's three outside programs in
# libexec/korvane, manual pages, a desktop entry with its icon, and a .deb by CPack.
include(GNUInstallDirs)

foreach(program korvane korvane-update)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE KORVANE_VERSION="${PROJECT_VERSION}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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

# The build tree has the same layout: <bin>/../libexec/korvane with the bridge
# under its three names, so the programs of `make run` find it as installed ones do.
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

install(FILES docs/man/korvane.1 docs/man/korvane-update.1 docs/man/korvane-clamav.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES dist/korvane-scan.service dist/korvane-scan.timer
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "The Korvane developers <korvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Menu shell for virus scanning, with ClamAV as its engine")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS clamav)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
