# The guide that F1 opens (src/app/Help.cpp): docs/guide.ru.md and
# docs/guide.en.md made into HTML by cmark (Debian's package cmark) with the
# pictures they show, in the folder help/ beside the window's program in the
# build (so that F1 works from the build too). Installed into
# share/kkm-report/help; the Windows downloads carry it as help\ beside
# Project1.exe (cmake/WindowsPackage.cmake).
#   KKM_HELP_DIR    the folder
#   KKM_HELP_FILES  the files in it, each as its path below the folder
find_program(KKM_CMARK cmark REQUIRED)
mark_as_advanced(KKM_CMARK)

set(KKM_HELP_DIR ${CMAKE_BINARY_DIR}/src/app/help)
set(KKM_HELP_FILES)
set(kkm_help_outputs)
set(kkm_help_images)
foreach(language ru en)
  set(guide ${PROJECT_SOURCE_DIR}/docs/guide.${language}.md)
  add_custom_command(OUTPUT ${KKM_HELP_DIR}/guide.${language}.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KKM_HELP_DIR}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${KKM_CMARK} -DIN=${guide} -DOUT=${KKM_HELP_DIR}/guide.${language}.html
            -DLANG=${language} -P ${PROJECT_SOURCE_DIR}/cmake/HelpPage.cmake
    DEPENDS ${guide} ${PROJECT_SOURCE_DIR}/cmake/HelpPage.cmake
    COMMENT "Writing the guide's HTML (${language})"
    VERBATIM)
  list(APPEND KKM_HELP_FILES guide.${language}.html)
  list(APPEND kkm_help_outputs ${KKM_HELP_DIR}/guide.${language}.html)
  # The pictures the guide shows, read from its text.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${guide})
  file(STRINGS ${guide} lines ENCODING UTF-8 REGEX "!\\[[^]]*\\]\\(images/[^)]+\\)")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "\\(images/[^)]+\\)" pictures "${line}")
    foreach(picture IN LISTS pictures)
      string(REGEX REPLACE "^\\(images/([^)]+)\\)$" "\\1" picture "${picture}")
      list(APPEND kkm_help_images ${picture})
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES kkm_help_images)
foreach(picture IN LISTS kkm_help_images)
  add_custom_command(OUTPUT ${KKM_HELP_DIR}/images/${picture}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/images/${picture} ${KKM_HELP_DIR}/images/${picture}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/${picture}
    VERBATIM)
  list(APPEND KKM_HELP_FILES images/${picture})
  list(APPEND kkm_help_outputs ${KKM_HELP_DIR}/images/${picture})
endforeach()
add_custom_target(kkm_help ALL DEPENDS ${kkm_help_outputs})

if(NOT WIN32)
  install(DIRECTORY ${KKM_HELP_DIR} DESTINATION share/kkm-report)
endif()
