# The magazine's pictures, texture font and options window background, drawn
# at build time by tools/pictures from the sources in content/pictures; plus
# the PNG <-> raw converter and the screen preview for people who make their
# own issue.
set(ZORNA_PICTURES_CONTENT ${CMAKE_SOURCE_DIR}/content/pictures)
set(ZORNA_PICTURES_TOOLS ${CMAKE_SOURCE_DIR}/tools/pictures)

# The picture encodings, the canvas and the pixel font, shared by the tools.
add_library(zorna_picture_common STATIC ${ZORNA_PICTURES_TOOLS}/raw_formats.cpp ${ZORNA_PICTURES_TOOLS}/pixfont.cpp
                                         ${ZORNA_PICTURES_TOOLS}/canvas.cpp)
target_include_directories(zorna_picture_common PUBLIC ${ZORNA_PICTURES_TOOLS})

file(GLOB ZORNA_PICTURES_SOURCES CONFIGURE_DEPENDS ${ZORNA_PICTURES_TOOLS}/*.cpp)
list(REMOVE_ITEM ZORNA_PICTURES_SOURCES ${ZORNA_PICTURES_TOOLS}/raw_formats.cpp ${ZORNA_PICTURES_TOOLS}/pixfont.cpp
     ${ZORNA_PICTURES_TOOLS}/canvas.cpp ${ZORNA_PICTURES_TOOLS}/preview.cpp)
add_executable(zorna_pictures ${ZORNA_PICTURES_SOURCES})
target_link_libraries(zorna_pictures PRIVATE zorna_picture_common)

add_executable(zorna_preview ${ZORNA_PICTURES_TOOLS}/preview.cpp)
target_link_libraries(zorna_preview PRIVATE zorna_picture_common PkgConfig::STB)

add_executable(rawconv ${CMAKE_SOURCE_DIR}/tools/rawconv/main.cpp)
target_link_libraries(rawconv PRIVATE zorna_picture_common PkgConfig::STB)

# One run of the generator writes every file of the catalogue.
file(STRINGS ${ZORNA_PICTURES_CONTENT}/catalogue.txt ZORNA_PICTURES_LINES REGEX "^[a-z]")
set(ZORNA_PICTURES_OUTPUTS "")
foreach(line IN LISTS ZORNA_PICTURES_LINES)
  string(REGEX MATCH "^[^ ]+" path "${line}")
  list(APPEND ZORNA_PICTURES_OUTPUTS ${ZORNA_DATA_DIR}/${path})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORNA_PICTURES_CONTENT}/catalogue.txt)
file(GLOB ZORNA_PICTURES_SOURCE_FILES CONFIGURE_DEPENDS ${ZORNA_PICTURES_CONTENT}/*.txt)
add_custom_command(
  OUTPUT ${ZORNA_PICTURES_OUTPUTS}
  COMMAND zorna_pictures ${ZORNA_PICTURES_CONTENT} ${ZORNA_DATA_DIR}
  DEPENDS zorna_pictures ${ZORNA_PICTURES_SOURCE_FILES}
  COMMENT "Drawing the magazine's pictures"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY ZORNA_DATA_OUTPUTS ${ZORNA_PICTURES_OUTPUTS})

# The picture tests run the generator and the converter themselves.
function(zorna_pictures_test_hooks)
  if(TARGET zorna_tests)
    target_compile_definitions(zorna_tests PRIVATE ZORNA_PICTURES_TOOL="$<TARGET_FILE:zorna_pictures>"
                                                   ZORNA_RAWCONV_TOOL="$<TARGET_FILE:rawconv>")
    add_dependencies(zorna_tests zorna_pictures rawconv)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorna_pictures_test_hooks)
