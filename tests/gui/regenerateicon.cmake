# Runs the icon's generator into WORKDIR and fails when the source it makes
# differs from the committed one, so that the two can't drift apart.
#   cmake -DGENERATOR=<makecubrelicon> -DCOMMITTED=<gui/cubrelicondata.cpp>
#         -DWORKDIR=<folder> -P regenerateicon.cmake
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(
  COMMAND ${GENERATOR} ${WORKDIR}/cubrelicon.ico ${WORKDIR}/cubrelicondata.cpp
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "makecubrelicon failed: ${failed}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${WORKDIR}/cubrelicondata.cpp ${COMMITTED}
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${COMMITTED} is not what gui/icon/makecubrelicon.cpp makes: "
                      "build the target regenerateicon and commit the result")
endif()
