# Writes the help page noise.m for MATLAB users from inst/noise.m: the same
# text without the paragraphs for Octave alone, those that begin "In
# Octave" (an example for Octave alone belongs to its paragraph).
# Paragraphs are the runs of comment lines between lines of a bare "%".
#   awk -f matlab_page.awk inst/noise.m > noise.m
function flush() {
  if (paragraph != "") {
    if (paragraph !~ /^%   In Octave/) {
      printf "%s", paragraph
      if (separator) print "%"
    }
  }
  paragraph = ""
  separator = 0
}
$0 == "%" { separator = 1; flush(); next }
{ paragraph = paragraph $0 "\n" }
END { flush() }
