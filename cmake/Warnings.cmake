# Warnings for the project's own targets.
function(kkm_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
    if(KKM_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(KKM_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
      # GCC 12 at -O3 (the Windows build) takes std::string's own inline
      # copies in "text" + string for overlapping ones (GCC bug 105329): that
      # one stays a warning.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-error=restrict)
      endif()
    endif()
  endif()
endfunction()
