# Runs one of the programs the tests build as a user's session would start
# it, without DRAFTWRIGHT_PROFILE, the user's configuration folder moved to
# CONFIG_DIR; fails when the program fails or wrote the user's profile.
# cmake -DCONFIG_DIR=FOLDER -DPROGRAM=PROGRAM [-DARGS=ARG;ARG...] -P private_profile.cmake
file(REMOVE_RECURSE ${CONFIG_DIR})
file(MAKE_DIRECTORY ${CONFIG_DIR})
unset(ENV{DRAFTWRIGHT_PROFILE})
set(ENV{XDG_CONFIG_HOME} ${CONFIG_DIR})
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
file(GLOB_RECURSE written ${CONFIG_DIR}/draftwright/*)
if(written)
  message(FATAL_ERROR "${PROGRAM} wrote the user's profile: ${written}")
endif()
