# The magazine's articles: UTF-8 sources under content/articles/, converted
# into the reader's 8-bit files under data/articles/ at build time, then
# checked with the article checker (also there for people who make their
# own issue).
set(ZORNA_ARTICLE_TOOLS ${CMAKE_SOURCE_DIR}/tools/articles)

add_library(zorna_article_convert STATIC ${ZORNA_ARTICLE_TOOLS}/latin1.cpp)
target_include_directories(zorna_article_convert PUBLIC ${ZORNA_ARTICLE_TOOLS})
add_executable(article_convert ${ZORNA_ARTICLE_TOOLS}/convert_main.cpp)
target_link_libraries(article_convert PRIVATE zorna_article_convert)

# The checker runs the reader's own typesetter, so it links the program.
add_library(zorna_article_check STATIC
  ${ZORNA_ARTICLE_TOOLS}/check.cpp
  ${ZORNA_ARTICLE_TOOLS}/fit.cpp
  ${ZORNA_ARTICLE_TOOLS}/magazine.cpp
  ${ZORNA_ARTICLE_TOOLS}/scan.cpp
  ${ZORNA_ARTICLE_TOOLS}/typeset.cpp)
target_include_directories(zorna_article_check PUBLIC ${ZORNA_ARTICLE_TOOLS})
target_link_libraries(zorna_article_check PUBLIC zorna_core)
add_executable(article_check ${ZORNA_ARTICLE_TOOLS}/check_main.cpp)
target_link_libraries(article_check PRIVATE zorna_article_check)
set_target_properties(article_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(ZORNA_ARTICLE_NAMES intro
  scene1 scene2 scene3 scene4 scene5 scene6 scene7
  coding1 coding2 coding3 coding4 coding5 coding6 coding7 coding8)
foreach(name IN LISTS ZORNA_ARTICLE_NAMES)
  set(source ${CMAKE_SOURCE_DIR}/content/articles/${name}.txt)
  set(output ${ZORNA_DATA_DIR}/articles/${name}.txt)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORNA_DATA_DIR}/articles
    COMMAND article_convert ${source} ${output}
    DEPENDS article_convert ${source}
    COMMENT "Converting article ${name}.txt"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY ZORNA_DATA_OUTPUTS ${output})
endforeach()

# The checker runs on every article once the data is made (it reads the
# font and the pictures): a line that wraps, wider than 440 pixels (184
# beside a left picture), a missing picture, a length the scroll constants do
# not suit or any other error fails the data build, with FILE:LINE and what
# is wrong. The stamp is made only when all are right.
get_property(ZORNA_DATA_SO_FAR GLOBAL PROPERTY ZORNA_DATA_OUTPUTS)
set(ZORNA_ARTICLE_CHECKS "")
foreach(name IN LISTS ZORNA_ARTICLE_NAMES)
  list(APPEND ZORNA_ARTICLE_CHECKS --source content/articles/${name}.txt ${ZORNA_DATA_DIR}/articles/${name}.txt)
endforeach()
set(ZORNA_ARTICLES_CHECKED ${CMAKE_BINARY_DIR}/articles.checked)
add_custom_command(OUTPUT ${ZORNA_ARTICLES_CHECKED}
  COMMAND article_check --errors ${ZORNA_ARTICLE_CHECKS}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZORNA_ARTICLES_CHECKED}
  DEPENDS article_check ${ZORNA_DATA_SO_FAR}
  COMMENT "Checking the articles"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY ZORNA_DATA_OUTPUTS ${ZORNA_ARTICLES_CHECKED})

# The tests check the articles through the checker's library; the test
# program is defined later, so link it once the whole tree is read.
function(zorna_link_article_tests)
  if(TARGET zorna_tests)
    target_link_libraries(zorna_tests PRIVATE zorna_article_check zorna_article_convert)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorna_link_article_tests)
