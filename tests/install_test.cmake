# Installs a build into a temporary prefix, then runs the installed game from there: it must
# find its own content (no --data), pass --check-content and run a short script, with its
# home and data folder inside the prefix.
# The desktop entry and the metainfo pass their checkers when those are installed.
# -DBUILD=build folder -DPREFIX=empty folder to install into -DSCRIPT=scenario script
# -DVERSION=the project's version -DMANPAGE=ON when the build writes the manual page
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with status ${rc}")
endif()
set(files games/citypatrol share/citypatrol/content/scenes/build.json share/citypatrol/content/config.json
          share/icons/hicolor/scalable/apps/citypatrol.svg share/applications/citypatrol.desktop
          share/metainfo/example.citypatrol.CityPatrol.metainfo.xml share/doc/citypatrol/copyright)
foreach(size 16 32 48 64 128 256)
  list(APPEND files share/icons/hicolor/${size}x${size}/apps/citypatrol.png)
endforeach()
if(MANPAGE)
  list(APPEND files share/man/man6/citypatrol.6.gz)
endif()
foreach(f ${files})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install holds no ${f}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/citypatrol/content/fonts)
  message(FATAL_ERROR "the install copies the fonts that fonts-dejavu-core provides")
endif()

# The desktop's own checkers, where the system has them.
function(check_with tool)
  find_program(exe_${tool} ${tool})
  if(NOT exe_${tool})
    message(STATUS "${tool} is not installed: ${ARGN} is not checked")
    return()
  endif()
  execute_process(COMMAND ${exe_${tool}} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} failed:\n${out}${err}")
  endif()
endfunction()
check_with(desktop-file-validate ${PREFIX}/share/applications/citypatrol.desktop)
check_with(appstreamcli validate --no-net ${PREFIX}/share/metainfo/example.citypatrol.CityPatrol.metainfo.xml)
set(env ${CMAKE_COMMAND} -E env HOME=${PREFIX}/home XDG_DATA_HOME=${PREFIX}/home/data --unset=DISPLAY)
execute_process(COMMAND ${env} ${PREFIX}/games/citypatrol --version
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "citypatrol ${VERSION}\n")
  message(FATAL_ERROR "the installed --version says \"${out}${err}\" (status ${rc}), not citypatrol ${VERSION}")
endif()
execute_process(COMMAND ${env} ${PREFIX}/games/citypatrol --check-content
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed --check-content failed with status ${rc}:\n${out}${err}")
endif()
execute_process(COMMAND ${env} ${PREFIX}/games/citypatrol --headless --pref policy=1 --script ${SCRIPT}
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "2 passed, 0 failed")
  message(FATAL_ERROR "the installed game's script failed with status ${rc}:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
