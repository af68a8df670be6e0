# The enemies library's boundary: its routines see the game only through
# enemies/behaviour_services.h. Run at build time (cmake -P) after both
# libraries are built; fails the build when
#   - a file of enemies/ other than behaviour_services.h includes a header of
#     game/, or
#   - the enemies library needs a symbol that the game library defines
#     anywhere but in the sources behind those headers (ALLOWED), such as the
#     world object itself or a list, the player or the stage map.
# Symbols of the engine, the platform layer and the C++ library are the
# layers below and stay free to use.
#
# Inputs: NM, ENEMIES (library), GAME (library), ALLOWED (game sources, ';'
# separated), SOURCE_DIR (enemies/), STAMP (written on success).

cmake_minimum_required(VERSION 3.25)

set(failures "")

file(GLOB headers_and_sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
foreach(file ${headers_and_sources})
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "behaviour_services.h")
    continue()
  endif()
  file(STRINGS ${file} game_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]game/")
  foreach(line ${game_includes})
    string(APPEND failures "  enemies/${name} includes a game header directly: ${line}\n")
  endforeach()
endforeach()

# POSIX format, one symbol a line: "<library>[<member>]: <name> <type> ...",
# read as "<library><<member>>: ..." (square brackets would keep CMake from
# splitting the lists made from it).
function(read_symbols library out)
  execute_process(COMMAND ${NM} -P -A ${library} OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${library}")
  endif()
  string(REPLACE "[" "<" text "${text}")
  string(REPLACE "]" ">" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_symbols(${ENEMIES} enemies_text)
read_symbols(${GAME} game_text)

# The names of the symbols in `text` whose type letter matches `types`.
function(symbol_names text types out)
  string(REGEX MATCHALL ">: [^ \n]+ ${types}" lines "${text}")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE "^>: ([^ ]+) .$" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

symbol_names("${enemies_text}" "[A-TV-Za-uxyz]" enemies_defined)
symbol_names("${enemies_text}" "U" needed)
list(REMOVE_DUPLICATES needed)
list(REMOVE_ITEM needed ${enemies_defined})

set(allowed_members "")
foreach(source ${ALLOWED})
  get_filename_component(name ${source} NAME)
  list(APPEND allowed_members "${name}.o")
endforeach()

foreach(symbol ${needed})
  string(REPLACE "." "\\." pattern "${symbol}")
  string(REPLACE "$" "\\$" pattern "${pattern}")
  string(REGEX MATCHALL "<[^>\n]+>: ${pattern} [A-TV-Za-uxyz]" definitions "${game_text}")
  if(NOT definitions)
    continue()  # not the game's: a lower layer or the C++ library
  endif()
  set(ok FALSE)
  set(members "")
  foreach(definition ${definitions})
    string(REGEX REPLACE "^<([^>]+)>.*" "\\1" member "${definition}")
    list(APPEND members ${member})
    if(member IN_LIST allowed_members)
      set(ok TRUE)
    endif()
  endforeach()
  if(NOT ok)
    string(APPEND failures "  enemies needs ${symbol} (defined in the game's ${members})\n")
  endif()
endforeach()

if(failures)
  # Readable names where the toolchain's demangler is there.
  find_program(CXXFILT c++filt)
  if(CXXFILT)
    file(WRITE ${STAMP}.failures "${failures}")
    execute_process(COMMAND ${CXXFILT} INPUT_FILE ${STAMP}.failures OUTPUT_VARIABLE failures)
    file(REMOVE ${STAMP}.failures)
  endif()
  message(FATAL_ERROR "The enemies library reaches past enemies/behaviour_services.h:\n${failures}"
                      "Use what that header states, or widen it on purpose (enemies/CMakeLists.txt).")
endif()
file(WRITE ${STAMP} "ok\n")
