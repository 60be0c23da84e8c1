# What is installed, by host, and the packages CPack makes of it
# (tools/package builds them into dist/):
# - POSIX: bin/regstep, the manual page, the guide, the README with links
#   that work where it is installed, the licence as doc/regstep/copyright,
#   the demo folder and its key script under share/regstep; and, for the
#   Debian package (REGSTEP_DEBIAN_PACKAGE), changelog.Debian.gz. The
#   package regstep_<version>_<arch>.deb installs under /usr, with its
#   dependencies computed by dpkg-shlibdeps.
# - Windows: a folder holding regstep.exe, user-guide.txt, README.txt and
#   LICENSE.txt with CRLF line ends, the demo folder and the key script; the
#   package is the zip regstep-<version>-windows-x86_64.zip of that folder.
# Everything installed by cmake --install --strip or a package is stripped.

# A text file as Windows editors expect it: every line ended by CR LF.
function(regstep_crlf_copy from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

set(REGSTEP_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
# The files read here to make the installed copies: a change to one
# configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/user-guide.md
             ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_NAME regstep)
set(CPACK_PACKAGE_VENDOR "the regstep authors")
set(CPACK_PACKAGE_CONTACT "The regstep authors <authors@regstep.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "interactive stepwise linear regression on an 80x25 text console")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  install(TARGETS regstep RUNTIME DESTINATION .)
  regstep_crlf_copy(${PROJECT_SOURCE_DIR}/docs/user-guide.md
                    ${REGSTEP_PACKAGE_FILES}/user-guide.txt)
  regstep_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE ${REGSTEP_PACKAGE_FILES}/LICENSE.txt)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt.in
                 ${REGSTEP_PACKAGE_FILES}/README.lf.txt @ONLY)
  regstep_crlf_copy(${REGSTEP_PACKAGE_FILES}/README.lf.txt ${REGSTEP_PACKAGE_FILES}/README.txt)
  install(FILES ${REGSTEP_PACKAGE_FILES}/user-guide.txt ${REGSTEP_PACKAGE_FILES}/LICENSE.txt
                ${REGSTEP_PACKAGE_FILES}/README.txt DESTINATION .)
  install(DIRECTORY examples/demo DESTINATION .)
  install(FILES examples/longley-stepwise.keys DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME regstep-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  install(TARGETS regstep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual page names the installed guide and demo folder.
  set(REGSTEP_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
  set(REGSTEP_SHARE_DIR ${CMAKE_INSTALL_FULL_DATADIR})
  configure_file(docs/regstep.1.in ${CMAKE_BINARY_DIR}/regstep.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/regstep.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The README as installed beside the guide: its links name the files
  # there (the guide, the picture, the licence as copyright), and the
  # contributor page, which is not installed, by its place in the sources.
  file(READ README.md readme)
  string(REPLACE "](docs/" "](" readme "${readme}")
  string(REPLACE "[HACKING.md](HACKING.md)" "`HACKING.md` in the source tree" readme
                 "${readme}")
  string(REPLACE "[LICENSE](LICENSE)" "[copyright](copyright)" readme "${readme}")
  string(REPLACE "`docs/regstep.1.in` is the manual page" "`man regstep` is the manual page"
                 readme "${readme}")
  file(WRITE ${REGSTEP_PACKAGE_FILES}/README.md "${readme}")
  install(FILES docs/user-guide.md docs/results-example.png ${REGSTEP_PACKAGE_FILES}/README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(DIRECTORY examples/demo DESTINATION ${CMAKE_INSTALL_DATADIR}/regstep)
  install(FILES examples/longley-stepwise.keys DESTINATION ${CMAKE_INSTALL_DATADIR}/regstep)

  option(REGSTEP_DEBIAN_PACKAGE "Install what a Debian package holds besides" OFF)
  if(REGSTEP_DEBIAN_PACKAGE)
    configure_file(packaging/changelog.Debian.in ${REGSTEP_PACKAGE_FILES}/changelog.Debian
                   @ONLY)
    # gzip -n: no name or time stamp, so the same sources give the same bytes.
    execute_process(COMMAND gzip -9nf ${REGSTEP_PACKAGE_FILES}/changelog.Debian
                    RESULT_VARIABLE gzipped)
    if(NOT gzipped EQUAL 0)
      message(FATAL_ERROR "gzip of changelog.Debian failed")
    endif()
    install(FILES ${REGSTEP_PACKAGE_FILES}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The summary is the package's first description line, this the rest.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
         "regstep fits linear least-squares models to a table of observations and\n"
         "selects the independent variables step by step (Efroymson's method, with\n"
         "F-to-enter and F-to-remove), reports every step, prints a table of\n"
         "residuals and writes the results as CSV, SVG and HTML files.")
endif()

include(CPack)
