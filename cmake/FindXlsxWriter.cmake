# Finds libxlsxwriter: Debian's libxlsxwriter-dev on Linux; for Windows the
# static build of scripts/windows-xlsxwriter.sh, whose prefix comes in
# XlsxWriter_ROOT or the environment's KKM_XLSXWRITER_PREFIX.
#
# Defines the imported target XlsxWriter::XlsxWriter. A static library
# brings zlib along (its bundled minizip needs it).
if(NOT XlsxWriter_ROOT AND DEFINED ENV{KKM_XLSXWRITER_PREFIX})
  set(XlsxWriter_ROOT "$ENV{KKM_XLSXWRITER_PREFIX}")
endif()

set(_kkm_xlsx_hints)
if(XlsxWriter_ROOT)
  # The prefix lies outside the cross build's root folders: searched as it is.
  set(_kkm_xlsx_hints HINTS ${XlsxWriter_ROOT} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
find_path(XlsxWriter_INCLUDE_DIR xlsxwriter.h PATH_SUFFIXES include ${_kkm_xlsx_hints})
find_library(XlsxWriter_LIBRARY NAMES xlsxwriter PATH_SUFFIXES lib ${_kkm_xlsx_hints})
mark_as_advanced(XlsxWriter_INCLUDE_DIR XlsxWriter_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(XlsxWriter REQUIRED_VARS XlsxWriter_LIBRARY XlsxWriter_INCLUDE_DIR)

if(XlsxWriter_FOUND AND NOT TARGET XlsxWriter::XlsxWriter)
  add_library(XlsxWriter::XlsxWriter UNKNOWN IMPORTED)
  set_target_properties(XlsxWriter::XlsxWriter PROPERTIES
    IMPORTED_LOCATION "${XlsxWriter_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${XlsxWriter_INCLUDE_DIR}")
  if(XlsxWriter_LIBRARY MATCHES "\\.a$")
    # Static, like the library: MinGW's import library libz.dll.a would
    # make the programs need zlib1.dll.
    set(_kkm_xlsx_suffixes ${CMAKE_FIND_LIBRARY_SUFFIXES})
    set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
    find_package(ZLIB REQUIRED)
    set(CMAKE_FIND_LIBRARY_SUFFIXES ${_kkm_xlsx_suffixes})
    set_property(TARGET XlsxWriter::XlsxWriter APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  endif()
endif()
