# The Debian packages (scripts/package): quorvane (the window, the command line, the menu entry,
# icons, metadata, theme, manual pages, completion) and quorvane-boardsim (the simulator, which
# has a package of its own). Library dependencies come from dpkg-shlibdeps; the Chinese font the
# screen needs and libcurl, which the program loads at its first HTTP request, are named here,
# since nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane developers <developers@quorvane.invalid>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL quorvane boardsim)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# Each description: the summary line, then lines of at most 80 characters.
set(CPACK_DEBIAN_QUORVANE_PACKAGE_NAME quorvane)
set(CPACK_DEBIAN_QUORVANE_PACKAGE_DEPENDS "fonts-noto-cjk, libcurl4")
set(CPACK_DEBIAN_QUORVANE_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_QUORVANE_PACKAGE_SUGGESTS "quorvane-boardsim")
set(CPACK_DEBIAN_QUORVANE_DESCRIPTION
  "find the Wi-Fi relay boards on the local network and configure them
Quorvane lists the Wi-Fi relay boards that answer its search on the local
network, reads and writes their settings (power-up state, custom ID, address,
work mode) and sends their maintenance commands. quorvane-cli does the same
for whole fleets from the command line.")
set(CPACK_DEBIAN_BOARDSIM_PACKAGE_NAME quorvane-boardsim)
set(CPACK_DEBIAN_BOARDSIM_DESCRIPTION
  "Wi-Fi relay board simulator for trying quorvane without hardware
quorvane-boardsim plays one or many Wi-Fi relay boards on UDP port 8113: it
answers the search, stores and returns parameter records, answers the
maintenance commands as a board does and, in HTTP GET mode, serves commands
over HTTP. It logs every datagram it receives.")
include(CPack)
