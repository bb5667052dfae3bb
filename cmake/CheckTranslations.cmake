# Run by the build (cmake/Translations.cmake) for one catalogue:
#   cmake -DLUPDATE=... -DLRELEASE=... -DTS=repository.ts -DCOPY=build.ts
#         -DQM=out.qm -DLANGUAGE=ru -DSOURCES=src -DOPTIONS=... -P CheckTranslations.cmake
# Brings a copy of the catalogue up to date with the sources, fails when a
# text in use there has no finished translation (new, changed, unfinished
# or empty) or is held by the catalogue as no longer used, and compiles the
# copy.

get_filename_component(copy_dir ${COPY} DIRECTORY)
file(MAKE_DIRECTORY ${copy_dir})
file(COPY_FILE ${TS} ${COPY})

# Quotes written plainly, and no semicolon, which would split a list of
# matches.
function(read_catalogue file variable)
  file(READ ${file} text)
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE ";" "," text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
set(notes "(<(comment|extracomment|translatorcomment|oldsource|oldcomment)>[^<]*</[a-z]+>[^<]*)*")

# The texts the repository's catalogue holds as no longer used.
read_catalogue(${TS} original)
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*${notes}<translation type=\"(vanished|obsolete)\""
       unused "${original}")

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
read_catalogue(${COPY} catalogue)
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
# A text the repository's catalogue holds as no longer used that the
# sources use again: lupdate takes its old translation back in the copy,
# but the repository's file is out of date.
foreach(message IN LISTS unused)
  string(REGEX MATCH "<source>[^<]*</source>" source "${message}")
  string(FIND "${catalogue}" "${source}" at)
  if(at LESS 0)
    continue()
  endif()
  string(SUBSTRING "${catalogue}" ${at} -1 rest)
  string(FIND "${rest}" "</message>" end)
  string(SUBSTRING "${rest}" 0 ${end} entry)
  if(NOT entry MATCHES "type=\"(vanished|obsolete)\"")
    string(REGEX REPLACE "^<source>|</source>$" "" source "${source}")
    string(APPEND problems "  ${source} (marked as no longer used)\n")
  endif()
endforeach()
# An empty plural form of a translation otherwise finished.
if(catalogue MATCHES "<numerusform></numerusform>")
  string(APPEND problems "  (a plural form left empty)\n")
endif()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR
    "${TS} is behind the sources: texts in use without a finished ${LANGUAGE} translation:\n${problems}"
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
