# Generates the magazine's data files into ${CMAKE_BINARY_DIR}/data, so that
# PROGDIR: (the directory of build/zorna) holds data/.
#
# Each included file builds its generator tools, adds custom commands for its
# outputs and appends them to the global property ZORNA_DATA_OUTPUTS.
set(ZORNA_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set_property(GLOBAL PROPERTY ZORNA_DATA_OUTPUTS "")

include(${CMAKE_CURRENT_LIST_DIR}/data_pictures.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/data_music.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/data_articles.cmake OPTIONAL)

get_property(ZORNA_DATA_FILES GLOBAL PROPERTY ZORNA_DATA_OUTPUTS)
add_custom_target(zorna_data ALL DEPENDS ${ZORNA_DATA_FILES})
