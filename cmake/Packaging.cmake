# Installation layout and the Debian package (cpack -G DEB, or scripts/package).
# Installed, the programs keep the user's book in ~/.local/share/sentor and
# find their help pages in share/sentor/help beside the bin folder.
include(GNUInstallDirs)
install(TARGETS sentor sentor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sentor/help)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sentor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sentor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sentor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sentor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pere rahaasjade arvestus (household money records)")
set(CPACK_PACKAGE_DESCRIPTION "Sentor keeps a household's money records: accounts and owners, a tree of
income and expense categories, entries split over categories, yearly budgets,
reports against the budget, standing orders and the import of bank statements.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sentor <sentor@localhost>")
# The embedded engine (libEngine12.so) comes with firebird3.0-server-core.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libqt6printsupport6, libqt6charts6, qt6-qpa-plugins, libfbclient2, firebird3.0-server-core, libxlsxwriter4, libsodium23")
include(CPack)
