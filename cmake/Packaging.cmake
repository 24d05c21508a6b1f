# Installation layout and the Debian package (scripts/package, which builds
# with Debian's own compiler flags in build-deb/).
# Installed, the programs keep the user's book in ~/.local/share/sentor and
# find their help pages in share/sentor/help beside the bin folder.
include(GNUInstallDirs)
set(SENTOR_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(SENTOR_GENERATED ${CMAKE_BINARY_DIR}/packaging)
set(SENTOR_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/sentor)

install(TARGETS sentor sentor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian strips: the compiler's notes (.comment, .note) are no
# use to anyone running the programs.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program sentor sentor-cli)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sentor/help)
# The empty book a first start copies (src/tools).
install(FILES ${SENTOR_EMPTY_BOOK} DESTINATION ${CMAKE_INSTALL_DATADIR}/sentor)
install(FILES ${SENTOR_PACKAGING}/sentor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SENTOR_PACKAGING}/ee.sentor.sentor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SENTOR_PACKAGING}/sentor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${SENTOR_PACKAGING}/copyright DESTINATION ${SENTOR_DOCDIR})
install(FILES ${SENTOR_PACKAGING}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME sentor)

# The changelog names the package's version: it must be the project's.
file(STRINGS ${SENTOR_PACKAGING}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^sentor \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}: ${changelog_head}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SENTOR_PACKAGING}/changelog)

# Generated files carry the changelog's date, not the build's: the same
# source gives the same package.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
set(SENTOR_SOURCE_DATE 0)
if(DPKG_PARSECHANGELOG)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${SENTOR_PACKAGING}/changelog -STimestamp
                  OUTPUT_VARIABLE SENTOR_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

find_program(GZIP_PROGRAM gzip REQUIRED)
set(generated_files)
add_custom_command(OUTPUT ${SENTOR_GENERATED}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${SENTOR_GENERATED}
                   COMMAND sh -c "${GZIP_PROGRAM} -9nc '${SENTOR_PACKAGING}/changelog' > '${SENTOR_GENERATED}/changelog.gz'"
                   DEPENDS ${SENTOR_PACKAGING}/changelog VERBATIM)
list(APPEND generated_files ${SENTOR_GENERATED}/changelog.gz)
install(FILES ${SENTOR_GENERATED}/changelog.gz DESTINATION ${SENTOR_DOCDIR})

# Manual pages: written as scdoc sources (English, and Estonian under et/),
# turned into roff here.
find_program(SCDOC_PROGRAM scdoc)
if(SCDOC_PROGRAM)
  file(GLOB_RECURSE man_sources RELATIVE ${SENTOR_PACKAGING}/man CONFIGURE_DEPENDS ${SENTOR_PACKAGING}/man/*.scd.in)
  foreach(source ${man_sources})
    string(REGEX REPLACE "\\.scd\\.in$" "" page ${source})
    get_filename_component(lang_dir ${page} DIRECTORY)
    get_filename_component(page_name ${page} NAME)
    string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page_name})
    configure_file(${SENTOR_PACKAGING}/man/${source} ${SENTOR_GENERATED}/man/${page}.scd @ONLY)
    set(out ${SENTOR_GENERATED}/man/${page}.gz)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SENTOR_SOURCE_DATE}
                               sh -c "'${SCDOC_PROGRAM}' < '${SENTOR_GENERATED}/man/${page}.scd' | ${GZIP_PROGRAM} -9n > '${out}'"
                       DEPENDS ${SENTOR_GENERATED}/man/${page}.scd VERBATIM)
    list(APPEND generated_files ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang_dir}/man${section})
  endforeach()
else()
  message(STATUS "scdoc not found: the manual pages are not built (scripts/setup installs it)")
endif()

# The icon for desktops and menus that want pixels, drawn from the SVG.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size 16 22 24 32 48 64 128 256)
    set(out ${SENTOR_GENERATED}/icons/${size}x${size}/sentor.png)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${SENTOR_GENERATED}/icons/${size}x${size}
                       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${out} ${SENTOR_PACKAGING}/sentor.svg
                       DEPENDS ${SENTOR_PACKAGING}/sentor.svg VERBATIM)
    list(APPEND generated_files ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the PNG icons are not built (scripts/setup installs it)")
endif()
add_custom_target(package_files ALL DEPENDS ${generated_files})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sentor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sentor")
set(CPACK_PACKAGE_CONTACT "Sentor <info@sentor.ee>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household money records and budget")
set(CPACK_PACKAGE_DESCRIPTION "This program keeps a family's money records: accounts and their owners,
a tree of income and expense categories, entries split over categories,
yearly budgets, reports of the actual figures against the budget, standing
orders, and the import of bank statements (Swedbank, SEB, Luminor, LHV,
ISO 20022 camt.053) with each payee's category learned.

The data are kept in a Firebird database opened by the embedded engine; no
database server is needed. sentor-cli prints the reports, exports entries
and makes backups from the command line. The program's texts are Estonian.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://sentor.ee/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sentor <info@sentor.ee>")
# The libraries the programs link come from dpkg-shlibdeps; these are the
# ones loaded at run time, which it cannot see: the embedded engine
# (libEngine12.so) and Qt's platform plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins")
# Native windows on a Wayland desktop; without it Qt goes through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
