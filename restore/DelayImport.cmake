# cmake -DNM=<nm> -DDLLTOOL=<dlltool> -DIMPORT=<import library> -DOUTPUT=<library>
#       -P DelayImport.cmake
# Makes a delay-load import library of the same exports as an import library
# of the toolchain: a program linked with it loads that DLL when it first
# calls one of its functions, not at its start.
foreach(variable NM DLLTOOL IMPORT OUTPUT)
  if(NOT ${variable})
    message(FATAL_ERROR "DelayImport.cmake: ${variable} is not set")
  endif()
endforeach()

# The DLL's own name ("WINSPOOL.DRV" for libwinspool.a).
execute_process(COMMAND ${DLLTOOL} --identify ${IMPORT}
  OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR dll STREQUAL "")
  message(FATAL_ERROR "DelayImport.cmake: no DLL name in ${IMPORT}")
endif()

# Every export, by the name its import symbol "__imp_<name>" gives it.
execute_process(COMMAND ${NM} ${IMPORT} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "DelayImport.cmake: ${NM} could not read ${IMPORT}")
endif()
string(REGEX MATCHALL " I __imp_[^\r\n]+" imports "${symbols}")
list(TRANSFORM imports REPLACE "^ I __imp_" "")
list(REMOVE_DUPLICATES imports)
list(SORT imports)
list(JOIN imports "\n" exports)

get_filename_component(name ${OUTPUT} NAME_WE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(definition ${folder}/${name}.def)
file(WRITE ${definition} "LIBRARY ${dll}\nEXPORTS\n${exports}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${definition} --output-delaylib ${OUTPUT} --dllname ${dll}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "DelayImport.cmake: ${DLLTOOL} could not make ${OUTPUT}")
endif()
