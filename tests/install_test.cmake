# Installs a build into a temporary prefix, then runs the installed game from there: it must
# find its own content (no --data), pass --check-content and run a short script, with its
# home and data folder inside the prefix.
# -DBUILD=build folder -DPREFIX=empty folder to install into -DSCRIPT=scenario script
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with status ${rc}")
endif()
foreach(f bin/citypatrol share/citypatrol/content/scenes/build.json share/citypatrol/content/config.json
          share/icons/hicolor/256x256/apps/citypatrol.png share/applications/citypatrol.desktop)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install holds no ${f}")
  endif()
endforeach()
set(env ${CMAKE_COMMAND} -E env HOME=${PREFIX}/home XDG_DATA_HOME=${PREFIX}/home/data --unset=DISPLAY)
execute_process(COMMAND ${env} ${PREFIX}/bin/citypatrol --check-content
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed --check-content failed with status ${rc}:\n${out}${err}")
endif()
execute_process(COMMAND ${env} ${PREFIX}/bin/citypatrol --headless --pref policy=1 --script ${SCRIPT}
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "2 passed, 0 failed")
  message(FATAL_ERROR "the installed game's script failed with status ${rc}:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
