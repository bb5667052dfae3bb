# Installing and packaging.
#
# `cmake --install` puts Project1 and kkm-report in bin/ (their own
# CMakeLists say so) and, with the window, its desktop entry and icon where
# desktops look for them. `cpack -G DEB` (`make package`) turns the same
# install tree into a Debian package for /usr.

if(KKM_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kkm-report.desktop
          DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kkm-report.svg
          DESTINATION share/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME kkm-report)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "kkm-report maintainers <kkm-report@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kkm-report_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; CPack indents this body
# and marks its empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Reads the plain-text reports of a cash register (Windows-1251) and turns
them into a month-by-month summary of sales and of sales returns: the full
report with running totals, the month summary lines, the same headed by
month names, and a two-column layout. Also lists the years, quarters and
months between two dates.

Project1 is the desktop window; kkm-report gives the same texts on the
command line, for scripts and machines without a display.")

# The libraries the programs link come from dpkg-shlibdeps when it is there
# (package dpkg-dev); without it they are listed by hand. The window also
# needs Qt's platform plugins, which nothing links.
find_program(KKM_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(KKM_DPKG_SHLIBDEPS)
set(kkm_depends "")
if(KKM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  list(APPEND kkm_depends "libc6" "libstdc++6" "libqt6core6 (>= 6.4)")
  if(KKM_BUILD_GUI)
    list(APPEND kkm_depends "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)")
  endif()
endif()
if(KKM_BUILD_GUI)
  list(APPEND kkm_depends "qt6-qpa-plugins")
  # Qt's own texts (dialogs, context menus, standard buttons) in the
  # user's language.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
list(JOIN kkm_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
