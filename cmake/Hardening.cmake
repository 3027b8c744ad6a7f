# A release build takes Debian's hardening and reproducibility flags (stack protector,
# _FORTIFY_SOURCE, full RELRO with immediate binding, paths of the tree mapped to ".") from
# dpkg-buildflags when the system has it. The sanitizer and fuzz builds bring their own
# instrumentation and skip them.
option(CP_DPKG_BUILDFLAGS "Release builds use the flags of dpkg-buildflags (hardening)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(CP_DPKG_BUILDFLAGS AND DPKG_BUILDFLAGS AND NOT CP_SANITIZE AND NOT CP_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  # Debian's CFLAGS and CXXFLAGS are the same; CXXFLAGS serve both languages.
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The package is stripped and keeps no symbols: no debug information to compile.
    list(REMOVE_ITEM flags -g)
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
  message(STATUS "Hardening flags from dpkg-buildflags")
endif()
