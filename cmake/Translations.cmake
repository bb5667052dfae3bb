# The programs' own texts in Russian: translations/kkm-report_ru.ts (English
# is the language of the sources) is compiled into a .qm file that both
# programs carry inside as the resource ":/translations/kkm-report_ru.qm".
#
# Before it is compiled, a copy of the catalogue in the build folder is
# brought up to date with the sources by lupdate, and the build stops when
# a text of the sources has no finished Russian translation there: a text
# added or changed without its translation, or one unfinished. The
# repository's catalogue is never written by a build; the target
# kkm_update_translations (make translations) refreshes it.
#
# The tools run on the build machine: Qt's own LinguistTools package names
# them in a native build; a cross build (whose Qt has no tools) finds them
# in the host's Qt (QT_HOST_PATH) or in Debian's /usr/lib/qt6/bin.

set(KKM_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/translations)
set(KKM_TS_FILES ${KKM_TRANSLATIONS_DIR}/kkm-report_ru.ts)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(Qt6 QUIET COMPONENTS LinguistTools)
endif()
if(TARGET Qt6::lupdate AND TARGET Qt6::lrelease)
  set(KKM_LUPDATE $<TARGET_FILE:Qt6::lupdate>)
  set(KKM_LRELEASE $<TARGET_FILE:Qt6::lrelease>)
else()
  set(kkm_tool_hints)
  if(QT_HOST_PATH)
    list(APPEND kkm_tool_hints ${QT_HOST_PATH}/lib/qt6/bin ${QT_HOST_PATH}/bin)
  endif()
  list(APPEND kkm_tool_hints /usr/lib/qt6/bin)
  find_program(KKM_LUPDATE_PROGRAM lupdate HINTS ${kkm_tool_hints} NO_CMAKE_FIND_ROOT_PATH)
  find_program(KKM_LRELEASE_PROGRAM lrelease HINTS ${kkm_tool_hints} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KKM_LUPDATE_PROGRAM OR NOT KKM_LRELEASE_PROGRAM)
    message(FATAL_ERROR "Qt's lupdate and lrelease are not found: install qt6-l10n-tools")
  endif()
  set(KKM_LUPDATE ${KKM_LUPDATE_PROGRAM})
  set(KKM_LRELEASE ${KKM_LRELEASE_PROGRAM})
endif()

# Everything lupdate reads: every source of src/, so that a file added
# there has its texts in the catalogue without a word here.
file(GLOB_RECURSE KKM_TRANSLATED_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.ui)

# The options both runs of lupdate take: no source lines in the catalogue,
# so that it changes only when a text does.
set(KKM_LUPDATE_OPTIONS -locations none -no-ui-lines -source-language en)

# Adds the compiled catalogues to `target`'s resources under
# ":/translations".
function(kkm_add_translations target)
  set(qm_files)
  foreach(ts ${KKM_TS_FILES})
    get_filename_component(name ${ts} NAME_WE)
    string(REGEX REPLACE "^.*_" "" language ${name})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/translations/${name}.ts)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/translations/${name}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -DLUPDATE=${KKM_LUPDATE} -DLRELEASE=${KKM_LRELEASE}
              -DTS=${ts} -DCOPY=${copy} -DQM=${qm} -DLANGUAGE=${language}
              -DSOURCES=${PROJECT_SOURCE_DIR}/src "-DOPTIONS=${KKM_LUPDATE_OPTIONS}"
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake
      DEPENDS ${ts} ${KKM_TRANSLATED_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake
      COMMENT "Checking and compiling the translation ${name}"
      VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${target} kkm_own_translations
    PREFIX /translations
    BASE ${CMAKE_CURRENT_BINARY_DIR}/translations
    FILES ${qm_files})
endfunction()

# Refreshes the repository's catalogues from the sources: new texts come in
# unfinished, for a translator to finish; texts no longer used are marked
# vanished.
if(NOT TARGET kkm_update_translations)
  set(update_commands)
  foreach(ts ${KKM_TS_FILES})
    get_filename_component(name ${ts} NAME_WE)
    string(REGEX REPLACE "^.*_" "" language ${name})
    list(APPEND update_commands COMMAND ${KKM_LUPDATE} ${KKM_LUPDATE_OPTIONS} -target-language ${language}
         ${PROJECT_SOURCE_DIR}/src -ts ${ts})
  endforeach()
  add_custom_target(kkm_update_translations ${update_commands}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Updating translations/*.ts from the sources"
    VERBATIM)
endif()
