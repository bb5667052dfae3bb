# The Windows download (`make windows`): a zip that holds both programs, the
# sample report and a README in one folder, and an installer made with
# NSIS. The programs are stripped: the build keeps its symbols.

set(kkm_win_name kkm-report-${PROJECT_VERSION}-win64)
set(kkm_stage ${CMAKE_BINARY_DIR}/${kkm_win_name})
set(KKM_ZIP_FILE ${CMAKE_BINARY_DIR}/${kkm_win_name}.zip)
set(KKM_SETUP_FILE ${CMAKE_BINARY_DIR}/${kkm_win_name}-setup.exe)

find_program(KKM_MAKENSIS makensis REQUIRED)
mark_as_advanced(KKM_MAKENSIS)

# makensis reads the script's paths as Windows paths of the build machine:
# on Linux it takes "/" as well as "\".
set(KKM_STAGE_DIR ${kkm_stage})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kkm-report.nsi.in
               ${CMAKE_BINARY_DIR}/kkm-report.nsi @ONLY)

set(kkm_staged
  ${kkm_stage}/Project1.exe
  ${kkm_stage}/kkm-report.exe
  ${kkm_stage}/sample-report.txt
  ${kkm_stage}/README.txt)

add_custom_command(OUTPUT ${kkm_staged}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kkm_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kkm_stage}
  COMMAND ${CMAKE_STRIP} -o ${kkm_stage}/Project1.exe $<TARGET_FILE:Project1>
  COMMAND ${CMAKE_STRIP} -o ${kkm_stage}/kkm-report.exe $<TARGET_FILE:kkm-report>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/sample-report.txt ${kkm_stage}/
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
          -DOUT=${kkm_stage}/README.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
  DEPENDS Project1 kkm-report
          ${PROJECT_SOURCE_DIR}/examples/sample-report.txt
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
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
  DEPENDS ${kkm_staged} ${CMAKE_BINARY_DIR}/kkm-report.nsi
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making ${kkm_win_name}-setup.exe"
  VERBATIM)

add_custom_target(windows-package ALL DEPENDS ${KKM_ZIP_FILE} ${KKM_SETUP_FILE})
