# The Debian package tavrel_<version>_amd64.deb: CPack's DEB generator over the install rules,
# built by scripts/package.sh (configured with the prefix /usr). The dependencies on shared
# libraries come from the binaries (dpkg-shlibdeps); only what no binary links is named here: the
# Python interpreter and NumPy the module is built for, and Qt's platform plugins, which Qt loads
# at run time.
include(GNUInstallDirs)
set(TAVREL_PACKAGE_MAINTAINER "Tavrel developers <${TAVREL_SUPPORT_MAIL}>")
# Debian's date format; SOURCE_DATE_EPOCH, when set, makes it reproducible.
string(TIMESTAMP TAVREL_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# /usr/share/doc/tavrel: the copyright and the changelog, compressed as Debian's policy asks.
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tavrel)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
find_program(TAVREL_GZIP gzip)
if(TAVREL_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${TAVREL_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/packaging/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog COMMENT "Compressing the changelog" VERBATIM)
  add_custom_target(tavrel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${package_doc_dir})
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${package_doc_dir})
# lintian's notes that do not apply, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tavrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR "the Tavrel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TAVREL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "psychrometric calculator: properties of moist air")
set(CPACK_PACKAGE_DESCRIPTION "Tavrel fixes a state of moist air by three inputs (dry-bulb, wet-bulb or
dew-point temperature, relative humidity, humidity ratio, enthalpy, entropy or
specific volume, and the pressure or the altitude) and gives its 35 properties
from the Hyland-Wexler real-gas formulation, -100 C to 200 C and up to 5 MPa,
in SI or English units. Points are kept in point files (.tvr), drawn on a
psychrometric chart, printed and exported; air-conditioning processes are
computed between them.
.
The package holds the desktop program (tavrel), the command-line calculator
(tavrel-calc, with its bash completion), the help, the manual pages and the
Python module tavrel for Debian's python3.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAVREL_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(package_depends)
if(TAVREL_PYTHON_PACKAGE_DEPENDS)
  list(APPEND package_depends ${TAVREL_PYTHON_PACKAGE_DEPENDS})
endif()
if(TAVREL_BUILD_UI)
  list(APPEND package_depends qt6-qpa-plugins)
endif()
list(JOIN package_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-pandas, python3-dask, python3-distributed")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
