# orvak_embed(<target> <symbol> <file>): makes the bytes of <file> available to <target> as
#   namespace orvak::embedded { extern const std::string_view <symbol>; }
# declared in the generated header "orvak/embedded/<symbol>.hpp". The file is re-embedded when it changes.
# orvak_embed(<target> <symbol> <file> INSERT <piece>...): a line "// @insert <piece name>" of the
# file stands for the whole of that piece, a file beside it, so that two scripts can share code.
function(orvak_embed target symbol file)
  cmake_parse_arguments(PARSE_ARGV 3 embed "" "" "INSERT")
  get_filename_component(file "${file}" ABSOLUTE)
  set(pieces)
  foreach(piece IN LISTS embed_INSERT)
    get_filename_component(piece "${piece}" ABSOLUTE)
    list(APPEND pieces ${piece})
  endforeach()
  string(REPLACE ";" "|" piece_arg "${pieces}")
  set(out_dir ${ORVAK_GENERATED_DIR}/orvak/embedded)
  set(cpp ${out_dir}/${symbol}.cpp)
  set(hpp ${out_dir}/${symbol}.hpp)
  add_custom_command(
    OUTPUT ${cpp} ${hpp}
    COMMAND ${CMAKE_COMMAND} -DSYMBOL=${symbol} -DINPUT=${file} -DOUT_CPP=${cpp} -DOUT_HPP=${hpp}
            "-DPIECES=${piece_arg}" -P ${ORVAK_EMBED_SCRIPT}
    DEPENDS ${file} ${pieces} ${ORVAK_EMBED_SCRIPT}
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${cpp})
  target_include_directories(${target} PUBLIC ${ORVAK_GENERATED_DIR})
endfunction()
set(ORVAK_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake)
