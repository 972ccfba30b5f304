# cmake -DGEN=<gen-systemdata> -DDIR=<folder> -P fresh_systemdata.cmake
# Writes the SystemData the tests read into DIR afresh: what a test or an earlier run left
# there goes first, so every run starts from the generated settings, whatever the user has
# chosen in the program's own SystemData.
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${GEN}" "${DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gen-systemdata failed (${status})")
endif()
