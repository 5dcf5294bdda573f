# Turns a text file into a C++ source defining BuiltinHelpText().
file(READ ${INPUT} content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
file(WRITE ${OUTPUT} "#include <string_view>\nnamespace quelt {\nstatic const char kHelp[] = {${bytes} 0};\nstd::string_view BuiltinHelpText() { return {kHelp, sizeof kHelp - 1}; }\n}\n")
