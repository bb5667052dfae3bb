# The build's check of the Russian catalogue (cmake/CheckTranslations.cmake)
# run on purpose-made cases in a scratch folder:
#   cmake -DLUPDATE=... -DLRELEASE=... -DROOT=<source tree> -DWORK=<scratch folder> -P CheckTranslationsTest.cmake
# The repository's catalogue passes and compiles; a translation taken back
# to unfinished, and a text that the sources use but the catalogue lacks,
# each fail the check, naming the text.

set(ts ${ROOT}/translations/kkm-report_ru.ts)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/extra)

# check(NAME TS SOURCES OUT_STATUS OUT_OUTPUT): the check on one catalogue.
function(check name catalogue sources status_var output_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLUPDATE=${LUPDATE} -DLRELEASE=${LRELEASE} -DTS=${catalogue}
            -DCOPY=${WORK}/${name}/copy.ts -DQM=${WORK}/${name}/out.qm -DLANGUAGE=ru "-DSOURCES=${sources}"
            "-DOPTIONS=-locations;none;-no-ui-lines;-source-language;en"
            -P ${ROOT}/cmake/CheckTranslations.cmake
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  set(${status_var} ${status} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

# The repository's catalogue: complete, compiled.
check(complete ${ts} ${ROOT}/src status output)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/complete/out.qm)
  string(APPEND failures "the repository's catalogue does not pass:\n${output}\n")
endif()
file(READ ${ts} original)

# One translation taken back to unfinished.
string(REPLACE "<translation>показать эту справку</translation>"
               "<translation type=\"unfinished\">показать эту справку</translation>" unfinished "${original}")
if(unfinished STREQUAL original)
  string(APPEND failures "the catalogue has no translation of \"show this help\" to take back\n")
endif()
file(WRITE ${WORK}/unfinished.ts "${unfinished}")
check(unfinished ${WORK}/unfinished.ts ${ROOT}/src status output)
if(status EQUAL 0 OR NOT output MATCHES "show this help")
  string(APPEND failures "an unfinished translation passes:\n${output}\n")
endif()

# A text the sources use that the catalogue lacks.
file(WRITE ${WORK}/extra/New.cpp
  "#include <QCoreApplication>\nQString NewText() { return QCoreApplication::translate(\"Options\", \"a text added later\"); }\n")
check(missing ${ts} "${ROOT}/src;${WORK}/extra" status output)
if(status EQUAL 0 OR NOT output MATCHES "a text added later")
  string(APPEND failures "a text without a translation passes:\n${output}\n")
endif()

# A text marked vanished in the catalogue that the sources use again.
string(REPLACE "<translation>показать версию</translation>"
               "<translation type=\"vanished\">показать версию</translation>" vanished "${original}")
file(WRITE ${WORK}/vanished.ts "${vanished}")
check(vanished ${WORK}/vanished.ts ${ROOT}/src status output)
if(status EQUAL 0 OR NOT output MATCHES "show the version")
  string(APPEND failures "a vanished translation of a text in use passes:\n${output}\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the check passes the catalogue and fails an unfinished, a missing and a vanished translation")
