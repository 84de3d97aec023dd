# The magazine's pictures, texture font and options window background, drawn
# at build time by tools/pictures from the sources in content/pictures; plus
# the PNG <-> raw converter and the screen preview for people who make their
# own issue.
set(ZORNA_PICTURES_CONTENT ${CMAKE_SOURCE_DIR}/content/pictures)
set(ZORNA_PICTURES_TOOLS ${CMAKE_SOURCE_DIR}/tools/pictures)

# The encodings, PNG files, the canvas and the pixel font, shared by the tools.
set(ZORNA_PICTURES_COMMON raw_formats.cpp png_io.cpp pixfont.cpp canvas.cpp)
list(TRANSFORM ZORNA_PICTURES_COMMON PREPEND ${ZORNA_PICTURES_TOOLS}/)
add_library(zorna_picture_common STATIC ${ZORNA_PICTURES_COMMON})
target_include_directories(zorna_picture_common PUBLIC ${ZORNA_PICTURES_TOOLS})
target_link_libraries(zorna_picture_common PRIVATE PkgConfig::STB)

# The generator: every other source of tools/pictures but the preview.
file(GLOB ZORNA_PICTURES_SOURCES CONFIGURE_DEPENDS ${ZORNA_PICTURES_TOOLS}/*.cpp)
list(REMOVE_ITEM ZORNA_PICTURES_SOURCES ${ZORNA_PICTURES_COMMON} ${ZORNA_PICTURES_TOOLS}/preview.cpp)
add_executable(zorna_pictures ${ZORNA_PICTURES_SOURCES})
target_link_libraries(zorna_pictures PRIVATE zorna_picture_common)

add_executable(zorna_preview ${ZORNA_PICTURES_TOOLS}/preview.cpp)
target_link_libraries(zorna_preview PRIVATE zorna_picture_common)

add_executable(rawconv ${CMAKE_SOURCE_DIR}/tools/rawconv/main.cpp)
target_link_libraries(rawconv PRIVATE zorna_picture_common)

# One run of the generator writes every file of the catalogue; PNGs under
# content/pictures/replace stand in for drawings.
file(STRINGS ${ZORNA_PICTURES_CONTENT}/catalogue.txt ZORNA_PICTURES_LINES REGEX "^[a-z]")
set(ZORNA_PICTURES_OUTPUTS "")
foreach(line IN LISTS ZORNA_PICTURES_LINES)
  string(REGEX MATCH "^[^ ]+" path "${line}")
  list(APPEND ZORNA_PICTURES_OUTPUTS ${ZORNA_DATA_DIR}/${path})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORNA_PICTURES_CONTENT}/catalogue.txt)
file(GLOB ZORNA_PICTURES_INPUTS CONFIGURE_DEPENDS ${ZORNA_PICTURES_CONTENT}/*.txt)
file(GLOB_RECURSE ZORNA_PICTURES_REPLACEMENTS CONFIGURE_DEPENDS ${ZORNA_PICTURES_CONTENT}/replace/*.png)
add_custom_command(
  OUTPUT ${ZORNA_PICTURES_OUTPUTS}
  COMMAND zorna_pictures ${ZORNA_PICTURES_CONTENT} ${ZORNA_DATA_DIR}
  DEPENDS zorna_pictures ${ZORNA_PICTURES_INPUTS} ${ZORNA_PICTURES_REPLACEMENTS}
  COMMENT "Drawing the magazine's pictures"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY ZORNA_DATA_OUTPUTS ${ZORNA_PICTURES_OUTPUTS})

# The picture tests run the generator and the converter themselves; the
# test program is defined later, so this runs at the end of the top directory.
function(zorna_pictures_test_hooks)
  if(TARGET zorna_tests)
    target_compile_definitions(zorna_tests PRIVATE ZORNA_PICTURES_TOOL="$<TARGET_FILE:zorna_pictures>"
                                                   ZORNA_RAWCONV_TOOL="$<TARGET_FILE:rawconv>")
    add_dependencies(zorna_tests zorna_pictures rawconv)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorna_pictures_test_hooks)
