# Run by the build (cmake/Translations.cmake) for one catalogue:
#   cmake -DLUPDATE=... -DLRELEASE=... -DTS=repository.ts -DCOPY=build.ts
#         -DQM=out.qm -DLANGUAGE=ru -DSOURCES=src -DOPTIONS=... -P CheckTranslations.cmake
# Brings a copy of the catalogue up to date with the sources, fails when a
# text in use there has no finished translation, and compiles the copy.

get_filename_component(copy_dir ${COPY} DIRECTORY)
file(MAKE_DIRECTORY ${copy_dir})
file(COPY_FILE ${TS} ${COPY})

execute_process(
  COMMAND ${LUPDATE} -silent ${OPTIONS} -target-language ${LANGUAGE} ${SOURCES} -ts ${COPY}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed on ${COPY}:\n${output}")
endif()

# A message in use whose translation is unfinished (new, changed, or never
# translated) or empty. Vanished and obsolete ones are no longer used.
file(READ ${COPY} catalogue)
# Quotes written plainly, and no semicolon, which would split the list of
# matches.
string(REPLACE "&quot;" "\"" catalogue "${catalogue}")
string(REPLACE "&apos;" "'" catalogue "${catalogue}")
string(REPLACE ";" "," catalogue "${catalogue}")
set(notes "(<(comment|extracomment|translatorcomment|oldsource|oldcomment)>[^<]*</[a-z]+>[^<]*)*")
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*${notes}<translation( type=\"unfinished\"|></translation>)"
       untranslated "${catalogue}")
set(problems "")
foreach(message IN LISTS untranslated)
  string(REGEX MATCH "<source>[^<]*</source>" source "${message}")
  string(REGEX REPLACE "^<source>|</source>$" "" source "${source}")
  # One line each, a long text cut short.
  string(STRIP "${source}" source)
  string(REGEX REPLACE "[\n ]+" " " source "${source}")
  string(LENGTH "${source}" length)
  if(length GREATER 100)
    string(SUBSTRING "${source}" 0 100 source)
    string(APPEND source "...")
  endif()
  string(APPEND problems "  ${source}\n")
endforeach()
# An empty plural form of a translation otherwise finished.
if(catalogue MATCHES "<numerusform></numerusform>")
  string(APPEND problems "  (a plural form left empty)\n")
endif()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR
    "${TS} lacks the ${LANGUAGE} translation of texts the sources use:\n${problems}"
    "Run `make translations` (the target kkm_update_translations) and translate them in ${TS} "
    "(Qt Linguist, or by hand: each <translation> finished, without type=\"unfinished\").")
endif()

execute_process(
  COMMAND ${LRELEASE} -silent ${COPY} -qm ${QM}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT EXISTS ${QM})
  message(FATAL_ERROR "lrelease failed on ${COPY}:\n${output}")
endif()
