# Runs one scenario script headless, with the arguments of its "#! ..." first line.
file(STRINGS ${SCRIPT} _first LIMIT_COUNT 1)
set(_args "")
if(_first MATCHES "^#!(.*)$")
  separate_arguments(_args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
get_filename_component(_dir ${SCRIPT} DIRECTORY)
execute_process(COMMAND ${GAME} --headless --data ${DATA} --script ${SCRIPT} ${_args}
  WORKING_DIRECTORY ${_dir} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed with status ${_rc}")
endif()
