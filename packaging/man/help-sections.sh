#!/bin/sh
# The program help2man reads the manual page of kkm-report from (copied into
# the build as "kkm-report", the name the page takes): the program named by
# KKM_HELP_OF, whose --help has the heading of the exit statuses marked as a
# section of its own (help2man's "*NAME*"), so that the page has an EXIT
# STATUS section instead of a paragraph among the options.
if [ "$1" = --help ]; then
  "$KKM_HELP_OF" --help | sed -e 's/^Exit status:$/*EXIT STATUS*/' -e 's/^Код возврата:$/*КОД ВОЗВРАТА*/'
else
  exec "$KKM_HELP_OF" "$@"
fi
