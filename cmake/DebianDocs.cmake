# The documents a Debian package carries in /usr/share/doc/<package>, made
# from the project's own files at build time:
#
#   cmake -DMODE=copyright -DLICENSE=FILE -DNAME=PACKAGE -DOUT=FILE -P DebianDocs.cmake
#       the copyright file in Debian's machine-readable format, the licence
#       text taken from LICENSE
#   cmake -DMODE=changelog -DCHANGELOG=FILE -DNAME=PACKAGE -DMAINTAINER=ADDRESS -DOUT=FILE
#         -P DebianDocs.cmake
#       CHANGELOG.md (the "Keep a Changelog" form) in Debian's changelog
#       format: one entry a released version, newest first; "Unreleased" is
#       left out. The caller compresses it.

cmake_minimum_required(VERSION 3.22)

# A paragraph's text as lines of at most `width` characters, each starting
# with `first` (the first line) or `rest` (the others).
function(kkm_wrap text first rest width out)
  # A ";" would split the words; it stands as one character meanwhile.
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
  set(lines "")
  set(line "${first}")
  set(fresh TRUE)
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line} ${word}" long)
    if(fresh)
      string(APPEND line "${word}")
      set(fresh FALSE)
    elseif(long GREATER width)
      string(APPEND lines "${line}\n")
      set(line "${rest}${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  if(NOT fresh)
    string(APPEND lines "${line}\n")
  endif()
  string(REPLACE "${semicolon}" ";" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A file's lines as a list whose items are the lines as they stand: the
# characters that a CMake list would take for its own (";" and the square
# brackets) stand for themselves again only after kkm_unmask.
function(kkm_read_lines file out)
  file(READ "${file}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

macro(kkm_unmask var)
  string(REPLACE "<semicolon>" ";" ${var} "${${var}}")
  string(REPLACE "<open>" "[" ${var} "${${var}}")
  string(REPLACE "<close>" "]" ${var} "${${var}}")
endmacro()

# Markdown's marks that a plain-text reader would see as clutter.
function(kkm_plain text out)
  string(REPLACE "`" "" text "${text}")
  string(REPLACE "**" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "copyright")
  kkm_read_lines("${LICENSE}" license_lines)
  # The body of a License field: the lines indented by one blank, an empty
  # line written as " .". The licence's name and copyright line go to the
  # fields of their own.
  set(body "")
  set(skip TRUE)
  foreach(line IN LISTS license_lines)
    kkm_unmask(line)
    if(skip)
      if(line MATCHES "^Permission ")
        set(skip FALSE)
      else()
        continue()
      endif()
    endif()
    if(line STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  file(STRINGS "${LICENSE}" holder REGEX "^Copyright " ENCODING UTF-8)
  string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" holder "${holder}")
  file(WRITE "${OUT}"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${NAME}
Comment: The programs link dynamically to Debian's own Qt 6 libraries
 (qt6-base), which come with their own copyright files.

Files: *
Copyright: ${holder}
License: Expat
${body}")

elseif(MODE STREQUAL "changelog")
  kkm_read_lines("${CHANGELOG}" lines)
  set(out "")
  set(version "")      # the version of the entry being written, if any
  set(item "")         # the list item being gathered (it may span lines)
  set(section "")      # "Added", "Changed", ... of the items that follow

  # Ends the item being gathered, writing it as a changelog line.
  macro(kkm_flush_item)
    if(NOT item STREQUAL "" AND NOT version STREQUAL "")
      kkm_plain("${item}" plain)
      if(NOT section STREQUAL "")
        set(plain "${section}: ${plain}")
      endif()
      kkm_wrap("${plain}" "  * " "    " 79 wrapped)
      string(APPEND out "${wrapped}")
    endif()
    set(item "")
  endmacro()
  # Ends the entry being written with its trailer line.
  macro(kkm_close_entry)
    kkm_flush_item()
    if(NOT version STREQUAL "")
      string(APPEND out "\n -- ${MAINTAINER}  ${date}\n\n")
    endif()
    set(version "")
  endmacro()

  # The days of the released versions, newest first. Debian's changelog
  # wants each entry later than the one below it, where the Markdown file
  # knows only days: versions released on one day are set an hour apart,
  # the first of that day at midnight.
  set(days "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## <open>[^<]+<close> - ([0-9-]+)")
      list(APPEND days "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(entry 0)

  foreach(line IN LISTS lines)
    kkm_unmask(line)
    if(line MATCHES "^## \\[([^]]+)\\]( - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))?")
      kkm_close_entry()
      set(section "")
      if(CMAKE_MATCH_1 STREQUAL "Unreleased" OR CMAKE_MATCH_3 STREQUAL "")
        continue()
      endif()
      set(version "${CMAKE_MATCH_1}")
      # The day of the release at midnight, in the form that Debian's
      # changelog asks for (RFC 5322), with the weekday worked out from the
      # date (Zeller's congruence).
      set(y ${CMAKE_MATCH_3})
      math(EXPR m "${CMAKE_MATCH_4}")
      math(EXPR d "${CMAKE_MATCH_5}")
      set(yy ${y})
      set(mm ${m})
      if(mm LESS 3)
        math(EXPR mm "${mm} + 12")
        math(EXPR yy "${yy} - 1")
      endif()
      math(EXPR wd "(${d} + (13 * (${mm} + 1)) / 5 + ${yy} % 100 + (${yy} % 100) / 4 + (${yy} / 100) / 4 + 5 * (${yy} / 100)) % 7")
      set(weekdays Sat Sun Mon Tue Wed Thu Fri)
      list(GET weekdays ${wd} wday)
      math(EXPR mi "${m} - 1")
      set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
      list(GET months ${mi} mon)
      list(SUBLIST days ${entry} -1 later)
      list(FILTER later INCLUDE REGEX "^${y}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5}$")
      list(LENGTH later hour)
      math(EXPR hour "${hour} - 1")
      math(EXPR entry "${entry} + 1")
      if(hour LESS 10)
        set(hour "0${hour}")
      endif()
      set(date "${wday}, ${CMAKE_MATCH_5} ${mon} ${y} ${hour}:00:00 +0000")
      string(APPEND out "${NAME} (${version}) unstable; urgency=medium\n\n")
    elseif(version STREQUAL "")
      continue()
    elseif(line MATCHES "^### (.*)")
      kkm_flush_item()
      set(section "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^- (.*)")
      kkm_flush_item()
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +(.*)" AND NOT item STREQUAL "")
      string(APPEND item " ${CMAKE_MATCH_1}")
    else()
      kkm_flush_item()
    endif()
  endforeach()
  kkm_close_entry()
  if(out STREQUAL "")
    message(FATAL_ERROR "${CHANGELOG} holds no released version")
  endif()
  string(REGEX REPLACE "\n\n$" "\n" out "${out}")
  file(WRITE "${OUT}" "${out}")

else()
  message(FATAL_ERROR "DebianDocs.cmake: MODE is copyright or changelog")
endif()
