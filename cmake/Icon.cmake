# The program's icon, rendered from packaging/kkm-report.svg at build time:
# PNG images of the usual icon sizes, which the window carries as a Qt
# resource (no SVG support needed at run time), and for Windows an .ico of
# the same images for the programs' resources and the installer.
#
#   KKM_ICON_DIR   the folder of the images
#   KKM_ICON_PNGS  the PNG files (kkm-report-SIZE.png)
#   KKM_ICON_ICO   the .ico (Windows builds)
#   kkm_icon       the target that makes them

find_program(KKM_RSVG_CONVERT rsvg-convert REQUIRED)
mark_as_advanced(KKM_RSVG_CONVERT)

set(kkm_icon_svg ${PROJECT_SOURCE_DIR}/packaging/kkm-report.svg)
set(KKM_ICON_DIR ${CMAKE_BINARY_DIR}/icon)
set(KKM_ICON_SIZES 16 20 24 32 40 48 64 128 256)
set(KKM_ICON_PNGS)
foreach(size IN LISTS KKM_ICON_SIZES)
  set(png ${KKM_ICON_DIR}/kkm-report-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KKM_ICON_DIR}
    COMMAND ${KKM_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${kkm_icon_svg}
    DEPENDS ${kkm_icon_svg}
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND KKM_ICON_PNGS ${png})
endforeach()
set(kkm_icon_outputs ${KKM_ICON_PNGS})

if(WIN32)
  find_program(KKM_ICOTOOL icotool REQUIRED)
  mark_as_advanced(KKM_ICOTOOL)
  set(KKM_ICON_ICO ${KKM_ICON_DIR}/kkm-report.ico)
  # The 256-pixel image is stored as PNG, as Windows expects of that size;
  # the others as bitmaps, which every part of Windows reads.
  set(kkm_ico_images)
  foreach(size IN LISTS KKM_ICON_SIZES)
    if(size EQUAL 256)
      list(APPEND kkm_ico_images --raw=${KKM_ICON_DIR}/kkm-report-${size}.png)
    else()
      list(APPEND kkm_ico_images ${KKM_ICON_DIR}/kkm-report-${size}.png)
    endif()
  endforeach()
  add_custom_command(OUTPUT ${KKM_ICON_ICO}
    COMMAND ${KKM_ICOTOOL} --create --output=${KKM_ICON_ICO} ${kkm_ico_images}
    DEPENDS ${KKM_ICON_PNGS}
    COMMENT "Making kkm-report.ico"
    VERBATIM)
  list(APPEND kkm_icon_outputs ${KKM_ICON_ICO})
endif()

add_custom_target(kkm_icon DEPENDS ${kkm_icon_outputs})
