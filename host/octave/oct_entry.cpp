// The oct-file entry of one module: Octave's DEFUN_DLD, whose help text is
// the module's help file, handing the call to the module's gateway. Built
// once per module, with NOISE_MODULE_NAME (cellnoise, gradnoise, simplex)
// and "module_doc.h" (NOISE_MODULE_DOC, made from inst/<name>.m by
// host/octave/help_doc.awk) given by the build.
#include "host/octave/oct_call.h"

#include "module_doc.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

#define NOISE_STRING_OF(name) #name
#define NOISE_STRING(name) NOISE_STRING_OF(name)

// Octave finds the module by its installer, G<name>, which must stay
// visible where everything else is built with hidden visibility.
#pragma GCC visibility push(default)
DEFUN_DLD(NOISE_MODULE_NAME, args, nargout, NOISE_MODULE_DOC) {
  return noise::callGateway(NOISE_STRING(NOISE_MODULE_NAME), mexFunction, args, nargout);
}
#pragma GCC visibility pop
