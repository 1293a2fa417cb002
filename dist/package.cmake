# The Debian package: cpack -G DEB in the build folder (scripts/package does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trovel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Trovel <trovel@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps the file library listings of bulletin-board network logs")
set(CPACK_PACKAGE_DESCRIPTION
  "Trovel reads the session logs that members of dial-up bulletin-board networks \
record, recognises each network's file library listings and keeps one data file \
per library (Shift-JIS, exactly as the network printed it). The data files open \
in windows of one main window, where they can be searched, marked, printed and \
turned into download lists. The batch tool trovel-cli imports logs, searches \
and exports data files as UTF-8 TSV, CSV or JSON Lines. The program's text is \
Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (the Qt 6 runtime among them) are found by dpkg-shlibdeps.
# Found by nobody: the Japanese font, used by name, and Qt's platform plugins, loaded at start
# (without them no window can open).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-qpa-plugins")
# Native windows on Wayland (without it Qt uses X11 through XWayland), and the Japanese texts
# of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
include(CPack)
