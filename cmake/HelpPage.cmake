# One page of the guide as HTML, for F1 in the window:
#   cmake -DCMARK=cmark -DIN=docs/guide.ru.md -DOUT=help/guide.ru.html -DLANG=ru -P HelpPage.cmake
# The Markdown made into HTML by cmark, in a page of its own (UTF-8, its
# title the first heading), each heading given the id its links use (as
# GitHub makes them: lower case, punctuation dropped, blanks as "-"), and
# the links to the other guide's Markdown led to its HTML. The pictures are
# the page's folder's images/, which the build copies beside it.
execute_process(COMMAND ${CMARK} ${IN} OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${IN}: ${status}")
endif()
# cmark knows no tables: a table in the guide would reach the page as lines
# of bars. The guides write such lists as lists.
if(body MATCHES "<p>\\|[^\n]*\\|")
  message(FATAL_ERROR "${IN} holds a table, which cmark leaves as text: write it as a list")
endif()
string(REGEX REPLACE "href=\"guide\\.([a-z][a-z])\\.md" "href=\"guide.\\1.html" body "${body}")

set(upper А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я)
set(lower а б в г д е ё ж з и й к л м н о п р с т у ф х ц ч ш щ ъ ы ь э ю я)
string(REGEX MATCHALL "<h[1-6]>[^<]*</h[1-6]>" headings "${body}")
set(title "")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "^<h([1-6])>([^<]*)</h[1-6]>$" "\\1" level "${heading}")
  string(REGEX REPLACE "^<h([1-6])>([^<]*)</h[1-6]>$" "\\2" text "${heading}")
  if(title STREQUAL "")
    set(title "${text}")
  endif()
  string(TOLOWER "${text}" id)
  foreach(u l IN ZIP_LISTS upper lower)
    string(REPLACE "${u}" "${l}" id "${id}")
  endforeach()
  string(REGEX REPLACE "&[a-z]+;|&#[0-9]+;" "" id "${id}")
  string(REGEX REPLACE "[]!\"#$%&'()*+,./:;<=>?@[\\^`{|}~]" "" id "${id}")
  string(REPLACE "«" "" id "${id}")
  string(REPLACE "»" "" id "${id}")
  string(REPLACE " " "-" id "${id}")
  string(REPLACE "${heading}" "<h${level} id=\"${id}\">${text}</h${level}>" body "${body}")
endforeach()

file(WRITE ${OUT} "<!DOCTYPE html>
<html lang=\"${LANG}\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
img { max-width: 100%; border: 1px solid #ccc; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.5em; vertical-align: top; text-align: left; }
code, pre { background: #f4f4f4; }
</style>
</head>
<body>
${body}</body>
</html>
")
