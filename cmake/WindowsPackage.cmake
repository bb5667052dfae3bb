# The Windows download (`make windows`): a zip that holds both programs, the
# sample report, a README, the licence and the third-party notices in one
# folder, and an installer made with NSIS (packaging/windows/kkm-report.nsi.in);
# beside them the source archive of the commit built. The programs are
# stripped: the build keeps its symbols.

set(kkm_win_name kkm-report-${PROJECT_VERSION}-win64)
set(kkm_stage ${CMAKE_BINARY_DIR}/${kkm_win_name})
set(KKM_ZIP_FILE ${CMAKE_BINARY_DIR}/${kkm_win_name}.zip)
set(KKM_SETUP_FILE ${CMAKE_BINARY_DIR}/${kkm_win_name}-setup.exe)

find_program(KKM_MAKENSIS makensis REQUIRED)
mark_as_advanced(KKM_MAKENSIS)

set(kkm_staged
  ${kkm_stage}/Project1.exe
  ${kkm_stage}/kkm-report.exe
  ${kkm_stage}/sample-report.txt
  ${kkm_stage}/README.txt
  ${kkm_stage}/LICENSE.txt
  ${kkm_stage}/THIRD-PARTY-NOTICES.txt)

# The installer installs what is staged, and its uninstaller deletes the
# same files by name: one list for both.
set(KKM_NSIS_INSTALL_FILES)
set(KKM_NSIS_DELETE_FILES)
foreach(file IN LISTS kkm_staged)
  get_filename_component(name ${file} NAME)
  string(APPEND KKM_NSIS_INSTALL_FILES "  File \"${kkm_stage}\\${name}\"\n")
  string(APPEND KKM_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
# The guide that F1 opens, in help\ beside Project1.exe (cmake/Help.cmake):
# installed file by file into its folders, and deleted by name.
set(kkm_staged_help)
set(kkm_built_help)
set(kkm_help_folder "")
foreach(file IN LISTS KKM_HELP_FILES)
  list(APPEND kkm_staged_help ${kkm_stage}/help/${file})
  list(APPEND kkm_built_help ${KKM_HELP_DIR}/${file})
  get_filename_component(folder "help/${file}" DIRECTORY)
  string(REPLACE "/" "\\" folder "${folder}")
  string(REPLACE "/" "\\" name "help/${file}")
  if(NOT folder STREQUAL kkm_help_folder)
    string(APPEND KKM_NSIS_INSTALL_FILES "  SetOutPath \"$INSTDIR\\${folder}\"\n")
    set(kkm_help_folder "${folder}")
  endif()
  string(APPEND KKM_NSIS_INSTALL_FILES "  File \"${kkm_stage}\\${name}\"\n")
  string(APPEND KKM_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
# The shortcut's working folder is the output folder: the program's own.
string(APPEND KKM_NSIS_INSTALL_FILES "  SetOutPath \"$INSTDIR\"\n")
string(APPEND KKM_NSIS_DELETE_FILES "  RMDir \"$INSTDIR\\help\\images\"\n  RMDir \"$INSTDIR\\help\"\n")

# "1.0.0" as the installer's four-number version.
set(KKM_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# makensis reads the script's paths as Windows paths of the build machine:
# on Linux it takes "/" as well as "\".
set(KKM_STAGE_DIR ${kkm_stage})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kkm-report.nsi.in
               ${CMAKE_BINARY_DIR}/kkm-report.nsi @ONLY)

# THIRD-PARTY-NOTICES.txt: every component linked into the programs, with
# its version and licence text (packaging/windows/third-party.json lists
# them). The source packages built for Windows lie in src/ of the cache
# folder; Qt's build folder, when it is the build of the Qt in use, tells
# which of Qt's bundled parts the programs link.
set(KKM_WINDOWS_CACHE "$ENV{HOME}/.cache/kkm-report/windows" CACHE PATH
    "The cache folder of the Windows build (scripts/windows-env.sh)")
set(KKM_QT_BUILD_DIR "${KKM_WINDOWS_CACHE}/build-qt-${Qt6_VERSION}" CACHE PATH
    "The folder in which the Qt in use was built, if it was built here")
get_filename_component(kkm_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
# Debian's own Python: the one on the PATH may be another install.
set(KKM_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that writes the notices")
mark_as_advanced(KKM_PYTHON)
set(kkm_notices ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
add_custom_command(OUTPUT ${kkm_notices}
  COMMAND ${KKM_PYTHON} ${PROJECT_SOURCE_DIR}/packaging/windows/notices.py
          --components ${PROJECT_SOURCE_DIR}/packaging/windows/third-party.json
          --out ${kkm_notices} --version ${PROJECT_VERSION}
          --sources ${KKM_WINDOWS_CACHE}/src
          --qt-prefix ${kkm_qt_prefix} --qt-version ${Qt6_VERSION} --qt-build ${KKM_QT_BUILD_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/notices.py
          ${PROJECT_SOURCE_DIR}/packaging/windows/third-party.json
          Project1 kkm-report
  COMMENT "Writing the third-party notices"
  VERBATIM)

add_custom_command(OUTPUT ${kkm_staged} ${kkm_staged_help}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kkm_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kkm_stage}
  COMMAND ${CMAKE_STRIP} -o ${kkm_stage}/Project1.exe $<TARGET_FILE:Project1>
  COMMAND ${CMAKE_STRIP} -o ${kkm_stage}/kkm-report.exe $<TARGET_FILE:kkm-report>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/sample-report.txt ${kkm_stage}/
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
          -DOUT=${kkm_stage}/README.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE
          -DOUT=${kkm_stage}/LICENSE.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${kkm_notices}
          -DOUT=${kkm_stage}/THIRD-PARTY-NOTICES.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KKM_HELP_DIR} ${kkm_stage}/help
  DEPENDS Project1 kkm-report kkm_help ${kkm_built_help}
          ${PROJECT_SOURCE_DIR}/examples/sample-report.txt
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
          ${PROJECT_SOURCE_DIR}/LICENSE ${kkm_notices}
          ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  COMMENT "Staging the Windows programs"
  VERBATIM)

add_custom_command(OUTPUT ${KKM_ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KKM_ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${KKM_ZIP_FILE} --format=zip ${kkm_win_name}
  DEPENDS ${kkm_staged} ${kkm_staged_help}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing ${kkm_win_name}.zip"
  VERBATIM)

add_custom_command(OUTPUT ${KKM_SETUP_FILE}
  COMMAND ${KKM_MAKENSIS} -V2 -NOCD ${CMAKE_BINARY_DIR}/kkm-report.nsi
  DEPENDS ${kkm_staged} ${kkm_staged_help} ${CMAKE_BINARY_DIR}/kkm-report.nsi ${KKM_ICON_ICO}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making ${kkm_win_name}-setup.exe"
  VERBATIM)

add_custom_target(windows-package ALL DEPENDS ${KKM_ZIP_FILE} ${KKM_SETUP_FILE})

# The installer under Wine, as a user and as an administrator would run it
# (tests/packaging/check_windows_installer.sh), in a Wine prefix of its own.
if(KKM_BUILD_TESTS AND CMAKE_CROSSCOMPILING)
  add_test(NAME Packaging.WindowsInstaller
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/check_windows_installer.sh
                   ${KKM_SETUP_FILE} ${kkm_stage} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}/examples)
  # About two minutes on an idle machine; Wine's many process starts are
  # the first to slow down on a loaded one (24 minutes seen beside four
  # compilers on two cores).
  set_tests_properties(Packaging.WindowsInstaller PROPERTIES TIMEOUT 3600)
endif()

# The source of the release, which the LGPL of the statically linked Qt asks
# for: the tree of the commit built, as `git archive` gives it, written on
# every build (HEAD may have moved). A build from an unpacked source archive
# (no git checkout) has its archive already and writes none.
find_package(Git QUIET)
set(kkm_src_name kkm-report-${PROJECT_VERSION}-src)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_custom_target(source-archive ALL
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
            --prefix=${kkm_src_name}/ -o ${CMAKE_BINARY_DIR}/${kkm_src_name}.tar.gz HEAD
    COMMENT "Packing ${kkm_src_name}.tar.gz from the commit built"
    VERBATIM)
else()
  message(STATUS "Not a git checkout: no ${kkm_src_name}.tar.gz is written")
endif()
