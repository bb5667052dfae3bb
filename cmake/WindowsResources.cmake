# The Windows programs' resources: the icon (cmake/Icon.cmake) and the
# version information, compiled by the MinGW resource compiler. The version
# is the project's (project() in CMakeLists.txt), nothing else.

enable_language(RC)

# "1.0.0" as the four numbers of a Windows version: "1,0,0,0".
set(KKM_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
foreach(part MAJOR MINOR PATCH)
  if(PROJECT_VERSION_${part} STREQUAL "")
    message(FATAL_ERROR "The project's version needs three numbers, not \"${PROJECT_VERSION}\"")
  endif()
endforeach()

# The copyright line is the licence's (LICENSE), the publisher its holder.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE KKM_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT KKM_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no \"Copyright ...\" line")
endif()
string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9, -]+ " "" KKM_PUBLISHER "${KKM_COPYRIGHT}")

# kkm_windows_resources(TARGET DESCRIPTION): the target's program carries
# the icon and a version block that describes it so.
function(kkm_windows_resources target description)
  get_target_property(kkm_rc_name ${target} OUTPUT_NAME)
  if(NOT kkm_rc_name)
    set(kkm_rc_name ${target})
  endif()
  set(kkm_rc_description "${description}")
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KKM_ICON_ICO})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} kkm_icon)
endfunction()

kkm_windows_resources(Project1 "${PROJECT_DESCRIPTION}")
kkm_windows_resources(kkm-report "${PROJECT_DESCRIPTION} (command line)")
