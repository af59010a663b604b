# The sample character-skill types, compiled into the sample asset root's English folder.
tolvane_compile_char_skills(sample_people_char_skills SOURCE ${CMAKE_CURRENT_LIST_DIR}/character_skills.txt
                            OUTPUT_DIR ${CMAKE_BINARY_DIR}/sample/ASSETS/English)
