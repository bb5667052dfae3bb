# Installing and packaging.
#
# `cmake --install` puts kkm-report in bin/ and the window's Project1 in
# lib/kkm-report/ (their own CMakeLists say so) and, with the window, the
# link bin/kkm-report-window to it, its desktop entry and icon where desktops
# look for them, and the window's manual pages. `cpack -G DEB`
# (`make package`) turns the same install tree into a Debian package for
# /usr, with the copyright file and the changelog that Debian asks for in
# share/doc/kkm-report.

set(KKM_MAINTAINER "kkm-report maintainers <kkm-report@localhost>")
find_program(KKM_GZIP gzip REQUIRED)
mark_as_advanced(KKM_GZIP)

if(KKM_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kkm-report.desktop
          DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kkm-report.svg
          DESTINATION share/icons/hicolor/scalable/apps)

  # The window's program lies in the package's own folder under its own
  # name, which is the title of its boxes; the command that starts it is
  # bin/kkm-report-window, a link to it.
  set(kkm_window_link ${CMAKE_BINARY_DIR}/installed/kkm-report-window)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/installed)
  file(CREATE_LINK ../lib/kkm-report/Project1 ${kkm_window_link} SYMBOLIC)
  install(FILES ${kkm_window_link} DESTINATION bin)

  # The window's manual pages, in English and Russian, written by hand (the
  # window has no --help to make them from); Project1(1) leads to them.
  foreach(language en ru)
    if(language STREQUAL "en")
      set(kkm_man_source ${PROJECT_SOURCE_DIR}/packaging/man/kkm-report-window.1.in)
      set(kkm_man_dir ${CMAKE_BINARY_DIR}/man)
      set(kkm_man_destination share/man/man1)
    else()
      set(kkm_man_source ${PROJECT_SOURCE_DIR}/packaging/man/kkm-report-window.${language}.1.in)
      set(kkm_man_dir ${CMAKE_BINARY_DIR}/man/${language})
      set(kkm_man_destination share/man/${language}/man1)
    endif()
    set(kkm_window_manual ${kkm_man_dir}/kkm-report-window.1)
    configure_file(${kkm_man_source} ${kkm_window_manual} @ONLY)
    add_custom_command(OUTPUT ${kkm_window_manual}.gz
      COMMAND ${KKM_GZIP} -9nkf ${kkm_window_manual}
      DEPENDS ${kkm_window_manual}
      COMMENT "Compressing the manual page of kkm-report-window (${language})"
      VERBATIM)
    add_custom_target(kkm-report-window-manual-${language} ALL DEPENDS ${kkm_window_manual}.gz)
    file(CREATE_LINK kkm-report-window.1.gz ${kkm_man_dir}/Project1.1.gz SYMBOLIC)
    install(FILES ${kkm_window_manual}.gz ${kkm_man_dir}/Project1.1.gz DESTINATION ${kkm_man_destination})
  endforeach()
endif()

# share/doc/kkm-report: the copyright file in Debian's machine-readable
# form (from LICENSE) and the changelog in Debian's form (from
# CHANGELOG.md; a native package calls it changelog.gz).
set(kkm_doc ${CMAKE_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${kkm_doc}/copyright ${kkm_doc}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kkm_doc}
  COMMAND ${CMAKE_COMMAND} -DMODE=copyright -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
          -DNAME=${PROJECT_NAME} -DOUT=${kkm_doc}/copyright
          -P ${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake
  COMMAND ${CMAKE_COMMAND} -DMODE=changelog -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DNAME=${PROJECT_NAME} -DMAINTAINER=${KKM_MAINTAINER} -DOUT=${kkm_doc}/changelog
          -P ${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake
  COMMAND ${KKM_GZIP} -9nf ${kkm_doc}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake
  COMMENT "Writing the package's copyright file and changelog"
  VERBATIM)
add_custom_target(debian-docs ALL DEPENDS ${kkm_doc}/copyright ${kkm_doc}/changelog.gz)
install(FILES ${kkm_doc}/copyright ${kkm_doc}/changelog.gz DESTINATION share/doc/${PROJECT_NAME})

set(CPACK_PACKAGE_NAME kkm-report)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The address stays at localhost until the project has a mail domain of its
# own (lintian calls it bogus-mail-host).
set(CPACK_PACKAGE_CONTACT "${KKM_MAINTAINER}")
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

kkm-report-window starts the desktop window, Project1, which also opens
report files handed to it by the desktop; kkm-report gives the same texts
on the command line, for scripts and machines without a display.")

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
