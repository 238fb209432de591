# What `cmake --install` puts where, and the Debian package made from it
# (`cpack -G DEB` in the build directory).
#
#   bin/                  dromlex, dromcfg, rafile, doscmd (dromlex finds
#                         rafile and dromcfg beside itself)
#   share/man/man1/       their manual pages
#   share/doc/dromlex/    README.md, the manual DROMLEX.DOC, a sample
#                         DROMLEX.CFG and examples/ (mailer, cron, systemd,
#                         logrotate)

include(GNUInstallDirs)

set(dromlex_installed_programs dromlex rafile doscmd dromcfg)
foreach(program ${dromlex_installed_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/docs/man/${program}.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

set(dromlex_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/dromlex)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/DROMLEX.DOC
              ${CMAKE_SOURCE_DIR}/docs/examples/DROMLEX.CFG
        DESTINATION ${dromlex_doc_dir})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/examples/ DESTINATION ${dromlex_doc_dir}/examples
        PATTERN DROMLEX.CFG EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dromlex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TIC processor for FidoNet bulletin-board systems")
set(CPACK_PACKAGE_CONTACT "dromlex maintainers <dromlex@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The unpackers and the scanner that the built-in DOS programs run.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "unzip, arj, arc, lhasa")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "clamav")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "binkd, clamav-freshclam, clamav-daemon")
include(CPack)
