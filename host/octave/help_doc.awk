# Writes the C header of a module's help text for its oct-file: the first
# block of comment lines of inst/<name>.m, each without its leading "%",
# as Octave shows the help of the .m file itself. Writes to the file `out`,
# or to standard output without it.
#   awk -v name=<name> -v out=module_doc.h -f help_doc.awk inst/<name>.m
BEGIN {
  if (out == "") out = "/dev/stdout"
  print "// Made from the module's help file; do not edit." > out
  print "#define NOISE_MODULE_NAME " name > out
  print "#define NOISE_MODULE_DOC \\" > out
  started = 0
}
/^[ \t]*%/ {
  started = 1
  line = $0
  sub(/^[ \t]*%+/, "", line)
  gsub(/\\/, "\\\\", line)
  gsub(/"/, "\\\"", line)
  printf "  \"%s\\n\" \\\n", line > out
  next
}
started { exit }
END { print "  \"\"" > out }
