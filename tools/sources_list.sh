# The fields of sources.txt for the shell scripts, one a line, in the
# list's order (sourced: `. tools/sources_list.sh` from the project's root).
# A vector line gives one source per variant it names, the pattern's
# <variant> replaced by the variant's name; a source line one source of the
# plain variant.
#   listed_sources          module, file and variant of every source
#   listed_modules          the modules: the one module list of the scripts
#   listed_variants         name and target of every variant
#   listed_flags <variant>  the gnu flags of a variant ("all", "i686" too)
NOISE_SOURCES_LIST="${NOISE_SOURCES_LIST:-sources.txt}"

listed_sources() {
  awk '$1 == "source" { print $2, $3, "plain" }
       $1 == "vector" { for (i = 4; i <= NF; ++i) { file = $3; sub("<variant>", $i, file)
                                                    print $2, file, $i } }' "$NOISE_SOURCES_LIST"
}

listed_modules() {
  listed_sources | awk '!seen[$1]++ { print $1 }'
}

listed_variants() {
  awk '$1 == "variant" { print $2, $3 }' "$NOISE_SOURCES_LIST"
}

listed_flags() {
  awk -v v="$1" '$1 == "flags" && $2 == "gnu" && $3 == v {
                   for (i = 4; i <= NF; ++i) printf "%s ", $i }' "$NOISE_SOURCES_LIST"
}
