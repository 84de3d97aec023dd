# The five tunes and the two click sounds, compiled from content/music and
# content/sounds by tools/modc.
file(GLOB ZORNA_MODC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/modc/*.cpp)
add_executable(modc ${ZORNA_MODC_SOURCES})
# Tests find the compiler beside the data directory, at build/tools/modc.
set_target_properties(modc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(ZORNA_TUNES
  01-glasswork_by_tormund
  02-riverlight_by_ostik
  03-trialrun_by_lumo
  04-joyengine_by_marvolt
  05-starwalker_by_ostik)
set(ZORNA_SOUNDS click flip_page)

# zorna_music_output(KIND SOURCE OUTPUT): one modc run.
function(zorna_music_output kind source output)
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND modc ${kind} ${source} ${output}
    DEPENDS modc ${source}
    COMMENT "modc ${kind} ${source}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY ZORNA_DATA_OUTPUTS ${output})
endfunction()

foreach(tune ${ZORNA_TUNES})
  zorna_music_output(song ${CMAKE_SOURCE_DIR}/content/music/${tune}.txt ${ZORNA_DATA_DIR}/music/${tune}.mod)
endforeach()
foreach(sound ${ZORNA_SOUNDS})
  zorna_music_output(sound ${CMAKE_SOURCE_DIR}/content/sounds/${sound}.txt ${ZORNA_DATA_DIR}/sounds/${sound}.raw)
endforeach()
