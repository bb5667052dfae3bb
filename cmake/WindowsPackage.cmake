# The Windows download (`make windows`): a zip that holds both programs, the
# sample report, a README and the licence in one folder, and an installer
# made with NSIS (packaging/windows/kkm-report.nsi.in). The programs are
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
  ${kkm_stage}/LICENSE.txt)

# The installer installs what is staged, and its uninstaller deletes the
# same files by name: one list for both.
set(KKM_NSIS_INSTALL_FILES)
set(KKM_NSIS_DELETE_FILES)
foreach(file IN LISTS kkm_staged)
  get_filename_component(name ${file} NAME)
  string(APPEND KKM_NSIS_INSTALL_FILES "  File \"${kkm_stage}\\${name}\"\n")
  string(APPEND KKM_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
# "1.0.0" as the installer's four-number version.
set(KKM_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# makensis reads the script's paths as Windows paths of the build machine:
# on Linux it takes "/" as well as "\".
set(KKM_STAGE_DIR ${kkm_stage})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kkm-report.nsi.in
               ${CMAKE_BINARY_DIR}/kkm-report.nsi @ONLY)

add_custom_command(OUTPUT ${kkm_staged}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kkm_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kkm_stage}
  COMMAND ${CMAKE_STRIP} -o ${kkm_stage}/Project1.exe $<TARGET_FILE:Project1>
  COMMAND ${CMAKE_STRIP} -o ${kkm_stage}/kkm-report.exe $<TARGET_FILE:kkm-report>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/sample-report.txt ${kkm_stage}/
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
          -DOUT=${kkm_stage}/README.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE
          -DOUT=${kkm_stage}/LICENSE.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  DEPENDS Project1 kkm-report
          ${PROJECT_SOURCE_DIR}/examples/sample-report.txt
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
          ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  COMMENT "Staging the Windows programs"
  VERBATIM)

add_custom_command(OUTPUT ${KKM_ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KKM_ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${KKM_ZIP_FILE} --format=zip ${kkm_win_name}
  DEPENDS ${kkm_staged}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing ${kkm_win_name}.zip"
  VERBATIM)

add_custom_command(OUTPUT ${KKM_SETUP_FILE}
  COMMAND ${KKM_MAKENSIS} -V2 -NOCD ${CMAKE_BINARY_DIR}/kkm-report.nsi
  DEPENDS ${kkm_staged} ${CMAKE_BINARY_DIR}/kkm-report.nsi ${KKM_ICON_ICO}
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
