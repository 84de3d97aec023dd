# Installation: the program in bin/, its data in share/zorna/data/ (where an
# installed program looks for it), a desktop entry and an icon.
#
# The data directory is the build's generated one, installed with whatever
# it holds; it is made here so that it exists before anything is generated.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/data)

install(TARGETS zorna RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/zorna/data)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/zorna.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/zorna.svg DESTINATION share/icons/hicolor/scalable/apps)
