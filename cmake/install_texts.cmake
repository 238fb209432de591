# Runs at install time (from cmake/install.cmake): makes the texts that name
# installed paths from their templates, for the prefix of this installation
# (`cmake --install --prefix DIR`, or /usr in the package), and installs
# them. In the templates:
#
#   @bindir@      where the programs are            PREFIX/bin
#   @docdir@      the manual and the examples       PREFIX/share/doc/dromlex
#   @unitdir@     the systemd units                 PREFIX/lib/systemd/system
#   @sysconfdir@  logrotate.d's parent              /etc for /usr, else PREFIX/etc
#   @version@, @date@   this version and its date (cmake/debian/changelog)
#
# Each installation makes its texts in a scratch directory of its own, so
# that installations into several prefixes may run at once.

function(dromlex_full_path out relative)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
  endif()
endfunction()

dromlex_full_path(bindir "${dromlex_bindir}")
dromlex_full_path(docdir "${dromlex_docdir}")
dromlex_full_path(mandir "${dromlex_mandir}")
set(unitdir "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sysconfdir /etc)
else()
  set(sysconfdir "${CMAKE_INSTALL_PREFIX}/etc")
endif()
set(version "${dromlex_version}")
set(date "${dromlex_release_date}")

string(RANDOM LENGTH 12 dromlex_scratch_tag)
set(scratch "${dromlex_build_dir}/install-texts-${dromlex_scratch_tag}")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")

# The template TEMPLATE made into SCRATCH/NAME.
function(dromlex_make_text template name)
  configure_file("${dromlex_source_dir}/${template}" "${scratch}/${name}" @ONLY)
endfunction()

# gzip -9n, as Debian compresses manual pages and changelogs: the smallest,
# and without a name or time stamp, so that the same text gives the same file.
function(dromlex_gzip name)
  execute_process(COMMAND gzip -9n -c "${scratch}/${name}" OUTPUT_FILE "${scratch}/${name}.gz"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${name}: ${status}")
  endif()
endfunction()

foreach(page ${dromlex_man_pages})
  dromlex_make_text(docs/man/${page}.1.in ${page}.1)
  dromlex_gzip(${page}.1)
  file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE FILES "${scratch}/${page}.1.gz")
endforeach()

foreach(unit dromlex.service dromlex.timer)
  dromlex_make_text(docs/examples/${unit}.in ${unit})
  file(INSTALL DESTINATION "${unitdir}" TYPE FILE FILES "${scratch}/${unit}")
endforeach()

dromlex_make_text(docs/examples/dromlex.logrotate.in dromlex)
file(INSTALL DESTINATION "${sysconfdir}/logrotate.d" TYPE FILE FILES "${scratch}/dromlex")

foreach(example binkd.conf dromlex.cron)
  dromlex_make_text(docs/examples/${example}.in ${example})
  file(INSTALL DESTINATION "${docdir}/examples" TYPE FILE FILES "${scratch}/${example}")
endforeach()

file(COPY_FILE "${dromlex_source_dir}/cmake/debian/changelog" "${scratch}/changelog.Debian")
dromlex_gzip(changelog.Debian)
file(INSTALL DESTINATION "${docdir}" TYPE FILE FILES "${scratch}/changelog.Debian.gz")

file(REMOVE_RECURSE "${scratch}")
