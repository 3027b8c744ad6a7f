# cpack -G DEB in a release build folder: the installed game as a Debian package whose
# dependencies are the shared libraries the binary links (dpkg-shlibdeps) and the system's
# DejaVu fonts; the binary is stripped. (CPack's -dbgsym package of CMake 3.25 lists its file
# under the staging path in md5sums and lacks copyright and changelog, so there is none.)
set(CPACK_PACKAGE_NAME citypatrol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "City Patrol")
# The owner's address belongs here: -DCP_PACKAGE_MAINTAINER="Name <address>".
set(CP_PACKAGE_MAINTAINER "City Patrol developers <maintainers@citypatrol.example>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${CP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "police missions in an open city: drive, ride and fly")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A single-player open-city mission game. A police officer drives a car or a
truck, rides a motorbike or flies a transport helicopter through short
missions in one city, with traffic on the streets and a minimap that shows
the way. It plays with keyboard, mouse, touch screen or game controller.
.
It needs OpenGL 3.3 (a GPU, or Mesa's software renderer).")
# Installed as into /usr (the desktop entry then starts the game from PATH).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
