// The one header a gateway includes to talk to its host. It is the only
// place that knows which host a module is built for:
//   NOISE_HOST_MEX_ABI  MATLAB's binary interface (also served by the
//                       project's stand-in host in the tests);
//   NOISE_HOST_OCTAVE   GNU Octave's own mex.h, with the 32-bit "_700" calls
//                       mapped onto Octave's mwSize ones;
//   NOISE_HOST_OCT_FILE GNU Octave's oct-file interface: the same calls served
//                       on Octave's own types by host/octave/, without the
//                       MEX interface's copy of every output.
// Gateways use the host's own call names throughout.
#ifndef NOISE_HOST_MEX_HOST_H
#define NOISE_HOST_MEX_HOST_H

#if defined(NOISE_HOST_OCTAVE)

#include <mex.h>

inline mxArray* mxCreateDoubleMatrix_700(int rows, int columns, mxComplexity complexity) {
  return mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(columns), complexity);
}

inline int mxSetDimensions_700(mxArray* array, const int* dims, int ndims) {
  mwSize wide[8];
  if (ndims < 0 || ndims > 8) return 1;
  for (int d = 0; d < ndims; ++d) wide[d] = static_cast<mwSize>(dims[d]);
  return mxSetDimensions(array, wide, static_cast<mwSize>(ndims));
}

#elif defined(NOISE_HOST_OCT_FILE)

#include "host/octave/oct_host.h"

#elif defined(NOISE_HOST_MEX_ABI)

#include "host/mex_abi.h"

#else
#error "Define NOISE_HOST_MEX_ABI, NOISE_HOST_OCTAVE or NOISE_HOST_OCT_FILE to choose the host."
#endif

// A module's exported entry points. An oct-file exports its DEFUN_DLD
// installer instead (host/octave/oct_entry.cpp), so there they stay inside.
#if defined(NOISE_HOST_OCT_FILE)
#define NOISE_MEX_EXPORT extern "C"
#elif defined(_WIN32)
#define NOISE_MEX_EXPORT extern "C" __declspec(dllexport)
#else
#define NOISE_MEX_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif
