# Run by the DemoData test fixture: writes a fresh demo data set for one test
# run. Usage: cmake -DMKDATA=<mkdata> -DOUT=<folder> -P generate_demo_data.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${MKDATA} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE_RECURSE ${OUT})
  message(FATAL_ERROR "mkdata failed: ${result}")
endif()
