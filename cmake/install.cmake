# What `cmake --install` puts where, and the Debian package made from it
# (`cpack -G DEB` in the build directory). PREFIX is the install prefix:
# /usr/local unless `--prefix` says otherwise, /usr in the package.
#
#   PREFIX/bin/                       dromlex, dromcfg, rafile, doscmd
#                                     (dromlex finds rafile and dromcfg
#                                     beside itself)
#   PREFIX/share/man/man1/            their manual pages, gzipped
#   PREFIX/share/doc/dromlex/         README.md, the manual DROMLEX.DOC, a
#                                     sample DROMLEX.CFG, copyright, the
#                                     changelog, examples/ (binkd, cron)
#   PREFIX/lib/systemd/system/        dromlex.service and dromlex.timer
#                                     (systemd reads /usr/lib/systemd/system
#                                     and /usr/local/lib/systemd/system)
#   SYSCONFDIR/logrotate.d/dromlex    logrotate for the activity log, where
#                                     SYSCONFDIR is /etc for the prefix /usr
#                                     and PREFIX/etc for any other
#
# The texts that name installed paths (manual pages, units, examples) are
# made from their .in templates when they are installed, with the prefix of
# that installation: see cmake/install_texts.cmake.
#
# cmake/debian/changelog is the one place of the version's Debian revision
# and date: the first line's version must be PROJECT_VERSION-REVISION.

include(GNUInstallDirs)

file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog dromlex_changelog_top LIMIT_COUNT 1)
if(NOT dromlex_changelog_top MATCHES "^dromlex \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "cmake/debian/changelog: the first entry is not for version ${PROJECT_VERSION}: "
                      "${dromlex_changelog_top}")
endif()
set(DROMLEX_DEBIAN_REVISION ${CMAKE_MATCH_1})
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog dromlex_changelog_trailer
     REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9] " LIMIT_COUNT 1)
if(NOT dromlex_changelog_trailer MATCHES "^ -- (.*)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "cmake/debian/changelog: the first entry has no trailer line with its date")
endif()
set(dromlex_changelog_maintainer "${CMAKE_MATCH_1}")
set(dromlex_day "${CMAKE_MATCH_2}")
set(dromlex_month_name "${CMAKE_MATCH_3}")
set(dromlex_year "${CMAKE_MATCH_4}")
set(dromlex_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND dromlex_months "${dromlex_month_name}" dromlex_month)
math(EXPR dromlex_month "${dromlex_month} + 1")
# The date of this version, as the manual pages show it.
string(REGEX REPLACE "^([0-9])$" "0\\1" dromlex_month "${dromlex_month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" dromlex_day "${dromlex_day}")
set(DROMLEX_RELEASE_DATE "${dromlex_year}-${dromlex_month}-${dromlex_day}")

set(DROMLEX_MAINTAINER "${dromlex_changelog_maintainer}" CACHE STRING
    "The package's Maintainer field: \"Name <address>\" (the changelog's by default)")

set(dromlex_installed_programs dromlex rafile doscmd dromcfg)
set(dromlex_man_pages)
foreach(program ${dromlex_installed_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND dromlex_man_pages ${program})
  endif()
endforeach()

set(dromlex_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/dromlex)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/DROMLEX.DOC
              ${CMAKE_SOURCE_DIR}/docs/examples/DROMLEX.CFG ${CMAKE_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${dromlex_doc_dir})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME dromlex)

# The manual pages, units, logrotate file, examples and changelog, made at
# install time for the prefix of that installation.
install(CODE "
  set(dromlex_source_dir \"${CMAKE_SOURCE_DIR}\")
  set(dromlex_build_dir \"${CMAKE_BINARY_DIR}\")
  set(dromlex_version \"${PROJECT_VERSION}\")
  set(dromlex_release_date \"${DROMLEX_RELEASE_DATE}\")
  set(dromlex_man_pages \"${dromlex_man_pages}\")
  set(dromlex_bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(dromlex_mandir \"${CMAKE_INSTALL_MANDIR}\")
  set(dromlex_docdir \"${dromlex_doc_dir}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_texts.cmake\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dromlex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DROMLEX_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TIC processor for FidoNet bulletin-board systems")
# The extended description: CPack puts the summary before it and a blank
# before every line; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "dromlex takes the files that other FidoNet systems send to a board, each
with its .TIC companion, out of the board's inbound directory: it reads
the TIC (Tick, AllFix and FileMgr layouts), unpacks NodeDiffs, takes the
File_Id.Diz description out of ZIP, ARJ and LZH archives, has archives
scanned by ClamAV, places each file in its area's directory, enters it in
the board's file base and removes the file it replaces. It runs after each
mail session (binkd's exec hook), from cron or from its systemd timer, and
writes an activity log.

The package holds dromlex, the configuration utility dromcfg (a
full-screen editor of DROMLEX.CFG), the file-base utility rafile (an
SQLite file base and its FILES.BBS listings) and the DOS command
interpreter doscmd, with the manual DROMLEX.DOC. The systemd service and
timer are installed but not enabled; the programs run as the user ftn,
which binkd shares.")
set(CPACK_PACKAGE_CONTACT "${DROMLEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DROMLEX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The unpackers that the built-in DOS programs run, and adduser for the
# user the postinst makes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "unzip, arj, arc, lhasa, adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "clamav")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "binkd, clamav-freshclam, clamav-daemon, logrotate")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/cmake/debian/conffiles;${CMAKE_SOURCE_DIR}/cmake/debian/postinst;${CMAKE_SOURCE_DIR}/cmake/debian/prerm;${CMAKE_SOURCE_DIR}/cmake/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# Stripped as Debian strips (symbols and the compiler's .comment and .note
# sections), after the staging install.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_strip.cmake)
include(CPack)
