# Writes OUTPUT, a C++ file holding each of FILES (a list) as text, for
# ExampleCharts(). Run by the build whenever one of them changes.
set(body "")
set(entries "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  get_filename_component(name "${file}" NAME)
  string(APPEND body "constexpr char kChart${index}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", {kChart${index}, sizeof kChart${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}" "// Made by the build from resources/charts: do not edit.
#include \"session/ExampleCharts.h\"

namespace tarvik {

namespace {

${body}
constexpr ExampleChart kExamples[] = {
${entries}};

} // namespace

std::span<const ExampleChart> ExampleCharts()
{
    return kExamples;
}

} // namespace tarvik
")
