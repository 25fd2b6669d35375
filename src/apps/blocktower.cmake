# The game client.
add_executable(blocktower ${CMAKE_CURRENT_LIST_DIR}/blocktower/main.cpp)
target_link_libraries(blocktower PRIVATE tower_scene engine_shell blocktower_warnings)
