# The Debian package, made by CPack from the installation above (scripts/package.sh). Its
# dependencies are what dpkg-shlibdeps finds the built program linked against, so they follow the
# libraries the build really used.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORVANE_PROGRAM_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows a Mendix project to its developer")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvane Companion opens the folder of a Mendix project and shows its App
Explorer, the domain model and the microflows as diagrams, pages and their
structure, module and app security with their demo users, and the board,
epics and feedback of the app in the Mendix Portal. What it knows of a
project comes from the helper program qap, which is not part of this package.")
set(CPACK_PACKAGE_CONTACT "The Korvane Companion developers" CACHE STRING "The package's maintainer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KORVANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
