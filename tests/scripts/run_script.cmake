# Runs one automation script in a fresh data folder. Scripts named *.fail.kds must exit 1.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A first line "#args: OPTIONS" gives the program more options (a script that plays at
# --dt 0.0667, say).
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(extra "")
if(first MATCHES "^#args:(.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND ${KADIRO} --headless --data-dir ${WORK} --seed 1 ${extra} --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(SCRIPT MATCHES "\\.fail\\.kds$")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "expected exit code 1, got ${rc}\n${err}")
  endif()
  if(NOT out MATCHES "line [0-9]+")
    message(FATAL_ERROR "a failed expectation must name its line\n${out}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${err}")
endif()
